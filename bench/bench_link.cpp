// Prints two figures of the board link:
//  1. the CPU used by the process while it waits 2 s for a reply that never comes, as a fraction
//     of the wall time, on a silent board and on a port whose far end has gone, and idle after it
//     (offscreen by default; under a real display when DISPLAY is set and QT_QPA_PLATFORM is not);
//  2. the round trip of "WHO=" against the simulated board paced at 9600 baud, as a ratio to the
//     wire time of the bytes exchanged;
//  3. the port search: through COM3..COM256 when no name leads anywhere, and to a paced board on COM9.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "board/framing.h"
#include "fixtures.h"
#include "session/board_session.h"
#include "ui/program_context.h"

namespace {
double Cpu_Seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
constexpr double kByteSeconds = 10.0 / 9600.0;  // start bit, 8 data bits, stop bit

// Runs the event loop until done is set.
void Wait_For(const bool& done) {
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

Exchange_Result Exchange(Board_Session& session, const QByteArray& command) {
    bool done = false;
    Exchange_Result result;
    session.Exchange(command, [&](const Exchange_Result& r) {
        result = r;
        done = true;
    });
    Wait_For(done);
    return result;
}

bool Search(Board_Session& session) {
    bool done = false;
    bool found = false;
    session.Search([&](bool f) {
        found = f;
        done = true;
    });
    Wait_For(done);
    return found;
}

// The CPU of one unanswered wait of 2 s, as a fraction of its wall time.
void Silent_Wait(Board_Session& session, Program_Model& model, const QString& what) {
    model.settings.attempts = 1;
    model.settings.timeout_ms = 2000;
    QElapsedTimer wall;
    const double cpu0 = Cpu_Seconds();
    wall.start();
    Exchange(session, "WHO=");
    const double wall_s = wall.nsecsElapsed() / 1e9;
    const double cpu_s = Cpu_Seconds() - cpu0;
    std::printf("%s: wall %.3f s, cpu %.4f s, cpu/wall %.4f (target at most 0.006)\n", qPrintable(what),
                wall_s, cpu_s, cpu_s / wall_s);
}
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Program_Fixture fx(false);
    fx.start();
    fx.form1()->show();  // a shown window, as the operator has it: its progress bar moves during a wait
    Board_Session& session = *fx.program->session;
    Program_Model& model = fx.ctx();
    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));

    {
        Board_Sim sim(fx.portsDir(), 5, {"--silent"});
        session.Select_Port("COM5");
        model.settings.timeout_ms = 300;
        Exchange(session, "WHO=");  // the first wait draws the window's parts for the first time
        Silent_Wait(session, model, "wait for a silent board, with the windows");
    }
    {
        // The same wait on a line whose far end has gone (a pulled cable).
        auto sim = std::make_unique<Board_Sim>(fx.portsDir(), 5, QStringList{"--silent"});
        session.Select_Port("COM5");
        sim.reset();
        Silent_Wait(session, model, "wait on a port that vanished");
        QElapsedTimer idle;
        const double cpu0 = Cpu_Seconds();
        idle.start();
        QEventLoop loop;
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
        const double cpu_s = Cpu_Seconds() - cpu0;
        std::printf("idle afterwards for 2 s: cpu/wall %.4f (target at most 0.01)\n",
                    cpu_s / (idle.nsecsElapsed() / 1e9));
    }
    {
        Board_Sim sim(fx.portsDir(), 6, {"--pace"});
        session.Select_Port("COM6");
        model.settings.timeout_ms = 1000;
        QList<double> ratios, answer_ratios;
        qint64 bytes_out = 0, bytes_in = 0;
        for (int i = 0; i < 21; ++i) {
            QElapsedTimer t;
            t.start();
            const Exchange_Result r = Exchange(session, "WHO=");
            const double s = t.nsecsElapsed() / 1e9;
            if (r.outcome != Outcome::Identity) {
                std::printf("round trip %d: no identity\n", i);
                continue;
            }
            bytes_out = Frame_Command("WHO=").size();
            bytes_in = r.reply_line.size() + 2;
            ratios << s / ((bytes_out + bytes_in) * kByteSeconds);
            answer_ratios << s / (bytes_in * kByteSeconds);
        }
        std::sort(ratios.begin(), ratios.end());
        std::sort(answer_ratios.begin(), answer_ratios.end());
        if (!ratios.isEmpty()) {
            std::printf(
                "WHO= round trip at 9600 baud: %lld bytes out, %lld bytes in, wire time %.2f ms; "
                "median ratio to wire time %.3f (min %.3f, max %.3f; target below 1.10)\n",
                bytes_out, bytes_in, (bytes_out + bytes_in) * kByteSeconds * 1000, ratios[ratios.size() / 2],
                ratios.first(), ratios.last());
            std::printf(
                "  (a pseudo-terminal carries the request instantly; against the answer's wire time alone "
                "the median ratio is %.3f)\n",
                answer_ratios[answer_ratios.size() / 2]);
        }
    }
    {
        QElapsedTimer t;
        t.start();
        bool found = Search(session);
        std::printf("port search, no port at all (254 names): %.1f ms, found %d\n", t.nsecsElapsed() / 1e6,
                    found);
        Board_Sim sim(fx.portsDir(), 9, {"--pace"});
        t.restart();
        found = Search(session);
        std::printf("port search, board on COM9 (COM3..COM8 absent): %.1f ms, found %d on %s\n",
                    t.nsecsElapsed() / 1e6, found, qPrintable(session.Port_Name()));
    }
    return 0;
}
