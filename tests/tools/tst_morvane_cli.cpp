// The companion command against the simulated board on a pseudo-terminal: each command's main
// path and exit status, the watch's re-sending, the audit log, bad usage and a busy port. The
// command runs as a child process, as a till or a service runs it.
#include <signal.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "example_upload.h"
#include "files/audit_log.h"
#include "fixtures.h"
#include "session/device_lock.h"

namespace {

// Rows 1..8 as a till writes them; row 9 is disabled by default and goes as zeros.
const QByteArray& kData = Example_Upload::kData_File;
const QByteArray& kSent = Example_Upload::kSendLine;
const QByteArray kFirst_Settings = "SETS=0,0,0,0,0,0,0,0,0,0,0,0,0,1,1,10,0,1,1,";

struct Run_Result {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// A program folder: the settings (one attempt, a short time-out), the data file and ports/.
class Cli_Folder {
  public:
    Cli_Folder() {
        Write_All(path("Vevuvored_edizu.ini"), "[Settings]\r\nAttempts=1\r\nTimeout_for_command=300\r\n");
        Write_All(path("Tablo_data.tbl"), kData);
        QDir().mkpath(ports());
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString ports() const { return path("ports"); }
    QString dir() const { return dir_.path(); }

    Run_Result run(const QStringList& arguments) const {
        QProcess p;
        p.start(QStringLiteral(MORVANE_CLI_PATH), arguments);
        Run_Result r;
        if (!p.waitForFinished(20000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        return r;
    }
    // A command on this folder.
    Run_Result cmd(const QStringList& arguments) const {
        return run(arguments + QStringList{"--dir", dir()});
    }

  private:
    QTemporaryDir dir_;
};

// The request lines the board received, less the identity requests of the port search.
QList<QByteArray> Requests(const Board_Sim& sim) {
    QList<QByteArray> lines;
    for (const QByteArray& line : sim.received()) {
        const QByteArray body = line.left(line.indexOf(';'));
        if (body != "WHO=")
            lines << body;
    }
    return lines;
}

// Reads the watch's output until a line that contains the text, at most ms.
bool Wait_For_Output(QProcess& p, QByteArray& seen, const QByteArray& text, int ms) {
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (seen.contains(text))
            return true;
        p.waitForReadyRead(100);
        seen += p.readAllStandardOutput();
    }
    return seen.contains(text);
}

}  // namespace

class TestMorvaneCli : public QObject {
    Q_OBJECT
  private slots:
    void sendUploadsWhatTheWindowWouldAndLogsIt();
    void exitStatus_data();
    void exitStatus();
    void readAndVerifyPrintJson();
    void badUsageSendsNothing_data();
    void badUsageSendsNothing();
    void jsonAlsoForBadUsageAndInput();
    void failedSendAndVerifyAreLogged();
    void busyPortIsRefused();
    void portByDevicePathSkipsTheSearch();
    void portsListsWithoutOpening();
    void tornLogLineIsLeftBehind();
    void watchResendsAfterRestartEventAndFileChange();
    void watchWithoutBoardRetriesAndEndsCleanly();
};

void TestMorvaneCli::sendUploadsWhatTheWindowWouldAndLogsIt() {
    Cli_Folder f;
    Board_Sim sim(f.ports(), 3);
    QVERIFY(sim.ready());
    const Run_Result r = f.cmd({"send"});
    QCOMPARE(r.status, 0);
    QVERIFY(r.out.contains("COM3"));
    // Read for the controller settings, send the rows, give the settings back unchanged, verify.
    QCOMPARE(Requests(sim), (QList<QByteArray>{"READ=", kSent, kFirst_Settings, "READ="}));
    QCOMPARE(sim.received().first().left(4), QByteArray("WHO="));

    const QList<Audit_Record> log = Read_Audit_Log(f.dir());
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].program, Audit_Program::Cli);
    QCOMPARE(log[0].operation, Audit_Operation::Upload);
    QCOMPARE(log[0].port, QStringLiteral("COM3"));
    QCOMPARE(log[0].outcome, Audit_Outcome::Ok);
    QVERIFY(log[0].sent && log[0].read);
    QCOMPARE(log[0].sent->join(','), kSent.mid(5).chopped(1));
    QCOMPARE(*log[0].read, *log[0].sent);

