// The serial port functions over in-memory ports, and the board session's listener for the lines
// that the board sends between exchanges.
#include <QCoreApplication>
#include <QTest>
#include <optional>

#include "board/event_line.h"
#include "board/framing.h"
#include "board/line_assembly.h"
#include "memory_ports.h"
#include "session/board_session.h"
#include "session_fakes.h"

class Tst_Port_And_Listener : public Session_Test {
    Q_OBJECT

    // A listening session on COM5, the host's record cleared.
    std::shared_ptr<Memory_Device> listenOnCom5(Memory_Device::Script script = {}) {
        auto dev = ports->Add("COM5", std::move(script));
        session->Select_Port("COM5");
        host->Clear();
        return dev;
    }
    // The fields of the latest event taken, "name|first|second"; "||" before any.
    QString fields() const {
        const Board_Event e = host->events.isEmpty() ? Board_Event() : host->events.last();
        return QString::fromLatin1(e.name + '|' + e.first_code + '|' + e.second_code);
    }

  private slots:
    void init() {
        New_Rig();
        settings->timeout_ms = 200;
    }
    void cleanup() { Drop_Rig(); }

    // ---- the serial port functions

    void modemLinesFollowOpenAndClose() {
        auto dev = ports->Add("COM4");
        Serial_Handle h = Open_Port(ports->Opener(), "COM4");
        QVERIFY(h.Is_Valid());
        QVERIFY(dev->dtr && dev->rts);
        QCOMPARE(dev->actions.mid(0, 3), QStringList({"open", "rts 1", "dtr 1"}));
        Close_Port(h);
        QVERIFY(h.Is_Zero());
        QVERIFY(!dev->dtr && !dev->rts);
        QCOMPARE(dev->actions.mid(3), QStringList({"dtr 0", "rts 0", "purge input", "close"}));
    }

    void writeCommandPurgesThenWritesEachByte() {
        auto dev = ports->Add("COM4");
        Serial_Handle h = Open_Port(ports->Opener(), "COM4");
        dev->actions.clear();
        Write_Command(h, "READ=;345;\r\n");
        QCOMPARE(dev->actions.size(), 14);
        QCOMPARE(dev->actions[0], QString("purge output"));
        QCOMPARE(dev->actions[1], QString("purge input"));
        for (int i = 2; i < 14; ++i)
            QVERIFY(dev->actions[i].startsWith("write "));
        QCOMPARE(dev->written, QByteArray("READ=;345;\r\n"));
    }

    void absentPortGivesTheInvalidMarker() {
        Serial_Handle h = Open_Port(ports->Opener(), "COM99");
        QVERIFY(h.Is_Invalid());
        char byte;
        QVERIFY(!Read_Byte(h, byte));
        Write_Command(h, "WHO=;299;\r\n");  // moves nothing, harms nothing
        Close_Port(h);
        QVERIFY(h.Is_Zero());
    }

