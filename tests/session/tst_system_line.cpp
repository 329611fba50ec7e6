// The system's serial line (QSerialPort on Linux, the Win32 calls on Windows) against the simulated
// board: bytes come through readyRead as they arrive, discarded input is gone, a line whose device
// goes away says so and closes, and a port that does not exist only fails to open.
//
// On Linux the test starts its boards itself. On Windows, under Wine, the script that maps the
// boards' pseudo-terminals as COM ports names them: MORVANE_TEST_PORT (a board) and
// MORVANE_TEST_DROP_PORT (one that drops its line after its first answer); without them those cases
// are skipped.
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#ifdef BOARD_SIM_PATH
#include "fixtures.h"
#endif
#include "session/board_session.h"
#include "session/system_line.h"

namespace {

const QByteArray kWho = "WHO=;299;\r\n";

void Write(Serial_Line& line, const QByteArray& bytes) {
    for (char c : bytes)
        line.Write_Byte(c);
}

// Takes what arrives until a CR LF has come or the time is up; waits in the event loop only.
QByteArray Read_Line(Serial_Line& line, int timeout_ms = 3000) {
    QByteArray got;
    QElapsedTimer t;
    t.start();
    while (!got.endsWith("\r\n") && t.elapsed() < timeout_ms) {
        char c = 0;
        while (line.Read_Byte(c))
            got += c;
        if (!got.endsWith("\r\n"))
            QSignalSpy(&line, &Serial_Line::readyRead).wait(100);
    }
    return got;
}

}  // namespace

class Tst_System_Line : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString board_name;  // the board's port name when the search can reach it ("COM5")
    QString board_port;
    QString drop_port;
#ifdef BOARD_SIM_PATH
    std::unique_ptr<Board_Sim> board, dropping;
