// morvane-cli: the price board's companion command, a second front end on the board session.
#include <QCoreApplication>
#include <QTimer>

#include "cli/cli_options.h"
#include "cli/cli_runner.h"
#include "cli/console_text.h"
#include "cli/stop_requests.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("morvane-cli"));
    // The parse ends in help, bad usage or a command to run.
    const Cli_Parse parse =
        Parse_Cli_Arguments(QCoreApplication::arguments(), QCoreApplication::applicationDirPath());
    if (parse.kind == Cli_Parse::Kind::Help) {
        Write_Out(parse.message);
        return Exit_Done;
    }
    if (parse.kind == Cli_Parse::Kind::Bad_Usage) {
        Write_Err(QStringLiteral("morvane-cli: %1\nTry 'morvane-cli --help'.\n").arg(parse.message));
        // With the JSON option, the bad usage is also reported in JSON.
        if (parse.options.json)
            Print_Bad_Input_Json(parse.options.command, parse.message);
        return Exit_Bad_Usage;
    }

    Cli_Runner runner(parse.options);
    // Queued, so the loop exits in a later turn, after the code that emitted finished has
    // returned.
    QObject::connect(&runner, &Cli_Runner::finished, &app, &QCoreApplication::exit, Qt::QueuedConnection);
    // Only the watch routes outside stop requests to the runner; it then releases the port itself.
    if (parse.options.command == Cli_Command::Watch &&
        !Route_Stop_Requests(&app, [&runner] { runner.Stop(); })) {
        Write_Err(QStringLiteral("morvane-cli: cannot set up signal handling\n"));
        return Exit_Bad_Usage;
    }
    // Start waits until exec runs the loop, so a finished emitted at once still has a loop to end.
    QTimer::singleShot(0, &runner, &Cli_Runner::Start);
    return app.exec();
}
