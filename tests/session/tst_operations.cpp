// The operations on the board session (upload, read-back, verification) against a scripted board on
// an in-memory port and a clock moved by hand: how each behaviour of the board ends, what the host is
// told and what the windows show for it, the reload's upload that waits its turn, and the audit.
#include <QTest>
#include <optional>

#include "board/framing.h"
#include "example_upload.h"
#include "memory_ports.h"
#include "session/board_session.h"
#include "session/outcome.h"
#include "session_fakes.h"

namespace {

using Script = QHash<QByteArray, QList<QByteArray>>;  // the board's answers per command
using Origin = Board_Session::Origin;
using Request = Board_Session::Request;

// Scripted answer for the rows named "silent": the board gives nothing the session can take, so
// the step's wait runs out on the clock.
const QByteArray kSilent = "";
// Each scripted line ends in CR LF; the row names built from these lines chop those two bytes off.
const QByteArray kOk = "OK\r\n";
const QByteArray kError = "ERROR\r\n";
// A line that is neither OK, ERROR nor a read answer, used to show answers that decide nothing for
// a step.
const QByteArray kIdentity = "Razaz Arira LED board\r\n";

using Example_Upload::kRows;
using Example_Upload::kSendLine;
using Example_Upload::kSettingsLine;
// Rows 9 and 10 are disabled; the board takes five digits per value.
const QList<QByteArray> kSent(Example_Upload::kSent.begin(), Example_Upload::kSent.end());

// Field numbers are 1-based, so Changed(f, 3, v) replaces f[2]; the list is taken by value, so the
// caller's copy stays as it was. The field must lie between 1 and the list's size.
QList<QByteArray> Changed(QList<QByteArray> fields, int field, const QByteArray& value) {
    fields[field - 1] = value;
    return fields;
}

// What a board holds after it took kSendLine and kSettingsLine.
QList<QByteArray> Uploaded_Fields() {
    // The ten sent rows, then the three event fields (name and two codes) held as "0", then the
    // settings line's values: mid(5) cuts its first five characters and chopped(1) its last one,
    // and the rest is split on commas into one field per value.
    return kSent + QList<QByteArray>{"0", "0", "0"} + kSettingsLine.mid(5).chopped(1).split(',');
}

// A checksum_offset of 1 gives an answer whose checksum is one too high, as the "bad checksum"
// rows use; 0 gives a valid one.
QByteArray Answer(const QList<QByteArray>& fields, int checksum_offset = 0) {
    return Scripted_Board::Read_Answer(fields, checksum_offset);
}

// Maps each dialog to the name the expected tables list; None gives an empty name, though
// What_Is_Shown never lists None.
QString Dialog_Name(Outcome_Report::Dialog dialog) {
    switch (dialog) {
        case Outcome_Report::Dialog::None:
            return {};
        case Outcome_Report::Dialog::Transport_Box:
            return QStringLiteral("Transport_Box");
        case Outcome_Report::Dialog::Connection_Error:
            return QStringLiteral("Connection_Error");
        case Outcome_Report::Dialog::Sending_Error:
            return QStringLiteral("Sending_Error");
        case Outcome_Report::Dialog::Reading_Error:
            return QStringLiteral("Reading_Error");
    }
    // Reached only for a value outside the cases above, since every listed case returns.
    return QStringLiteral("?");
}

// What the windows show for what the host was told, as they decide it through Report_For: the
// settings line's report, then those of the operations that ended (a verifying read-back reports
// nothing itself). Status texts in the order shown; an empty one leaves the panel as it is.
struct Shown {
    // Only non-empty status texts, in the order the reports come.
    QStringList statuses;
    // Summed over all reports, so two failing steps that each beep give 2.
    int beeps = 0;
    QStringList dialogs;
    // One report can add several effects, always in the order reload rows, reload controller,
    // clear port panel, clear command panels.
    QStringList effects;
};

// Builds the reports the windows would act on: settings-line outcomes first, then each ended
// operation in the order it ended, so the upload's status comes after the settings line's.
Shown What_Is_Shown(const Session_Recorder& host) {
    QList<Outcome_Report> reports;
    for (Outcome outcome : host.settings_line_outcomes)
        reports << Report_For(Operation::Settings_Line, outcome);
    for (const auto& [operation, outcome] : host.operations_ended)
        reports << Report_For(operation, outcome);
    Shown shown;
    for (const Outcome_Report& r : reports) {
        if (!r.status.isEmpty())
            shown.statuses << r.status;
        shown.beeps += r.beeps;
        if (r.dialog != Outcome_Report::Dialog::None)
            shown.dialogs << Dialog_Name(r.dialog);
        if (r.reload_rows)
            shown.effects << QStringLiteral("reload rows");
        if (r.reload_controller)
            shown.effects << QStringLiteral("reload controller");
        if (r.clear_port_panel)
            shown.effects << QStringLiteral("clear port panel");
        if (r.clear_command_panels)
            shown.effects << QStringLiteral("clear command panels");
    }
    return shown;
}

// The host's calls that tell the windows how steps and operations ended.
QStringList Ending_Calls(const Session_Recorder& host) {
    // Keeps the host's calls whose prefix marks the end of a step or operation, in the order the
    // host received them; other calls are dropped.
    QStringList out;
    for (const QString& c : host.calls)
        if (c.startsWith("Settings_Line_Ended") || c.startsWith("Read_Answer_Taken") ||
            c.startsWith("Operation_Ended"))
            out << c;
    return out;
}

}  // namespace

