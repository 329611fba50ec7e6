#include <QRegularExpression>
#include <QSerialPortInfo>
#include <algorithm>

#include "session/port_listing.h"

// Windows: the ports that the system knows, with the USB details that it reports.

namespace {

constexpr int kLastPort = 256;

// The number n of a name "COMn" that Port_Names accepts, else 0.
int Port_Number(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^COM([1-9][0-9]{0,2})$"));
    const auto m = re.match(name);
    const int n = m.hasMatch() ? m.captured(1).toInt() : 0;
    return n <= kLastPort ? n : 0;
}

}  // namespace

// There is no device tree to read on Windows: the system reports a port's USB details itself.
std::optional<Usb_Device> Usb_Device_Of(const QString& device_path, const QString& sysfs_root) {
    Q_UNUSED(device_path);
    Q_UNUSED(sysfs_root);
    return std::nullopt;
}

QList<Listed_Port> List_Ports(const QString& program_dir, const QString& dev_root,
                              const QString& sysfs_root) {
    Q_UNUSED(program_dir);
    Q_UNUSED(dev_root);
    Q_UNUSED(sysfs_root);
    QList<Listed_Port> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        if (Port_Number(info.portName()) == 0)
            continue;
        Listed_Port port;
        port.name = info.portName();
        port.device = info.systemLocation();
        if (info.hasVendorIdentifier() && info.hasProductIdentifier()) {
            port.usb = Usb_Device{QString::number(info.vendorIdentifier(), 16).rightJustified(4, '0'),
                                  QString::number(info.productIdentifier(), 16).rightJustified(4, '0'),
                                  info.manufacturer(), info.description(), info.serialNumber()};
        }
        ports.append(port);
    }
    std::sort(ports.begin(), ports.end(), [](const Listed_Port& a, const Listed_Port& b) {
        return Port_Number(a.name) < Port_Number(b.name);
    });
    return ports;
}
