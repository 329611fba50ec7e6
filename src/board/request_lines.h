#pragma once

#include <QByteArray>
#include <QString>
#include <array>

// The bare requests that go to the board, before framing (Frame_Command adds ";" checksum ";" CR LF).
// The settings line "SETS=" is built in settings_line.h.

// "WHO=": the board answers with its identity line.
QByteArray Identity_Request();
// "READ=": the board answers with its rows, event data and controller settings.
QByteArray Read_Request();

// The ten fields of the values line as they go on the wire: an enabled row's text, a disabled row's
// digit_count zeros, each filled with zeros to five digits.
std::array<QByteArray, 10> Values_Fields(const std::array<QString, 10>& values,
                                         const std::array<bool, 10>& enabled, int digit_count);
// "SEND=" and the ten fields, each followed by ",".
QByteArray Values_Line(const std::array<QByteArray, 10>& fields);
