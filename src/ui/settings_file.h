#pragma once

struct Program_Context;

// The settings file "Vevuvored_edizu.ini" beside the program, written from and read into the program's
// settings (Program_Context::settings); the windows show what a load puts there.

// Writes the sections "Settings" and "Tablo"; nothing before the start-up has loaded them. A file that
// is there but cannot be read is not overwritten, since its other sections would be lost.
void Save_Settings(Program_Context& a);
// The start-up load: the sections "Settings" and "Tablo" into the settings, the windows show them,
// the rows take the data file (a changed content is not sent from here) and the selectors are offered
// their items.
void Load_Settings(Program_Context& a);

// Writes the section "Controller" (the copy of the controller's own settings).
void Save_Controller_Settings(Program_Context& a);
// Brings back the schedule times, their corrections and the two automatic levels; the controller's
// modes are left with nothing chosen and "Timer used" at "NO", since only the board knows them.
void Load_Controller_Settings(Program_Context& a);
