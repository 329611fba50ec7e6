// The port listing over a scratch program folder, a scratch /dev and a scratch device tree.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QTest>

#include "fixtures.h"
#include "session/port_listing.h"

namespace {

// A pseudo-terminal's slave path, with the master held open for the object's life.
struct Pty {
    int master = -1;
    QString slave;
    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            slave = QString::fromLocal8Bit(ptsname(master));
    }
    ~Pty() {
        if (master >= 0)
            ::close(master);
    }
};

void Link(const QString& target, const QString& link) {
    QVERIFY(QFileInfo(link).dir().mkpath("."));
    QVERIFY2(QFile::link(target, link), qPrintable(link));
}

void Make_File(const QString& path, const QByteArray& bytes = {}) {
    QVERIFY(QFileInfo(path).dir().mkpath("."));
    Write_All(path, bytes);
}

// A device tree as the kernel lays it out: class/tty/<name>/device leads to the serial port's
// device, below the USB interface, below the USB device that carries the ids and texts.
struct Fake_Sysfs {
    QString root;
    explicit Fake_Sysfs(const QString& root_) : root(root_) {
        const QString ftdi = root + "/devices/pci0000:00/0000:00:14.0/usb1/1-2";
        for (const auto& [name, text] :
             QList<std::pair<QString, QByteArray>>{{"idVendor", "0403\n"},
                                                   {"idProduct", "6001\n"},
                                                   {"manufacturer", "FTDI\n"},
                                                   {"product", "FT232R USB UART\n"},
                                                   {"serial", "A50285BI\n"}})
            Make_File(ftdi + "/" + name, text);
        QVERIFY(QDir().mkpath(ftdi + "/1-2:1.0/ttyUSB0"));
        Device("ttyUSB0", ftdi + "/1-2:1.0/ttyUSB0");

        // A CDC device that reports ids only; its tty sits right on the interface.
        const QString acm = root + "/devices/pci0000:00/0000:00:14.0/usb1/1-3";
        Make_File(acm + "/idVendor", "2341\n");
        Make_File(acm + "/idProduct", "0043\n");
        QVERIFY(QDir().mkpath(acm + "/1-3:1.0"));
        Device("ttyACM0", acm + "/1-3:1.0");

        // A built-in port: no USB device up to the root of the tree.
        QVERIFY(QDir().mkpath(root + "/devices/platform/serial8250"));
        Device("ttyS0", root + "/devices/platform/serial8250");
    }
    void Device(const QString& name, const QString& device_dir) {
        QVERIFY(QDir().mkpath(root + "/class/tty/" + name));
        Link(device_dir, root + "/class/tty/" + name + "/device");
    }
};

const Usb_Device kFtdi{"0403", "6001", "FTDI", "FT232R USB UART", "A50285BI"};
const Usb_Device kArduino{"2341", "0043", "", "", ""};

}  // namespace

class Tst_Port_Listing : public QObject {
    Q_OBJECT

  private slots:
    void usb_details_from_the_device_tree() {
        QTemporaryDir tmp;
        // Ids above the tree's root must not be taken for the built-in port's.
        Make_File(tmp.filePath("idVendor"), "dead\n");
        Make_File(tmp.filePath("idProduct"), "beef\n");
        Fake_Sysfs sys(tmp.filePath("sys"));
        QCOMPARE(Usb_Device_Of("/dev/ttyUSB0", sys.root), std::optional(kFtdi));
        QCOMPARE(Usb_Device_Of("/dev/ttyACM0", sys.root), std::optional(kArduino));
        QCOMPARE(Usb_Device_Of("/dev/ttyS0", sys.root), std::nullopt);
        QCOMPARE(Usb_Device_Of("/dev/pts/3", sys.root), std::nullopt);
        QCOMPARE(Usb_Device_Of("/dev/ttyUSB0", tmp.filePath("nothing")), std::nullopt);
    }

    // The ports folder defines the names: links resolved through every step, entries that are no
    // port name left out, a link that leads nowhere listed as such.
    void names_from_the_ports_folder() {
        QTemporaryDir tmp;
        Fake_Sysfs sys(tmp.filePath("sys"));
        const QString dev = tmp.filePath("dev");
        Make_File(dev + "/ttyUSB0");
        Make_File(dev + "/ttyACM0");
        Link(dev + "/ttyACM0", tmp.filePath("serial/by-id/usb-Arduino_Uno-if00"));
        Pty pty;
        QVERIFY(!pty.slave.isEmpty());

        const QString ports = tmp.filePath("program/ports");
        Link(dev + "/ttyUSB0", ports + "/COM3");
        Link(tmp.filePath("serial/by-id/usb-Arduino_Uno-if00"), ports + "/COM12");
        Link(pty.slave, ports + "/COM5");
        Link(tmp.filePath("serial/by-id/usb-unplugged"), ports + "/COM7");
        Make_File(ports + "/COM256");  // a plain file: Port_Names accepts any entry
        for (const char* ignored : {"COM0", "COM257", "COM03", "com4", "README"})
            Link(dev + "/ttyUSB0", ports + "/" + ignored);

        const QList<Listed_Port> expected{
            {"COM3", dev + "/ttyUSB0", true, kFtdi, {}},
            {"COM5", pty.slave, true, std::nullopt, {}},
            {"COM7", tmp.filePath("serial/by-id/usb-unplugged"), false, std::nullopt, {}},
            {"COM12", dev + "/ttyACM0", true, kArduino, {}},
            {"COM256", ports + "/COM256", true, std::nullopt, {}},
        };
        QCOMPARE(List_Ports(tmp.filePath("program"), dev, sys.root), expected);
    }

    // Without a ports folder: COM1 and COM2 the first two built-in ports, then the USB
    // converters, then the other built-in ports, each name only when its device exists.
    void names_from_the_fixed_table() {
        QTemporaryDir tmp;
        Fake_Sysfs sys(tmp.filePath("sys"));
        const QString dev = tmp.filePath("dev");
        for (const char* name : {"ttyS0", "ttyS2", "ttyS10", "ttyUSB1", "ttyUSB0", "ttyACM0", "null", "tty"})
            Make_File(dev + "/" + name);
        QVERIFY(QDir().mkpath(tmp.filePath("program")));

        const QList<Listed_Port> expected{
            {"COM1", dev + "/ttyS0", true, std::nullopt, {}},  // no ttyS1: no COM2
            {"COM3", dev + "/ttyUSB0", true, kFtdi, {}},
            {"COM4", dev + "/ttyUSB1", true, std::nullopt, {}},
            {"COM5", dev + "/ttyACM0", true, kArduino, {}},
            {"COM6", dev + "/ttyS2", true, std::nullopt, {}},
            {"COM7", dev + "/ttyS10", true, std::nullopt, {}},
        };
        QCOMPARE(List_Ports(tmp.filePath("program"), dev, sys.root), expected);
    }
};

QTEST_GUILESS_MAIN(Tst_Port_Listing)
#include "tst_port_listing.moc"
