#pragma once

#include <QString>
#include <functional>

#include "files/audit_log.h"
#include "session/board_session.h"

// The audit record of a finished upload or verification, as a front end writes it.
Audit_Record Audit_Record_Of(const Audit_Entry& entry, Audit_Program program);

// A sink that appends each entry to uploads.log in the folder (read afresh for each entry); a line
// that cannot be written goes to on_failure with the reason, and the operation goes on.
Audit_Sink File_Audit_Sink(std::function<QString()> folder, Audit_Program program,
                           std::function<void(const QString&)> on_failure = {});
