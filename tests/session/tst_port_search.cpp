// The port selection and the search for the board's port on the board session, over in-memory
// ports and a clock moved by hand.
#include <QTest>
#include <optional>

#include "board/framing.h"
#include "memory_ports.h"
#include "session/board_session.h"
#include "session_fakes.h"

class Tst_Port_Search : public Session_Test {
    Q_OBJECT

    std::optional<bool> found;
    int finished = 0;

    void search() {
        session->Search([this](bool f) {
            found = f;
            ++finished;
        });
        Settle_Events();
    }
    // Lets one unanswered identity exchange run into its time-out.
    void timeOut() {
        clock->Advance(settings->timeout_ms + 1);
        Settle_Events();
    }

  private slots:
    void init() {
        New_Rig();
        settings->timeout_ms = 100;
        found.reset();
        finished = 0;
    }
    void cleanup() { Drop_Rig(); }

    void selectingAPortClosesThePreviousOne() {
        auto com4 = ports->Add("COM4");
        auto com5 = ports->Add("COM5");
        session->Select_Port("COM4");
        QVERIFY(session->Port_Handle().Is_Valid() && com4->open);
        QCOMPARE(session->Port_Name(), QString("COM4"));
        session->Select_Port("COM5");
        QVERIFY(!com4->open && com5->open);
        QCOMPARE(com4->actions.last(), QString("close"));
        session->Select_Port("");
        QVERIFY(session->Port_Handle().Is_Invalid());
        QVERIFY(!com5->open);
        QCOMPARE(host->Calls_Starting("Port_Selected"),
                 QStringList({"Port_Selected COM4", "Port_Selected COM5", "Port_Selected  failed"}));
    }

    void findsTheBoardPastAbsentBusyAndSilentPorts() {
        auto silent = ports->Add("COM4");
        auto busy = ports->Add("COM5", Identity_Then_Ok);
        auto held = ports->Open("COM5");  // open elsewhere: the search cannot have it
        auto board = ports->Add("COM7", Identity_Then_Ok);
        auto after = ports->Add("COM8", Identity_Then_Ok);
        session->Search([this](bool f) { found = f; });
        Settle_Events();
        // COM4 costs one whole time-out, decided on the clock, before the search goes on.
        clock->Advance(100);
        Settle_Events();
        QVERIFY(!found);
        QCOMPARE(board->opens, 0);
        timeOut();
        QCOMPARE(found, std::optional<bool>(true));
        QVERIFY(session->Port_Found());
        QCOMPARE(silent->lines, QList<QByteArray>({"WHO=;299;"}));
        QVERIFY(!silent->open);
        QCOMPARE(busy->lines, QList<QByteArray>());
        // What the settings dialog's port box and the status panels show comes from these.
        QCOMPARE(host->calls.first(), QString("Search_Started"));
        QCOMPARE(host->opened_ports, QStringList({"COM4", "COM7"}));
        QCOMPARE(host->selected_port, QString("COM7"));
        QVERIFY(!host->selected_failed);
        QVERIFY(session->Port_Handle().Is_Valid() && board->open);
        QCOMPARE(after->opens, 0);  // the search stops at the board
        QCOMPARE(session->Port_Name(), QString("COM7"));
        // Names tried in order from COM3. To the board, its port is closed and opened again at the
        // end (DTR and RTS fall and rise, input is discarded), but the port is not let go.
        const QStringList opened = ports->opened();
        QCOMPARE(opened.mid(opened.indexOf("COM3")), QStringList({"COM3", "COM4", "COM5", "COM6", "COM7"}));
        QCOMPARE(board->opens, 1);
        const QStringList after_answer = board->actions.mid(board->actions.lastIndexOf("write 10") + 1);
        QCOMPARE(after_answer, QStringList({"dtr 0", "rts 0", "purge input", "rts 1", "dtr 1"}));
        QVERIFY(board->dtr && board->rts);
        // The search leaves no trace on the next exchange: it writes its own command as given.
        std::optional<Exchange_Result> r;
        session->Exchange("SETS=1,", [&r](const Exchange_Result& x) { r = x; });
        Settle_Events();
        QCOMPARE(board->lines.last(), Frame_Command("SETS=1,").chopped(2));
        QCOMPARE(r ? r->outcome : Outcome::Timed_Out, Outcome::Ok);
        held.reset();
    }

