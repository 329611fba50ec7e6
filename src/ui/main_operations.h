#pragma once

#include "session/session_host.h"

struct Program_Context;

// The windows' side of the board session: what the main window, the dialogs and the status bar
// show at each step of an exchange and an operation, and what they give to it (the rows, the
// controller settings line).
class Window_Host : public Session_Host {
  public:
    explicit Window_Host(Program_Context& context) : ctx_(context) {}

    void Attempt_Started(const QByteArray& framed_line, int limit_ms) override;
    void Exchange_Ended(Outcome outcome) override;
    void Line_Received(const QByteArray& line) override;
    void Event_Received(const Board_Event& event) override;
    void Search_Started() override;
    void Search_Port_Opened(const QString& port_name) override;
    void Port_Selected(const QString& port_name, bool open_failed) override;
    void Operation_Started(Operation operation) override;
    void Operation_Sending() override;
    void Operation_Reading() override;
    Upload_Rows Rows_For_Upload() override;
    std::optional<QByteArray> Build_Settings_Line() override;
    void Settings_Line_Ended(Outcome outcome) override;
    void Read_Answer_Taken(bool verifying) override;
    void Operation_Ended(Operation operation, Outcome outcome, bool verifying) override;
    bool Error_Dialog_Showing() const override;

  private:
    Program_Context& ctx() const { return ctx_; }
    Program_Context& ctx_;
};
