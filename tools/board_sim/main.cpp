// board_sim: a simulated LED price board on a pseudo-terminal. See --help.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "board.h"
#include "display_state.h"
#include "ledboardwidget.h"
#include "options.h"
#include "pty.h"

namespace {

// The signal handler only writes the signal number as one byte into this pipe. The notifier on the
// read end then acts on it inside the event loop, where calling into Qt and the board is allowed.
int signalPipe[2] = {-1, -1};
boardsim::Board* signalledBoard = nullptr;  // set once the board runs

void onSignal(int signo) {
    // Restores errno so that the interrupted code sees it unchanged. A failed write on the
    // nonblocking pipe is ignored.
    const int saved = errno;
    const char byte = char(signo);
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

// SIGINT, SIGTERM and SIGHUP end the event loop, so the link is removed on the way out.
// SIGUSR1 makes the board forget its rows, SIGUSR2 send an event line; both are ignored until the
// board runs.
bool watchSignals(QCoreApplication& app) {
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) < 0) {
        return false;
    }
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2}) {
        sigaction(s, &sa, nullptr);
    }
    // With SIGPIPE ignored, a write to a closed peer returns an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char buffer[16];
        ssize_t n = 0;
        // Reads until the pipe is empty, because several signals may lie behind one activation.
        // O_NONBLOCK makes read return -1 once the pipe is drained, which ends the loop.
        while ((n = ::read(signalPipe[0], buffer, sizeof buffer)) > 0) {
            for (ssize_t i = 0; i < n; ++i) {
                const int signo = static_cast<unsigned char>(buffer[i]);
                if (signo == SIGUSR1) {
                    if (signalledBoard) {
                        signalledBoard->forgetRows();
                    }
                } else if (signo == SIGUSR2) {
                    if (signalledBoard) {
                        signalledBoard->sendEventNow();
                    }
                } else {
                    // Any other byte comes from SIGINT, SIGTERM or SIGHUP. exit makes exec return,
                    // so shutdown still runs.
                    app.exit(0);
                }
            }
        }
    });
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Only the window needs a display: decide the application class before Qt starts.
    bool window = false;
    bool help = false;
    // Reads the raw argv because the application object must exist before the options are parsed.
    // A help flag selects QCoreApplication, so --help works without a display.
    for (int i = 1; i < argc; ++i) {
        window = window || std::strcmp(argv[i], "--window") == 0;
        help = help || std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0 ||
               std::strcmp(argv[i], "-help") == 0;
    }
    std::unique_ptr<QCoreApplication> app;
    if (window && !help) {
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("board_sim"));

    boardsim::Options options;
    QString message;
    switch (boardsim::parseOptions(QCoreApplication::arguments(), options, message)) {
        case boardsim::ParseResult::Help:
            std::fputs(qPrintable(message), stdout);
            return 0;
        case boardsim::ParseResult::Error:
            std::fprintf(stderr, "board_sim: %s\nTry board_sim --help.\n", qPrintable(message));
            return 2;
        case boardsim::ParseResult::Ok:
            break;
    }

    if (!watchSignals(*app)) {
        std::fprintf(stderr, "board_sim: pipe: %s\n", strerror(errno));
        return 1;
    }

    boardsim::PseudoTerminal pty;
    QString error;
    if (!pty.open(error)) {
        std::fprintf(stderr, "board_sim: %s\n", qPrintable(error));
        return 1;
    }
    boardsim::Board board(options, pty);
    // Queued, so a finished signal emitted inside the board's own handlers ends the loop only
    // after those handlers return. The code passed with it becomes the result of exec.
    QObject::connect(&board, &boardsim::Board::finished, app.get(), &QCoreApplication::exit,
                     Qt::QueuedConnection);
    const QString link =
        QFileInfo(QDir(options.portsDir), QStringLiteral("COM%1").arg(options.com)).absoluteFilePath();
    // The board is listening on the master before the link exists, so a client that opens the link
    // finds it already answering.
    if (!board.start(error) || !pty.createLink(link, error)) {
        std::fprintf(stderr, "board_sim: %s\n", qPrintable(error));
        return 1;
    }

    std::unique_ptr<boardsim::LedBoardWidget> widget;
    if (options.window) {
        widget = std::make_unique<boardsim::LedBoardWidget>();
        widget->setRows(board.rows());
        widget->setPortText(QStringLiteral("COM%1 = %2").arg(options.com).arg(pty.slavePath()));
        QObject::connect(&board, &boardsim::Board::rowsChanged, widget.get(),
                         &boardsim::LedBoardWidget::setRows);
        QObject::connect(&board, &boardsim::Board::settingsChanged, widget.get(),
                         &boardsim::LedBoardWidget::setSettings);
        // Beside the uploader, not over it: the uploader takes the screen's top left.
        widget->resize(widget->sizeHint());
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            widget->move(boardsim::windowPlace(screen->availableGeometry(), widget->sizeHint()));
        }
        widget->show();
    }

    // Set only at this point, so SIGUSR1 and SIGUSR2 arriving earlier are read and ignored.
    signalledBoard = &board;
    // Flushed at once, because stdout may be a pipe and would otherwise hold the READY line in its
    // buffer.
    std::printf("READY %s\n", qPrintable(link));
    std::fflush(stdout);

    const int code = app->exec();
    // Cleared once the loop has ended, so the pointer does not outlive the board.
    signalledBoard = nullptr;
    board.shutdown();
    return code;
}
