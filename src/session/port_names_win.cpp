// Windows: a port name is the system's own port, in any case ("com12" is COM12, the device
// \\.\COM12); no folder defines the names.
#include "session/port_names.h"

QString Port_Names::Port_Name_Of(const QString& given) {
    const int n = Number_Of(given.toUpper());
    return n == 0 ? QString() : QStringLiteral("COM%1").arg(n);
}

QString Port_Names::Device_Path(const QString& port_name, const QString&) {
    const QString name = Port_Name_Of(port_name);
    return name.isEmpty() ? QString() : QStringLiteral("\\\\.\\") + name;
}
