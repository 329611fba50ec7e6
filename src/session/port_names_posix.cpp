// Elsewhere: the program folder's "ports" folder, or without it the fixed table over /dev.
#include <QDir>
#include <QFileInfo>

#include "session/port_names.h"

// Number_Of is case-sensitive, so "com5" is not a port name here.
QString Port_Names::Port_Name_Of(const QString& given) {
    const int n = Number_Of(given);
    return n == 0 ? QString() : QStringLiteral("COM%1").arg(n);
}

// With a ports folder, only an existing entry counts, and a link that leads nowhere counts as
// none; the entry's path is returned unresolved. Without the folder, COMn from 3 on is entry n-3
// of the default order, and a number past its end leads nowhere.
QString Port_Names::Device_Path(const QString& port_name, const QString& program_dir) {
    const int n = Number_Of(port_name);
    if (n == 0)
        return {};
    const QDir ports(QDir(program_dir).filePath(QStringLiteral("ports")));
    if (ports.exists()) {
        const QString entry = ports.filePath(port_name);
        return QFileInfo(entry).exists() ? entry : QString();
    }
    if (n == 1)
        return QStringLiteral("/dev/ttyS0");
    if (n == 2)
        return QStringLiteral("/dev/ttyS1");
    const QStringList order =
        Default_Order_From(QDir(QStringLiteral("/dev")).entryList(QDir::System | QDir::Files));
    return n - 3 < order.size() ? order[n - 3] : QString();
}
