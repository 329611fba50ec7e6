// The board session with an opener that takes its time (a port opened away from the window's
// thread): the search keeps its order and goes on only once each open has ended, the selected port
// is reported when its open ends, and an open that a later one or a close overtook never becomes
// the session's port.
#include <QTest>
#include <optional>

#include "memory_ports.h"
#include "session/board_session.h"
#include "session_fakes.h"

class Tst_Deferred_Open : public Session_Test {
    Q_OBJECT

    struct Pending {
        QString name;
        Port_Open_Done done;
    };

    QList<Pending> pending;  // opens under way, ended by the test
    QStringList asked;       // every name the session asked to open, in order
    std::optional<bool> found;

    // Ends the oldest open under way with what the in-memory registry gives for its name.
    void endOpen() {
        QVERIFY(!pending.isEmpty());
        Pending p = pending.takeFirst();
        p.done(ports->Open(p.name));
        Settle_Events();
    }

  private slots:
    void init() {
        New_Rig();
        settings->timeout_ms = 100;
        session->Set_Opener(Port_Opener());
        session->Set_Deferred_Opener([this](const QString& name, QObject*, Port_Open_Done done) {
            asked << name;
            pending.append({name, std::move(done)});
        });
        pending.clear();
        asked.clear();
        found.reset();
    }
    void cleanup() {
        Drop_Rig();
        pending.clear();
    }

    void searchWaitsForEachOpenInOrder() {
        ports->Add("COM4");  // opens, never answers
        auto board = ports->Add("COM6", Identity_Then_Ok);
        session->Search([this](bool f) { found = f; });
        Settle_Events();
        QCOMPARE(asked, QStringList({"COM3"}));  // one open at a time
        endOpen();                               // COM3 does not exist
        QCOMPARE(asked, QStringList({"COM3", "COM4"}));
        endOpen();  // COM4 opens: its identity exchange runs before anything else is opened
        QCOMPARE(asked.size(), 2);
        QVERIFY(host->Calls_Starting("Search_Port_Opened").contains("Search_Port_Opened COM4"));
        clock->Advance(settings->timeout_ms + 1);
        Settle_Events();
        QCOMPARE(asked, QStringList({"COM3", "COM4", "COM5"}));
        endOpen();  // absent
        endOpen();  // COM6, the board: the search ends on its answer, keeping the port open
        QCOMPARE(found, std::optional<bool>(true));
        QVERIFY(pending.isEmpty());
        QCOMPARE(asked, QStringList({"COM3", "COM4", "COM5", "COM6"}));
        QVERIFY(session->Port_Handle().Is_Valid());
        QCOMPARE(host->selected_port, QString("COM6"));
        QVERIFY(board->open);
    }

    void selectionIsReportedWhenItsOpenEnds() {
        auto com4 = ports->Add("COM4");
        std::optional<bool> opened;
        session->Select_Port("COM4", [&opened](bool o) { opened = o; });
        QVERIFY(session->Opening());
        QVERIFY(session->Port_Handle().Is_Zero());
        QVERIFY(host->Calls_Starting("Port_Selected").isEmpty());
        endOpen();
        QCOMPARE(opened, std::optional<bool>(true));
        QVERIFY(!session->Opening());
        QVERIFY(session->Port_Handle().Is_Valid() && com4->open);
        QCOMPARE(host->Calls_Starting("Port_Selected"), QStringList({"Port_Selected COM4"}));

        opened.reset();
        session->Select_Port("COM9", [&opened](bool o) { opened = o; });
        QVERIFY(!com4->open);  // the old port closes as the new open starts
        endOpen();
        QCOMPARE(opened, std::optional<bool>(false));
        QVERIFY(session->Port_Handle().Is_Invalid());
    }

    void aSelectionDuringASearchLeavesItToTheSearch() {
        // The start-up step selects the saved port while an operation's search waits for a slow
        // open: the search goes on and ends with the port it found.
        ports->Add("COM3", Identity_Then_Ok);
        session->Search([this](bool f) { found = f; });
        Settle_Events();
        std::optional<bool> opened;
        session->Select_Port("COM7", [&opened](bool o) { opened = o; });
        QCOMPARE(opened, std::optional<bool>(false));
        QCOMPARE(asked, QStringList({"COM3"}));
        endOpen();  // COM3 answers and is kept
        QCOMPARE(found, std::optional<bool>(true));
        QVERIFY(pending.isEmpty());
        QCOMPARE(host->selected_port, QString("COM3"));
        QVERIFY(session->Port_Handle().Is_Valid());
    }

    void anOvertakenOpenNeverBecomesThePort() {
        auto com4 = ports->Add("COM4");
        auto com5 = ports->Add("COM5");
        session->Select_Port("COM4");
        session->Select_Port("COM5");
        QCOMPARE(pending.size(), 2);
        endOpen();  // COM4's open ends late: its line is closed at once
        QVERIFY(!com4->open);
        QVERIFY(session->Port_Handle().Is_Zero());
        endOpen();
        QVERIFY(com5->open && session->Port_Handle().Is_Valid());
        QCOMPARE(host->Calls_Starting("Port_Selected"), QStringList({"Port_Selected COM5"}));

        session->Select_Port("COM4");
        session->Close();
        endOpen();  // ends after the close
        QVERIFY(!com4->open && !com5->open);
        QVERIFY(session->Port_Handle().Is_Zero());
        QVERIFY(!session->Opening());
    }
};

QTEST_GUILESS_MAIN(Tst_Deferred_Open)
#include "tst_deferred_open.moc"
