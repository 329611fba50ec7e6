// What the command prints and refuses, from its printer and its command table: the text and JSON of
// each command's report, and the command line's refusals, which the table words.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "cli/cli_commands.h"
#include "cli/cli_options.h"
#include "cli/cli_printer.h"
#include "example_upload.h"

namespace {

// The rows the data file expects; every report carries them, and the readings start from them, so
// a reading can differ only where a test changes it.
const std::array<QByteArray, 10>& kExpected = Example_Upload::kSent;

// Builds a reading that matches the expected rows except at index 2, which the printer calls row
// 3; it also gets a fixed event and settings that hold their own indices.
Board_Reading Reading_With_Row3(const QByteArray& row3) {
    Board_Reading r;
    r.rows = kExpected;
    r.rows[2] = row3;
    r.event = {"DOOR", "1", "0"};
    // Settings 0 to 18 make the text line print "settings 0,1,...,18" and the JSON array hold 19
    // entries, so a dropped or shifted field shows.
    for (int i = 0; i < 19; ++i)
        r.settings[i] = QByteArray::number(i);
    return r;
}

// With No_Port the port stays empty and port_failure holds the reason, which the printer puts on
// stderr and in the JSON "error"; any other outcome names COM3 and leaves port_failure empty.
Cli_Report Report(Cli_Command command, Outcome outcome, std::optional<Board_Reading> reading) {
    Cli_Report r;
    r.command = command;
    r.outcome = outcome;
    r.port = outcome == Outcome::No_Port ? QString() : QStringLiteral("COM3");
    r.port_failure = outcome == Outcome::No_Port ? QStringLiteral("no board answers on any port") : QString();
    r.reading = std::move(reading);
    r.expected = kExpected;
    return r;
}

}  // namespace

// Each test builds a report or a command line and checks only what the printer or the parser
// returns; no port is opened.
class TestCliOutput : public QObject {
    Q_OBJECT
  private slots:
    void textReport_data();
    void textReport();
    void jsonReport();
    void statusAndWord_data();
    void statusAndWord();
    void refusals_data();
    void refusals();
    void helpListsEveryCommand();
};

// Each row pairs a report with the stdout and stderr lines it gives in text mode. The stderr
// prefix follows the command: "sending to" for send, "reading" for verify and read.
void TestCliOutput::textReport_data() {
    QTest::addColumn<Cli_Report>("report");
    QTest::addColumn<QStringList>("out");
    QTest::addColumn<QStringList>("err");
    const Board_Reading same = Reading_With_Row3("3.0500");
    const Board_Reading differs = Reading_With_Row3("9.9900");
    QTest::newRow("send ok") << Report(Cli_Command::Send, Outcome::Ok, same)
                             << QStringList{"sent to COM3: ok"} << QStringList{};
    // A difference gives one stdout line per differing row, showing the board's text first and
    // then the data file's. The failure word goes to stderr.
    QTest::newRow("send differs") << Report(Cli_Command::Send, Outcome::Differs, differs)
                                  << QStringList{"row 3 differs: board 9.9900, data file 3.0500"}
                                  << QStringList{"sending to COM3: differs"};
    // Without a reading nothing goes to stdout. Board_Error words as data-error.
    QTest::newRow("send refused") << Report(Cli_Command::Send, Outcome::Board_Error, std::nullopt)
                                  << QStringList{} << QStringList{"sending to COM3: data-error"};
    QTest::newRow("send no port") << Report(Cli_Command::Send, Outcome::No_Port, std::nullopt)
                                  << QStringList{} << QStringList{"no board answers on any port"};
    QTest::newRow("verify holds") << Report(Cli_Command::Verify, Outcome::Ok, same)
                                  << QStringList{"COM3 holds the data file's rows"} << QStringList{};
    QTest::newRow("verify differs") << Report(Cli_Command::Verify, Outcome::Differs, differs)
                                    << QStringList{"row 3 differs: board 9.9900, data file 3.0500"}
                                    << QStringList{"reading COM3: differs"};
    // A bad checksum counts as a connection fault, not a data fault.
    QTest::newRow("verify damaged") << Report(Cli_Command::Verify, Outcome::Bad_Checksum, std::nullopt)
                                    << QStringList{} << QStringList{"reading COM3: connection-error"};
    QTest::newRow("read bad answer") << Report(Cli_Command::Read, Outcome::Bad_Answer, std::nullopt)
                                     << QStringList{} << QStringList{"reading COM3: data-error"};
}

