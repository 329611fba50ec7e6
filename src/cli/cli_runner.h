#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "cli/cli_inputs.h"
#include "cli/cli_options.h"
#include "session/board_session.h"
#include "session/device_lock.h"

// One run of the command on the board session, driven by the session's signals and timers: it
// takes the port (the one given, or the search's), runs the command's operations and reports
// finished() with the exit status. watch runs until Stop().
// The one JSON object of a command that ends with bad usage or input (status 2), on stdout.
void Print_Bad_Input_Json(Cli_Command command, const QString& message);

class Cli_Runner : public QObject {
    Q_OBJECT
  public:
    explicit Cli_Runner(Cli_Options options, QObject* parent = nullptr);
    ~Cli_Runner() override;

    void Start();
    // Ends a watch (SIGINT, SIGTERM): the port is released and finished(0) follows.
    void Stop();

  signals:
    void finished(int exit_status);

  private:
    // The command shows nothing while an operation runs; it keeps the answers it is given.
    void Operation_Started(Operation operation);
    std::optional<QByteArray> Settings_Line() const;
    void Read_Answer_Taken(const Board_Reading& reading);
    // A field (1 to 32) of the latest answer taken, as the board sent it; empty without one.
    QString Field(int index) const;

    bool Load_Inputs(bool need_data, QString* error);
    bool Load_Data_File(QString* error);
    // Opens the given port, or searches for the board; done(true) with the port open, otherwise
    // done(false) with why in port_failure_.
    void Take_Port(std::function<void(bool)> done);
    // The send sequence: a read-back for the controller settings, then the upload.
    void Run_Send(std::function<void(Outcome)> done);
    void When_Ended(Operation operation, std::function<void(Outcome)> done);

    void Finish_One_Shot(Outcome outcome);
    void Print_Read(Outcome outcome, bool with_differs);
    QList<int> Rows_That_Differ() const;
    void Print_Json(Outcome outcome, bool with_differs);
    void Fail_Input(const QString& message);
    // Logs a send or verification that ended before the session's operation could log it: no port,
    // or a send whose first read-back failed. Nothing was sent and nothing valid read.
    void Audit_Failure(Operation operation, Outcome outcome);
    void End(int status);

    // watch
    void Watch_Tick();
    void Watch_Next();
    void Watch_Check();
    void Watch_Send(const QString& reason);
    void Poll_Data_File();
    void Data_File_Settled();
    void Watch_Line(const QString& action, const QString& outcome, const QString& detail = {});

    Cli_Options options_;
    Audit_Sink audit_;
    Program_Settings program_settings_;  // the attempts and time-out of the settings file
    std::unique_ptr<Board_Session> session_;
    Cli_Settings settings_;
    Upload_Rows rows_;                      // what send sends, from the data file
    std::array<QByteArray, 10> expected_;   // the same as on the wire
    std::optional<Board_Reading> reading_;  // the latest answer taken
    bool answer_taken_ = false;
    Port_Open_Failure last_open_failure_ = Port_Open_Failure::None;
    bool busy_seen_ = false;
    QString port_failure_;
    std::function<void(Outcome)> operation_done_;
    Operation awaited_ = Operation::Upload;

    // watch
    bool port_ok_ = false;
    bool acquire_due_ = true;
    bool check_due_ = true;
    bool send_due_ = false;
    bool working_ = false;
    bool stopping_ = false;
    QString send_reason_;
    QByteArray data_seen_;     // the data file's bytes as last taken
    QByteArray data_pending_;  // bytes read once, waiting for a second read that agrees
    bool data_failure_shown_ = false;
    QTimer interval_timer_;
    QTimer poll_timer_;
    QTimer settle_timer_;
    QFileSystemWatcher watcher_;
};
