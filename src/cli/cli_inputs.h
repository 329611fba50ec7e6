#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <optional>

#include "session/board_session.h"

// What the command takes from the program's files, read as the window program reads them at its
// start: the exchange's attempts and time-out and the row enables from the settings file, the rows
// from the data file fitted to the board's digits.

inline constexpr char kSettings_File_Name[] = "Vevuvored_edizu.ini";
inline constexpr char kData_File_Name[] = "Tablo_data.tbl";

struct Cli_Settings {
    int attempts = 1;
    int timeout_ms = 1000;
    std::array<bool, 10> enabled{true, true, true, true, true, true, true, true, false, false};
};

// The settings file's bytes (empty when there is none) as the window program's load takes them.
Cli_Settings Cli_Settings_From(const QByteArray& ini_bytes);

// The data file's bytes fitted as a fresh program's load fits them, with the row enables.
Upload_Rows Rows_From_Data_File(const QByteArray& content, const Cli_Settings& settings, int digit_count);

// The fitted values joined, as the window program compares one load with the next.
QString Data_Text_Of(const Upload_Rows& rows);

// A whole file's bytes, or none with the reason in *error.
std::optional<QByteArray> Read_Whole_File(const QString& path, QString* error);

// The data file's bytes, or none with the reason in *error: also when they cannot be the data file
// (NUL bytes, as a file saved as UTF-16 holds).
std::optional<QByteArray> Read_Data_File(const QString& path, QString* error);
