// Prints the time of the full Write cycle (port search on the first port, SEND, SETS, READ)
// against the simulated board paced at 9600 baud, as a ratio to the wire time of every byte
// that crossed the line in both directions, and the program's own turnaround between the
// exchanges: from the moment the board handed an answer's last byte to the line to the moment the
// next request's first byte arrived, as the simulated board stamps them.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <algorithm>
#include <cstdio>

#include "fixtures.h"
#include "session/board_session.h"
#include "ui/main_window.h"
#include "ui/program_context.h"
#include "ui_tform2.h"

namespace {
constexpr double kByteSeconds = 10.0 / 9600.0;

template <typename T>
T Median(QList<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The stamps written since offset: each request after an answer in this run, named by the request
// before it and its own name ("WHO>SEND"), with the time since that answer's last byte in ms.
QList<std::pair<QByteArray, double>> Turnarounds(const QString& path, qint64& offset) {
    QFile f(path);
    QList<std::pair<QByteArray, double>> out;
    if (!f.open(QIODevice::ReadOnly) || !f.seek(offset))
        return out;
    const QByteArray text = f.readAll();
    offset += text.size();
    qint64 answer_end = -1;
    QByteArray previous;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2 && parts[0] == "answer-end") {
            answer_end = parts[1].toLongLong();
        } else if (parts.size() == 3 && parts[0] == "request") {
            if (answer_end >= 0 && !previous.isEmpty())
                out.append({previous + '>' + parts[2], (parts[1].toLongLong() - answer_end) / 1e6});
            previous = parts[2];
            answer_end = -1;
        }
    }
    return out;
}
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Program_Fixture fx(false);
    Modal_Closer closer;
    fx.start();
    const QString stamps = fx.path(QStringLiteral("stamps.txt"));
    Board_Sim sim(fx.portsDir(), 3, {"--pace", "--stamps", stamps});
    if (!sim.ready()) {
        std::printf("the simulated board did not start\n");
        return 1;
    }
    QList<double> ratios, answer_ratios, seconds;
    QMap<QByteArray, QList<double>> turnaround;  // by exchange, over the runs
    QList<QByteArray> order;
    double wire_all = 0, wire_answers = 0;
    qint64 stamps_read = 0;
    for (int run = 0; run < 9; ++run) {
        fx.ctx().Form2->ui()->Memo3->clear();
        const int before = sim.received().size();
        Turnarounds(stamps, stamps_read);  // what came before this run
        QElapsedTimer t;
        t.start();
        fx.form1()->Upload_Values();
        fx.wait_idle();
        const double s = t.nsecsElapsed() / 1e9;
        if (fx.form1()->Status(0) != QStringLiteral("Sent OK")) {
            std::printf("run %d: %s\n", run, qPrintable(fx.form1()->Status(0)));
            continue;
        }
        Spin_Events(20);  // the last stamps reach the file
        for (const auto& [name, ms] : Turnarounds(stamps, stamps_read)) {
            if (!turnaround.contains(name))
                order << name;
            turnaround[name] << ms;
        }
        qint64 out = 0, in = 0;
        const QList<QByteArray> sent = sim.received();
        for (int i = before; i < sent.size(); ++i)
            out += sent[i].size() + 2;
        for (const QString& line : fx.ctx().Form2->ui()->Memo3->toPlainText().split('\n'))
            in += line.size() + 2;
        wire_all = (out + in) * kByteSeconds;
        wire_answers = in * kByteSeconds;
        seconds << s;
        ratios << s / wire_all;
        answer_ratios << s / wire_answers;
    }
    if (ratios.isEmpty())
        return 1;
    std::sort(ratios.begin(), ratios.end());
    std::sort(seconds.begin(), seconds.end());
    std::printf(
        "Write cycle at 9600 baud (%lld runs): median %.1f ms (min %.1f, max %.1f); wire time of all "
        "bytes %.1f ms; median ratio %.3f (min %.3f, max %.3f; target below 1.10)\n",
        static_cast<long long>(ratios.size()), seconds[seconds.size() / 2] * 1000, seconds.first() * 1000,
        seconds.last() * 1000, wire_all * 1000, ratios[ratios.size() / 2], ratios.first(), ratios.last());
    std::printf(
        "  (the pseudo-terminal carries requests instantly; against the answers' wire time alone, %.1f ms, "
        "the median ratio is %.3f)\n",
        wire_answers * 1000, Median(answer_ratios));
    std::printf(
        "Turnaround from an answer's last byte to the next request's first byte, stamped by the board "
        "(target at most 1 ms):\n");
    for (const QByteArray& name : order) {
        QList<double> v = turnaround[name];
        std::sort(v.begin(), v.end());
        std::printf("  %-10s median %.3f ms (min %.3f, max %.3f, %lld exchanges)\n", name.constData(),
                    Median(v), v.first(), v.last(), static_cast<long long>(v.size()));
    }
    return 0;
}
