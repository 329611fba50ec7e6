// The command's watch and its send on in-memory boards, with clocks that move only when the test moves
// them: the watch's rules (the port taken again at each interval while there is none, a check at each
// interval and on an event line, a changed data file taken once two reads 200 ms apart agree) without
// a real wait.
#include <QTemporaryDir>
#include <QTest>

#include "board/framing.h"
#include "cli/cli_session.h"
#include "cli/cli_watch.h"
#include "example_upload.h"
#include "files/audit_log.h"
#include "fixtures.h"
#include "session_fakes.h"

namespace {

const QByteArray& kData = Example_Upload::kData_File;
const QList<QByteArray> kWire(Example_Upload::kSent.begin(), Example_Upload::kSent.end());
constexpr int kInterval = 60000;

// A program folder with the data file, a board that the test may attach as COM3, the command's
// session on them and a watch over it.
class Watch_Rig {
  public:
    explicit Watch_Rig(bool with_board = true) {
        Write_All(Data_Path(), kData);
        if (with_board)
            Attach_Board();
        session = std::make_unique<Cli_Session>(dir_.path() + '/', nullptr, ports.Opener(), &session_clock);
        session->Use_Settings(settings);
        Cli_Watch::Setup setup;
        setup.data_path = Data_Path();
        setup.settings = settings;
        setup.data = Data_Rows::From(kData, settings);
        setup.interval_ms = kInterval;
        watch = std::make_unique<Cli_Watch>(*session, watch_clock, setup,
                                            [this](const QString& line) { lines << line; });
    }

    QString Data_Path() const { return dir_.filePath("Tablo_data.tbl"); }
    QString Dir() const { return dir_.path(); }
    void Attach_Board() { device = board.Attach(ports, "COM3"); }

    // Lets time pass on both clocks in small steps, the event loop running at each.
    void Run(qint64 ms) {
        Settle_Events();
        for (qint64 passed = 0; passed < ms;) {
            const qint64 step = qMin<qint64>(10, ms - passed);
            session_clock.Advance(step);
            watch_clock.Advance(step);
            passed += step;
            Settle_Events();
        }
    }
    QStringList Take_Lines() { return std::exchange(lines, {}); }
    int Reads() const { return board.writes.value("READ"); }

    Program_Settings settings;
    Memory_Ports ports;
    Scripted_Board board;
    std::shared_ptr<Memory_Device> device;
    Fake_Clock session_clock, watch_clock;
    std::unique_ptr<Cli_Session> session;
    std::unique_ptr<Cli_Watch> watch;
    QStringList lines;

  private:
    QTemporaryDir dir_;
};

}  // namespace

class TestCliWatch : public QObject {
    Q_OBJECT
  private slots:
    void sendsAtStartThenChecksEachInterval();
    void eventLineChecksAtOnce();
    void dataFileTakenOnceTwoReadsAgree();
    void withoutBoardRetriesEachInterval();
    void silentBoardIsSearchedForAgain();
    void stopEndsEverything();
    void sendGivesBackTheSettingsAsNumbers();
};

void TestCliWatch::sendsAtStartThenChecksEachInterval() {
    Watch_Rig rig;
    rig.watch->Start();
    rig.Run(0);
    // A fresh board holds other rows, the disabled ones as well: they all go.
    QCOMPARE(rig.Take_Lines(),
             (QStringList{"connect ok port=COM3",
                          "send ok port=COM3 reason=board-differs rows=1,2,3,4,5,6,7,8,9,10"}));
    QCOMPARE(rig.board.fields.mid(0, 10), kWire);
    const int reads = rig.Reads();

    // A check that agrees says nothing; one comes at each interval and not before.
    rig.Run(kInterval - 10);
    QCOMPARE(rig.Reads(), reads);
    rig.Run(10);
    QCOMPARE(rig.Reads(), reads + 1);
    QVERIFY(rig.lines.isEmpty());

    rig.board.fields[2] = "9.9900";  // the board lost row 3
    rig.Run(kInterval);
    QCOMPARE(rig.Take_Lines(), QStringList{"send ok port=COM3 reason=board-differs rows=3"});
    QCOMPARE(rig.board.fields[2], QByteArray("3.0500"));
}

void TestCliWatch::eventLineChecksAtOnce() {
    Watch_Rig rig;
    rig.watch->Start();
    rig.Run(0);
    rig.Take_Lines();
    const int reads = rig.Reads();

    // A line with a wrong checksum is no event.
    rig.board.fields[0] = "0.000";
    rig.device->Deliver("EVENT DOOR,1,0;" + QByteArray::number(Line_Checksum("EVENT DOOR,1,0") + 1) +
                        ";\r\n");
    rig.Run(0);
    QCOMPARE(rig.Reads(), reads);

    rig.device->Deliver(Frame_Command("EVENT DOOR,1,0"));
    rig.Run(0);
    QCOMPARE(rig.Take_Lines(), QStringList{"send ok port=COM3 reason=board-differs rows=1"});
    QCOMPARE(rig.board.fields[0], QByteArray("2.6500"));
}