#endif

    QString absentDevice() const {
#ifdef Q_OS_WIN
        // Above the names the program uses: a Wine prefix whose ports were switched off in its
        // registry has a device for each of COM1 to COM255.
        return QStringLiteral("\\\\.\\COM300");
#else
        return dir.filePath("ports/COM199");
#endif
    }

  private slots:
    void initTestCase() {
#ifdef Q_OS_WIN
        if (!qEnvironmentVariableIsEmpty("MORVANE_TEST_PORT")) {
            board_name = qEnvironmentVariable("MORVANE_TEST_PORT");
            board_port = QStringLiteral("\\\\.\\") + board_name;
        }
        if (!qEnvironmentVariableIsEmpty("MORVANE_TEST_DROP_PORT"))
            drop_port = QStringLiteral("\\\\.\\") + qEnvironmentVariable("MORVANE_TEST_DROP_PORT");
#elif defined(BOARD_SIM_PATH)
        QVERIFY(QDir().mkpath(dir.filePath("ports")));
        board = std::make_unique<Board_Sim>(dir.filePath("ports"), 5);
        dropping = std::make_unique<Board_Sim>(dir.filePath("ports"), 6, QStringList{"--drop-after", "1"});
        QVERIFY(board->ready() && dropping->ready());
        board_name = QStringLiteral("COM5");
        board_port = dir.filePath("ports/COM5");
        drop_port = dir.filePath("ports/COM6");
#endif
    }

    void aPortThatDoesNotExistOnlyFailsToOpen() {
        Port_Open_Failure why = Port_Open_Failure::None;
        QVERIFY(!Open_System_Line(absentDevice(), 9600, Parity::None, &why));
        QCOMPARE(why, Port_Open_Failure::Not_Found);
        QVERIFY(!Open_System_Line(QString(), 9600, Parity::None, &why));
        QCOMPARE(why, Port_Open_Failure::Not_Found);
        // A device that is there but is no serial line is passed over too.
#ifdef Q_OS_WIN
        QVERIFY(!Open_System_Line(QStringLiteral("\\\\.\\NUL"), 9600, Parity::None, &why));
#else
        QVERIFY(!Open_System_Line(QStringLiteral("/dev/null"), 9600, Parity::None, &why));
#endif
        QCOMPARE(why, Port_Open_Failure::Other);

        // Deferred: the answer comes once, from the event loop where an open can block.
        int calls = 0;
        Port_Open_Failure deferred_why = Port_Open_Failure::None;
        QObject context;
        Open_System_Line_Deferred(absentDevice(), 9600, Parity::None, &context,
                                  [&](std::unique_ptr<Serial_Line> line, Port_Open_Failure f) {
                                      ++calls;
                                      deferred_why = f;
                                      QVERIFY(!line);
                                  });
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
        QCOMPARE(deferred_why, Port_Open_Failure::Not_Found);
        QTest::qWait(100);
        QCOMPARE(calls, 1);
    }

    void aDeferredOpenWhoseReceiverWentIsDropped() {
#ifndef Q_OS_WIN
        QSKIP("opening does not block here: the answer comes before the open returns");
#else
        if (board_port.isEmpty())
            QSKIP("no board port given (MORVANE_TEST_PORT)");
        int calls = 0;
        auto* context = new QObject;
        Open_System_Line_Deferred(board_port, 9600, Parity::None, context,
                                  [&](std::unique_ptr<Serial_Line>, Port_Open_Failure) { ++calls; });
        delete context;
        QTest::qWait(1000);
        QCOMPARE(calls, 0);
        // The port was let go: it opens again at once.
        Port_Open_Failure why = Port_Open_Failure::Other;
        QVERIFY(Open_System_Line(board_port, 9600, Parity::None, &why));
        QCOMPARE(why, Port_Open_Failure::None);
#endif
    }

    void answersArriveThroughReadyRead() {
        if (board_port.isEmpty())
            QSKIP("no board port given (MORVANE_TEST_PORT)");
        std::unique_ptr<Serial_Line> line;
        QObject context;
        Open_System_Line_Deferred(
            board_port, 9600, Parity::None, &context,
            [&](std::unique_ptr<Serial_Line> l, Port_Open_Failure) { line = std::move(l); });
        QTRY_VERIFY_WITH_TIMEOUT(line != nullptr, 5000);
        line->Set_Rts(true);  // a pseudo-terminal refuses the modem lines; the line carries on
        line->Set_Dtr(true);
        char c = 0;
        QVERIFY(!line->Read_Byte(c));  // nothing has come: nothing to take, and no wait
        for (int round = 0; round < 3; ++round) {
            line->Purge_Output();
            line->Purge_Input();
            Write(*line, kWho);
            const QByteArray answer = Read_Line(*line);
            QVERIFY2(answer.startsWith("Razaz Arira") && answer.endsWith("\r\n"), answer.constData());
        }
        line->Close();
        Write(*line, kWho);  // a closed line takes no writes and gives no bytes
        QVERIFY(!line->Read_Byte(c));
    }

    void discardedInputIsGone() {
        if (board_port.isEmpty())
            QSKIP("no board port given (MORVANE_TEST_PORT)");
        auto line = Open_System_Line(board_port, 9600, Parity::None);
        QVERIFY(line);
        Write(*line, kWho);
        QVERIFY(QSignalSpy(line.get(), &Serial_Line::readyRead).wait(3000));
        QTest::qWait(200);  // the whole answer has come
        line->Purge_Input();
        char c = 0;
        QVERIFY(!line->Read_Byte(c));
        Write(*line, kWho);
        // The next answer comes whole, with nothing of the one discarded before it.
        const QByteArray answer = Read_Line(*line);
        QVERIFY2(answer.startsWith("Razaz Arira") && answer.count("\r\n") == 1, answer.constData());
    }

    // The window program's way: the session searches with the system's deferred opener, from
    // COM3 on, and ends on the board's port, opened again.
    void theSessionFindsTheBoardThroughTheDeferredOpener() {
        if (board_name.isEmpty())
            QSKIP("no board port given (MORVANE_TEST_PORT)");
        Program_Settings settings;
        settings.attempts = 1;
        settings.timeout_ms = 1000;
        Board_Session session(settings, Port_Opener());
        session.Set_Deferred_Opener(System_Deferred_Port_Opener(dir.path(), "9600", "None"));
        std::optional<bool> found;
        session.Search([&found](bool f) { found = f; });
        QTRY_VERIFY_WITH_TIMEOUT(found.has_value(), 20000);
        QVERIFY(*found);
        QCOMPARE(session.Port_Name(), board_name);
        QVERIFY(session.Port_Handle().Is_Valid());
        std::optional<Exchange_Result> result;
        session.Exchange("WHO=", [&result](const Exchange_Result& r) { result = r; });
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 5000);
        QCOMPARE(result->outcome, Outcome::Identity);
    }

    void aLineWhoseDeviceWentAwaySaysSoAndCloses() {
        if (drop_port.isEmpty())
            QSKIP("no dropping board port given (MORVANE_TEST_DROP_PORT)");
        auto line = Open_System_Line(drop_port, 9600, Parity::None);
        QVERIFY(line);
        QSignalSpy lost(line.get(), &Serial_Line::lost);
        Write(*line, kWho);
        QVERIFY(Read_Line(*line).startsWith("Razaz Arira"));
        QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, 5000);
        Write(*line, kWho);  // after the loss: nothing happens, and no second signal
        char c = 0;
        QVERIFY(!line->Read_Byte(c));
        QTest::qWait(200);
        QCOMPARE(lost.size(), 1);
    }
};

QTEST_GUILESS_MAIN(Tst_System_Line)
#include "tst_system_line.moc"
