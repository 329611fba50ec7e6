/*
 * Stop signals are routed through a socket pair. The handler only writes one byte, which is a call
 * a signal handler may make. A notifier owned by owner reads that byte in the event loop and calls
 * on_stop there.
 */
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

#include "cli/stop_requests.h"

namespace {

int signal_pipe[2] = {-1, -1};

void On_Signal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signal_pipe[1], &byte, 1);
}

}  // namespace

// SIGINT and SIGTERM become a readable byte on a socket that the event loop watches.
bool Route_Stop_Requests(QObject* owner, std::function<void()> on_stop) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signal_pipe) != 0)
        return false;
    auto* notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [notifier, on_stop = std::move(on_stop)] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(signal_pipe[0], &byte, 1);
        // Turned off so that repeated signals, such as a second Ctrl+C, do not call on_stop again.
        notifier->setEnabled(false);
        on_stop();
    });
    struct sigaction action {};
    action.sa_handler = On_Signal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART: system calls that the signal interrupts resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    return true;
}
