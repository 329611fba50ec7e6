// The board session end to end: QSerialPort on a pseudo-terminal with the simulated board, the
// real clock, and the event loop running until the session calls back. CTest runs it under GLib's
// event dispatcher and again under Qt's plain Unix one (QT_NO_GLIB=1).
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "fixtures.h"
#include "session/board_session.h"
#include "session_fakes.h"

namespace {

// Counts the socket notifications that the event loop delivers: a closed device that is still
// watched would deliver them without pause.
class Notification_Counter : public QObject {
  public:
    Notification_Counter() { QCoreApplication::instance()->installEventFilter(this); }
    ~Notification_Counter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::SockAct)
            ++count;
        return false;
    }
};

}  // namespace

class Tst_Board_Line : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Program_Settings> settings;
    std::unique_ptr<Session_Recorder> host;
    std::unique_ptr<Board_Session> session;
    std::optional<Exchange_Result> result;
    bool lost = false;

    QString portsDir() const { return dir->path() + QStringLiteral("/ports"); }
    void start(const QByteArray& command) {
        result.reset();
        session->Exchange(command, [this](const Exchange_Result& r) { result = r; });
    }

  private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        // The ports folder alone defines the port names, so no name leads to a real device.
        QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("ports")));
        settings = std::make_unique<Program_Settings>();
        settings->attempts = 1;
        settings->timeout_ms = 1000;
        session = std::make_unique<Board_Session>(
            *settings, System_Port_Opener(dir->path() + QLatin1Char('/'), "9600", "None"), nullptr);
        host = std::make_unique<Session_Recorder>(session.get());
    }
    void cleanup() {
        session.reset();
        host.reset();
        settings.reset();
        dir.reset();
    }

    void runsUnderTheDispatcherAskedFor() {
        const QByteArray dispatcher = QAbstractEventDispatcher::instance()->metaObject()->className();
        if (qEnvironmentVariableIsEmpty("QT_NO_GLIB"))
            QSKIP(qPrintable(QStringLiteral("the default dispatcher: ") + QString::fromLatin1(dispatcher)));
        // The second run must really have the plain dispatcher, or it proves nothing about it.
        QCOMPARE(dispatcher, QByteArray("QEventDispatcherUNIX"));
    }

    void identityAnswered_data() {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("plain") << QStringList();
        QTest::newRow("echo, paced") << QStringList({"--echo", "--pace"});
        QTest::newRow("garbage first") << QStringList({"--garbage"});
    }
    void identityAnswered() {
        QFETCH(QStringList, options);
        Board_Sim sim(portsDir(), 5, options);
        QVERIFY(sim.ready());
        session->Select_Port("COM5");
        QVERIFY(session->Port_Handle().Is_Valid());
        start("WHO=");
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 5000);
        QCOMPARE(result->outcome, Outcome::Identity);
        QVERIFY(result->reply_line.startsWith("Razaz Arira"));
        QCOMPARE(sim.received(), QList<QByteArray>({"WHO=;299;"}));
    }

    void silentBoardTimesOut() {
        Board_Sim sim(portsDir(), 5, {"--silent"});
        QVERIFY(sim.ready());
        session->Select_Port("COM5");
        // Opened at 9600 baud 8N1: 960 bytes take a second on the wire.
        QCOMPARE(session->Port_Handle().line->Wire_Time_Us(960), 1000000);
        QElapsedTimer clock;
        clock.start();
        start("WHO=");
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 5000);
        QCOMPARE(result->outcome, Outcome::Timed_Out);
        // Ran into the time-out, counted from when the 11 bytes had gone out (11.5 ms), not out of
        // it early.
        QVERIFY(clock.elapsed() >= 1000 + 12);
    }

    void portSurvivesReopening() {
        Board_Sim sim(portsDir(), 5);
        QVERIFY(sim.ready());
        for (int round = 0; round < 3; ++round) {
            session->Select_Port("COM5");
            start("READ=");
            QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 5000);
            QCOMPARE(result->outcome, Outcome::Read_Answer);
            session->Close();
            QVERIFY(session->Port_Handle().Is_Zero());
        }
    }

    void nameWithoutEntryDoesNotExist() {
        session->Select_Port("COM6");
        QVERIFY(session->Port_Handle().Is_Invalid());
        QCOMPARE(host->calls, QStringList{"Port_Selected COM6 failed"});
    }

    void searchFindsTheBoardPastASilentDevice() {
        settings->timeout_ms = 300;
        Board_Sim silent(portsDir(), 4, {"--silent"});
        Board_Sim board(portsDir(), 7);
        QVERIFY(silent.ready() && board.ready());
        std::optional<bool> found;
        session->Search([&found](bool f) { found = f; });
        QTRY_VERIFY_WITH_TIMEOUT(found.has_value(), 5000);
        QVERIFY(*found);
        QCOMPARE(host->opened_ports, QStringList({"COM4", "COM7"}));
        QCOMPARE(host->selected_port, QString("COM7"));
        QCOMPARE(silent.received(), QList<QByteArray>({"WHO=;299;"}));
        // The port found, closed and opened again, carries the next exchange.
        start("READ=");
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 5000);
        QCOMPARE(result->outcome, Outcome::Read_Answer);
        QCOMPARE(board.received(), QList<QByteArray>({"WHO=;299;", "READ=;345;"}));
    }

    void listenerTakesTheBoardsEvents() {
        Board_Sim sim(portsDir(), 5, {"--event-every", "20"});
        QVERIFY(sim.ready());
        session->Select_Port("COM5");
        QTRY_VERIFY_WITH_TIMEOUT(host->events.size() >= 2, 5000);
        QCOMPARE(host->events.last().name, QByteArray("DOOR"));
        QCOMPARE(host->events.last().second_code, QByteArray("0"));
        QVERIFY(host->lines.size() >= 2);
    }

    void vanishedLineEndsInTimeOut() {
        auto sim = std::make_unique<Board_Sim>(portsDir(), 5, QStringList{"--drop-after", "1"});
        QVERIFY(sim->ready());
        session->Select_Port("COM5");
        start("WHO=");
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 5000);
        QCOMPARE(result->outcome, Outcome::Identity);
        // The board has gone when its link has.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(portsDir() + QStringLiteral("/COM5")), 3000);
        start("WHO=");
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 5000);
        QCOMPARE(result->outcome, Outcome::Timed_Out);
    }

    void boardVanishingDuringTheWaitIsNoticedAndNotPolled() {
        // The board takes the request and goes away without an answer: the exchange ends at its
        // time-out, and meanwhile the closed device must not keep the event loop busy.
        Board_Sim sim(portsDir(), 5, {"--silent", "--drop-after", "1"});
        QVERIFY(sim.ready());
        session->Select_Port("COM5");
        const auto watch =
            connect(session->Port_Handle().line.get(), &Serial_Line::lost, this, [this] { lost = true; });
        lost = false;
        Notification_Counter notifications;
        start("READ=");
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 5000);
        const bool lost_in_wait = lost;
        disconnect(watch);
        QCOMPARE(result->outcome, Outcome::Timed_Out);
        QCOMPARE(sim.received(), QList<QByteArray>({"READ=;345;"}));
        QVERIFY2(
            notifications.count < 50,
            qPrintable(QStringLiteral("%1 read notifications during the wait").arg(notifications.count)));
        QVERIFY(lost_in_wait);
    }
};

QTEST_GUILESS_MAIN(Tst_Board_Line)
#include "tst_board_line.moc"
