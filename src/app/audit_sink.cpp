/*
 * Turns a finished session entry into an audit record stamped with the current UTC time. It also
 * wraps that step in a sink that appends each record to the log in a folder asked for afresh on
 * every entry, and passes any failure text to an optional callback.
 */
#include "app/audit_sink.h"

#include <QDateTime>

Audit_Record Audit_Record_Of(const Audit_Entry& entry, Audit_Program program) {
    Audit_Record record;
    record.time = QDateTime::currentDateTimeUtc();
    record.program = program;
    record.operation =
        entry.operation == Operation::Verify ? Audit_Operation::Verify : Audit_Operation::Upload;
    record.port = entry.port;
    if (entry.sent)
        record.sent = QByteArrayList(entry.sent->begin(), entry.sent->end());
    if (entry.read)
        record.read = QByteArrayList(entry.read->begin(), entry.read->end());
    // An outcome whose word has no audit counterpart is recorded as a connection error.
    record.outcome =
        Audit_Outcome_From_Word(Outcome_Word(entry.outcome)).value_or(Audit_Outcome::Connection_Error);
    return record;
}

Audit_Sink File_Audit_Sink(std::function<QString()> folder, Audit_Program program,
                           std::function<void(const QString&)> on_failure) {
    return
        [folder = std::move(folder), program, on_failure = std::move(on_failure)](const Audit_Entry& entry) {
            const QString failure = Append_Audit_Record(folder(), Audit_Record_Of(entry, program));
            if (!failure.isEmpty() && on_failure)
                on_failure(failure);
        };
}
