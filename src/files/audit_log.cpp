/*
 * Turns audit records into compact one-line JSON and back, and appends them to the audit log in a
 * folder or reads them from it. Appends go through Append_Whole_Line, so each record is one line.
 * Reading splits the file at "\n" and parses each line on its own, dropping any line that fails a
 * field check. Rows travel as Latin-1 strings, so each byte becomes the character of the same
 * value and comes back unchanged.
 */
#include "files/audit_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "files/append_line.h"

namespace {

constexpr int kRows = 10;

// The index of each word is the value of its Audit_Outcome, both ways.
const char* const kOutcomeWords[] = {"ok", "differs", "connection-error", "data-error", "no-port"};

QJsonValue Rows_Json(const std::optional<QByteArrayList>& rows) {
    // Null stands for rows that were not sent or not read.
    if (!rows)
        return QJsonValue::Null;
    QJsonArray array;
    for (const QByteArray& row : *rows)
        array.append(QString::fromLatin1(row));
    return array;
}

// Ten strings of characters up to U+00FF, or null; anything else is not a record.
bool Rows_From_Json(const QJsonValue& value, std::optional<QByteArrayList>& rows) {
    if (value.isNull()) {
        rows.reset();
        return true;
    }
    // Exactly ten rows: a list of nine or eleven rejects the whole record.
    if (!value.isArray() || value.toArray().size() != kRows)
        return false;
    QByteArrayList out;
    for (const QJsonValue& v : value.toArray()) {
        if (!v.isString())
            return false;
        const QString text = v.toString();
        for (QChar c : text) {
            // A character above U+00FF cannot come from a byte, and toLatin1 would not keep it.
            if (c.unicode() > 0xFF)
                return false;
        }
        out.append(text.toLatin1());
    }
    rows = out;
    return true;
}

}  // namespace

QString Audit_Outcome_Word(Audit_Outcome outcome) {
    // The outcome indexes the table directly, so it must be one of the five values listed.
    return QString::fromLatin1(kOutcomeWords[static_cast<int>(outcome)]);
}

std::optional<Audit_Outcome> Audit_Outcome_From_Word(const QString& word) {
    for (int i = 0; i < int(std::size(kOutcomeWords)); ++i) {
        if (word == QLatin1String(kOutcomeWords[i]))
            return static_cast<Audit_Outcome>(i);
    }
    return std::nullopt;
}

QByteArray Audit_Record_Json(const Audit_Record& record) {
    QJsonObject o;
    o.insert(QStringLiteral("time"), record.time.toUTC().toString(Qt::ISODate));
    o.insert(QStringLiteral("program"),
             record.program == Audit_Program::Cli ? QStringLiteral("cli") : QStringLiteral("window"));
    o.insert(QStringLiteral("operation"), record.operation == Audit_Operation::Verify
                                              ? QStringLiteral("verify")
                                              : QStringLiteral("upload"));
    o.insert(QStringLiteral("port"), record.port);
    o.insert(QStringLiteral("sent"), Rows_Json(record.sent));
    o.insert(QStringLiteral("read"), Rows_Json(record.read));
    o.insert(QStringLiteral("outcome"), Audit_Outcome_Word(record.outcome));
    // Compact JSON has no line breaks inside, so one record stays one line of the log.
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<Audit_Record> Parse_Audit_Line(QByteArrayView line) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    Audit_Record r;
    r.time = QDateTime::fromString(o.value(QStringLiteral("time")).toString(), Qt::ISODate);
    if (!r.time.isValid())
        return std::nullopt;
    // A time written with another offset is taken as the same moment in UTC.
    r.time = r.time.toUTC();

    const QString program = o.value(QStringLiteral("program")).toString();
    if (program == QLatin1String("window"))
        r.program = Audit_Program::Window;
    else if (program == QLatin1String("cli"))
        r.program = Audit_Program::Cli;
    else
        return std::nullopt;

    const QString operation = o.value(QStringLiteral("operation")).toString();
    if (operation == QLatin1String("upload"))
        r.operation = Audit_Operation::Upload;
    else if (operation == QLatin1String("verify"))
        r.operation = Audit_Operation::Verify;
    else
        return std::nullopt;

    const QJsonValue port = o.value(QStringLiteral("port"));
    // The port must be a JSON string, even an empty one; a missing port rejects the record.
    if (!port.isString())
        return std::nullopt;
    r.port = port.toString();

    if (!Rows_From_Json(o.value(QStringLiteral("sent")), r.sent) ||
        !Rows_From_Json(o.value(QStringLiteral("read")), r.read))
        return std::nullopt;

    const auto outcome = Audit_Outcome_From_Word(o.value(QStringLiteral("outcome")).toString());
    if (!outcome)
        return std::nullopt;
    r.outcome = *outcome;
    return r;
}

QString Audit_Log_Path(const QString& folder) {
    return QDir(folder).filePath(QLatin1String(kAudit_Log_Name));
}

QString Append_Audit_Record(const QString& folder, const Audit_Record& record) {
    const QString path = Audit_Log_Path(folder);
    // An empty reason means the line was written.
    const QString reason = Append_Whole_Line(path, Audit_Record_Json(record));
    if (reason.isEmpty())
        return {};
    return QStringLiteral("Unable to write to %1: %2")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), reason);
}

QList<Audit_Record> Read_Audit_Log(const QString& folder) {
    QFile file(Audit_Log_Path(folder));
    // A missing or unreadable log reads as no records.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QList<Audit_Record> records;
    qsizetype start = 0;
    // Example: bytes "A\nB\nC" give the lines "A" and "B", while "C" has no end and is left out.
    // An empty line fails to parse and is skipped.
    for (qsizetype end = bytes.indexOf('\n'); end >= 0; end = bytes.indexOf('\n', start)) {
        if (auto record = Parse_Audit_Line(QByteArrayView(bytes).sliced(start, end - start)))
            records.append(*record);
        start = end + 1;
    }
    // What follows the last "\n" is a line still without its end: not a whole record.
    return records;
}
