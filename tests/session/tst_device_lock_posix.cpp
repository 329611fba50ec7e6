// One board, one holder: the device lock and the serial line's open, on a pseudo-terminal reached
// by several paths, within one process and across two.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>

#include "fixtures.h"
#include "session/device_lock.h"
#include "session/qt_serial_line.h"

// Registering the enum as a metatype lets the data-driven test below carry it in columns and
// through QFETCH.
Q_DECLARE_METATYPE(Port_Open_Failure)

namespace {

// A pseudo-terminal and three ways to its slave: the path itself, ports/COM5 and a by-id style
// link to a link.
struct Pty_Paths {
    // The links live in this temporary folder, so they go away with the object, while the
    // pseudo-terminal goes away when the master is closed in the destructor.
    QTemporaryDir dir;
    int master = -1;
    QString slave, com5, by_id;
    Pty_Paths() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        // If any step fails, slave stays empty, so ok() reports false and each test stops at its
        // first QVERIFY.
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return;
        slave = QString::fromLocal8Bit(ptsname(master));
        QDir(dir.path()).mkpath("ports");
        QDir(dir.path()).mkpath("serial/by-id");
        by_id = dir.filePath("serial/by-id/usb-Razaz_board-if00");
        com5 = dir.filePath("ports/COM5");
        // by_id points at the slave and com5 points at by_id, so com5 reaches the device through
        // two links.
        QFile::link(slave, by_id);
        QFile::link(by_id, com5);
    }
    ~Pty_Paths() {
        if (master >= 0)
            ::close(master);
    }
    // The check holds only if com5 resolves through both links to the slave's own path, so a link
    // that was not made fails it.
    bool ok() const { return !slave.isEmpty() && QFileInfo(com5).canonicalFilePath() == slave; }
};

// Only the path varies between callers: the rate and parity are fixed, since a pseudo-terminal
// does not need them to match anything.
std::unique_ptr<Qt_Serial_Line> Open(const QString& path, Port_Open_Failure& why) {
    why = Port_Open_Failure::Other;  // must be overwritten
    return Qt_Serial_Line::Open(path, 9600, Parity::None, &why);
}

}  // namespace

class Tst_Device_Lock : public QObject {
    Q_OBJECT

  private slots:
    void one_holder_whatever_the_path() {
        Pty_Paths pty;
        QVERIFY(pty.ok());
        const QStringList paths{pty.slave, pty.com5, pty.by_id};
        // All nine pairs are tried, the same path twice included, so the claim depends on the
        // resolved device and not on the spelling.
        for (const QString& first : paths) {
            for (const QString& second : paths) {
                Device_Lock a, b;
                QCOMPARE(a.Acquire(first), Port_Open_Failure::None);
                QCOMPARE(a.device(), pty.slave);
                QCOMPARE(b.Acquire(second), Port_Open_Failure::Busy);
                QVERIFY(!b.held());
                a.Release();
                QCOMPARE(b.Acquire(second), Port_Open_Failure::None);
                // After the move, a stays refused because moved still holds the device; b, left
                // empty, holds nothing.
                Device_Lock moved = std::move(b);  // the claim goes with the object
                QVERIFY(moved.held() && !b.held());
                QCOMPARE(a.Acquire(first), Port_Open_Failure::Busy);
            }
        }
    }

    void the_line_holds_its_device_until_closed() {
        Pty_Paths pty;
        QVERIFY(pty.ok());
        Port_Open_Failure why;
        auto line = Open(pty.com5, why);
        QVERIFY(line);
        QCOMPARE(why, Port_Open_Failure::None);
        // The refusal comes through another path to the same device, so the open takes the lock
        // that Device_Lock takes.
        QVERIFY(!Open(pty.slave, why));
        QCOMPARE(why, Port_Open_Failure::Busy);

        line->Close();
        auto second = Open(pty.slave, why);
        QVERIFY(second);
        QCOMPARE(why, Port_Open_Failure::None);
        QVERIFY(!Open(pty.by_id, why));
        QCOMPARE(why, Port_Open_Failure::Busy);
        second.reset();  // destroyed without close()
        // Destruction alone released the claim, just as Close did before.
        QVERIFY(Open(pty.by_id, why));
        // The callers that ask no reason still get a line.
        QVERIFY(Qt_Serial_Line::Open(pty.slave, 9600, Parity::None));
    }

    void why_a_port_did_not_open_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Port_Open_Failure>("expected");
        QTest::newRow("no path") << QString() << Port_Open_Failure::Not_Found;
        QTest::newRow("nothing there") << "missing" << Port_Open_Failure::Not_Found;
        QTest::newRow("link that leads nowhere") << "dangling" << Port_Open_Failure::Not_Found;
        QTest::newRow("a folder") << "folder" << Port_Open_Failure::Other;
        QTest::newRow("a plain file") << "file" << Port_Open_Failure::Other;
    }
    void why_a_port_did_not_open() {
        QFETCH(QString, path);
        QFETCH(Port_Open_Failure, expected);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        Write_All(dir.filePath("file"), "not a terminal");
        QVERIFY(QFile::link(dir.filePath("missing"), dir.filePath("dangling")));
        Port_Open_Failure why;
        // An empty path is passed as it is, because joining it to the folder would name the folder
        // and give Other instead of Not_Found.
        QVERIFY(!Open(path.isEmpty() ? path : dir.filePath(path), why));
        QCOMPARE(why, expected);
    }

    // Another process holds the device until it dies, however it dies.
    void another_process_holds_it_until_it_dies() {
        Pty_Paths pty;
        QVERIFY(pty.ok());
        QProcess holder;
        holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The child is this same program, which main sends into its holding branch by the --hold
        // argument.
        holder.start(QCoreApplication::applicationFilePath(), {"--hold", pty.by_id});
        // The test waits for the HELD line so that the checks below run only once the child has
        // its claim.
        QVERIFY(holder.waitForReadyRead(5000));
        QCOMPARE(holder.readAllStandardOutput(), QByteArray("HELD\n"));

        Port_Open_Failure why;
        QVERIFY(!Open(pty.com5, why));
        QCOMPARE(why, Port_Open_Failure::Busy);
        Device_Lock lock;
        // Both the serial open and a bare lock are refused across processes, not only within one.
        QCOMPARE(lock.Acquire(pty.slave), Port_Open_Failure::Busy);

        // A kill gives the child no chance to release, so the open that succeeds afterwards shows
        // the claim ends with the process.
        holder.kill();
        QVERIFY(holder.waitForFinished(5000));
        QVERIFY(Open(pty.com5, why));
        QCOMPARE(why, Port_Open_Failure::None);
    }
};

int main(int argc, char** argv) {
    // The other process of the last test: holds the device given and waits to be killed.
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0) {
        Device_Lock lock;
        if (lock.Acquire(QString::fromLocal8Bit(argv[2])) != Port_Open_Failure::None)
            return 1;
        std::puts("HELD");
        std::fflush(stdout);
        // pause returns after each signal, so the loop keeps the lock held until a signal ends the
        // process.
        for (;;)
            pause();
    }
    QCoreApplication app(argc, argv);
    Tst_Device_Lock test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_device_lock_posix.moc"