void TestCliOutput::textReport() {
    QFETCH(Cli_Report, report);
    QFETCH(QStringList, out);
    QFETCH(QStringList, err);
    // false selects text output; the JSON tests pass true.
    const Cli_Output o = Report_Output(report, false);
    QCOMPARE(o.out, out);
    QCOMPARE(o.err, err);
}

void TestCliOutput::jsonReport() {
    // read: the port line, then the reading as the board sent it.
    const Cli_Output read =
        Report_Output(Report(Cli_Command::Read, Outcome::Ok, Reading_With_Row3("3.0500")), false);
    // There are 13 lines: the port, the ten rows, the events and the settings. So out[3] is row 3
    // and out[11] is the events line.
    QCOMPARE(read.out.size(), 13);
    QCOMPARE(read.out.first(), QStringLiteral("port COM3"));
    QCOMPARE(read.out[3], QStringLiteral("row 3 3.0500"));
    QCOMPARE(read.out[11], QStringLiteral("events DOOR,1,0"));
    QCOMPARE(read.out[12], QStringLiteral("settings 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18"));

    // verify --json: one object; the differing rows only for verify.
    for (const Cli_Command command : {Cli_Command::Verify, Cli_Command::Read}) {
        // For both commands the output is one JSON object on stdout with nothing on stderr, even
        // though the outcome is a failure.
        const Cli_Output o =
            Report_Output(Report(command, Outcome::Differs, Reading_With_Row3("9.9900")), true);
        QVERIFY(o.err.isEmpty());
        QCOMPARE(o.out.size(), 1);
        // The single line is parsed back, so malformed JSON gives an empty object and the field
        // checks fail.
        const QJsonObject v = QJsonDocument::fromJson(o.out.first().toUtf8()).object();
        QCOMPARE(v["port"].toString(), QStringLiteral("COM3"));
        QCOMPARE(v["outcome"].toString(), QStringLiteral("differs"));
        // The JSON rows array is zero-based, so index 2 is the row the text calls row 3.
        QCOMPARE(v["rows"].toArray()[2].toString(), QStringLiteral("9.9900"));
        QCOMPARE(v["events"].toArray(), (QJsonArray{"DOOR", "1", "0"}));
        QCOMPARE(v["settings"].toArray().size(), 19);
        // Only verify lists the differing rows, and it numbers them from one. Read gives an empty
        // array even when the outcome is Differs.
        QCOMPARE(v["differs"].toArray(), command == Cli_Command::Verify ? QJsonArray{3} : QJsonArray{});
        QVERIFY(!v.contains("error"));
    }

    // Without a port: the reason on stderr and in the object, which names no port and holds no reading.
    const Cli_Output none = Report_Output(Report(Cli_Command::Verify, Outcome::No_Port, std::nullopt), true);
    QCOMPARE(none.err, QStringList{"no board answers on any port"});
    const QJsonObject n = QJsonDocument::fromJson(none.out.first().toUtf8()).object();
    QCOMPARE(n["port"].toString(), QString());
    QCOMPARE(n["outcome"].toString(), QStringLiteral("no-port"));
    QCOMPARE(n["error"].toString(), QStringLiteral("no board answers on any port"));
    QVERIFY(n["rows"].toArray().isEmpty());
    QVERIFY(n["settings"].toArray().isEmpty());
}

// The exit status and the outcome word of each way an operation ends, as the README's table has them.
// An answer that cannot be taken is a data error whichever command met it: "OK" or the identity where
// the read answer belongs ends a read or a send's first reading undecided, and a verify with a bad
// answer; both are status 4.
void TestCliOutput::statusAndWord_data() {
    // Outcomes fall into exit statuses 0, 3 (no board or no usable connection), 4 (an answer that
    // cannot be taken) and 5 (differs). Several outcomes share one word.
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("status");
    QTest::newRow("ok") << Outcome::Ok << "ok" << 0;
    QTest::newRow("no board") << Outcome::No_Port << "no-port" << 3;
    QTest::newRow("no answer") << Outcome::Timed_Out << "connection-error" << 3;
    QTest::newRow("damaged answer") << Outcome::Bad_Checksum << "connection-error" << 3;
    QTest::newRow("ERROR") << Outcome::Board_Error << "data-error" << 4;
    QTest::newRow("bad answer") << Outcome::Bad_Answer << "data-error" << 4;
    QTest::newRow("OK where the answer belongs") << Outcome::Undecided << "data-error" << 4;
    QTest::newRow("differs") << Outcome::Differs << "differs" << 5;
}

