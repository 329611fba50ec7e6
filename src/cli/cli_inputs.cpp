/*
 * Turns the program's files into what a command needs. The settings file is read whole and parsed
 * as an INI document into the program settings. The data file is read whole, refused when it holds
 * NUL bytes, and its ten lines are fitted twice to the board's digits. Data_Rows::From keeps the
 * raw bytes, the fitted rows with the settings' row enables, and the wire form built from them, so
 * the settings must be loaded before the data rows are made.
 */
#include "cli/cli_inputs.h"

#include <QFile>
#include <QFileInfo>

#include "board/request_lines.h"
#include "files/data_file_format.h"
#include "files/ini_codec.h"
#include "files/settings_codec.h"
#include "model/fit_value.h"

Upload_Rows Rows_From_Data_File(const QByteArray& content, const Program_Settings& settings) {
    Upload_Rows rows;
    // Data_File_Lines returns a ten-line array whatever the file holds, so the loop fills every
    // row's value and enable.
    const std::array<QByteArray, 10> lines = Data_File_Lines(content);
    for (int row = 0; row < 10; ++row) {
        // A fresh program fits each line with no previous value and no key typed, then puts it into
        // the row's edit, whose change fits it once more: a point left last by the first fitting
        // ("123.40" gives "123.") no longer counts then ("123").
        const QString loaded =
            Fit_Value(QString::fromLatin1(lines[row]), QString(), QString(), settings.digits, 0).text;
        rows.values[row] = Fit_Value(loaded, loaded, QString(), settings.digits, 0).text;
        rows.enabled[row] = settings.row_enabled[row];
    }
    return rows;
}

QString Data_Text_Of(const Upload_Rows& rows) {
    QString text;
    for (const QString& value : rows.values)
        text += value;
    return text;
}

std::optional<QByteArray> Read_Whole_File(const QString& path, QString* error) {
    QFile file(path);
    // When error is null the failure is only told by std::nullopt.
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return file.readAll();
}

std::optional<QByteArray> Read_Data_File(const QString& path, QString* error) {
    std::optional<QByteArray> content = Read_Whole_File(path, error);
    if (content && !Data_File_Is_Text(*content)) {
        if (error)
            *error = QStringLiteral("cannot read %1: it holds NUL bytes (is it saved as UTF-16?)").arg(path);
        return std::nullopt;
    }
    return content;
}

std::optional<Program_Settings> Load_Program_Settings(const QString& dir, QString* error) {
    const QString path = dir + QLatin1String(kSettings_File_Name);
    QByteArray bytes;
    // A missing settings file is no error: bytes stay empty, and parsing the empty document gives
    // the defaults.
    if (QFileInfo::exists(path)) {
        const std::optional<QByteArray> read = Read_Whole_File(path, error);
        if (!read)
            return std::nullopt;
        bytes = *read;
    }
    return Read_Program_Settings(Ini_Document::Parse(bytes));
}

Data_Rows Data_Rows::From(const QByteArray& bytes, const Program_Settings& settings) {
    Data_Rows d;
    d.bytes = bytes;
    d.rows = Rows_From_Data_File(bytes, settings);
    // The wire form comes from the fitted values, not the raw bytes, so the board is compared with
    // what the window program would send.
    d.wire = Values_Fields(d.rows.values, d.rows.enabled, settings.digits);
    return d;
}