// Each test builds a new rig in init, so the session, host, clock and settings of one test never
// reach the next.
class Tst_Operations : public Session_Test {
    Q_OBJECT

    std::unique_ptr<Scripted_Board> board;
    // The port the board is attached to: lines records what the session wrote, and Deliver feeds
    // bytes back as if the board had sent them.
    std::shared_ptr<Memory_Device> device;
    // Filled by the audit sink set in init; cleared there too, since the sink appends for the
    // whole life of this object.
    QList<Audit_Entry> audit;

    // Runs the operations to their end: what the line answers is taken at once, and each wait that
    // nothing answers runs out on the clock.
    void runUntilIdle() {
        // At most 200 rounds, so a session that never ends cannot hang the test; the callers then
        // check Busy themselves. Each round first settles events so answers already on the line
        // are taken, and only then moves the clock.
        for (int i = 0; i < 200; ++i) {
            Settle_Events(64);
            if (!session->Busy())
                return;
            // One millisecond past the time-out ends whatever wait is open: with timeout_ms at 100
            // the clock moves 101 ms per round.
            clock->Advance(settings->timeout_ms + 1);
        }
    }
    // Command names only, such as "WHO=", so the tables need not spell out each line's framing.
    QStringList written() const { return Command_Names(device->lines); }
    // Whole recorded lines, for tests that compare a command's exact contents.
    QList<QByteArray> linesStarting(const QByteArray& prefix) const {
        QList<QByteArray> out;
        for (const QByteArray& l : device->lines)
            if (l.startsWith(prefix))
                out << l;
        return out;
    }
    // Compares what the windows would show with the expected values, field by field, so a failure
    // names the part that differs.
    void checkShown(const QStringList& statuses, int beeps, const QStringList& dialogs,
                    const QStringList& effects) {
        const Shown shown = What_Is_Shown(*host);
        QCOMPARE(shown.statuses, statuses);
        QCOMPARE(shown.beeps, beeps);
        QCOMPARE(shown.dialogs, dialogs);
        QCOMPARE(shown.effects, effects);
    }

  private slots:
    // attempts is 1 so each step is sent once unless a table row asks for more; the rows and
    // settings line come from the example upload the expected lines are built on.
    void init() {
        New_Rig();
        board = std::make_unique<Scripted_Board>();
        settings->attempts = 1;
        settings->timeout_ms = 100;
        host->rows.values = kRows;
        host->rows.enabled = Example_Upload::kEnabled;
        host->settings_line = kSettingsLine;
        device = board->Attach(*ports, "COM3");
        audit.clear();
        // Set after New_Rig, because each test gets a new session that has no sink yet.
        session->Set_Audit_Sink([this](const Audit_Entry& e) { audit << e; });
    }
    // The rig is dropped first, then the test's own handles to the port and the board.
    void cleanup() {
        Drop_Rig();
        device.reset();
        board.reset();
    }

    void uploadSendsTheRowsAsTheyGoOnTheWire() {
        // A full upload: the search, the rows, the settings line and the verifying read, each
        // answered as the scripted board does by default.
        QCOMPARE(session->Request_Upload(Origin::Operator, host->Upload()), Request::Started);
        runUntilIdle();
        // The recorded lines lack the last two bytes that Frame_Command adds, hence chopped(2).
        QCOMPARE(device->lines, QList<QByteArray>({"WHO=;299;", Frame_Command(kSendLine).chopped(2),
                                                   Frame_Command(kSettingsLine).chopped(2), "READ=;345;"}));
        QCOMPARE(host->operations_ended,
                 (QList<std::pair<Operation, Outcome>>{{Operation::Upload, Outcome::Ok}}));
        // The rows are taken again for the next upload; one without a read answer still tells
        // what it sent.
        board->answers["READ"] = {kSilent};
        // Clears what the host recorded, so the count of row reads below belongs to the second
        // upload only.
        host->Clear();
        QCOMPARE(session->Request_Upload(Origin::Operator, host->Upload()), Request::Started);
        runUntilIdle();
        QCOMPARE(host->operations_ended.value(0).second, Outcome::Timed_Out);
        // One call for this upload: the rows are read again instead of reusing those taken by the
        // first upload.
        QCOMPARE(host->Calls_Starting("Rows_For_Upload").size(), 1);
        // One entry per upload, the timed-out one included.
        QCOMPARE(audit.size(), 2);
        QCOMPARE(audit[1].sent, std::optional(kSent));
        QCOMPARE(audit[1].read, std::nullopt);
    }

    // The read-back compares row by row what went on the wire with what the board holds: a board
    // that moved a character into the next row holds the same joined text, and differs all the same.
    void uploadComparesRowByRow() {
        // Indices are 0-based here: fields 7 and 8 are rows 8 and 9.
        QList<QByteArray> shifted = Uploaded_Fields();
        shifted[7] = "2.500";   // "2.5000" lost its last zero...
        shifted[8] = "000000";  // ...which the next row took
        board->answers["READ"] = {Answer(shifted)};
        // Joined, both give the same text: "2.5000" + "00000" and "2.500" + "000000" are both
        // "2.500000000", so only a row-by-row comparison tells them apart.
        QCOMPARE(shifted.mid(0, 10).join(), kSent.join());
        QCOMPARE(session->Request_Upload(Origin::Operator, host->Upload()), Request::Started);
        runUntilIdle();
        QCOMPARE(host->operations_ended,
                 (QList<std::pair<Operation, Outcome>>{{Operation::Upload, Outcome::Differs}}));
        // Differs is shown as a data error: one beep, the sending dialog, no reload.
        checkShown({"Data error"}, 1, {"Sending_Error"}, {});
    }