    // The board holds them now: a verification agrees, and logs itself.
    QCOMPARE(f.cmd({"verify"}).status, 0);
    QCOMPARE(Read_Audit_Log(f.dir()).last().operation, Audit_Operation::Verify);
    // Neither file was touched.
    QCOMPARE(Read_All(f.path("Tablo_data.tbl")), kData);
}

void TestMorvaneCli::exitStatus_data() {
    QTest::addColumn<QStringList>("simOptions");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("status");
    QTest::newRow("send ok") << QStringList{} << "send" << 0;
    QTest::newRow("no board answers") << QStringList{"--silent"} << "send" << 3;
    QTest::newRow("values not answered") << QStringList{"--silent-on", "SEND"} << "send" << 3;
    QTest::newRow("settings not answered") << QStringList{"--silent-on", "SETS"} << "send" << 3;
    QTest::newRow("values refused") << QStringList{"--error-on", "SEND"} << "send" << 4;
    QTest::newRow("read-back differs") << QStringList{"--change-field", "3=9.9900"} << "send" << 5;
    QTest::newRow("read ok") << QStringList{} << "read" << 0;
    QTest::newRow("read damaged") << QStringList{"--bad-checksum"} << "read" << 3;
    QTest::newRow("read refused") << QStringList{"--error-on", "READ"} << "read" << 4;
    QTest::newRow("read bad grammar") << QStringList{"--change-field", "5=1234567"} << "read" << 4;
    QTest::newRow("verify fresh board") << QStringList{} << "verify" << 5;
}

void TestMorvaneCli::exitStatus() {
    QFETCH(QStringList, simOptions);
    QFETCH(QString, command);
    QFETCH(int, status);
    Cli_Folder f;
    Board_Sim sim(f.ports(), 3, simOptions);
    QVERIFY(sim.ready());
    const Run_Result r = f.cmd({command});
    QCOMPARE(r.status, status);
    QCOMPARE(r.err.isEmpty(), status == 0);
    const bool sent = Requests(sim).contains(kSent);
    QCOMPARE(sent, command == "send" && !simOptions.contains("--silent"));
}

void TestMorvaneCli::readAndVerifyPrintJson() {
    Cli_Folder f;
    Board_Sim sim(f.ports(), 3, {"--change-field", "2=2.7000", "--change-field", "17=605"});
    QVERIFY(sim.ready());

    const Run_Result read = f.cmd({"read", "--json"});
    QCOMPARE(read.status, 0);
    QCOMPARE(read.out.count('\n'), 1);
    const QJsonObject r = QJsonDocument::fromJson(read.out).object();
    QCOMPARE(r["port"].toString(), QStringLiteral("COM3"));
    QCOMPARE(r["outcome"].toString(), QStringLiteral("ok"));
    QCOMPARE(r["rows"].toArray().size(), 10);
    QCOMPARE(r["rows"].toArray()[1].toString(), QStringLiteral("2.7000"));
    QCOMPARE(r["events"].toArray().size(), 3);
    QCOMPARE(r["settings"].toArray().size(), 19);
    QCOMPARE(r["settings"].toArray()[3].toString(), QStringLiteral("605"));

    // Row 2 agrees with the data file by chance; every other row holds 0.000 on a fresh board, also
    // the disabled rows 9 and 10, which go on the wire as 00000.
    const Run_Result verify = f.cmd({"verify", "--json"});
    QCOMPARE(verify.status, 5);
    const QJsonObject v = QJsonDocument::fromJson(verify.out).object();
    QCOMPARE(v["outcome"].toString(), QStringLiteral("differs"));
    QCOMPARE(v["differs"].toArray(), (QJsonArray{1, 3, 4, 5, 6, 7, 8, 9, 10}));

    // Nothing to read: still one object, with empty arrays.
    sim.stop();
    const Run_Result none = f.cmd({"read", "--json"});
    QCOMPARE(none.status, 3);
    const QJsonObject n = QJsonDocument::fromJson(none.out).object();
    QCOMPARE(n["outcome"].toString(), QStringLiteral("no-port"));
    QVERIFY(n["rows"].toArray().isEmpty());
}

void TestMorvaneCli::badUsageSendsNothing_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("removeData");
    QTest::newRow("no command") << QStringList{} << false;
    QTest::newRow("unknown command") << QStringList{"upload"} << false;
    QTest::newRow("unknown option") << QStringList{"send", "--fast"} << false;
    QTest::newRow("json on send") << QStringList{"send", "--json"} << false;
    QTest::newRow("interval on read") << QStringList{"read", "--interval", "5"} << false;
    QTest::newRow("bad interval") << QStringList{"watch", "--interval", "soon"} << false;
    QTest::newRow("missing folder") << QStringList{"send", "--dir", "/nonexistent/folder"} << false;
    QTest::newRow("no data file") << QStringList{"send"} << true;
    QTest::newRow("no data file, watch") << QStringList{"watch"} << true;
}

