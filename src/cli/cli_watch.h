#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "cli/cli_inputs.h"
#include "cli/cli_session.h"
#include "model/program_settings.h"
#include "session/session_clock.h"

// The watch: holds the board's port and keeps the board in step with the data file, on a clock.
// - Without the port it tries to take it at the start and again at each interval.
// - With the port it checks the board at the start, at each interval and at once when the board sends
//   an event line; a board whose rows differ from the data file's gets them sent.
// - The data file is read every half second (and whenever it is said to have changed); new bytes are
//   taken once a second read 200 ms later agrees, and sent when their fitted rows differ from those
//   taken before.
// One operation on the board at a time; what falls due meanwhile runs after it, a send before a check.
// Each action gives one line "<action> <outcome> [detail]" to the line sink.
class Cli_Watch : public QObject {
    Q_OBJECT
  public:
    static constexpr int kData_Poll_Ms = 500;
    static constexpr int kSettle_Ms = 200;

    struct Setup {
        QString port;  // the port to hold; empty: search for the board
        QString data_path;
        Program_Settings settings;
        Data_Rows data;  // the data file as read at the start
        int interval_ms = 60000;
    };

    Cli_Watch(Cli_Session& session, Session_Clock& clock, Setup setup,
              std::function<void(const QString&)> line, QObject* parent = nullptr);

    void Start();
    // Ends the watch: nothing further starts, and no line follows.
    void Stop();
    // The data file or its folder changed: the file is read now (unless a second read is awaited).
    void Data_File_Touched();

  private:
    void Clock_Woke();
    void Arm();
    void Interval_Passed();
    void Next();
    void Check();
    void Send();
    void Poll_Data_File();
    void Data_File_Settled();
    void Line(const QString& action, const QString& outcome, const QString& detail = {});

    Cli_Session& session_;
    Session_Clock& clock_;
    Setup setup_;
    std::function<void(const QString&)> line_;

    bool port_ok_ = false;
    bool acquire_due_ = true;
    bool check_due_ = true;
    bool send_due_ = false;
    bool working_ = false;
    bool stopping_ = false;
    QString send_reason_;
    QByteArray data_pending_;  // bytes read once, waiting for a second read that agrees
    bool data_failure_shown_ = false;

    qint64 next_interval_ = 0;
    qint64 next_poll_ = 0;
    std::optional<qint64> settle_at_;
};
