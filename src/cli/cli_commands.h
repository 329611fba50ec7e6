#pragma once

#include <QString>
#include <optional>
#include <span>

#include "cli/cli_options.h"
#include "session/outcome.h"

class Cli_Runner;

// The command's sub-commands, one entry each: its name and help, what it needs before it runs, the
// options it takes, and how it runs. A new sub-command is a new entry here, its value in Cli_Command
// and its run function in Cli_Runner.

// The files a command reads before it runs.
enum class Cli_Input {
    None,
    Settings,           // the settings file (the exchange's attempts and time-out)
    Settings_And_Data,  // and the data file (the rows)
};

struct Cli_Command_Entry {
    Cli_Command command;
    const char* name;
    const char* help;  // for --help; lines after the first are indented under the first
    Cli_Input input;
    // The board's port (the one given, or the search's) is taken before it runs; without it the
    // command ends with status 3, a failure logged as this operation when one is given.
    bool port_first;
    std::optional<Operation> logged_without_port;
    // The options it takes besides --dir.
    bool takes_port;
    bool takes_json;
    bool takes_interval;
    // Runs it once what it needs is there; it ends with Cli_Runner::finished.
    void (Cli_Runner::*run)();
};

std::span<const Cli_Command_Entry> Cli_Commands();
const Cli_Command_Entry& Cli_Command_Of(Cli_Command command);
const Cli_Command_Entry* Find_Cli_Command(const QString& name);

// The names of the commands for which keep(entry) holds, in the table's order, as a sentence lists
// them: "read, verify and ports" (last_joint " and ").
QString Cli_Command_Names(bool (*keep)(const Cli_Command_Entry&), const char* last_joint);

// The "Commands:" part of --help, one entry after the other.
QString Cli_Commands_Help();
