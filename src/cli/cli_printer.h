#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "board/board_reading.h"
#include "cli/cli_options.h"
#include "session/outcome.h"
#include "session/port_listing.h"

// Everything the command prints, as text lines or one JSON object, from what it found: the only
// place that words the command's output. The lines carry no line end; those for stderr do not carry
// the command's name either.

// What a command that reads the board found.
struct Cli_Report {
    Cli_Command command = Cli_Command::Read;
    Outcome outcome = Outcome::No_Port;
    QString port;                          // the port used; empty when no port was taken
    QString port_failure;                  // why no port was taken
    std::optional<Board_Reading> reading;  // the board's reading, when a valid answer was taken
    std::array<QByteArray, 10> expected;   // send, verify: the data file's rows as they go on the wire
};

// A report's lines for stderr and stdout; those for stderr go first (where both streams go to one
// file, a failure is told before the rows).
struct Cli_Output {
    QStringList out;
    QStringList err;
};

// The report as the command prints it: with json one object on stdout, otherwise lines.
Cli_Output Report_Output(const Cli_Report& report, bool json);

// The one JSON object of a command that ends with bad usage or input (status 2).
QString Bad_Input_Json(Cli_Command command, const QString& message);

// The ports command's listing: a line a port, or one JSON object.
QStringList Ports_Output(const QList<Listed_Port>& ports, bool json);

// The row numbers, joined by ",", as the watch names them.
QString Row_List(const QList<int>& rows);

// The exit status that follows from how an operation on the board ended.
int Exit_Status_For(Outcome outcome);
