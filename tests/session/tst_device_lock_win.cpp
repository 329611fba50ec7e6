// One board, one holder on Windows: the claim on a port's name within one process and across two,
// whatever spelling names the port. The system may or may not refuse a second open of the port
// itself (Wine does not), so the claim alone must keep a second holder off.
#include <windows.h>

#include <QProcess>
#include <QTest>
#include <cstdio>

#include "session/device_lock.h"

Q_DECLARE_METATYPE(Port_Open_Failure)

namespace {

// Another process that claims the port and holds it until it is killed; started() says whether
// it holds it.
struct Holder {
    QProcess process;
    explicit Holder(const QString& port) {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), port});
    }
    // "HELD" once it holds the port; an exit status of 1 when the port was busy.
    QByteArray answer() {
        if (!process.waitForReadyRead(20000))
            process.waitForFinished(20000);
        return process.readAllStandardOutput().trimmed();
    }
    ~Holder() {
        process.kill();
        process.waitForFinished(20000);
    }
};

}  // namespace

class Tst_Device_Lock_Win : public QObject {
    Q_OBJECT

  private slots:
    void one_holder_whatever_the_spelling() {
        const QStringList spellings{"COM5", "com5", "\\\\.\\COM5", "\\\\.\\com5", "COM5:"};
        for (const QString& first : spellings) {
            for (const QString& second : spellings) {
                Device_Lock a, b;
                QCOMPARE(a.Acquire(first), Port_Open_Failure::None);
                QCOMPARE(a.device(), QString("\\\\.\\COM5"));
                QCOMPARE(b.Acquire(second), Port_Open_Failure::Busy);
                QVERIFY(!b.held());
                a.Release();
                QCOMPARE(b.Acquire(second), Port_Open_Failure::None);
                Device_Lock moved = std::move(b);  // the claim goes with the object
                QVERIFY(moved.held() && !b.held());
                QCOMPARE(a.Acquire(first), Port_Open_Failure::Busy);
            }
        }
    }

    void ports_are_claimed_apart() {
        Device_Lock com5, com15, com50, again;
        QCOMPARE(com5.Acquire("COM5"), Port_Open_Failure::None);
        QCOMPARE(com15.Acquire("COM15"), Port_Open_Failure::None);
        QCOMPARE(com50.Acquire("\\\\.\\COM50"), Port_Open_Failure::None);
        QCOMPARE(again.Acquire("COM50"), Port_Open_Failure::Busy);
        // A new claim gives up the one held before.
        QCOMPARE(com50.Acquire("COM51"), Port_Open_Failure::None);
        QCOMPARE(again.Acquire("COM50"), Port_Open_Failure::None);
        QCOMPARE(Device_Lock().Acquire(QString()), Port_Open_Failure::Not_Found);
    }

    // Another process holds the port until it dies, even killed without a chance to let go.
    void another_process_holds_it_until_killed() {
        Holder holder("\\\\.\\COM7");
        QCOMPARE(holder.answer(), QByteArray("HELD"));
        Device_Lock lock;
        QCOMPARE(lock.Acquire("com7"), Port_Open_Failure::Busy);
        QCOMPARE(lock.Acquire("COM8"), Port_Open_Failure::None);

        holder.process.kill();
        QVERIFY(holder.process.waitForFinished(20000));
        QCOMPARE(lock.Acquire("COM7"), Port_Open_Failure::None);
        // And now this process holds it against the next one.
        Holder second("COM7");
        QCOMPARE(second.answer(), QByteArray());
        QCOMPARE(second.process.exitCode(), 1);
    }

    // Two programs that start at the same moment: exactly one gets the port.
    void two_at_once_one_wins() {
        for (int round = 0; round < 3; ++round) {
            Holder a("COM9"), b("com9");
            const QByteArray first = a.answer(), second = b.answer();
            QCOMPARE(int(first == "HELD") + int(second == "HELD"), 1);
        }
    }
};

int main(int argc, char** argv) {
    // The other process: claims the port given, says so and waits to be killed; exit status 1
    // when the port was busy.
    QCoreApplication app(argc, argv);
    if (app.arguments().size() == 3 && app.arguments()[1] == "--hold") {
        Device_Lock lock;
        if (lock.Acquire(app.arguments()[2]) != Port_Open_Failure::None)
            return 1;
        std::puts("HELD");
        std::fflush(stdout);
        ::Sleep(INFINITE);
    }
    Tst_Device_Lock_Win test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_device_lock_win.moc"