void TestCliWatch::dataFileTakenOnceTwoReadsAgree() {
    Watch_Rig rig;
    rig.watch->Start();
    rig.Run(0);
    rig.Take_Lines();
    const int sends = rig.board.writes.value("SEND");

    // The file is read every half second; a writer half-way through is not taken: the second read,
    // 200 ms after the first, finds more, and the one 200 ms after that agrees.
    Write_All(rig.Data_Path(), "2.99\r\n");
    rig.Run(Cli_Watch::kData_Poll_Ms);
    Write_All(rig.Data_Path(), "2.99\r\n3.33\r\n");
    rig.Run(Cli_Watch::kSettle_Ms);
    QCOMPARE(rig.board.writes.value("SEND"), sends);
    rig.Run(Cli_Watch::kSettle_Ms - 10);
    QCOMPARE(rig.board.writes.value("SEND"), sends);
    rig.Run(10);
    QCOMPARE(rig.Take_Lines(), QStringList{"send ok port=COM3 reason=file-changed"});
    QCOMPARE(rig.board.fields.mid(0, 3), (QList<QByteArray>{"2.9900", "3.3300", "00000"}));

    // Other bytes that fit to the same rows send nothing.
    Write_All(rig.Data_Path(), "2.990\n3.33\n");
    rig.Run(Cli_Watch::kData_Poll_Ms + Cli_Watch::kSettle_Ms);
    QCOMPARE(rig.board.writes.value("SEND"), sends + 1);

    // A file that cannot be read is told once, until it can be read again.
    QVERIFY(QFile::remove(rig.Data_Path()));
    rig.Run(3 * Cli_Watch::kData_Poll_Ms);
    QCOMPARE(rig.lines.size(), 1);
    QVERIFY2(rig.Take_Lines().first().startsWith("load failed cannot read "), "");
    Write_All(rig.Data_Path(), "2.990\n3.33\n");
    rig.Run(Cli_Watch::kData_Poll_Ms + Cli_Watch::kSettle_Ms);
    QVERIFY(rig.lines.isEmpty());
    QCOMPARE(rig.board.writes.value("SEND"), sends + 1);
}

void TestCliWatch::withoutBoardRetriesEachInterval() {
    Watch_Rig rig(false);
    rig.watch->Start();
    rig.Run(0);
    QCOMPARE(rig.Take_Lines(), QStringList{"connect no-port no board answers on any port"});
    rig.Run(kInterval - 10);
    QVERIFY(rig.lines.isEmpty());
    rig.Run(10);
    QCOMPARE(rig.Take_Lines(), QStringList{"connect no-port no board answers on any port"});

    rig.Attach_Board();
    rig.Run(kInterval);
    QCOMPARE(rig.Take_Lines(),
             (QStringList{"connect ok port=COM3",
                          "send ok port=COM3 reason=board-differs rows=1,2,3,4,5,6,7,8,9,10"}));
}

void TestCliWatch::silentBoardIsSearchedForAgain() {
    Watch_Rig rig;
    rig.watch->Start();
    rig.Run(0);
    rig.Take_Lines();

    // The board stops answering: the check fails after its time-out, and the next interval searches.
    rig.board.answers["READ"] = {""};
    rig.board.answers["WHO"] = {""};
    rig.Run(kInterval + rig.settings.timeout_ms + 10);
    QCOMPARE(rig.Take_Lines(), QStringList{"check connection-error port=COM3"});
    const int who = rig.board.writes.value("WHO");
    rig.board.answers.clear();
    rig.Run(kInterval);
    QVERIFY(rig.board.writes.value("WHO") > who);
    QCOMPARE(rig.Take_Lines(), QStringList{"connect ok port=COM3"});
}

void TestCliWatch::stopEndsEverything() {
    Watch_Rig rig;
    rig.watch->Start();
    rig.Run(0);
    rig.Take_Lines();
    const int reads = rig.Reads();
    rig.watch->Stop();
    rig.device->Deliver(Frame_Command("EVENT DOOR,1,0"));
    Write_All(rig.Data_Path(), "1.11\r\n");
    rig.Run(2 * kInterval);
    QCOMPARE(rig.Reads(), reads);
    QVERIFY(rig.lines.isEmpty());
}

// The send gives the board its settings back as the numbers it reported, however it wrote them, and
// logs itself.
void TestCliWatch::sendGivesBackTheSettingsAsNumbers() {
    Watch_Rig rig;
    rig.board.fields[16] = "0360";  // the morning time, minutes after midnight
    rig.board.fields[19] = "-0";    // the evening correction
    bool taken = false;
    rig.session->Take_Port(QStringLiteral("COM3"), [&](bool open) { taken = open; });
    rig.Run(0);
    QVERIFY(taken);
    std::optional<Cli_Session::Result> result;
    rig.session->Send(Data_Rows::From(kData, rig.settings).rows,
                      [&](const Cli_Session::Result& r) { result = r; });
    rig.Run(0);
    QVERIFY(result);
    QCOMPARE(result->outcome, Outcome::Ok);
    QVERIFY(result->reading);
    QCOMPARE(QList<QByteArray>(result->reading->rows.begin(), result->reading->rows.end()), kWire);
    const QList<QByteArray> written = rig.device->lines;
    QCOMPARE(Command_Names(written), (QStringList{"READ=", "SEND=", "SETS=", "READ="}));
    QVERIFY(written[2].startsWith("SETS=3,1,1,360,1230,250,0,4,1,1380,420,0,0,1,1,10,0,1,1,;"));

    const QList<Audit_Record> log = Read_Audit_Log(rig.Dir() + '/');
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].outcome, Audit_Outcome::Ok);
    QCOMPARE(log[0].port, QStringLiteral("COM3"));
}

QTEST_GUILESS_MAIN(TestCliWatch)
#include "tst_cli_watch.moc"
