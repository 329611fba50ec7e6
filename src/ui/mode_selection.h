#pragma once

struct Controller_Codes;
struct Program_Context;

// Every window shows the controller's values of the program's settings (the selectors, the automatic
// controls, the settings dialog's switches); no handler runs.
void Show_Controller_Values(Program_Context& a);

// The timer rule: the selectors offer their automatic items when the controller has its timer or is
// controlled by a modem; otherwise they hold the levels only and both sub-modes are fixed at by time.
void Offer_Selector_Items(Program_Context& a);

// What a valid read answer's controller settings do: the values take them, the windows show them, and
// each selector's automatic group and the automatic controls dialog follow its code.
void Apply_Board_Controller_Settings(Program_Context& a, const Controller_Codes& codes);

// Connects the main window's two selectors and the settings dialog's "Timer used" and "Controlled by"
// to their handlers. Called once all windows exist.
void Wire_Mode_Selection(Program_Context& a);
