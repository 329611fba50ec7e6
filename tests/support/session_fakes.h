#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "memory_ports.h"
#include "model/program_settings.h"
#include "session/board_session.h"
#include "session/outcome.h"
#include "session/serial_line.h"
#include "session/session_clock.h"

// A clock that moves only when the test moves it. Now_Ms() is the time set; Advance() moves it and
// emits wake() when the time requested by Wake_At() has been reached (again, if the session asks
// for a time that has already come).
class Fake_Clock : public Session_Clock {
    Q_OBJECT
  public:
    using Session_Clock::Session_Clock;
    qint64 Now_Ms() const override { return now_; }
    void Wake_At(qint64 at_ms) override { wake_at_ = at_ms; }
    void Cancel_Wake() override { wake_at_.reset(); }

    void Set_Now(qint64 ms) { now_ = ms; }
    void Advance(qint64 ms);
    std::optional<qint64> Wake_Time() const { return wake_at_; }

  private:
    qint64 now_ = 100000;  // not zero: a session must not take time zero for "never"
    std::optional<qint64> wake_at_;
};

// A short name for an outcome, as the recording shows it: "Ok", "Timed_Out", ...
QString Outcome_Name(Outcome outcome);
QString Operation_Name(Operation operation);

// Records what a session reports. Every signal adds an entry to calls, such as
// "Attempt_Started WHO=;299;" (the framed line without CR LF), "Exchange_Ended Identity",
// "Line_Received OK", "Event_Received DOOR,1,0", "Search_Started", "Search_Port_Opened COM4",
// "Port_Selected COM7" or "Port_Selected COM7 failed", "Operation_Ended Upload Ok",
// "Operation_Ended Read_Back Ok verifying" (the read-back inside an upload); the typed fields keep the
// arguments. Upload() makes a request whose rows and settings line come from the public fields and
// whose taking is recorded too ("Rows_For_Upload", "Build_Settings_Line").
class Session_Recorder : public QObject {
    Q_OBJECT
  public:
    explicit Session_Recorder(Board_Session* session = nullptr);
    void Connect(Board_Session& session);

    QStringList calls;
    QList<int> limits;                 // limit_ms of each Attempt_Started
    QList<Outcome> exchange_outcomes;  // each Exchange_Ended
    QList<QByteArray> lines;           // each Line_Received
    QList<Board_Event> events;         // each Event_Received
    QStringList opened_ports;          // each Search_Port_Opened
    QString selected_port;             // the last Port_Selected
    bool selected_failed = false;
    int port_selections = 0;
    QList<std::pair<Operation, Outcome>> operations_ended;  // not the upload's read-back
    QList<Outcome> settings_line_outcomes;                  // each Settings_Line_Ended
    std::optional<Board_Reading> reading;                   // the latest Read_Answer_Taken

    Upload_Rows rows;
    int digit_count = 3;
    std::optional<QByteArray> settings_line;
    std::function<void()> on_settings_line;  // runs when the settings line is taken
    std::function<void(bool verifying)> on_read_answer_taken;
    std::function<void(Operation, Outcome)> on_operation_ended;  // not for the upload's read-back

    Upload_Request Upload();

    // The entries that start with prefix.
    QStringList Calls_Starting(const QString& prefix) const;
    void Clear();
};

// A session on in-memory ports and a fake clock, with what it reports recorded: the rig of the
// session tests. One attempt and a time-out of 1000 ms unless a test changes settings.
struct Session_Rig {
    Session_Rig();
    Program_Settings settings;
    Memory_Ports ports;
    Fake_Clock clock;
    Session_Recorder record;
    std::unique_ptr<Board_Session> session;
};

// The base of a session test class: a fresh rig for each test function (New_Rig() from the test's
// init(), Drop_Rig() from its cleanup()) and its parts by short names.
class Session_Test : public QObject {
  protected:
    void New_Rig();
    void Drop_Rig();

    std::unique_ptr<Session_Rig> rig;
    Program_Settings* settings = nullptr;
    Memory_Ports* ports = nullptr;
    Fake_Clock* clock = nullptr;
    Session_Recorder* host = nullptr;
    Board_Session* session = nullptr;
};

// A line that, like QSerialPort, goes on using itself after it has emitted readyRead(): it wraps
// another line and counts, in *destroyed_in_signal, the times it was destroyed from inside that
// emission (which a real serial port does not survive).
class Self_Using_Line : public Serial_Line {
    Q_OBJECT
  public:
    Self_Using_Line(std::unique_ptr<Serial_Line> inner, int* destroyed_in_signal);
    ~Self_Using_Line() override;

    void Write_Byte(char byte) override { inner_->Write_Byte(byte); }
    bool Read_Byte(char& byte) override { return inner_->Read_Byte(byte); }
    void Purge_Output() override { inner_->Purge_Output(); }
    void Purge_Input() override { inner_->Purge_Input(); }
    void Set_Dtr(bool high) override { inner_->Set_Dtr(high); }
    void Set_Rts(bool high) override { inner_->Set_Rts(high); }
    void Close() override { inner_->Close(); }

  private:
    std::unique_ptr<Serial_Line> inner_;
    int* destroyed_in_signal_;
    bool in_signal_ = false;
};

// A board behind an in-memory port whose answers a test chooses per command. Unless told otherwise
// it answers as a working board does: its identity to "WHO=", "OK" to "SEND=" and "SETS=" (keeping
// the fields they carry), and to "READ=" the 32 fields it holds, with their checksum; anything else
// gets "ERROR". answers["SEND"] (the command's name before "=") replaces that with one answer per
// time the command is written, the last one repeating: an empty answer is silence, kAsBoard answers
// as the board would, kHold does too but keeps the answer in held for the test to deliver, any other
// bytes go out as they are.
class Scripted_Board {
  public:
    static const QByteArray kAsBoard;
    static const QByteArray kHold;

    QHash<QByteArray, QList<QByteArray>> answers;
    QList<QByteArray> fields = Initial_Fields();  // fields 1 to 32 of its read answer, at 0 to 31
    QHash<QByteArray, int> writes;                // how often each command was written
    QByteArray held;                              // the latest answer held back

    // What the board answers to a line written to it (framed, without CR LF).
    QByteArray Answer(const QByteArray& line);
    // Puts the board behind the named port; it must outlive the registry's use of it.
    std::shared_ptr<Memory_Device> Attach(Memory_Ports& ports, const QString& name);

    // The answer to "READ=" with these fields, each followed by ","; the checksum is off by
    // checksum_offset (0: valid). With CR LF.
    static QByteArray Read_Answer(const QList<QByteArray>& fields, int checksum_offset = 0);
    // Rows 1.00 to 10.00, no event data, and usable controller settings.
    static QList<QByteArray> Initial_Fields();

  private:
    QByteArray Own_Answer(const QByteArray& body, const QByteArray& name);
};

// The script of a board that answers as far as the port search needs: its identity to "WHO=", "OK"
// to anything else.
QByteArray Identity_Then_Ok(const QByteArray& line);

// The command names of the lines written to a device, in order: "WHO=", "SEND=", ...
QStringList Command_Names(const QList<QByteArray>& lines);

// Delivers what is posted to the event loop (queued notifications, zero-time timers) without
// letting real time pass: a few rounds of processEvents().
void Settle_Events(int rounds = 8);