    // Each row scripts the board's answers per command and gives everything the host and windows
    // should see for the upload's ending, plus what the audit holds as read.
    void uploadFailureTable_data() {
        QTest::addColumn<int>("attempts");
        QTest::addColumn<Script>("script");
        QTest::addColumn<bool>("settingsLine");  // whether the host has a settings line to send
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<QStringList>("dialogs");
        QTest::addColumn<QStringList>("effects");
        QTest::addColumn<QList<QByteArray>>("auditRead");  // empty: no valid answer was read

        // Makes a step answer as the board would by default, for rows where a later attempt
        // succeeds.
        const QByteArray as = Scripted_Board::kAsBoard;
        const QStringList all = {"WHO=", "SEND=", "SETS=", "READ="};
        // The calls of a whole successful upload: settings line, the verifying read's answer and
        // its read-back, then the upload itself.
        const QStringList okCalls = {"Settings_Line_Ended Ok", "Read_Answer_Taken verifying",
                                     "Operation_Ended Read_Back Ok verifying", "Operation_Ended Upload Ok"};
        // Calls made before the verifying read fails: only the settings line had ended.
        const QStringList readFailed = {"Settings_Line_Ended Ok"};
        // An empty auditRead means no answer was read, and the audit's read must then be nullopt.
        const QList<QByteArray> none;
        const QStringList connection = {"Connection_Error"}, sending = {"Sending_Error"};

        QTest::newRow("every step succeeds")
            << 1 << Script{} << true << Outcome::Ok << all << okCalls << QStringList{"Sent OK"} << 0
            << QStringList{} << QStringList{} << Uploaded_Fields().mid(0, 10);
        // Only the search goes out; the upload ends at once with No_Port and the transport dialog.
        QTest::newRow("no board answers the search")
            << 1 << Script{{"WHO", {kSilent}}} << true << Outcome::No_Port << QStringList{"WHO="}
            << QStringList{"Operation_Ended Upload No_Port"} << QStringList{"No transport device"} << 1
            << QStringList{"Transport_Box"} << QStringList{} << none;
        // With one attempt the silent SEND ends the upload: SETS and READ are never sent.
        QTest::newRow("SEND silent") << 1 << Script{{"SEND", {kSilent}}} << true << Outcome::Timed_Out
                                     << QStringList{"WHO=", "SEND="}
                                     << QStringList{"Operation_Ended Upload Timed_Out"}
                                     << QStringList{"Connection error"} << 1 << connection << QStringList{}
                                     << none;
        // Three attempts send SEND three times; the outcome stays the same and is reported once.
        QTest::newRow("SEND silent, three attempts")
            << 3 << Script{{"SEND", {kSilent}}} << true << Outcome::Timed_Out
            << QStringList{"WHO=", "SEND=", "SEND=", "SEND="}
            << QStringList{"Operation_Ended Upload Timed_Out"} << QStringList{"Connection error"} << 1
            << connection << QStringList{} << none;
        // ERROR is retried like silence: two attempts give two SEND lines, then Board_Error, shown
        // as a data error with the sending dialog.
        QTest::newRow("SEND answered ERROR")
            << 2 << Script{{"SEND", {kError}}} << true << Outcome::Board_Error
            << QStringList{"WHO=", "SEND=", "SEND="} << QStringList{"Operation_Ended Upload Board_Error"}
            << QStringList{"Data error"} << 1 << sending << QStringList{} << none;
        // The second SEND answer is OK, so the upload goes on and ends as a full success.
        QTest::newRow("SEND answered ERROR, then OK")
            << 2 << Script{{"SEND", {kError, as}}} << true << Outcome::Ok
            << QStringList{"WHO=", "SEND=", "SEND=", "SETS=", "READ="} << okCalls << QStringList{"Sent OK"}
            << 0 << QStringList{} << QStringList{} << Uploaded_Fields().mid(0, 10);
        // A line that decides nothing for the step: nothing is reported, "Sending" stays.
        QTest::newRow("SEND answered with the identity")
            << 1 << Script{{"SEND", {kIdentity}}} << true << Outcome::Undecided
            << QStringList{"WHO=", "SEND="} << QStringList{"Operation_Ended Upload Undecided"}
            << QStringList{} << 0 << QStringList{} << QStringList{} << none;
        // The settings line reports first, in its own words; the upload's text is the last.
        QTest::newRow("SETS silent") << 1 << Script{{"SETS", {kSilent}}} << true << Outcome::Timed_Out
                                     << QStringList{"WHO=", "SEND=", "SETS="}
                                     << QStringList{"Settings_Line_Ended Timed_Out",
                                                    "Operation_Ended Upload Timed_Out"}
                                     << QStringList{"Connection error, setting was not made",
                                                    "Connection error"}
                                     << 1 << connection << QStringList{"clear command panels"} << none;
        // Both reports show "Data error" and beep, giving two beeps, yet only one dialog is
        // listed, so the settings line's report adds no dialog of its own.
        QTest::newRow("SETS answered ERROR")
            << 1 << Script{{"SETS", {kError}}} << true << Outcome::Board_Error
            << QStringList{"WHO=", "SEND=", "SETS="}
            << QStringList{"Settings_Line_Ended Board_Error", "Operation_Ended Upload Board_Error"}
            << QStringList{"Data error", "Data error"} << 2 << sending << QStringList{} << none;
        // The retried settings line succeeds and the upload then reads back as usual.
        QTest::newRow("SETS answered ERROR, then OK")
            << 2 << Script{{"SETS", {kError, as}}} << true << Outcome::Ok
            << QStringList{"WHO=", "SEND=", "SETS=", "SETS=", "READ="} << okCalls << QStringList{"Sent OK"}
            << 0 << QStringList{} << QStringList{} << Uploaded_Fields().mid(0, 10);
        // The settings line ends as Identity and the upload as Undecided; neither changes what the
        // windows show.
        QTest::newRow("SETS answered with the identity")
            << 1 << Script{{"SETS", {kIdentity}}} << true << Outcome::Undecided
            << QStringList{"WHO=", "SEND=", "SETS="}
            << QStringList{"Settings_Line_Ended Identity", "Operation_Ended Upload Undecided"}
            << QStringList{} << 0 << QStringList{} << QStringList{} << none;
        // No settings line to send: the values' own "OK" stands.
        QTest::newRow("no settings line")
            << 1 << Script{} << false << Outcome::Ok << QStringList{"WHO=", "SEND=", "READ="}
            << okCalls.mid(1) << QStringList{"Sent OK"} << 0 << QStringList{} << QStringList{} << kSent;
        // The verifying read-back ends first, then the upload with the same outcome; nothing valid
        // was read, so the audit holds no read rows.
        QTest::newRow("READ silent") << 1 << Script{{"READ", {kSilent}}} << true << Outcome::Timed_Out << all
                                     << readFailed +
                                            QStringList{"Operation_Ended Read_Back Timed_Out verifying",
                                                        "Operation_Ended Upload Timed_Out"}
                                     << QStringList{"Connection error"} << 1 << connection << QStringList{}
                                     << none;
        // Two attempts: the first READ times out, the second gets a valid answer, so two READ
        // lines go out.
        QTest::newRow("READ silent, then answered")
            << 2 << Script{{"READ", {kSilent, as}}} << true << Outcome::Ok << all + QStringList{"READ="}
            << okCalls << QStringList{"Sent OK"} << 0 << QStringList{} << QStringList{} << kSent;
        // A damaged answer ends the exchange as it is: it is not asked for again.
        QTest::newRow("read answer with a bad checksum")
            << 3 << Script{{"READ", {Answer(Uploaded_Fields(), 1)}}} << true << Outcome::Bad_Checksum << all
            << readFailed + QStringList{"Operation_Ended Read_Back Bad_Checksum verifying",
                                        "Operation_Ended Upload Bad_Checksum"}
            << QStringList{"Connection error"} << 1 << connection << QStringList{} << none;
        // One attempt: the ERROR answer ends the read-back and the upload as Board_Error, with the
        // sending dialog.
        QTest::newRow("READ answered ERROR")
            << 1 << Script{{"READ", {kError}}} << true << Outcome::Board_Error << all
            << readFailed + QStringList{"Operation_Ended Read_Back Board_Error verifying",
                                        "Operation_Ended Upload Board_Error"}
            << QStringList{"Data error"} << 1 << sending << QStringList{} << none;
        // Nothing read back: the values cannot be shown to match.
        for (const QByteArray& line : {kOk, kIdentity})
            QTest::addRow("READ answered %s", line.chopped(2).constData())
                << 1 << Script{{"READ", {line}}} << true << Outcome::Differs << all
                << readFailed + QStringList{"Operation_Ended Read_Back Undecided verifying",
                                            "Operation_Ended Upload Differs"}
                << QStringList{"Data error"} << 1 << sending << QStringList{} << none;
        // Answers that carry a checksum but break the answer's own rules: a field missing, a
        // seven-digit row, and field 21 set to a level outside its range.
        const QList<std::pair<const char*, QByteArray>> bad_answers = {
            {"31 fields", Answer(Uploaded_Fields().mid(0, 31))},
            {"a 7-digit field", Answer(Changed(Uploaded_Fields(), 3, "1234567"))},
            {"a level out of range", Answer(Changed(Uploaded_Fields(), 21, "7"))},
        };
        // A read-back that cannot be taken ends as Bad_Answer, and the upload ends with the same
        // outcome.
        for (const auto& [name, line] : bad_answers)
            QTest::addRow("read answer with %s", name)
                << 1 << Script{{"READ", {line}}} << true << Outcome::Bad_Answer << all
                << readFailed + QStringList{"Operation_Ended Read_Back Bad_Answer verifying",
                                            "Operation_Ended Upload Bad_Answer"}
                << QStringList{"Data error"} << 1 << sending << QStringList{} << none;
        // A valid answer whose row 7 holds "1000": the read-back itself ends Ok and is taken, and
        // only the upload's comparison finds the difference.
        const QList<QByteArray> row7_differs = Changed(Uploaded_Fields(), 7, "1000");
        QTest::newRow("row 7 read back differs")
            << 1 << Script{{"READ", {Answer(row7_differs)}}} << true << Outcome::Differs << all
            << okCalls.mid(0, 3) + QStringList{"Operation_Ended Upload Differs"} << QStringList{"Data error"}
            << 1 << sending << QStringList{} << row7_differs.mid(0, 10);
    }
    void uploadFailureTable() {
        QFETCH(int, attempts);
        QFETCH(Script, script);
        QFETCH(bool, settingsLine);
        QFETCH(Outcome, outcome);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, statuses);
        QFETCH(int, beeps);
        QFETCH(QStringList, dialogs);
        QFETCH(QStringList, effects);
        QFETCH(QList<QByteArray>, auditRead);
        // Set before the request, so every step of this upload uses the row's attempt count.
        settings->attempts = attempts;
        board->answers = script;
        // Without a settings line the upload skips SETS; the "no settings line" row expects no
        // SETS line on the wire.
        if (!settingsLine)
            host->settings_line.reset();