void TestCliOutput::statusAndWord() {
    QFETCH(Outcome, outcome);
    QFETCH(QString, word);
    QFETCH(int, status);
    QCOMPARE(Exit_Status_For(outcome), status);
    QCOMPARE(Outcome_Word(outcome), word);
    // These two are skipped. Ok prints no failure line, and No_Port puts its port_failure on
    // stderr instead of "reading COM3: " plus the word.
    if (outcome == Outcome::Ok || outcome == Outcome::No_Port)
        return;
    // The failure as each command words it, and the one JSON object of a read.
    const Cli_Output read = Report_Output(Report(Cli_Command::Read, outcome, std::nullopt), false);
    QCOMPARE(read.err, QStringList{"reading COM3: " + word});
    const Cli_Output send = Report_Output(Report(Cli_Command::Send, outcome, std::nullopt), false);
    QCOMPARE(send.err, QStringList{"sending to COM3: " + word});
    // value(0) gives an empty string when stdout is empty, so a missing object fails the
    // comparison instead of going out of range.
    const Cli_Output json = Report_Output(Report(Cli_Command::Read, outcome, std::nullopt), true);
    QCOMPARE(QJsonDocument::fromJson(json.out.value(0).toUtf8()).object()["outcome"].toString(), word);
}

// The program name is put in front of each argument list. Each list must be refused with exactly
// this message.
void TestCliOutput::refusals_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no command") << QStringList{} << "no command given (send, read, verify, watch or ports)";
    QTest::newRow("unknown") << QStringList{"upload"} << "unknown command \"upload\"";
    QTest::newRow("json") << QStringList{"send", "--json"} << "--json is for read, verify and ports";
    QTest::newRow("json, watch") << QStringList{"watch", "--json"} << "--json is for read, verify and ports";
    QTest::newRow("interval") << QStringList{"verify", "--interval", "5"} << "--interval is for watch";
    QTest::newRow("port") << QStringList{"ports", "--port", "COM3"} << "--port is not for ports";
    QTest::newRow("two words") << QStringList{"read", "send"} << "unexpected argument \"send\"";
}

void TestCliOutput::refusals() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // The second argument is the program's directory; the help test below shows it comes back with
    // a trailing slash.
    const Cli_Parse p = Parse_Cli_Arguments(QStringList{"morvane-cli"} + arguments, "/opt/morvane");
    QCOMPARE(p.kind, Cli_Parse::Kind::Bad_Usage);
    QCOMPARE(p.message, message);
}

void TestCliOutput::helpListsEveryCommand() {
    // The help text is checked in two fragments: the start of the command list and the last
    // command before the exit status section.
    const Cli_Parse p = Parse_Cli_Arguments({"morvane-cli", "--help"}, "/opt/morvane");
    QCOMPARE(p.kind, Cli_Parse::Kind::Help);
    QVERIFY(p.message.contains(
        "\nCommands:\n"
        "  send            upload the data file's rows (read the board, send the rows, "
        "send the controller\n"
        "                  settings the board reported, unchanged, read back and compare)\n"
        "  read            read the board"));
    QVERIFY(
        p.message.contains("\n  ports           list the COM names, their devices and USB details (opens no "
                           "device)\n\nExit status:\n"));
    // Each command the table names runs with the options it takes.
    for (const Cli_Command_Entry& e : Cli_Commands()) {
        // Each command is run with only the options its table entry says it takes.
        QStringList arguments{"morvane-cli", e.name};
        if (e.takes_json)
            arguments << "--json";
        if (e.takes_interval)
            arguments << "--interval"
                      << "2.5";
        const Cli_Parse run = Parse_Cli_Arguments(arguments, "/opt/morvane");
        QCOMPARE(run.kind, Cli_Parse::Kind::Run);
        QCOMPARE(run.options.command, e.command);
        QCOMPARE(run.options.json, e.takes_json);
        // An interval of 2.5 seconds becomes 2500 ms. When no interval is given it defaults to
        // 60000 ms.
        QCOMPARE(run.options.interval_ms, e.takes_interval ? 2500 : 60000);
        QCOMPARE(run.options.dir, QStringLiteral("/opt/morvane/"));
        // Comparing addresses shows that the lookup returns the table's own entry. This fails if
        // two entries share a command, because the lookup can return only one of them.
        QCOMPARE(&Cli_Command_Of(e.command), &e);
    }
}

// The CLI test needs no widgets, so it runs with a core application only.
QTEST_GUILESS_MAIN(TestCliOutput)
#include "tst_cli_output.moc"
