/*
 * Lists the port names on Unix with the device each one leads to and, for USB devices, their
 * details from the sysfs tree. When the program folder has a ports folder, its COMn entries are
 * taken as they are, including links that lead nowhere. Otherwise the fixed table is built from
 * the entries in dev_root: ttyS0 and ttyS1, then Port_Names' default order, and only devices found
 * there get a name. The result is sorted by port number.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "session/port_listing.h"
#include "session/port_names.h"

namespace {

constexpr int kLastPort = 256;

// The number n of a name "COMn" that Port_Names accepts, else 0.
int Port_Number(const QString& name) {
    // Same rule as Port_Names::Number_Of: one to three digits without a leading zero, at most 256,
    // so "COM0", "COM05" and "COM300" all give 0.
    static const QRegularExpression re(QStringLiteral("^COM([1-9][0-9]{0,2})$"));
    const auto m = re.match(name);
    const int n = m.hasMatch() ? m.captured(1).toInt() : 0;
    return n <= kLastPort ? n : 0;
}

QString Read_Attribute(const QDir& dir, const QString& name) {
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // At most 4096 bytes are read; a missing or unreadable attribute gives an empty text.
    return QString::fromUtf8(f.read(4096)).trimmed();
}

Listed_Port Port_At(const QString& name, const QString& path, const QString& sysfs_root) {
    Listed_Port port;
    port.name = name;
    const QFileInfo info(path);
    port.device = info.canonicalFilePath();
    // The canonical path is empty when the path leads to nothing, such as a link to an unplugged
    // converter. The link's own target is then reported, and no USB lookup is made.
    if (port.device.isEmpty()) {
        port.present = false;
        port.device = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
        return port;
    }
    port.usb = Usb_Device_Of(port.device, sysfs_root);
    return port;
}

}  // namespace

std::optional<Usb_Device> Usb_Device_Of(const QString& device_path, const QString& sysfs_root) {
    // The root is made canonical so that the prefix test below compares resolved paths; the
    // device's file name, such as ttyUSB0, selects its class/tty entry.
    const QString root = QFileInfo(sysfs_root).canonicalFilePath();
    const QString name = QFileInfo(device_path).fileName();
    if (root.isEmpty() || name.isEmpty())
        return std::nullopt;
    const QString start =
        QFileInfo(QDir(root).filePath(QStringLiteral("class/tty/%1/device").arg(name))).canonicalFilePath();
    if (start.isEmpty())
        return std::nullopt;
    // Each step moves to the parent folder. The loop stops once the path is the root itself or
    // lies outside it, so the root folder is never searched.
    for (QDir dir(start); dir.path().startsWith(root + QLatin1Char('/'));
         dir.setPath(QFileInfo(dir.path()).path())) {
        if (!dir.exists(QStringLiteral("idVendor")) || !dir.exists(QStringLiteral("idProduct")))
            continue;
        Usb_Device usb;
        usb.vendor_id = Read_Attribute(dir, QStringLiteral("idVendor"));
        usb.product_id = Read_Attribute(dir, QStringLiteral("idProduct"));
        usb.manufacturer = Read_Attribute(dir, QStringLiteral("manufacturer"));
        usb.product = Read_Attribute(dir, QStringLiteral("product"));
        usb.serial = Read_Attribute(dir, QStringLiteral("serial"));
        return usb;
    }
    return std::nullopt;
}

QList<Listed_Port> List_Ports(const QString& program_dir, const QString& dev_root,
                              const QString& sysfs_root) {
    QList<Listed_Port> ports;
    const QDir folder(QDir(program_dir).filePath(QStringLiteral("ports")));
    if (folder.exists()) {
        // Every entry, links that lead nowhere included.
        const QStringList entries = folder.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& entry : entries) {
            if (Port_Number(entry) > 0)
                ports.append(Port_At(entry, folder.filePath(entry), sysfs_root));
        }
    } else {
        const QDir dev(dev_root);
        const QStringList entries = dev.entryList(QDir::System | QDir::Files);
        QStringList table{QStringLiteral("ttyS0"), QStringLiteral("ttyS1")};
        for (const QString& path : Port_Names::Default_Order_From(entries))
            table.append(QFileInfo(path).fileName());
        // Table index i is port COM(i+1), so ttyS0 is COM1 and the first ttyUSB is COM3; a missing
        // ttyS0 or ttyS1 drops COM1 or COM2 without renumbering the rest.
        for (int i = 0; i < table.size() && i < kLastPort; ++i) {
            if (entries.contains(table[i]))
                ports.append(Port_At(QStringLiteral("COM%1").arg(i + 1), dev.filePath(table[i]), sysfs_root));
        }
    }
    // The ports folder lists entries by name, which puts COM10 before COM2; sorting by number puts
    // COM2 first.
    std::sort(ports.begin(), ports.end(), [](const Listed_Port& a, const Listed_Port& b) {
        return Port_Number(a.name) < Port_Number(b.name);
    });
    return ports;
}