        QCOMPARE(session->Request_Upload(Origin::Operator, host->Upload()), Request::Started);
        runUntilIdle();
        // Checked separately because runUntilIdle returns after its last round even when the
        // session is still busy.
        QVERIFY(!session->Busy());
        QCOMPARE(written(), lines);
        QCOMPARE(host->operations_ended,
                 (QList<std::pair<Operation, Outcome>>{{Operation::Upload, outcome}}));
        QCOMPARE(Ending_Calls(*host), calls);
        checkShown(statuses, beeps, dialogs, effects);

        // One audit entry: the rows as they went on the wire, and as read back when an answer was valid.
        QCOMPARE(audit.size(), 1);
        QCOMPARE(audit[0].operation, Operation::Upload);
        QCOMPARE(audit[0].outcome, outcome);
        // Without a board no port was used: COM3 merely opened during the search.
        QCOMPARE(audit[0].port, outcome == Outcome::No_Port ? QString() : QString("COM3"));
        QCOMPARE(audit[0].sent, outcome == Outcome::No_Port ? std::nullopt : std::optional(kSent));
        // The audit holds read rows only when the row expects a valid answer.
        QCOMPARE(audit[0].read, auditRead.isEmpty() ? std::nullopt : std::optional(auditRead));
    }

    // Each row scripts the board and gives how an operator's read-back ends: outcome, lines sent,
    // host calls and what the windows show.
    void readBackFailureTable_data() {
        QTest::addColumn<int>("attempts");
        QTest::addColumn<Script>("script");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<QStringList>("dialogs");
        QTest::addColumn<QStringList>("effects");

        const QByteArray as = Scripted_Board::kAsBoard;
        // The fields the scripted board holds before anything is uploaded; the bad answers below
        // are built from them.
        const QList<QByteArray> held = Scripted_Board::Initial_Fields();
        const QStringList read = {"WHO=", "READ="};
        // A plain read-back's calls carry no "verifying" suffix, unlike those of an upload's read.
        const QStringList okCalls = {"Read_Answer_Taken", "Operation_Ended Read_Back Ok"};
        // What the windows do when the read-back fails to reach the board: reload the rows and
        // controller and clear the port panel.
        const QStringList fallback = {"reload rows", "reload controller", "clear port panel"};
        const QString connection = "Connection error, data loaded from file";

        // One search and one read; the status reports the read and nothing else changes.
        QTest::newRow("valid answer") << 1 << Script{} << Outcome::Ok << read << okCalls
                                      << QStringList{"Reading Ok"} << 0 << QStringList{} << QStringList{};
        QTest::newRow("no board answers the search")
            << 1 << Script{{"WHO", {kSilent}}} << Outcome::No_Port << QStringList{"WHO="}
            << QStringList{"Operation_Ended Read_Back No_Port"} << QStringList{"No transport device"} << 1
            << QStringList{"Transport_Box"} << QStringList{};
        // A time-out shows the connection text and beeps, with no dialog, and falls back to the
        // rows loaded from file.
        QTest::newRow("silent") << 1 << Script{{"READ", {kSilent}}} << Outcome::Timed_Out << read
                                << QStringList{"Operation_Ended Read_Back Timed_Out"}
                                << QStringList{connection} << 1 << QStringList{} << fallback;
        QTest::newRow("silent, three attempts") << 3 << Script{{"READ", {kSilent}}} << Outcome::Timed_Out
                                                << QStringList{"WHO=", "READ=", "READ=", "READ="}
                                                << QStringList{"Operation_Ended Read_Back Timed_Out"}
                                                << QStringList{connection} << 1 << QStringList{} << fallback;
        QTest::newRow("silent, then a valid answer")
            << 2 << Script{{"READ", {kSilent, as}}} << Outcome::Ok << read + QStringList{"READ="} << okCalls
            << QStringList{"Reading Ok"} << 0 << QStringList{} << QStringList{};
        // Three attempts, yet one READ line: a damaged answer is not asked for again.
        QTest::newRow("checksum one too high")
            << 3 << Script{{"READ", {Answer(held, 1)}}} << Outcome::Bad_Checksum << read
            << QStringList{"Operation_Ended Read_Back Bad_Checksum"} << QStringList{connection} << 1
            << QStringList{} << fallback;
        // ERROR is retried: two attempts give two READ lines, then the reading dialog, and only
        // the rows are reloaded.
        QTest::newRow("ERROR") << 2 << Script{{"READ", {kError}}} << Outcome::Board_Error
                               << read + QStringList{"READ="}
                               << QStringList{"Operation_Ended Read_Back Board_Error"}
                               << QStringList{"Data error"} << 1 << QStringList{"Reading_Error"}
                               << QStringList{"reload rows"};
        QTest::newRow("ERROR, then a valid answer")
            << 2 << Script{{"READ", {kError, as}}} << Outcome::Ok << read + QStringList{"READ="} << okCalls
            << QStringList{"Reading Ok"} << 0 << QStringList{} << QStringList{};
        // Each breaks one rule of a read answer while the checksum stays valid: a field missing, a
        // seven-digit field, an empty field, a letter in a row, a level out of range, flashing
        // that is not a number, and a minute count of 1440 or more.
        const QList<std::pair<const char*, QByteArray>> bad_answers = {
            {"31 fields", Answer(held.mid(0, 31))},
            {"a 7-digit field 3", Answer(Changed(held, 3, "1234567"))},
            {"an empty field", Answer(Changed(held, 12, ""))},
            {"a letter in a row", Answer(Changed(held, 5, "1.2a"))},
            {"a level out of range", Answer(Changed(held, 21, "7"))},
            {"flashing not a number", Answer(Changed(held, 16, "-"))},
            {"a minute count past the day", Answer(Changed(held, 17, "1440"))},
        };
        for (const auto& [name, line] : bad_answers)
            QTest::addRow("answer with %s", name)
                << 1 << Script{{"READ", {line}}} << Outcome::Bad_Answer << read
                << QStringList{"Operation_Ended Read_Back Bad_Answer"} << QStringList{"Data error"} << 1
                << QStringList{"Reading_Error"} << QStringList{"reload rows"};
        // No answer and no failure: nothing is taken or reported, "Reading" stays.
        for (const QByteArray& line : {kOk, kIdentity})
            QTest::addRow("%s where the answer belongs", line.chopped(2).constData())
                << 1 << Script{{"READ", {line}}} << Outcome::Undecided << read
                << QStringList{"Operation_Ended Read_Back Undecided"} << QStringList{} << 0 << QStringList{}
                << QStringList{};
    }
    void readBackFailureTable() {
        QFETCH(int, attempts);
        QFETCH(Script, script);
        QFETCH(Outcome, outcome);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, statuses);
        QFETCH(int, beeps);
        QFETCH(QStringList, dialogs);
        QFETCH(QStringList, effects);
        settings->attempts = attempts;
        board->answers = script;

        // An operator's read-back starts at once and does not wait for events to settle.
        QCOMPARE(session->Request_Read_Back(), Request::Started);
        QVERIFY(session->Reading_In_Progress());
        runUntilIdle();
        QVERIFY(!session->Busy());
        QVERIFY(!session->Reading_In_Progress());
        QCOMPARE(written(), lines);
        QCOMPARE(host->operations_ended,
                 (QList<std::pair<Operation, Outcome>>{{Operation::Read_Back, outcome}}));
        QCOMPARE(Ending_Calls(*host), calls);
        checkShown(statuses, beeps, dialogs, effects);
        if (outcome == Outcome::Ok) {
            QVERIFY(host->reading);
            const Board_Reading& r = *host->reading;
            // Rows, then the event's name and two codes, then the settings: rebuilt in that order
            // they must equal the board's fields one for one.
            QList<QByteArray> fields(r.rows.begin(), r.rows.end());
            fields << r.event.name << r.event.first_code << r.event.second_code;
            fields += QList<QByteArray>(r.settings.begin(), r.settings.end());
            QCOMPARE(fields, board->fields);
            // The session keeps the same reading it handed to the host.
            QCOMPARE(session->Reading(), host->reading);
        } else {
            QCOMPARE(host->reading, std::nullopt);  // an answer that cannot be taken is not handed out
            QCOMPARE(session->Reading(), std::nullopt);
        }
        QVERIFY(audit.isEmpty());  // only uploads and verifications are audited
    }

    // A reload's upload asked for while another operation runs waits for it and runs once, whole,
    // after it; a second request replaces the one that waits; it sends the rows as they are then.
    void reloadWaitsForTheRunningOperation_data() {
        QTest::addColumn<QString>("running");
        // The board holds back its answer to this command, so the first operation stays running
        // until the test delivers it.
        QTest::addColumn<QByteArray>("held");  // the command whose answer the board holds back
        QTest::addColumn<QStringList>("before");
        // The upload is held at its SEND step.
        QTest::newRow("upload") << "upload" << QByteArray("SEND") << QStringList{"WHO=", "SEND="};
        // The upload is held at its verifying READ, after the settings line went out.
        QTest::newRow("upload's read-back")
            << "upload" << QByteArray("READ") << QStringList{"WHO=", "SEND=", "SETS=", "READ="};
        QTest::newRow("read-back") << "read-back" << QByteArray("READ") << QStringList{"WHO=", "READ="};
    }
    void reloadWaitsForTheRunningOperation() {
        QFETCH(QString, running);
        QFETCH(QByteArray, held);
        QFETCH(QStringList, before);
        // Unlike init, the clock is not moved before the held answer is delivered, so the first
        // operation stays open while the reload is asked for.
        settings->timeout_ms = 1000;
        // The first such command gets no answer until board->held is delivered; the next is
        // answered as the board would.
        board->answers[held] = {Scripted_Board::kHold, Scripted_Board::kAsBoard};
        const Operation first = running == "upload" ? Operation::Upload : Operation::Read_Back;
        QCOMPARE(first == Operation::Upload ? session->Request_Upload(Origin::Operator, host->Upload())
                                            : session->Request_Read_Back(),
                 Request::Started);
        Settle_Events(64);
        QCOMPARE(written(), before);

        // A reload's request is queued while an operation runs, not refused.
        QCOMPARE(session->Request_Upload(Origin::Reload, host->Upload()), Request::Queued);
        Settle_Events(64);
        QVERIFY(session->Upload_Waiting());
        // Changed between the two requests; the second request replaces the first that waits.
        host->rows.values[0] = "9.99";
        QCOMPARE(session->Request_Upload(Origin::Reload, host->Upload()), Request::Queued);
        // Changed after the last request yet before the waiting upload starts; it still goes on
        // the wire.
        host->rows.values[6] = "105";  // what the rows hold when it starts is what it sends
        Settle_Events(64);
        QCOMPARE(written(), before);  // nothing more went out meanwhile

        // Releases the held answer, so the first operation can end and the waiting upload can
        // start.
        device->Deliver(board->held);
        runUntilIdle();
        QVERIFY(!session->Upload_Waiting());
        QCOMPARE(host->operations_ended, (QList<std::pair<Operation, Outcome>>{
                                             {first, Outcome::Ok}, {Operation::Upload, Outcome::Ok}}));
        // The waiting upload runs whole, with its own search, from the last WHO= on.
        QCOMPARE(written().mid(written().lastIndexOf("WHO=")),
                 QStringList({"WHO=", "SEND=", "SETS=", "READ="}));
        const QList<QByteArray> sends = linesStarting("SEND=");
        QCOMPARE(sends.size(), first == Operation::Upload ? 2 : 1);
        // Both changes appear in board format: "9.99" goes out as "9.9900" and "105" as "10500".
        QCOMPARE(sends.last(),
                 Frame_Command("SEND=9.9900,2.7000,3.0500,3.1200,1.9900,2.0100,10500,2.5000,00000,00000,")
                     .chopped(2));
        // The rows were read when the waiting upload started, after the first operation had ended.
        const QStringList rows_read = host->Calls_Starting("Rows_For_Upload");
        // The rows were read once per upload; the queued reload read them only when it started.
        QCOMPARE(rows_read.size(), sends.size());
        QVERIFY(host->calls.lastIndexOf("Rows_For_Upload") >
                host->calls.indexOf("Operation_Ended " + Operation_Name(first) + " Ok"));
        // One audit entry per upload; a plain read-back adds none.
        QCOMPARE(audit.size(), sends.size());
    }

    // A reload's upload waits while the front end holds the session (an error dialog shows, the one
    // of the upload before it, opened as that ended) and runs when it resumes the session.
    void reloadWaitsWhileTheSessionIsHeld() {
        // The first SEND times out with one attempt; the second, from the reload, is answered as
        // the board would.
        board->answers["SEND"] = {kSilent, Scripted_Board::kAsBoard};
        // Stands for the front end: an ending with a dialog holds the session before anything else
        // can start. A timed-out upload shows the connection dialog, so it holds.
        host->on_operation_ended = [this](Operation operation, Outcome outcome) {
            if (Report_For(operation, outcome).dialog != Outcome_Report::Dialog::None)
                session->Hold();
        };
        QCOMPARE(session->Request_Upload(Origin::Operator, host->Upload()), Request::Started);
        Settle_Events(64);
        // Queued while the first upload is still sending.
        QCOMPARE(session->Request_Upload(Origin::Reload, host->Upload()), Request::Queued);
        runUntilIdle();
        QCOMPARE(host->operations_ended,
                 (QList<std::pair<Operation, Outcome>>{{Operation::Upload, Outcome::Timed_Out}}));
        // The queued upload did not start although the session is idle: the hold keeps it waiting.
        QVERIFY(session->Held());
        QVERIFY(session->Upload_Waiting());
        QVERIFY(!session->Busy());
        QCOMPARE(written(), QStringList({"WHO=", "SEND="}));

        // Still held: a new request waits too.
        QCOMPARE(session->Request_Upload(Origin::Reload, host->Upload()), Request::Queued);
        Settle_Events(64);
        QVERIFY(!session->Busy());
        QVERIFY(session->Upload_Waiting());
        QCOMPARE(written(), QStringList({"WHO=", "SEND="}));

        // Resume starts the waiting upload at once, so the session is busy before any events
        // settle.
        session->Resume();
        QVERIFY(!session->Held());
        QVERIFY(session->Busy());
        runUntilIdle();
        QVERIFY(!session->Upload_Waiting());
        // The second upload repeats the search and runs whole.
        QCOMPARE(written(), QStringList({"WHO=", "SEND=", "WHO=", "SEND=", "SETS=", "READ="}));
        QCOMPARE(host->operations_ended.value(1), std::make_pair(Operation::Upload, Outcome::Ok));
        QCOMPARE(host->operations_ended.size(), 2);
    }

    void operatorRequestsDuringAnOperationAreRefused_data() {
        QTest::addColumn<bool>("upload");
        QTest::newRow("during an upload's read-back") << true;
        QTest::newRow("during a read-back") << false;
    }
    void operatorRequestsDuringAnOperationAreRefused() {
        QFETCH(bool, upload);
        // The silent READ keeps the operation in its read step until the time-out.
        board->answers["READ"] = {kSilent};
        QCOMPARE(
            upload ? session->Request_Upload(Origin::Operator, host->Upload()) : session->Request_Read_Back(),
            Request::Started);
        Settle_Events(64);
        const QStringList before = written();
        // Makes sure the requests below arrive during the read step itself.
        QCOMPARE(before.last(), QString("READ="));
        // An operator's request is refused while an operation runs, where a reload's would be
        // queued; upload, read-back and verify are all refused.
        QCOMPARE(session->Request_Upload(Origin::Operator, host->Upload()), Request::Refused);
        QCOMPARE(session->Request_Read_Back(), Request::Refused);
        QCOMPARE(session->Request_Verify(Example_Upload::kSent), Request::Refused);
        runUntilIdle();
        QCOMPARE(written(), before);  // nothing else went out, during it or after it
        QCOMPARE(host->operations_ended.size(), 1);
        QCOMPARE(host->operations_ended[0].second, Outcome::Timed_Out);
        // Refused requests leave nothing queued.
        QVERIFY(!session->Upload_Waiting());
    }

    // The board's answer to the verifying read comes in pieces, the last one at the time-out's very
    // end, while the operator changes the rows: the upload compares the answer with what it sent.
    void uploadVerifiesWhatItSent_data() {
        QTest::addColumn<bool>("boardHoldsTheSentRows");
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("board holds what was sent") << true << Outcome::Ok;
        QTest::newRow("board holds the rows as they are now") << false << Outcome::Differs;
    }
    void uploadVerifiesWhatItSent() {
        QFETCH(bool, boardHoldsTheSentRows);
        QFETCH(Outcome, outcome);
        // The three pieces below arrive 400, 400 and 200 ms apart, 1000 ms in all, so the last
        // comes exactly when timeout_ms has passed since the read went out; the answer must still
        // be taken.
        settings->timeout_ms = 1000;
        // Silent, so the verifying read waits for bytes the test delivers by hand.
        board->answers["READ"] = {kSilent};
        QCOMPARE(session->Request_Upload(Origin::Operator, host->Upload()), Request::Started);
        Settle_Events(64);
        QCOMPARE(written(), QStringList({"WHO=", "SEND=", "SETS=", "READ="}));

        // The operator's edits while the read is open; the upload must compare with what it sent,
        // not with these.
        host->rows.values[0] = "2.99";
        host->rows.values[6] = "105";
        QList<QByteArray> held = board->fields;
        // For the second row the board holds the edited rows in board format, which differ from
        // what was sent.
        if (!boardHoldsTheSentRows) {
            held[0] = "2.9900";
            held[6] = "10500";
        }
        const QByteArray answer = Scripted_Board::Read_Answer(held);
        // The answer split at byte 20 and byte 80, so no piece alone is a whole answer.
        const QList<std::pair<QByteArray, int>> pieces = {
            {answer.left(20), 400}, {answer.mid(20, 60), 400}, {answer.mid(80), 200}};
        for (const auto& [piece, after_ms] : pieces) {
            // The session must still be waiting before each piece, so a partial answer ends
            // nothing.
            QVERIFY(session->Busy());
            clock->Advance(after_ms);
            device->Deliver(piece);
            Settle_Events(64);
        }
        QVERIFY(!session->Busy());
        // No second READ: the answer in pieces counts as one answer.
        QCOMPARE(written(), QStringList({"WHO=", "SEND=", "SETS=", "READ="}));
        QCOMPARE(host->operations_ended,
                 (QList<std::pair<Operation, Outcome>>{{Operation::Upload, outcome}}));
        QCOMPARE(audit.size(), 1);
        QCOMPARE(audit[0].sent, std::optional(kSent));
        // The audit reads back what the board held, edits included, not what was sent.
        QCOMPARE(audit[0].read, std::optional(held.mid(0, 10)));
    }

    void verifyComparesTheBoardsRows_data() {
        QTest::addColumn<Script>("script");
        QTest::addColumn<QList<QByteArray>>("expected");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<bool>("answerRead");
        // The first ten fields the scripted board holds: its rows.
        const QList<QByteArray> rows = Scripted_Board::Initial_Fields().mid(0, 10);
        QTest::newRow("same rows") << Script{} << rows << Outcome::Ok << true;
        // Field 3 expected as "3.01", different from what the board holds, so the verify ends
        // Differs.
        QTest::newRow("row 3 differs") << Script{} << Changed(rows, 3, "3.01") << Outcome::Differs << true;
        QTest::newRow("READ silent") << Script{{"READ", {kSilent}}} << rows << Outcome::Timed_Out << false;
        // "OK" where the read answer belongs is an answer that cannot be taken, not a difference.
        QTest::newRow("READ answered OK") << Script{{"READ", {kOk}}} << rows << Outcome::Bad_Answer << false;
        QTest::newRow("bad checksum") << Script{{"READ", {Answer(Scripted_Board::Initial_Fields(), 1)}}}
                                      << rows << Outcome::Bad_Checksum << false;
        // Field 22 set to "5" breaks the answer's range rules, so nothing is read.
        QTest::newRow("settings out of range")
            << Script{{"READ", {Answer(Changed(Scripted_Board::Initial_Fields(), 22, "5"))}}} << rows
            << Outcome::Bad_Answer << false;
    }
    void verifyComparesTheBoardsRows() {
        QFETCH(Script, script);
        QFETCH(QList<QByteArray>, expected);
        QFETCH(Outcome, outcome);
        QFETCH(bool, answerRead);
        board->answers = script;
        // Verify takes exactly ten rows; each expected list has ten entries.
        std::array<QByteArray, 10> rows;
        std::copy(expected.begin(), expected.end(), rows.begin());
        QCOMPARE(session->Request_Verify(rows), Request::Started);
        QVERIFY(session->Reading_In_Progress());
        runUntilIdle();
        // A verify only searches and reads: nothing is sent to the board.
        QCOMPARE(written(), QStringList({"WHO=", "READ="}));
        QCOMPARE(host->operations_ended,
                 (QList<std::pair<Operation, Outcome>>{{Operation::Verify, outcome}}));
        QCOMPARE(audit.size(), 1);
        QCOMPARE(audit[0].operation, Operation::Verify);
        QCOMPARE(audit[0].outcome, outcome);
        // A verify sends no rows, so the audit has none to hold.
        QCOMPARE(audit[0].sent, std::nullopt);
        // Read rows are audited only when the board's answer was taken.
        QCOMPARE(audit[0].read,
                 answerRead ? std::optional(Scripted_Board::Initial_Fields().mid(0, 10)) : std::nullopt);
    }
};

// Runs the tests with an event loop and no windows.
QTEST_GUILESS_MAIN(Tst_Operations)
#include "tst_operations.moc"
