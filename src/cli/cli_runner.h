#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <memory>

#include "cli/cli_commands.h"
#include "cli/cli_inputs.h"
#include "cli/cli_options.h"
#include "cli/cli_printer.h"
#include "cli/cli_session.h"
#include "cli/cli_watch.h"
#include "model/program_settings.h"
#include "session/session_clock.h"

// One run of the command: it reads what its entry in the command table needs, takes the port when
// the entry says so, runs the entry and reports finished() with the exit status. watch runs until
// Stop().
class Cli_Runner : public QObject {
    Q_OBJECT
  public:
    explicit Cli_Runner(Cli_Options options, QObject* parent = nullptr);
    ~Cli_Runner() override;

    void Start();
    // Ends a watch (SIGINT, SIGTERM): the port is released and finished(0) follows.
    void Stop();

    // How each command runs, once what it needs is there (the command table's entries).
    void Run_Send();
    void Run_Read();
    void Run_Verify();
    void Run_Watch();
    void Run_Ports();

  signals:
    void finished(int exit_status);

  private:
    // Prints what a command that reads the board found and ends with its status.
    void Finish(const Cli_Session::Result& result);
    void Fail_Input(const QString& message);
    void End(int status);

    Cli_Options options_;
    const Cli_Command_Entry& entry_;
    Program_Settings settings_;
    Data_Rows data_;
    std::unique_ptr<Cli_Session> session_;

    // watch
    std::unique_ptr<Session_Clock> watch_clock_;
    std::unique_ptr<Cli_Watch> watch_;
    QFileSystemWatcher file_watcher_;
};

// The one JSON object of a command that ends with bad usage or input (status 2), on stdout.
void Print_Bad_Input_Json(Cli_Command command, const QString& message);
