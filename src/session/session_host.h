#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

#include "board/event_line.h"
#include "session/outcome.h"

// The rows as an upload takes them when it starts: each row's text and whether it is enabled.
struct Upload_Rows {
    std::array<QString, 10> values;
    std::array<bool, 10> enabled{};
};

// The ten fields of the values line as they go on the wire: an enabled row's text, a disabled row's
// digit_count zeros, each filled with zeros to five digits.
std::array<QByteArray, 10> Wire_Rows(const Upload_Rows& rows, int digit_count);

// What a front end does at the steps of the session's exchanges and operations. The session calls
// these from the event loop, never from inside a wait; none of them may wait in turn.
class Session_Host {
  public:
    virtual ~Session_Host() = default;

    // One attempt of an exchange has written its line, framed; it waits at most limit_ms.
    virtual void Attempt_Started(const QByteArray& framed_line, int limit_ms) = 0;
    // The exchange ended (after its last attempt) with an exchange outcome.
    virtual void Exchange_Ended(Outcome outcome) = 0;
    // A complete line from the board: during an exchange every line, echo and empty ones included;
    // between exchanges the non-empty ones.
    virtual void Line_Received(const QByteArray& line) = 0;
    virtual void Event_Received(const Board_Event& event) = 0;

    // The port search began; a port opened during it; the port that stays selected afterwards, or
    // that the front end chose, and whether it failed to open.
    virtual void Search_Started() = 0;
    virtual void Search_Port_Opened(const QString& port_name) = 0;
    virtual void Port_Selected(const QString& port_name, bool open_failed) = 0;

    // An operation starts (before its port search) and what it is doing now.
    virtual void Operation_Started(Operation operation) = 0;
    virtual void Operation_Sending() = 0;
    virtual void Operation_Reading() = 0;

    // The upload's rows, read when the values line is built.
    virtual Upload_Rows Rows_For_Upload() = 0;
    // The controller settings line, bare; nothing when it must not be sent now.
    virtual std::optional<QByteArray> Build_Settings_Line() = 0;
    // The settings line's exchange ended with this outcome.
    virtual void Settings_Line_Ended(Outcome outcome) = 0;
    // A read answer was valid; its fields are in the model. verifying: inside an upload.
    virtual void Read_Answer_Taken(bool verifying) = 0;

    // The operation ended; verifying: a read-back inside an upload, which reports nothing itself.
    virtual void Operation_Ended(Operation operation, Outcome outcome, bool verifying) = 0;

    // Whether an error dialog (connection, sending or reading error) or the transport device box is
    // showing: an upload that a reload asked for waits until it has closed.
    virtual bool Error_Dialog_Showing() const = 0;
};
