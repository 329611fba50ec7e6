#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The audit log: one JSON object per line in "uploads.log", one line per finished upload or
// verification, by the window program or the command. Lines are only ever appended, each in one
// write that ends in "\n". A last line without its "\n" (the power went during the write) is
// incomplete: readers skip it, and the next append starts on a fresh line so the new record
// stays whole.
//
// Rows are the bytes on the wire. In the JSON text each byte is one character (Latin-1), so any
// byte the board sends or receives comes back unchanged.

enum class Audit_Program { Window, Cli };
enum class Audit_Operation { Upload, Verify };
enum class Audit_Outcome { Ok, Differs, Connection_Error, Data_Error, No_Port };

struct Audit_Record {
    QDateTime time;  // kept in UTC; written to the second
    Audit_Program program = Audit_Program::Window;
    Audit_Operation operation = Audit_Operation::Upload;
    QString port;                        // "COM3"
    std::optional<QByteArrayList> sent;  // the ten rows sent; none for a verification
    std::optional<QByteArrayList> read;  // the ten rows read back; none when nothing was read

    Audit_Outcome outcome = Audit_Outcome::Ok;

    bool operator==(const Audit_Record&) const = default;
};

inline constexpr char kAudit_Log_Name[] = "uploads.log";

// "ok", "differs", "connection-error", "data-error", "no-port": also the command's own words.
QString Audit_Outcome_Word(Audit_Outcome outcome);
std::optional<Audit_Outcome> Audit_Outcome_From_Word(const QString& word);

// The record as one line of JSON, without the line end.
QByteArray Audit_Record_Json(const Audit_Record& record);

// The record in one line, or none when the line is not a whole, well-formed record.
std::optional<Audit_Record> Parse_Audit_Line(QByteArrayView line);

// folder/uploads.log
QString Audit_Log_Path(const QString& folder);

// Appends the record to folder/uploads.log, creating the file. Returns an empty text when the
// line was written, otherwise why not ("Unable to write to <path>: <reason>"); never throws.
QString Append_Audit_Record(const QString& folder, const Audit_Record& record);

// Every whole record in folder/uploads.log, oldest first; torn and broken lines are left out.
// A missing file has none.
QList<Audit_Record> Read_Audit_Log(const QString& folder);
