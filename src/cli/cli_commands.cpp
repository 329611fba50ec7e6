/*
 * Holds the table of sub-commands and the lookups and help text built from it. Each entry carries
 * its name, help, input files, port rules, options and the Cli_Runner member that runs it. The
 * other functions only walk the table in its order.
 */
#include "cli/cli_commands.h"

#include <QStringList>

#include "cli/cli_runner.h"

namespace {

// Field order: command, name, help, input, port_first, logged_without_port, takes_port,
// takes_json, takes_interval, run. For example, read takes the port and --json but not --interval.
constexpr Cli_Command_Entry kCommands[] = {
    {Cli_Command::Send, "send",
     "upload the data file's rows (read the board, send the rows, send the controller\n"
     "settings the board reported, unchanged, read back and compare)",
     Cli_Input::Settings_And_Data, true, Operation::Upload, true, false, false, &Cli_Runner::Run_Send},
    {Cli_Command::Read, "read", "read the board: its ten rows, three event fields and nineteen settings",
     Cli_Input::Settings, true, std::nullopt, true, true, false, &Cli_Runner::Run_Read},
    {Cli_Command::Verify, "verify", "read the board and list the rows that differ from what send would send",
     Cli_Input::Settings_And_Data, true, Operation::Verify, true, true, false, &Cli_Runner::Run_Verify},
    {Cli_Command::Watch, "watch",
     "hold the port; send when the board differs at start, when the data file changes,\n"
     "when a check every --interval seconds or an event line from the board finds the\n"
     "board's rows differ; one line per action: <UTC time> <action> <outcome> [detail]",
     Cli_Input::Settings_And_Data, false, std::nullopt, true, false, true, &Cli_Runner::Run_Watch},
    {Cli_Command::Ports, "ports", "list the COM names, their devices and USB details (opens no device)",
     Cli_Input::None, false, std::nullopt, false, true, false, &Cli_Runner::Run_Ports},
};

}  // namespace

std::span<const Cli_Command_Entry> Cli_Commands() {
    return kCommands;
}

// A command with no entry falls back to the first entry, send, rather than failing.
const Cli_Command_Entry& Cli_Command_Of(Cli_Command command) {
    for (const Cli_Command_Entry& e : kCommands)
        if (e.command == command)
            return e;
    return kCommands[0];
}

// Names match exactly, case included; the result is nullptr when none does.
const Cli_Command_Entry* Find_Cli_Command(const QString& name) {
    for (const Cli_Command_Entry& e : kCommands)
        if (name == QLatin1String(e.name))
            return &e;
    return nullptr;
}

QString Cli_Command_Names(bool (*keep)(const Cli_Command_Entry&), const char* last_joint) {
    QStringList names;
    for (const Cli_Command_Entry& e : kCommands)
        if (keep(e))
            names << QLatin1String(e.name);
    // With no name or only one there is no joint: the result is empty or that single name.
    if (names.size() < 2)
        return names.join(QString());
    const QString last = names.takeLast();
    // Two names give "read and ports", with no comma.
    return names.join(QStringLiteral(", ")) + QLatin1String(last_joint) + last;
}

QString Cli_Commands_Help() {
    constexpr int kName_Width = 16;
    QString text = QStringLiteral("Commands:\n");
    for (const Cli_Command_Entry& e : kCommands) {
        // The indent puts later help lines under the first: two spaces plus the 16-character name
        // column.
        const QString indent = QString(2 + kName_Width, QLatin1Char(' '));
        const QString help = QString::fromUtf8(e.help).replace(QLatin1Char('\n'), QLatin1Char('\n') + indent);
        // leftJustified pads a shorter name to 16 characters but does not cut a longer one.
        text += QStringLiteral("  ") + QString::fromLatin1(e.name).leftJustified(kName_Width) + help +
                QLatin1Char('\n');
    }
    return text;
}
