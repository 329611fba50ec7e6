#include <QSerialPortInfo>
#include <algorithm>

#include "session/port_listing.h"
#include "session/port_names.h"

namespace {

int Port_Number(const QString& name) {
    const QString canonical = Port_Names::Port_Name_Of(name);
    return canonical.isEmpty() ? 0 : canonical.mid(3).toInt();
}

QString Hex4(quint16 value) {
    return QString::number(value, 16).rightJustified(4, QLatin1Char('0'));
}

}  // namespace

std::optional<Usb_Device> Usb_Device_Of(const QString&, const QString&) {
    return std::nullopt;
}

// What the system's device registry knows: no port is opened (the serial port library reads the
// registry and the device manager's records only).
QList<Listed_Port> List_Ports(const QString&, const QString&, const QString&) {
    QList<Listed_Port> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        const QString name = Port_Names::Port_Name_Of(info.portName());
        if (name.isEmpty())
            continue;  // not one of COM1 to COM256
        Listed_Port port;
        port.name = name;
        port.device = info.systemLocation();
        port.description = info.description();
        if (info.hasVendorIdentifier() && info.hasProductIdentifier())
            port.usb = Usb_Device{Hex4(info.vendorIdentifier()), Hex4(info.productIdentifier()),
                                  info.manufacturer(), info.description(), info.serialNumber()};
        ports.append(port);
    }
    std::sort(ports.begin(), ports.end(), [](const Listed_Port& a, const Listed_Port& b) {
        return Port_Number(a.name) < Port_Number(b.name);
    });
    return ports;
}
