#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "board/board_reading.h"
#include "model/program_model.h"
#include "model/program_settings.h"
#include "session/board_session.h"
#include "session/device_lock.h"
#include "session/session_host.h"

// The command's one door to the board session: the port, and the three things the command does on
// the board (read it, verify it against rows, send rows to it), each ending with its outcome and the
// reading it made. Everything the command knows of the session's own interface is in this unit.
class Cli_Session : public QObject, private Session_Host {
    Q_OBJECT
  public:
    // How an operation of the command ended: its outcome and the board's reading, when a valid read
    // answer was taken (for a send, that of the read-back after the upload).
    struct Result {
        Outcome outcome = Outcome::No_Port;
        std::optional<Board_Reading> reading;
    };
    using Done = std::function<void(const Result&)>;

    // dir: the program's folder (its ports/ and uploads.log), ending in "/". warn: where a log that
    // cannot be written is told. opener, clock: the system's ports and a steady clock unless given.
    Cli_Session(const QString& dir, std::function<void(const QString&)> warn, Port_Opener opener = {},
                Session_Clock* clock = nullptr, QObject* parent = nullptr);
    ~Cli_Session() override;

    // The exchange's attempts and time-out and the board's digits.
    void Use_Settings(const Program_Settings& settings);

    // Opens the port given (a COM name or a device path), or searches for the board when none is
    // given; done(true) with the port open, otherwise done(false) with why in Port_Failure().
    void Take_Port(const QString& port, std::function<void(bool)> done);
    const QString& Port_Failure() const { return port_failure_; }
    bool Port_Busy() const;
    // The port in use, or the one the latest search or choice left selected.
    QString Port_Name() const { return model_.Port_Number; }
    void Close();

    void Read(Done done);
    // Reads the board and compares its rows with these, as they go on the wire.
    void Verify(const std::array<QByteArray, 10>& wire_rows, Done done);
    // Reads the board for its controller settings, then uploads the rows, gives those settings back
    // unchanged, reads back and compares. Without the first reading nothing is sent; the send is
    // logged as failed all the same.
    void Send(const Upload_Rows& rows, Done done);

    // Logs a send or verification that could not start: no port was taken.
    void Log_No_Port(Operation operation);

  signals:
    // A valid event line came from the board between exchanges.
    void eventReceived();

  private:
    // Session_Host: the command shows nothing while an operation runs.
    void Attempt_Started(const QByteArray&, int) override {}
    void Exchange_Ended(Outcome) override {}
    void Line_Received(const QByteArray& line) override { last_line_ = line; }
    void Event_Received(const Board_Event&) override {}
    void Search_Started() override {}
    void Search_Port_Opened(const QString&) override {}
    void Port_Selected(const QString&, bool) override {}
    void Operation_Started(Operation operation) override;
    void Operation_Sending() override {}
    void Operation_Reading() override {}
    Upload_Rows Rows_For_Upload() override { return rows_; }
    std::optional<QByteArray> Build_Settings_Line() override;
    void Settings_Line_Ended(Outcome) override {}
    void Read_Answer_Taken(bool verifying) override;
    void Operation_Ended(Operation, Outcome, bool) override {}
    bool Error_Dialog_Showing() const override { return false; }

    // done runs in the next turn of the loop after the session's operation ended, outside its signal.
    void When_Ended(Operation operation, Done done);
    void Log_Failure(Operation operation, Outcome outcome);

    Program_Model model_;
    Audit_Sink audit_;
    std::unique_ptr<Board_Session> session_;
    Port_Open_Failure last_open_failure_ = Port_Open_Failure::None;
    bool busy_seen_ = false;
    QString port_failure_;
    Upload_Rows rows_;                       // what an upload sends
    std::optional<Controller_Codes> codes_;  // the settings an upload gives back
    QByteArray last_line_;                   // the latest line from the board
    std::optional<Board_Reading> reading_;   // taken by the running operation
    Operation awaited_ = Operation::Upload;
    Done operation_done_;
};