    void parityNames_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("parity");
        QTest::newRow("None") << "None" << int(Parity::None);
        QTest::newRow("empty") << "" << int(Parity::None);
        QTest::newRow("odd small") << "odd" << int(Parity::None);
        QTest::newRow("Odd") << "Odd" << int(Parity::Odd);
        QTest::newRow("Even") << "Even" << int(Parity::Even);
        QTest::newRow("Mark") << "Mark" << int(Parity::Mark);
        QTest::newRow("Space") << "Space" << int(Parity::Space);
    }
    void parityNames() {
        QFETCH(QString, text);
        QFETCH(int, parity);
        QCOMPARE(int(Parity_From_Text(text)), parity);
    }

    // ---- the listener

    void listenerShowsLinesAndTakesEvents() {
        auto dev = listenOnCom5();
        const QByteArray good = Frame_Command("EVENT DOOR,1,0");
        const QByteArray bad =
            "EVENT LAMP,2,3;" + QByteArray::number(Line_Checksum("EVENT LAMP,2,3") + 1) + ";\r\n";
        dev->Deliver("first\r\n\r\n" + good + "second\r\nhal");
        Settle_Events();
        // Two lines and more in one delivery, in order; the bare CR LF shows nothing.
        QCOMPARE(host->lines, QList<QByteArray>({"first", good.chopped(2), "second"}));
        QCOMPARE(host->Calls_Starting("Event_Received"), QStringList{"Event_Received DOOR,1,0"});
        QCOMPARE(fields(), QString("DOOR|1|0"));

        // Half a line and its rest in the next delivery form one line; a bad checksum is only shown.
        dev->Deliver("f line\r\n" + bad);
        Settle_Events();
        QCOMPARE(host->lines.mid(3), QList<QByteArray>({"half line", bad.chopped(2)}));
        QCOMPARE(host->events.size(), 1);
        QCOMPARE(fields(), QString("DOOR|1|0"));
        // Nothing received: nothing reported.
        const int calls = host->calls.size();
        Settle_Events();
        QCOMPARE(host->calls.size(), calls);
    }

    void eventSignalCarriesTheFields() {
        auto dev = listenOnCom5();
        QList<Board_Event> seen;
        connect(session, &Board_Session::eventReceived, this, [&seen](const Board_Event& e) { seen << e; });
        dev->Deliver(Frame_Command("EVENT POWER,5,7"));
        Settle_Events();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].name, QByteArray("POWER"));
        QCOMPARE(seen[0].first_code, QByteArray("5"));
        QCOMPARE(seen[0].second_code, QByteArray("7"));
    }

    void eventFields_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("plain") << QByteArray("EVENT POWER,5,7") << "POWER"
                               << "5"
                               << "7";
        // The name takes position 7 even when it is a comma, and runs to the next comma.
        QTest::newRow("comma first") << QByteArray("EVENT ,AB,1,2") << ",AB"
                                     << "1"
                                     << "2";
        // Without a comma the name runs to the end of the line, checksum part included.
        QTest::newRow("no comma") << QByteArray("EVENT NAME") << "NAME;707;"
                                  << ""
                                  << "";
    }
    void eventFields() {
        QFETCH(QByteArray, body);
        QFETCH(QString, name);
        QFETCH(QString, first);
        QFETCH(QString, second);
        auto e = Parse_Event_Line(Frame_Command(body).chopped(2));
        QVERIFY(e.has_value());
        QCOMPARE(QString::fromLatin1(e->name), name);
        QCOMPARE(QString::fromLatin1(e->first_code), first);
        QCOMPARE(QString::fromLatin1(e->second_code), second);
    }

    void lineBufferIsCapped() {
        Line_Assembly a;
        QByteArray line;
        for (int i = 0; i < 10000; ++i)
            QVERIFY(!a.Feed(char('a' + i % 26), line));
        QCOMPARE(a.buffer.size(), Line_Assembly::kLimit);
        QVERIFY(a.Feed('\r', line) == false && a.Feed('\n', line));
        QCOMPARE(line.size(), Line_Assembly::kLimit);
        QCOMPARE(line.right(1), QByteArray(1, char('a' + 9999 % 26)));
    }

    // ---- the listener and the exchange on one line

    void whatFollowsTheDecidingLineGoesToTheListener() {
        const QByteArray event = Frame_Command("EVENT DOOR,1,0");
        listenOnCom5([event](const QByteArray&) { return "OK\r\n" + event; });
        std::optional<Outcome> outcome;
        session->Exchange("SEND=1,", [&outcome](const Exchange_Result& r) { outcome = r.outcome; });
        Settle_Events();
        QCOMPARE(outcome, std::optional<Outcome>(Outcome::Ok));
        QCOMPARE(host->calls.mid(host->calls.indexOf("Exchange_Ended Ok") + 1),
                 QStringList(
                     {"Line_Received " + QString::fromLatin1(event.chopped(2)), "Event_Received DOOR,1,0"}));
        QCOMPARE(fields(), QString("DOOR|1|0"));
    }

    void eventsDuringAnExchangeAreNotTaken() {
        // While a reply is awaited every line belongs to the exchange: an event line is shown and
        // decides nothing.
        auto dev = listenOnCom5();
        std::optional<Outcome> outcome;
        session->Exchange("READ=", [&outcome](const Exchange_Result& r) { outcome = r.outcome; });
        Settle_Events();
        dev->Deliver(Frame_Command("EVENT DOOR,1,0"));
        Settle_Events();
        QVERIFY(!outcome);
        QCOMPARE(host->events.size(), 0);
        QCOMPARE(fields(), QString("||"));
        QCOMPARE(host->lines.size(), 1);
    }

    void aHalfLineIsDroppedByTheNextExchange() {
        auto dev = listenOnCom5([](const QByteArray&) { return QByteArray("OK\r\n"); });
        dev->Deliver("hal");
        Settle_Events();
        QVERIFY(dev->pending.isEmpty());  // taken into the line buffer
        std::optional<Exchange_Result> result;
        session->Exchange("WHO=", [&result](const Exchange_Result& r) { result = r; });
        Settle_Events();
        QVERIFY(result);
        QCOMPARE(result->outcome, Outcome::Ok);
        QCOMPARE(result->reply_line, QByteArray("OK"));
    }

    void streamingDeviceNeverHoldsTheSession() {
        // A device that sends lines without end: each delivery is taken whole and the event loop
        // comes back; an exchange started in the middle still ends on its answer.
        auto dev = listenOnCom5([](const QByteArray&) { return QByteArray("OK\r\n"); });
        const QByteArray flood = Frame_Command("EVENT FLOW,1,0").repeated(300);
        for (int round = 1; round <= 30; ++round) {
            dev->Deliver(flood);
            dev->Deliver(flood);
            QCoreApplication::processEvents();
            QVERIFY(dev->pending.isEmpty());
            QCOMPARE(host->events.size(), round * 600);
        }
        std::optional<Outcome> outcome;
        session->Exchange("SEND=1,", [&outcome](const Exchange_Result& r) { outcome = r.outcome; });
        dev->Deliver(flood);
        Settle_Events();
        QCOMPARE(outcome, std::optional<Outcome>(Outcome::Ok));
        QCOMPARE(fields(), QString("FLOW|1|0"));
    }
};

QTEST_GUILESS_MAIN(Tst_Port_And_Listener)
#include "tst_port_and_listener.moc"
