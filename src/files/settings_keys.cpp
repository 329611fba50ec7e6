/*
 * Names the rows' enable keys with their defaults and reads attempts and time-out with their
 * fallbacks.
 */
#include "files/settings_keys.h"

QByteArray Row_Enable_Key(int row) {
    // Row 4 gives (4+1)/2 = 2 and is even, so "2a_st_Currency"; row 3 gives "2st_Currency".
    const int box = (row + 1) / 2;
    return QByteArray::number(box) + (row % 2 == 0 ? "a_st_Currency" : "st_Currency");
}

bool Row_Enable_Default(int row) {
    return row <= 8;
}

int Stored_Attempts(const Ini_Document& ini) {
    const int attempts = ini.integer("Settings", "Attempts").value_or(1);
    return attempts < 1 ? 1 : attempts;
}

int Stored_Timeout(const Ini_Document& ini) {
    const int timeout = ini.integer("Settings", "Timeout_for_command").value_or(1000);
    return timeout <= 0 ? 1000 : timeout;
}
