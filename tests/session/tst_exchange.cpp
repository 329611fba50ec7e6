// The command exchange on the board session, over in-memory ports and a clock moved by hand:
// framing, reply classification, attempts and the time-out.
#include <QCoreApplication>
#include <QTest>
#include <optional>

#include "board/framing.h"
#include "memory_ports.h"
#include "session/board_session.h"
#include "session_fakes.h"

namespace {

// Counts the queued calls and timer events that the event loop delivers: a wait that polls shows
// up here, one that rests does not.
class Event_Counter : public QObject {
  public:
    Event_Counter() { QCoreApplication::instance()->installEventFilter(this); }
    ~Event_Counter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MetaCall || e->type() == QEvent::Timer)
            ++count;
        return false;
    }
};

}  // namespace

class Tst_Exchange : public Session_Test {
    Q_OBJECT

    std::optional<Exchange_Result> result;
    int results = 0;

    void openPort(const QString& name) {
        session->Select_Port(name);
        host->Clear();
    }
    // Starts an exchange and delivers what the line has at once.
    void start(const QByteArray& command) {
        session->Exchange(command, [this](const Exchange_Result& r) {
            result = r;
            ++results;
        });
        Settle_Events();
    }
    // Lets the attempts run out: each unanswered attempt gets the time-out and one millisecond more.
    void runOut() {
        for (int i = 0; i < 20 && !result; ++i) {
            clock->Advance(session->Effective_Timeout() + 1);
            Settle_Events();
        }
    }

  private slots:
    void init() {
        New_Rig();
        settings->attempts = 1;
        settings->timeout_ms = 200;
        result.reset();
        results = 0;
    }
    void cleanup() { Drop_Rig(); }

    void framesTheCommand() {
        auto dev = ports->Add("COM3", [](const QByteArray&) { return QByteArray("OK\r\n"); });
        openPort("COM3");
        start("WHO=");
        QCOMPARE(dev->written, QByteArray("WHO=;299;\r\n"));
        QCOMPARE(host->Calls_Starting("Attempt_Started"), QStringList{"Attempt_Started WHO=;299;"});
        // What the dialogs show of a command is what the session reports: READ= with its sum.
        start("READ=");
        QCOMPARE(host->Calls_Starting("Attempt_Started").last(), QString("Attempt_Started READ=;345;"));
    }

