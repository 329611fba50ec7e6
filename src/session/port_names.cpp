/*
 * Holds the shared part of port naming: the parser for COMn names, and the order of /dev devices
 * that the fixed table uses from COM3 on.
 */
#include "session/port_names.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// Keeps the entries named prefix followed by a number of at least from, sorted by number so that
// ttyUSB10 follows ttyUSB2, and returns them as /dev paths.
QStringList numbered(const QStringList& entries, const QString& prefix, int from) {
    QList<std::pair<int, QString>> found;
    for (const QString& e : entries) {
        if (!e.startsWith(prefix))
            continue;
        bool ok = false;
        const int n = e.mid(prefix.size()).toInt(&ok);
        if (ok && n >= from)
            found.append({n, e});
    }
    std::sort(found.begin(), found.end());
    QStringList out;
    for (const auto& f : found)
        out << QStringLiteral("/dev/") + f.second;
    return out;
}

}  // namespace

int Port_Names::Number_Of(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^COM([1-9][0-9]{0,2})$"));
    const auto m = re.match(name);
    if (!m.hasMatch())
        return 0;
    const int n = m.captured(1).toInt();
    return n <= 256 ? n : 0;
}

// ttyS starts at 2 because ttyS0 and ttyS1 are already COM1 and COM2.
QStringList Port_Names::Default_Order_From(const QStringList& dev_entries) {
    return numbered(dev_entries, QStringLiteral("ttyUSB"), 0) +
           numbered(dev_entries, QStringLiteral("ttyACM"), 0) +
           numbered(dev_entries, QStringLiteral("ttyS"), 2);
}
