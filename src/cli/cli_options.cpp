/*
 * Builds the command-line parser and turns the arguments into a Cli_Parse: Run with filled
 * options, Help with the help text, or Bad_Usage with a message. The help text puts the command
 * table's list between a fixed head and tail. Each refusal is copied from a partial result that
 * already knows whether --json was asked and, when the first positional word names a known
 * command, which command it was, so a refused line can still be answered in JSON for that command.
 * Checks run from the parser's own errors, through help and the command word, to the options the
 * command's table entry accepts and the values of --port, --interval and --dir.
 */
#include "cli/cli_options.h"

#include <QCommandLineParser>
#include <cmath>

#include "cli/cli_commands.h"

namespace {

// The help's text around the list of commands, which the command table gives.
const char* const kDescription_Head =
    R"(Uploads the price board's rows from the data file, reads and verifies the board, and keeps it
in step with the file, without the window program. Files are those of the program's own folder
(Vevuvored_edizu.ini, Tablo_data.tbl, ports/), or of --dir DIR; every upload and verification is
appended to uploads.log beside them. The files themselves are only read.

)";
const char* const kDescription_Tail =
    R"(
Exit status:
  0  done (send, verify: the board holds the data file's rows)
  2  bad usage or input (unknown command or option, missing folder, unreadable data file)
  3  no board, port busy, or connection error
  4  data error (the board answered ERROR or an answer that cannot be taken)
  5  the board's rows differ from those sent or from the data file)";

// Whether --json stands among the options, whatever else is wrong with the command line: a script
// that asked for JSON gets JSON, also when its command line is refused.
bool Json_Asked(const QStringList& arguments) {
    // Index 0 is the program's name and is skipped. After "--" every word is positional, so a
    // "--json" there is not the option.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--"))
            break;
        // Both spellings are looked for because single-dash words are parsed as long options, so
        // "-json" is the same option.
        if (a == QLatin1String("--json") || a == QLatin1String("-json"))
            return true;
    }
    return false;
}

}  // namespace

Cli_Parse Parse_Cli_Arguments(const QStringList& arguments, const QString& default_dir) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kDescription_Head) + Cli_Commands_Help() +
                                     QString::fromUtf8(kDescription_Tail));
    // In this mode "-json" means --json rather than the short options j, s, o and n.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    const QCommandLineOption dir(QStringLiteral("dir"),
                                 QStringLiteral("Take the settings, data and log files and ports/ from DIR."),
                                 QStringLiteral("DIR"));
    const QCommandLineOption port(
        QStringLiteral("port"),
        QStringLiteral("Use this port (COMn, or a device path such as /dev/serial/by-id/...); no search."),
        QStringLiteral("NAME"));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("read, verify, ports: print one JSON object."));
    const QCommandLineOption interval(QStringLiteral("interval"),
                                      QStringLiteral("watch: seconds between two checks (default 60)."),
                                      QStringLiteral("SECONDS"));
    parser.addOptions({help, dir, port, json, interval});
    // The predicate takes every entry, so the help and the "no command given" message list all
    // command names joined by " or ".
    const QString all_commands = Cli_Command_Names([](const Cli_Command_Entry&) { return true; }, " or ");
    parser.addPositionalArgument(QStringLiteral("command"), all_commands);

    // A refusal carries what is known of the command line, so that it can be answered in JSON.
    Cli_Parse refused;
    // This is worked out from the raw arguments before parsing, since a failed parse gives no
    // option values.
    refused.options.json = Json_Asked(arguments);
    const auto refuse = [&refused](const QString& message) {
        Cli_Parse result = refused;
        result.kind = Cli_Parse::Kind::Bad_Usage;
        result.message = message;
        return result;
    };

    const bool parsed = parser.parse(arguments);
    // The command word is looked for even when the parse fails, so "verify --bogus --json" is
    // refused with a JSON object for verify. An unknown word leaves the default send.
    if (!parser.positionalArguments().isEmpty())
        if (const Cli_Command_Entry* named = Find_Cli_Command(parser.positionalArguments().first()))
            refused.options.command = named->command;
    if (!parsed)
        return refuse(parser.errorText());
    // --help comes before every check below, including a missing or unknown command. Its result
    // carries default options, with json false.
    if (parser.isSet(help)) {
        Cli_Parse result;
        result.kind = Cli_Parse::Kind::Help;
        result.message = parser.helpText();
        return result;
    }
    const QStringList words = parser.positionalArguments();
    if (words.isEmpty())
        return refuse(QStringLiteral("no command given (%1)").arg(all_commands));
    // Only one command word is taken: "send read" is refused on "read".
    if (words.size() > 1)
        return refuse(QStringLiteral("unexpected argument \"%1\"").arg(words[1]));

    Cli_Parse result;
    Cli_Options& o = result.options;
    const Cli_Command_Entry* entry = Find_Cli_Command(words[0]);
    if (!entry)
        return refuse(QStringLiteral("unknown command \"%1\"").arg(words[0]));
    o.command = entry->command;

    // Each option is checked against the entry's flags. The message names, from the same table,
    // the commands that take the option (for --port, those that do not).
    if (parser.isSet(json) && !entry->takes_json)
        return refuse(
            QStringLiteral("--json is for %1")
                .arg(Cli_Command_Names([](const Cli_Command_Entry& e) { return e.takes_json; }, " and ")));
    if (parser.isSet(interval) && !entry->takes_interval)
        return refuse(QStringLiteral("--interval is for %1")
                          .arg(Cli_Command_Names([](const Cli_Command_Entry& e) { return e.takes_interval; },
                                                 " and ")));
    if (parser.isSet(port) && !entry->takes_port)
        return refuse(
            QStringLiteral("--port is not for %1")
                .arg(Cli_Command_Names([](const Cli_Command_Entry& e) { return !e.takes_port; }, " or ")));
    o.json = parser.isSet(json);
    o.port = parser.value(port);
    // "--port=" gives an empty name, which would otherwise mean searching for the board.
    if (parser.isSet(port) && o.port.isEmpty())
        return refuse(QStringLiteral("--port needs a name"));
    if (parser.isSet(interval)) {
        bool ok = false;
        const double seconds = parser.value(interval).toDouble(&ok);
        // Fractions of a second are taken (the tests use them); a day is the longest interval.
        if (!ok || !std::isfinite(seconds) || seconds < 0.01 || seconds > 86400)
            return refuse(QStringLiteral("--interval takes seconds from 0.01 to 86400"));
        // The milliseconds are rounded: 0.01 gives 10, and 86400 gives 86400000, which still fits
        // in an int.
        o.interval_ms = static_cast<int>(std::lround(seconds * 1000));
    }
    // An empty --dir value, or an empty default_dir, is refused below.
    o.dir = parser.isSet(dir) ? parser.value(dir) : default_dir;
    if (o.dir.isEmpty())
        return refuse(QStringLiteral("--dir needs a folder"));
    // The "/" lets file names be appended directly: "data" becomes "data/", and the data file is
    // "data/" followed by its name.
    if (!o.dir.endsWith(QLatin1Char('/')))
        o.dir += QLatin1Char('/');
    result.kind = Cli_Parse::Kind::Run;
    return result;
}
