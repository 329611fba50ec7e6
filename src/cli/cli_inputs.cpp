#include "cli/cli_inputs.h"

#include <QFile>

#include "files/data_file_format.h"
#include "files/ini_codec.h"
#include "files/settings_keys.h"
#include "model/fit_value.h"

Cli_Settings Cli_Settings_From(const QByteArray& ini_bytes) {
    const Ini_Document ini = Ini_Document::Parse(ini_bytes);
    Cli_Settings s;
    s.attempts = Stored_Attempts(ini);
    s.timeout_ms = Stored_Timeout(ini);
    for (int row = 1; row <= 10; ++row)
        s.enabled[row - 1] = ini.boolean("Tablo", Row_Enable_Key(row)).value_or(Row_Enable_Default(row));
    return s;
}

Upload_Rows Rows_From_Data_File(const QByteArray& content, const Cli_Settings& settings, int digit_count) {
    Upload_Rows rows;
    const std::array<QByteArray, 10> lines = Data_File_Lines(content);
    for (int row = 0; row < 10; ++row) {
        // A fresh program fits each line with no previous value and no key typed, then puts it into
        // the row's edit, whose change fits it once more: a point left last by the first fitting
        // ("123.40" gives "123.") no longer counts then ("123").
        const QString loaded =
            Fit_Value(QString::fromLatin1(lines[row]), QString(), QString(), digit_count, 0).text;
        rows.values[row] = Fit_Value(loaded, loaded, QString(), digit_count, 0).text;
        rows.enabled[row] = settings.enabled[row];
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
