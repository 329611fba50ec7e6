// Prints the time of `morvane-cli send` from process start to exit against the simulated board
// paced at 9600 baud, as a ratio to the wire time of every byte of its exchanges in both
// directions (10 bits a byte).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "fixtures.h"

namespace {

constexpr double kByte_Seconds = 10.0 / 9600.0;
const QByteArray kIdentity = "Razaz Arira LED price board (simulated)";
const QByteArray kData = "2.65\r\n2.70\r\n3.05\r\n3.12\r\n1.99\r\n2.01\r\n100\r\n2.5\r\n\r\n\r\n";

// The board's answer to "READ=" with these rows and its first settings, CR LF included.
qint64 Read_Answer_Bytes(const QByteArrayList& rows) {
    QByteArray body = "READ=" + rows.join(',') + ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,1,10,0,1,1,";
    int sum = 0;
    for (char c : body)
        sum += static_cast<unsigned char>(c);
    return body.size() + 1 + QByteArray::number(sum).size() + 1 + 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    const QString ports = dir.filePath("ports");
    QDir().mkpath(ports);
    Write_All(dir.filePath("Vevuvored_edizu.ini"),
              "[Settings]\r\nAttempts=1\r\nTimeout_for_command=1000\r\n");
    Write_All(dir.filePath("Tablo_data.tbl"), kData);
    Board_Sim sim(ports, 3, {"--pace"});
    if (!sim.ready()) {
        std::printf("the simulated board did not start\n");
        return 1;
    }
    const QByteArrayList sent = {"2.6500", "2.7000", "3.0500", "3.1200", "1.9900",
                                 "2.0100", "10000",  "2.5000", "00000",  "00000"};
    QList<double> ratios, seconds;
    double wire = 0;
    for (int run = 0; run < 10; ++run) {
        const int before = sim.received().size();
        QElapsedTimer t;
        QProcess p;
        t.start();
        p.start(QStringLiteral(MORVANE_CLI_PATH), {"send", "--dir", dir.path()});
        p.waitForFinished(30000);
        const double s = t.nsecsElapsed() / 1e9;
        if (p.exitCode() != 0) {
            std::printf("run %d: exit %d %s\n", run, p.exitCode(), p.readAllStandardError().constData());
            continue;
        }
        if (run == 0)
            continue;  // the board held other rows before the first run: its first answer differs
        qint64 out = 0;
        const QList<QByteArray> requests = sim.received();
        for (int i = before; i < requests.size(); ++i)
            out += requests[i].size() + 2;
        // WHO= is answered by the identity, SEND= and SETS= by OK, both READ= by the rows sent.
        const qint64 in = kIdentity.size() + 2 + 2 * 4 + 2 * Read_Answer_Bytes(sent);
        wire = (out + in) * kByte_Seconds;
        seconds << s;
        ratios << s / wire;
    }
    if (ratios.isEmpty())
        return 1;
    std::sort(ratios.begin(), ratios.end());
    std::sort(seconds.begin(), seconds.end());
    std::printf(
        "morvane-cli send at 9600 baud (%lld runs), process start to exit: median %.1f ms (min %.1f, max "
        "%.1f); wire time of all bytes %.1f ms; median ratio %.3f (min %.3f, max %.3f; target at most "
        "1.10)\n",
        static_cast<long long>(ratios.size()), seconds[seconds.size() / 2] * 1000, seconds.first() * 1000,
        seconds.last() * 1000, wire * 1000, ratios[ratios.size() / 2], ratios.first(), ratios.last());
    return 0;
}
