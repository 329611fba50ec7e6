#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <optional>

#include "model/program_settings.h"
#include "session/session_host.h"

// What the command takes from the program's files, read as the window program reads them at its
// start: the settings file through the settings codec (the exchange's attempts and time-out, the row
// enables, the board's digits), the rows from the data file fitted to the board's digits.

inline constexpr char kSettings_File_Name[] = "Vevuvored_edizu.ini";
inline constexpr char kData_File_Name[] = "Tablo_data.tbl";

// The data file's bytes fitted as a fresh program's load fits them, with the row enables.
Upload_Rows Rows_From_Data_File(const QByteArray& content, const Program_Settings& settings);

// The fitted values joined, as the window program compares one load with the next.
QString Data_Text_Of(const Upload_Rows& rows);

// A whole file's bytes, or none with the reason in *error.
std::optional<QByteArray> Read_Whole_File(const QString& path, QString* error);

// The data file's bytes, or none with the reason in *error: also when they cannot be the data file
// (NUL bytes, as a file saved as UTF-16 holds).
std::optional<QByteArray> Read_Data_File(const QString& path, QString* error);

// The program's settings from the settings file in the folder dir (ending in "/"), as the start-up
// load takes them; a folder without the file gives the defaults. None, with the reason in *error,
// when the file is there but cannot be read.
std::optional<Program_Settings> Load_Program_Settings(const QString& dir, QString* error);

// The data file's rows as the command uses them: as they were read, fitted, and as they go on the
// wire.
struct Data_Rows {
    QByteArray bytes;  // the data file as read
    Upload_Rows rows;
    std::array<QByteArray, 10> wire;

    static Data_Rows From(const QByteArray& bytes, const Program_Settings& settings);
};
