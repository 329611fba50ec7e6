#pragma once

#include <QString>

// How an exchange or an operation on the board ended: one type for both.
//
// An exchange ends on a deciding line (Ok, Identity, Read_Answer, Board_Error) or when its attempts
// ran out without one (Timed_Out). An operation ends with one of these too, or with what only an
// operation can find: no board on any port, a read answer that cannot be taken, read-back values
// that differ from those sent, or a step that ended on a line that decides nothing for it.
enum class Outcome {
    Ok,            // "OK"; for an operation: every step succeeded
    Identity,      // the board's identity line
    Read_Answer,   // a line beginning "READ"
    Board_Error,   // "ERROR", after all attempts
    Timed_Out,     // no deciding line within the time-out, after all attempts
    Bad_Checksum,  // a read answer whose checksum does not hold
    Bad_Answer,    // a read answer that breaks the grammar or holds settings that cannot be applied
    Differs,       // the values read back differ from those sent
    No_Port,       // no port answered the search
    Undecided,     // a step ended on a line that decides nothing for it (nothing is reported)
};

// The operations that the session runs, one at a time.
enum class Operation {
    Upload,         // values, controller settings, read-back and comparison
    Read_Back,      // read the board and apply what it holds
    Settings_Line,  // the controller settings line (a step of the upload)
    Verify,         // read the board and compare its rows with the rows expected
};

// What the operator is told when an operation ends: the failure tables in one place.
struct Outcome_Report {
    enum class Dialog { None, Transport_Box, Connection_Error, Sending_Error, Reading_Error };
    QString status;                     // main window status panel 0; empty: left as it is
    int beeps = 0;                      // beeps
    Dialog dialog = Dialog::None;       // the modal shown (unless already showing)
    bool reload_rows = false;           // reload the rows from the data file first
    bool reload_controller = false;     // reload the controller settings from the settings file
    bool clear_port_panel = false;      // empty status panel 1 (the port name)
    bool clear_command_panels = false;  // empty status panels 1 and 2
};

Outcome_Report Report_For(Operation operation, Outcome outcome);

// A short lower-case word for an outcome, as scripts and logs read it: "ok", "differs",
// "connection-error", "data-error", "no-port".
QString Outcome_Word(Outcome outcome);