    void boardOnCom2IsNeverFound() {
        auto board = ports->Add("COM2", Identity_Then_Ok);
        auto other = ports->Add("COM5");
        search();
        QVERIFY(!found);
        timeOut();
        QCOMPARE(found, std::optional<bool>(false));
        QCOMPARE(finished, 1);
        QVERIFY(!session->Port_Found());
        QCOMPARE(board->opens, 0);
        // The lowest port that opened stays open, so the listener keeps listening there.
        QCOMPARE(host->selected_port, QString("COM5"));
        QVERIFY(!host->selected_failed);
        QVERIFY(other->open);
        QCOMPARE(other->opens, 2);
        QCOMPARE(ports->opened().last(), QString("COM5"));
        QVERIFY(ports->opened().contains("COM256"));
        QVERIFY(!ports->opened().contains("COM257"));
        QVERIFY(!ports->opened().contains("COM1"));
    }

    void noPortsAtAll() {
        search();
        // Nothing to wait for: the search ends without the clock moving.
        QCOMPARE(found, std::optional<bool>(false));
        QCOMPARE(host->calls, QStringList({"Search_Started", "Port_Selected  failed"}));
        QVERIFY(host->opened_ports.isEmpty());
        QCOMPARE(host->selected_port, QString());
        QVERIFY(host->selected_failed);
        QVERIFY(session->Port_Handle().Is_Invalid());
    }

    void insideAnUploadTheSearchIsSkipped() {
        // Between the upload's steps (the settings line is taken after the values' OK), a search
        // returns at once, found, and touches no port.
        auto board = ports->Add("COM3", Identity_Then_Ok);
        QStringList before;
        int opens_before = -1;
        std::optional<bool> inner;
        int searches_started = -1;
        host->on_settings_line = [&] {
            before = ports->opened();
            opens_before = board->opens;
            searches_started = host->Calls_Starting("Search_Started").size();
            session->Search([&inner](bool f) { inner = f; });
        };
        QCOMPARE(session->Request_Upload(Board_Session::Origin::Operator, host->Upload()),
                 Board_Session::Request::Started);
        Settle_Events();
        QVERIFY(opens_before > 0);
        QCOMPARE(inner, std::optional<bool>(true));  // at once, inside the call
        QVERIFY(session->Port_Found());
        QCOMPARE(ports->opened(), before);
        QCOMPARE(board->opens, opens_before);
        QCOMPARE(host->Calls_Starting("Search_Started").size(), searches_started);
        QCOMPARE(searches_started, 1);
    }

    void theFoundPortIsNotDestroyedInsideItsOwnSignal() {
        // The board's answer arrives through the line's readyRead(); the search then closes that
        // line and opens the port again. A real serial port still uses itself after the signal.
        ports->Add("COM3", Identity_Then_Ok);
        int destroyed_in_signal = 0;
        session->Set_Opener(
            [this, &destroyed_in_signal](const QString& name) -> std::unique_ptr<Serial_Line> {
                auto line = ports->Open(name);
                if (!line)
                    return nullptr;
                return std::make_unique<Self_Using_Line>(std::move(line), &destroyed_in_signal);
            });
        search();
        QCOMPARE(found, std::optional<bool>(true));
        QCOMPARE(host->selected_port, QString("COM3"));
        QCOMPARE(destroyed_in_signal, 0);
        Drop_Rig();  // before destroyed_in_signal goes out of scope
    }
};

QTEST_GUILESS_MAIN(Tst_Port_Search)
#include "tst_port_search.moc"