void TestMorvaneCli::badUsageSendsNothing() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, removeData);
    Cli_Folder f;
    Board_Sim sim(f.ports(), 3);
    QVERIFY(sim.ready());
    if (removeData)
        QVERIFY(QFile::remove(f.path("Tablo_data.tbl")));
    const bool own_dir = arguments.contains("--dir");
    const Run_Result r = own_dir ? f.run(arguments) : f.cmd(arguments);
    QCOMPARE(r.status, 2);
    QVERIFY(!r.err.isEmpty());
    QVERIFY(sim.received().isEmpty());
}

// With --json among the arguments, a refused command line or an unreadable data file still gives
// exactly one JSON object on stdout; without it, stdout stays empty.
void TestMorvaneCli::jsonAlsoForBadUsageAndInput() {
    Cli_Folder f;
    Board_Sim sim(f.ports(), 3);
    QVERIFY(sim.ready());
    for (const QStringList& arguments :
         {QStringList{"read", "--json", "--bogus"}, QStringList{"--json", "verify", "extra"},
          QStringList{"send", "--json"}, QStringList{"--json"}}) {
        const Run_Result r = f.cmd(arguments);
        QCOMPARE(r.status, 2);
        QCOMPARE(r.out.count('\n'), 1);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(o["outcome"].toString(), QStringLiteral("bad-input"));
        QVERIFY(!o["error"].toString().isEmpty());
        QVERIFY(o["rows"].toArray().isEmpty());
    }
    const Run_Result ports = f.cmd({"ports", "--json", "--bogus"});
    QCOMPARE(ports.status, 2);
    const QJsonObject p = QJsonDocument::fromJson(ports.out).object();
    QVERIFY(p["ports"].toArray().isEmpty());
    QVERIFY(!p["error"].toString().isEmpty());
    QVERIFY(f.cmd({"read", "--bogus"}).out.isEmpty());

    // A data file saved as UTF-16 is not read as one: bad input, and nothing goes to the board.
    Write_All(f.path("Tablo_data.tbl"), QByteArrayLiteral("\xFF\xFE"
                                                          "2\0.\0"
                                                          "6\0"
                                                          "5\0\r\0\n\0"));
    for (const QStringList& arguments : {QStringList{"verify", "--json"}, QStringList{"send"}}) {
        const Run_Result r = f.cmd(arguments);
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains("NUL bytes"), r.err.constData());
    }
    QCOMPARE(QJsonDocument::fromJson(f.cmd({"verify", "--json"}).out).object()["outcome"].toString(),
             QStringLiteral("bad-input"));
    QVERIFY(sim.received().isEmpty());
}

