// morvane-cli: the price board's companion command, a second front end on the board session.
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>

#include "cli/cli_options.h"
#include "cli/cli_runner.h"

namespace {

int signal_pipe[2] = {-1, -1};

void On_Signal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signal_pipe[1], &byte, 1);
}

// SIGINT and SIGTERM become a readable byte on a socket that the event loop watches, so the
// command ends from the loop, never inside the handler.
bool Route_Signals(QObject* owner, std::function<void()> on_signal) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signal_pipe) != 0)
        return false;
    auto* notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner,
                     [notifier, on_signal = std::move(on_signal)] {
                         char byte = 0;
                         [[maybe_unused]] const ssize_t n = ::read(signal_pipe[0], &byte, 1);
                         notifier->setEnabled(false);
                         on_signal();
                     });
    struct sigaction action {};
    action.sa_handler = On_Signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("morvane-cli"));
    const Cli_Parse parse =
        Parse_Cli_Arguments(QCoreApplication::arguments(), QCoreApplication::applicationDirPath());
    if (parse.kind == Cli_Parse::Kind::Help) {
        std::fputs(parse.message.toUtf8().constData(), stdout);
        return Exit_Done;
    }
    if (parse.kind == Cli_Parse::Kind::Bad_Usage) {
        std::fprintf(stderr, "morvane-cli: %s\nTry 'morvane-cli --help'.\n",
                     parse.message.toUtf8().constData());
        if (parse.options.json)
            Print_Bad_Input_Json(parse.options.command, parse.message);
        return Exit_Bad_Usage;
    }

    Cli_Runner runner(parse.options);
    QObject::connect(&runner, &Cli_Runner::finished, &app, &QCoreApplication::exit, Qt::QueuedConnection);
    if (parse.options.command == Cli_Command::Watch && !Route_Signals(&app, [&runner] { runner.Stop(); })) {
        std::fputs("morvane-cli: cannot set up signal handling\n", stderr);
        return Exit_Bad_Usage;
    }
    QTimer::singleShot(0, &runner, &Cli_Runner::Start);
    return app.exec();
}
