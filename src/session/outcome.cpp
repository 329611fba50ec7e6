/*
 * Maps how an operation ended to what the operator is told, with one table per operation chosen by
 * Report_For, and maps an outcome to the short word that scripts and logs read. An outcome that
 * says nothing for an operation yields an empty report: the status is left as it is, with no beep
 * and no dialog.
 */
#include "session/outcome.h"

namespace {

using Dialog = Outcome_Report::Dialog;

// For an upload, each failure beeps once and opens a dialog, while Ok only sets the status;
// Identity, Read_Answer and Undecided change nothing.
Outcome_Report Upload_Report(Outcome outcome) {
    switch (outcome) {
        case Outcome::Ok:
            return {QStringLiteral("Sent OK")};
        case Outcome::No_Port:
            return {QStringLiteral("No transport device"), 1, Dialog::Transport_Box};
        case Outcome::Timed_Out:
        case Outcome::Bad_Checksum:
            return {QStringLiteral("Connection error"), 1, Dialog::Connection_Error};
        case Outcome::Board_Error:
        case Outcome::Bad_Answer:
        case Outcome::Differs:
            return {QStringLiteral("Data error"), 1, Dialog::Sending_Error};
        case Outcome::Identity:
        case Outcome::Read_Answer:
        case Outcome::Undecided:
            return {};
    }
    // Reached only for a value outside the enumeration, since the switch names every enumerator.
    return {};
}

Outcome_Report Read_Back_Report(Outcome outcome) {
    switch (outcome) {
        case Outcome::Ok:
            return {QStringLiteral("Reading Ok")};
        case Outcome::No_Port:
            return {QStringLiteral("No transport device"), 1, Dialog::Transport_Box};
        case Outcome::Timed_Out:
        // A read-back cut off on the line restores the rows and the controller settings from their
        // files and empties the port name panel, with one beep and no dialog.
        case Outcome::Bad_Checksum: {
            Outcome_Report r{QStringLiteral("Connection error, data loaded from file"), 1};
            r.reload_rows = r.reload_controller = r.clear_port_panel = true;
            return r;
        }
        case Outcome::Board_Error:
        case Outcome::Bad_Answer:
        // The board answered but its data cannot be used: only the rows are reloaded, and the
        // reading error dialog opens.
        case Outcome::Differs: {
            Outcome_Report r{QStringLiteral("Data error"), 1, Dialog::Reading_Error};
            r.reload_rows = true;
            return r;
        }
        case Outcome::Identity:
        case Outcome::Read_Answer:
        case Outcome::Undecided:
            return {};
    }
    return {};
}

// Only three outcomes say anything for the settings step; Ok and all others fall to the default
// empty report. No_Port opens the transport box without status text or beep.
Outcome_Report Settings_Line_Report(Outcome outcome) {
    switch (outcome) {
        case Outcome::No_Port:
            return {QString(), 0, Dialog::Transport_Box};
        case Outcome::Board_Error:
            return {QStringLiteral("Data error"), 1};
        case Outcome::Timed_Out: {
            // Status text with zero beeps, and status panels 1 and 2 are emptied.
            Outcome_Report r{QStringLiteral("Connection error, setting was not made")};
            r.clear_command_panels = true;
            return r;
        }
        default:
            return {};
    }
}

}  // namespace

Outcome_Report Report_For(Operation operation, Outcome outcome) {
    switch (operation) {
        case Operation::Upload:
            return Upload_Report(outcome);
        case Operation::Read_Back:
            return Read_Back_Report(outcome);
        case Operation::Settings_Line:
            return Settings_Line_Report(outcome);
        case Operation::Verify:
            return {};  // only the command verifies; it says so in its own words
    }
    return {};
}

// Undecided is silent in every report but reads as a data error here; Identity and Read_Answer
// read as connection errors.
QString Outcome_Word(Outcome outcome) {
    switch (outcome) {
        case Outcome::Ok:
            return QStringLiteral("ok");
        case Outcome::Differs:
            return QStringLiteral("differs");
        case Outcome::No_Port:
            return QStringLiteral("no-port");
        case Outcome::Board_Error:
        case Outcome::Bad_Answer:
        case Outcome::Undecided:  // the board answered, with a line that cannot be taken for the step
            return QStringLiteral("data-error");
        case Outcome::Timed_Out:
        case Outcome::Bad_Checksum:
        case Outcome::Identity:
        case Outcome::Read_Answer:
            return QStringLiteral("connection-error");
    }
    return QStringLiteral("connection-error");
}