// Every send and verification leaves its line in the log, also when it failed before anything was
// sent; an entry without a board names no port.
void TestMorvaneCli::failedSendAndVerifyAreLogged() {
    Cli_Folder f;
    QCOMPARE(f.cmd({"send"}).status, 3);  // no board at all
    QCOMPARE(f.cmd({"verify"}).status, 3);
    {
        Board_Sim sim(f.ports(), 3);
        QVERIFY(sim.ready());
        Device_Lock holder;  // another program holds the board
        QCOMPARE(holder.Acquire(f.ports() + "/COM3"), Port_Open_Failure::None);
        QCOMPARE(f.cmd({"send", "--port", "COM3"}).status, 3);
    }
    {
        Board_Sim sim(f.ports(), 3, {"--silent-on", "READ"});
        QVERIFY(sim.ready());
        QCOMPARE(f.cmd({"send"}).status, 3);  // the first READ= is not answered: nothing is sent
    }
    {
        Board_Sim sim(f.ports(), 3, {"--error-on", "READ"});
        QVERIFY(sim.ready());
        QCOMPARE(f.cmd({"send"}).status, 4);
    }
    const QList<Audit_Record> log = Read_Audit_Log(f.dir());
    QCOMPARE(log.size(), 5);
    const QList<std::pair<Audit_Operation, Audit_Outcome>> expected = {
        {Audit_Operation::Upload, Audit_Outcome::No_Port},
        {Audit_Operation::Verify, Audit_Outcome::No_Port},
        {Audit_Operation::Upload, Audit_Outcome::No_Port},
        {Audit_Operation::Upload, Audit_Outcome::Connection_Error},
        {Audit_Operation::Upload, Audit_Outcome::Data_Error}};
    for (int i = 0; i < log.size(); ++i) {
        QCOMPARE(std::make_pair(log[i].operation, log[i].outcome), expected[i]);
        QCOMPARE(log[i].program, Audit_Program::Cli);
        QCOMPARE(log[i].port, i < 3 ? QString() : QString("COM3"));
        QVERIFY(!log[i].sent && !log[i].read);
    }
}

void TestMorvaneCli::busyPortIsRefused() {
    Cli_Folder f;
    Board_Sim sim(f.ports(), 3);
    QVERIFY(sim.ready());
    Device_Lock holder;  // another program holds the board
    QCOMPARE(holder.Acquire(f.ports() + "/COM3"), Port_Open_Failure::None);
    const QString pts = QFileInfo(f.ports() + "/COM3").canonicalFilePath();
    for (const QStringList& port :
         {QStringList{}, QStringList{"--port", "COM3"}, QStringList{"--port", pts}}) {
        const Run_Result r = f.cmd(QStringList{"send"} + port);
        QCOMPARE(r.status, 3);
        QVERIFY2(r.err.contains("port busy"), r.err.constData());
    }
    QVERIFY(sim.received().isEmpty());
}

void TestMorvaneCli::portByDevicePathSkipsTheSearch() {
    Cli_Folder f;
    Board_Sim sim(f.ports(), 3);
    QVERIFY(sim.ready());
    const QString pts = QFileInfo(f.ports() + "/COM3").canonicalFilePath();
    const Run_Result r = f.cmd({"read", "--port", pts});
    QCOMPARE(r.status, 0);
    QVERIFY(r.out.contains(pts.toUtf8()));
    QCOMPARE(sim.received().size(), 1);
    QVERIFY(sim.received().first().startsWith("READ="));
}

void TestMorvaneCli::portsListsWithoutOpening() {
    Cli_Folder f;
    Board_Sim sim(f.ports(), 4);
    QVERIFY(sim.ready());
    Device_Lock holder;  // listing never opens: a held port is listed all the same
    QCOMPARE(holder.Acquire(f.ports() + "/COM4"), Port_Open_Failure::None);
    const Run_Result r = f.cmd({"ports", "--json"});
    QCOMPARE(r.status, 0);
    const QJsonArray ports = QJsonDocument::fromJson(r.out).object()["ports"].toArray();
    QCOMPARE(ports.size(), 1);
    QCOMPARE(ports[0]["name"].toString(), QStringLiteral("COM4"));
    QCOMPARE(ports[0]["device"].toString(), QFileInfo(f.ports() + "/COM4").canonicalFilePath());
    QVERIFY(ports[0]["usb"].isNull());
    QVERIFY(sim.received().isEmpty());
}

