#pragma once

#include <QByteArray>

#include "files/ini_codec.h"

// What the settings file holds for both programs: the row enable keys with their defaults, and the
// exchange's attempts and time-out as a load takes them.

// Rows 1, 3, 5, 7, 9 are enabled by "1st_Currency" .. "5st_Currency", rows 2, 4, ..., 10 by
// "1a_st_Currency" .. "5a_st_Currency" (the keys follow the window's check boxes).
QByteArray Row_Enable_Key(int row);
// Rows 1 to 8 are enabled when the file says nothing.
bool Row_Enable_Default(int row);

// "Attempts" and "Timeout_for_command" of the section "Settings" as they stand, except fewer than one
// attempt (one) and no time-out or one of 0 or less (1000 ms).
int Stored_Attempts(const Ini_Document& ini);
int Stored_Timeout(const Ini_Document& ini);