    void classification_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("OK") << QByteArray("OK\r\n") << Outcome::Ok << QByteArray("OK");
        QTest::newRow("OK with a blank") << QByteArray("OK \r\n") << Outcome::Timed_Out << QByteArray("OK ");
        QTest::newRow("small ok") << QByteArray("ok\r\n") << Outcome::Timed_Out << QByteArray("ok");
        QTest::newRow("ERROR") << QByteArray("ERROR\r\n") << Outcome::Board_Error << QByteArray("ERROR");
        QTest::newRow("ERROR and more")
            << QByteArray("ERRORx\r\n") << Outcome::Timed_Out << QByteArray("ERRORx");
        QTest::newRow("read answer") << QByteArray("READ=1,2,;99;\r\n") << Outcome::Read_Answer
                                     << QByteArray("READ=1,2,;99;");
        QTest::newRow("echo then identity") << Frame_Command("TEST=") + "Razaz Arira v2\r\n"
                                            << Outcome::Identity << QByteArray("Razaz Arira v2");
        QTest::newRow("modem clock then OK")
            << QByteArray("+CCLK: \"26/12/11,10:00:00\"\r\nOK\r\n") << Outcome::Timed_Out << QByteArray("OK");
        QTest::newRow("modem clock then ERROR") << QByteArray("+CCLK: \"26/12/11,10:00:00\"\r\nERROR\r\n")
                                                << Outcome::Board_Error << QByteArray("ERROR");
        QTest::newRow("LF only") << QByteArray("OK\n") << Outcome::Timed_Out << QByteArray();
        QTest::newRow("LF only, then CR LF")
            << QByteArray("OK\nOK\r\n") << Outcome::Timed_Out << QByteArray("OKOK");
        QTest::newRow("stray line then OK")
            << QByteArray("noise\x01\r\nOK\r\n") << Outcome::Ok << QByteArray("OK");
    }
    void classification() {
        QFETCH(QByteArray, answer);
        QFETCH(Outcome, outcome);
        QFETCH(QByteArray, reply);
        ports->Add("COM3", [answer](const QByteArray&) { return answer; });
        openPort("COM3");
        start("TEST=");
        if (outcome == Outcome::Timed_Out) {
            // Nothing decided: the wait runs to its time-out and not a moment less.
            clock->Advance(200);
            Settle_Events();
            QVERIFY(!result);
            QVERIFY(session->Exchanging());
            runOut();
        }
        QVERIFY(result);
        QCOMPARE(results, 1);
        QCOMPARE(result->outcome, outcome);
        QCOMPARE(result->reply_line, reply);
        // The host hears the end once, with the same outcome (an identity puts the bar at its end).
        QCOMPARE(host->exchange_outcomes, QList<Outcome>{outcome});
        QVERIFY(!session->Exchanging());
    }

    void everyLineOfTheExchangeIsShownTheEchoIsNeverTheReply() {
        ports->Add("COM3", [](const QByteArray& line) { return line + "\r\n\r\nOK\r\n"; });
        openPort("COM3");
        start("SEND=1,");
        QVERIFY(result);
        QCOMPARE(result->outcome, Outcome::Ok);
        // Echo, the empty line and OK are all shown during an exchange.
        QCOMPARE(host->lines, QList<QByteArray>({Frame_Command("SEND=1,").chopped(2), "", "OK"}));
        // An echo alone is not taken for the reply.
        ports->Add("COM4", [](const QByteArray& line) { return line + "\r\n"; });
        openPort("COM4");
        result.reset();
        start("WHO=");
        runOut();
        QCOMPARE(result->outcome, Outcome::Timed_Out);
        QCOMPARE(result->reply_line, QByteArray());
    }

    void lineSplitAcrossDeliveries() {
        auto dev = ports->Add("COM3");
        openPort("COM3");
        start("WHO=");
        for (const QByteArray& part : {QByteArray("Razaz "), QByteArray("Arira\r")}) {
            clock->Advance(60);
            dev->Deliver(part);
            Settle_Events();
            QVERIFY(!result);
        }
        dev->Deliver("\n");
        Settle_Events();
        QVERIFY(result);
        QCOMPARE(result->outcome, Outcome::Identity);
        QCOMPARE(result->reply_line, QByteArray("Razaz Arira"));
    }

    void attempts_data() {
        QTest::addColumn<QList<QByteArray>>("answers");  // per attempt; the last one repeats
        QTest::addColumn<int>("writes");
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("silent") << QList<QByteArray>{""} << 3 << Outcome::Timed_Out;
        QTest::newRow("OK at once") << QList<QByteArray>{"OK\r\n"} << 1 << Outcome::Ok;
        QTest::newRow("ERROR every time") << QList<QByteArray>{"ERROR\r\n"} << 3 << Outcome::Board_Error;
        QTest::newRow("ERROR, then OK") << QList<QByteArray>{"ERROR\r\n", "OK\r\n"} << 2 << Outcome::Ok;
        QTest::newRow("silent, then identity")
            << QList<QByteArray>{"", "Razaz Arira\r\n"} << 2 << Outcome::Identity;
        // A read answer ends the exchange as it is: only a time-out or ERROR is tried again.
        QTest::newRow("read answer at once") << QList<QByteArray>{"READ=x\r\n"} << 1 << Outcome::Read_Answer;
    }
    void attempts() {
        QFETCH(QList<QByteArray>, answers);
        QFETCH(int, writes);
        QFETCH(Outcome, outcome);
        settings->attempts = 3;
        settings->timeout_ms = 100;
        int attempt = 0;
        auto dev = ports->Add("COM3", [answers, &attempt](const QByteArray&) {
            return answers.at(qMin<int>(attempt++, answers.size() - 1));
        });
        openPort("COM3");
        start("WHO=");
        runOut();
        QVERIFY(result);
        QCOMPARE(result->outcome, outcome);
        // The same framed line each time, each attempt reported with its limit, one end.
        QCOMPARE(dev->lines, QList<QByteArray>(writes, "WHO=;299;"));
        QCOMPARE(host->Calls_Starting("Attempt_Started"), QStringList(writes, "Attempt_Started WHO=;299;"));
        QCOMPARE(host->limits, QList<int>(writes, 100));
        QCOMPARE(host->exchange_outcomes, QList<Outcome>{outcome});
    }

    void eachAttemptHasItsOwnTimeOutFromItsOwnWrite() {
        settings->attempts = 2;
        settings->timeout_ms = 100;
        auto dev = ports->Add("COM3");
        openPort("COM3");
        start("WHO=");
        clock->Advance(100);  // at the limit: not yet
        Settle_Events();
        QCOMPARE(dev->lines.size(), 1);
        settings->timeout_ms = 300;  // read afresh for the next attempt
        clock->Advance(1);           // past it: written again
        Settle_Events();
        QCOMPARE(dev->lines.size(), 2);
        QVERIFY(!result);
        clock->Advance(300);
        Settle_Events();
        QVERIFY(!result);
        clock->Advance(1);
        Settle_Events();
        QVERIFY(result);
        QCOMPARE(result->outcome, Outcome::Timed_Out);
        QCOMPARE(host->limits, QList<int>({100, 300}));
    }

    // The board's time starts when the line has gone out: the write returns as soon as the driver
    // has the bytes, and they take their wire time at the line's rate (10 bits a byte, 11 with a
    // parity bit) to reach the board.
    void timeOutCountsFromWhenTheLineHasGoneOut_data() {
        QTest::addColumn<int>("baud");
        QTest::addColumn<Parity>("parity");
        QTest::addColumn<int>("wire_ms");
        // "SEND=" with ten fields: 73 bytes framed.
        QTest::newRow("9600 8N1") << 9600 << Parity::None << 77;           // 730 bits: 76.04 ms
        QTest::newRow("9600, even parity") << 9600 << Parity::Even << 84;  // 803 bits: 83.65 ms
        QTest::newRow("115200 8N1") << 115200 << Parity::None << 7;        // 6.34 ms
        QTest::newRow("no rate of its own") << 0 << Parity::None << 0;
    }
    void timeOutCountsFromWhenTheLineHasGoneOut() {
        QFETCH(int, baud);
        QFETCH(Parity, parity);
        QFETCH(int, wire_ms);
        settings->timeout_ms = 500;  // the dialog's shortest
        auto dev = ports->Add("COM3");
        dev->baud = baud;
        dev->parity = parity;
        openPort("COM3");
        const QByteArray send = "SEND=" + QByteArray("00265,").repeated(10);
        QCOMPARE(Frame_Command(send).size(), 73);
        start(send);
        clock->Advance(500 + wire_ms);  // at the limit after the line has gone out: not yet
        Settle_Events();
        QVERIFY(!result);
        QCOMPARE(clock->Wake_Time(), std::optional<qint64>(clock->Now_Ms() + 1));
        clock->Advance(1);
        Settle_Events();
        QVERIFY(result);
        QCOMPARE(result->outcome, Outcome::Timed_Out);
    }

    // An answer that came in time but that the line has not told yet (on Windows while a window is
    // dragged) is taken when it is told, however late: it is no time-out.
    void bytesHeldBackAtTheLimitAreNoTimeOut() {
        auto dev = ports->Add("COM3");
        openPort("COM3");
        start("WHO=");
        dev->held_back = true;
        clock->Advance(201);
        Settle_Events();
        QVERIFY(!result);
        QCOMPARE(clock->Wake_Time(), std::optional<qint64>(clock->Now_Ms() + 10));
        clock->Advance(3000);  // the drag goes on
        Settle_Events();
        QVERIFY(!result);
        dev->held_back = false;
        dev->Deliver("OK\r\n");
        Settle_Events();
        QVERIFY(result);
        QCOMPARE(result->outcome, Outcome::Ok);
        // Held back, then told nothing: the time-out stands at the next look.
        result.reset();
        start("WHO=");
        dev->held_back = true;
        clock->Advance(201);
        Settle_Events();
        QVERIFY(!result);
        dev->held_back = false;
        clock->Advance(10);
        Settle_Events();
        QVERIFY(result);
        QCOMPARE(result->outcome, Outcome::Timed_Out);
    }

    void timeOutIsDecidedOnTheClock() {
        settings->timeout_ms = 1000;
        session->Select_Port("COM9");  // absent: nothing ever arrives
        QVERIFY(session->Port_Handle().Is_Invalid());
        start("WHO=");
        clock->Advance(1000);
        // A wake-up that comes early (a coarse timer) decides nothing either.
        emit clock->wake();
        Settle_Events();
        QVERIFY(!result);
        QVERIFY(clock->Wake_Time().has_value());
        clock->Advance(1);
        QVERIFY(result);
        QCOMPARE(result->outcome, Outcome::Timed_Out);
        QCOMPARE(host->Calls_Starting("Exchange_Ended"), QStringList{"Exchange_Ended Timed_Out"});
        // Nothing is left waiting after the exchange.
        QVERIFY(!session->Exchanging());
        QVERIFY(!clock->Wake_Time().has_value());
    }

    void handEditedSettingsStillGiveOneAttemptAndATimeout() {
        settings->attempts = 0;
        settings->timeout_ms = -5;
        auto dev = ports->Add("COM3");
        openPort("COM3");
        start("WHO=");
        clock->Advance(1000);
        Settle_Events();
        QVERIFY(!result);
        clock->Advance(1);
        QVERIFY(result);
        QCOMPARE(result->outcome, Outcome::Timed_Out);
        QCOMPARE(dev->lines.size(), 1);
        QCOMPARE(host->limits, QList<int>{1000});
    }

    void vanishedPortEndsByTimeOutWithoutPolling() {
        auto dev = ports->Add("COM3");
        openPort("COM3");
        start("READ=");
        Event_Counter events;
        dev->Deliver("half a li");  // the counter sees a notification from the line
        Settle_Events();
        QVERIFY(events.count > 0);
        dev->Vanish();
        Settle_Events();
        QVERIFY(dev->actions.contains("lost"));
        QVERIFY(!result);
        // The wait rests until its deadline: the loop has nothing to deliver meanwhile.
        events.count = 0;
        for (int i = 0; i < 20; ++i) {
            clock->Advance(10);
            Settle_Events();
        }
        QCOMPARE(events.count, 0);
        QVERIFY(!result);
        clock->Advance(1);
        Settle_Events();
        QVERIFY(result);
        QCOMPARE(result->outcome, Outcome::Timed_Out);
    }

    void streamingDeviceDoesNotHoldTheExchange() {
        // Lines pour in before, during and after the exchange; the answer among them ends it.
        auto dev = ports->Add("COM3");
        openPort("COM3");
        const QByteArray flood = QByteArray("noise line\r\n").repeated(500);
        dev->Deliver(flood);
        Settle_Events();
        start("WHO=");  // its write discards what waited
        for (int round = 0; round < 20; ++round) {
            dev->Deliver(flood);
            QCoreApplication::processEvents();
            QVERIFY(dev->pending.isEmpty());  // each delivery taken whole, and the loop came back
        }
        QVERIFY(!result);
        dev->Deliver(flood + "Razaz Arira\r\n" + flood);
        Settle_Events();
        QVERIFY(result);
        QCOMPARE(result->outcome, Outcome::Identity);
        QCOMPARE(host->Calls_Starting("Line_Received noise").size(), 20 * 500 + 500 + 500 + 500);
    }
};

QTEST_GUILESS_MAIN(Tst_Exchange)
#include "tst_exchange.moc"