void TestMorvaneCli::tornLogLineIsLeftBehind() {
    Cli_Folder f;
    Board_Sim sim(f.ports(), 3);
    QVERIFY(sim.ready());
    const QByteArray torn = R"({"time": "2024-05-01T10:00:00Z", "program": "window", "operat)";
    Write_All(f.path("uploads.log"), torn);
    QCOMPARE(f.cmd({"send"}).status, 0);
    const QList<Audit_Record> log = Read_Audit_Log(f.dir());
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].outcome, Audit_Outcome::Ok);
    QVERIFY(Read_All(f.path("uploads.log")).startsWith(torn + "\n{"));
}

void TestMorvaneCli::watchResendsAfterRestartEventAndFileChange() {
    Cli_Folder f;
    const QString state = f.path("state");
    Board_Sim sim(f.ports(), 3, {"--state", state});
    QVERIFY(sim.ready());
    QProcess watch;
    // A long interval: what follows is driven by the board's event line and by the file alone.
    watch.start(QStringLiteral(MORVANE_CLI_PATH), {"watch", "--interval", "600", "--dir", f.dir()});
    QByteArray seen;
    QVERIFY2(Wait_For_Output(watch, seen, "send ok port=COM3 reason=board-differs", 10000), seen.constData());
    QVERIFY(Read_All(state).startsWith("row1=2.6500\nrow2=2.7000\n"));

    // The board restarts (its rows are gone) and says so with an event line: the rows go again.
    seen.clear();
    QCOMPARE(::kill(pid_t(sim.pid()), SIGUSR1), 0);
    QTest::qWait(200);
    QCOMPARE(::kill(pid_t(sim.pid()), SIGUSR2), 0);
    QVERIFY2(Wait_For_Output(watch, seen, "reason=board-differs rows=1,2,3,4,5,6,7,8", 5000),
             seen.constData());
    QVERIFY(Read_All(state).startsWith("row1=2.6500\n"));

    // The till replaces the data file by renaming a new one over it.
    seen.clear();
    Write_All(f.path("Tablo_data.new"), "2.99\r\n");
    QCOMPARE(std::rename(QFile::encodeName(f.path("Tablo_data.new")).constData(),
                         QFile::encodeName(f.path("Tablo_data.tbl")).constData()),
             0);
    QVERIFY2(Wait_For_Output(watch, seen, "send ok port=COM3 reason=file-changed", 5000), seen.constData());
    QVERIFY(Read_All(state).startsWith("row1=2.9900\nrow2=00000\n"));

    ::kill(pid_t(watch.processId()), SIGINT);
    QVERIFY(watch.waitForFinished(5000));
    QCOMPARE(watch.exitStatus(), QProcess::NormalExit);
    QCOMPARE(watch.exitCode(), 0);
    seen += watch.readAllStandardOutput();
    // One line per action, each stamped in UTC.
    for (const QByteArray& line : seen.trimmed().split('\n'))
        QVERIFY2(QDateTime::fromString(QString::fromLatin1(line.left(20)), Qt::ISODate).isValid(),
                 line.constData());
}

void TestMorvaneCli::watchWithoutBoardRetriesAndEndsCleanly() {
    Cli_Folder f;
    QProcess watch;
    watch.start(QStringLiteral(MORVANE_CLI_PATH), {"watch", "--interval", "0.2", "--dir", f.dir()});
    QByteArray seen;
    QVERIFY(Wait_For_Output(watch, seen, "connect no-port", 5000));
    seen.clear();
    QVERIFY(Wait_For_Output(watch, seen, "connect no-port", 5000));

    // A board comes; the next interval finds it and the periodic check re-sends after a restart.
    Board_Sim sim(f.ports(), 5);
    QVERIFY(sim.ready());
    QVERIFY2(Wait_For_Output(watch, seen, "send ok port=COM5", 5000), seen.constData());
    seen.clear();
    QCOMPARE(::kill(pid_t(sim.pid()), SIGUSR1), 0);
    QVERIFY2(Wait_For_Output(watch, seen, "send ok port=COM5 reason=board-differs", 5000), seen.constData());

    ::kill(pid_t(watch.processId()), SIGTERM);
    QVERIFY(watch.waitForFinished(5000));
    QCOMPARE(watch.exitStatus(), QProcess::NormalExit);
    QCOMPARE(watch.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestMorvaneCli)
#include "tst_morvane_cli.moc"
