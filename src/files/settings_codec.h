#pragma once

#include "files/ini_codec.h"
#include "model/program_settings.h"

// The settings file's three sections as Program_Settings, for the window program and the command
// alike: what a load takes from a document and what a save writes into it. Lines that a save does not
// write keep their bytes (the document's own rule).

// The program's settings as the start-up load takes them: the sections "Settings" and "Tablo" with the
// defaults for what is missing or malformed and the fixed values for the keys that a load never reads
// ("Auto_Load" off, "Manage_Checksumms" on, "Show_B_L" and "Show_Brig" on, "Replys" off, "Board_type"
// 1, "Digits" 3). The counts are held to their boxes' ranges; attempts and time-out as the exchange
// can run with them. The controller's values are those of a fresh program: the start-up never reads
// its section.
Program_Settings Read_Program_Settings(const Ini_Document& ini);

// Erases the sections "Settings" and "Tablo" (with keys that nothing names) and writes every key of
// both, in their order.
void Write_Settings_Sections(Ini_Document& ini, const Program_Settings& settings);

// The section "Controller" as a load after a failed read takes it: the four times (their texts as they
// stand), the corrections held to -127..127, the two automatic levels (an index that is not one of the
// five items is no choice); every mode cleared to nothing chosen and the timer to "NO".
void Read_Controller_Section(const Ini_Document& ini, Controller_Values& controller);

// Writes the keys of the section "Controller" in their order: keys present are overwritten in place,
// other keys of the section stay.
void Write_Controller_Section(Ini_Document& ini, const Controller_Values& controller);
