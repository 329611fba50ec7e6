#pragma once

#include <QByteArray>
#include <QString>

#include "board/board_reading.h"
#include "session/outcome.h"

class Board_Session;
struct Program_Context;
struct Upload_Request;

// Whether an error dialog (connection, sending or reading error) or the transport device box is
// showing: an upload that a reload asked for waits until none shows.
bool Error_Dialog_Showing(const Program_Context& context);

// What an upload of the windows sends: the main window's rows as they are when it sends them, and
// the settings line built from the controller's controls once the board has taken the values.
Upload_Request Window_Upload_Request(Program_Context& context);

// The windows' side of the board session: what the main window, the dialogs and the status bar
// show at each step of an exchange and an operation, connected to the session's signals.
class Window_Host {
  public:
    explicit Window_Host(Program_Context& context) : ctx_(context) {}

    void Connect(Board_Session& session);

    void Attempt_Started(const QByteArray& framed_line, int limit_ms);
    void Exchange_Ended(Outcome outcome);
    void Line_Received(const QByteArray& line);
    void Search_Started();
    void Search_Port_Opened(const QString& port_name);
    void Port_Selected(const QString& port_name, bool open_failed);
    void Operation_Started(Operation operation);
    void Operation_Sending();
    void Operation_Reading();
    void Settings_Line_Ended(Outcome outcome);
    void Read_Answer_Taken(const Board_Reading& reading, bool verifying);
    // verifying: the read-back inside an upload, which reports nothing itself.
    void Operation_Ended(Operation operation, Outcome outcome, bool verifying);

  private:
    Program_Context& ctx() const { return ctx_; }
    Program_Context& ctx_;
};
