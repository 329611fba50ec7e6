#pragma once

#include <QByteArray>
#include <QString>
#include <array>

// The data file holds the ten row values, one a line, in the 8-bit code page; every line, the last one
// included, ends with CR LF.

// Whether the bytes can be read as the data file at all: text in the 8-bit code page holds no NUL byte.
// A file saved as UTF-16 (or one that is not text) does, and read line by line it would put its values
// on the wrong rows; such a file is not loaded.
bool Data_File_Is_Text(const QByteArray& content);

// The first ten lines of the file's bytes (CR LF, LF or a lone CR end a line), as the row fitting takes
// them. A UTF-8 byte-order mark at the start is skipped. A line that holds no point and exactly one
// comma has its comma read as the decimal point ("2,65" is 2.65, as a till in a decimal-comma locale
// writes it); in every other line a comma is dropped by the fitting like any other character. A line
// that is empty or missing reads as five blanks, which the row fitting turns into zeros; lines after
// the tenth are ignored.
std::array<QByteArray, 10> Data_File_Lines(const QByteArray& content);

// The file's bytes for ten row values: each value in Latin-1, followed by CR LF.
QByteArray Data_File_Content(const std::array<QString, 10>& values);
