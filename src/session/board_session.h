#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "board/board_reading.h"
#include "board/event_line.h"
#include "board/line_assembly.h"
#include "model/program_settings.h"
#include "session/comm_functions.h"
#include "session/outcome.h"
#include "session/session_clock.h"

// The rows as a front end holds them: each row's text and whether it is enabled.
struct Upload_Rows {
    std::array<QString, 10> values;
    std::array<bool, 10> enabled{};
};

// The ten fields of the values line as they go on the wire (Values_Fields).
std::array<QByteArray, 10> Wire_Rows(const Upload_Rows& rows, int digit_count);

// What an upload needs, handed in with its request.
struct Upload_Request {
    // The ten fields of the values line as they go on the wire, taken when the upload sends them:
    // after its port search, so that an upload that waited (a reload's) sends the rows as they are
    // when it runs.
    std::function<std::array<QByteArray, 10>()> take_rows;
    // The controller settings line ("SETS=" and its fields, bare), taken once the board has taken the
    // values; none, or no function: the values' "OK" ends the sending and the read-back follows.
    std::function<std::optional<QByteArray>()> take_settings_line;
};

// What the session tells its audit sink of each finished upload and verification: the rows as they
// went on the wire (none for a verification) and as they were read back (none when no valid answer
// was read).
struct Audit_Entry {
    Operation operation = Operation::Upload;
    QString port;
    std::optional<QList<QByteArray>> sent;
    std::optional<QList<QByteArray>> read;
    Outcome outcome = Outcome::Ok;
};
using Audit_Sink = std::function<void(const Audit_Entry&)>;

// The result of one command exchange: how it ended and the last line received that was not the
// echo of the request.
struct Exchange_Result {
    Outcome outcome = Outcome::Timed_Out;
    QByteArray reply_line;
};

// The board session: it owns the serial line and runs, as event-driven state on the one thread,
// the exchange of a command with its reply, the search for the board's port, the listener for lines
// the board sends by itself, and the operations (upload, read-back, verification) one at a time.
// Front ends ask by requests and connect to the signals they use; every signal is emitted from the
// event loop, never from inside a wait, and no handler may wait in turn. Bytes are taken as the line
// delivers them; an attempt ends when its answer came or when more than the time-out has passed since
// its line has gone out (written, and its wire time at the line's rate passed), on the session's
// monotonic clock. Nothing here waits.
class Board_Session : public QObject {
    Q_OBJECT
  public:
    // The exchanges take their attempts and time-out from settings, afresh for each attempt; the
    // settings must outlive the session.
    Board_Session(const Program_Settings& settings, Port_Opener opener, Session_Clock* clock = nullptr,
                  QObject* parent = nullptr);
    ~Board_Session() override;

    void Set_Audit_Sink(Audit_Sink sink) { audit_ = std::move(sink); }
    // Whether each operation searches for the board first (the window program's way). A front end
    // that has chosen its port, or searched once itself, turns it off; the operations then use the
    // open port as it is.
    void Set_Search_Before_Operations(bool search) { search_first_ = search; }
    void Set_Opener(Port_Opener opener) { opener_ = std::move(opener); }
    // An opener that may take its time; when set it is used instead of the plain one. The session
    // goes on with the port once the open has ended, from the event loop: the window never waits
    // for a port that is slow to open.
    void Set_Deferred_Opener(Deferred_Port_Opener opener) { deferred_opener_ = std::move(opener); }

    // Makes the named port the open one (the port box's change handler). An empty name fails. The
    // front end hears portSelected once the open has ended, and so does done when given; with a plain
    // opener both before this returns. While a search runs it is the search that chooses: nothing
    // is opened, and done hears false.
    void Select_Port(const QString& port_name, std::function<void(bool opened)> done = {});
    // Whether a port is being opened now (a deferred open that has not ended).
    bool Opening() const { return opening_; }
    const Serial_Handle& Port_Handle() const { return handle_; }
    // The port last selected or tried (empty before any).
    const QString& Port_Name() const { return port_name_; }
    void Close();

    // Where an upload comes from: the operator (Write, a test pattern) or a changed data file.
    enum class Origin { Operator, Reload };
    enum class Request { Started, Queued, Refused };
    // An operator's upload or read-back starts now or is refused while another operation runs.
    // A reload's upload runs after the handler that asked for it, or once the operation that runs
    // has ended and the session is not held; at most one waits, the latest request's.
    Request Request_Upload(Origin origin, Upload_Request upload);
    Request Request_Read_Back();
    // Reads the board and compares its ten rows with these, as they go on the wire; Ok when equal,
    // Differs otherwise; a line that is no read answer ("OK", an identity) is a Bad_Answer. Refused
    // while another operation runs.
    Request Request_Verify(const std::array<QByteArray, 10>& expected_rows);

    // The front end holds the waiting upload back while something it shows must close first (an
    // error dialog, the transport device box), and resumes once nothing holds it: the upload that
    // waits then runs.
    void Hold();
    void Resume();

    // What the session is doing: an operation runs (its kind) and in which phase.
    enum class Phase {
        Idle,              // no operation
        Searching,         // the operation's port search
        Sending_Values,    // an upload's "SEND="
        Sending_Settings,  // an upload's "SETS="
        Reading,           // "READ=" of a read-back, a verification or an upload's read-back
    };
    Phase Current_Phase() const { return phase_; }
    std::optional<Operation> Current_Operation() const { return operation_; }
    bool Busy() const { return operation_.has_value(); }
    bool Upload_Running() const { return operation_ == Operation::Upload; }
    // From the start of a read-back or verification, or an upload's own read-back, to its end.
    bool Reading_In_Progress() const;
    bool Upload_Waiting() const { return waiting_.has_value(); }
    bool Held() const { return held_; }
    bool Exchanging() const { return exchange_.active; }
    bool Port_Found() const { return port_found_; }
    // The valid read answer of the latest operation that read the board; none when it read none.
    const std::optional<Board_Reading>& Reading() const { return reading_; }

    // The building blocks, for the front ends and the tests: one exchange of a bare command, and
    // the port search (found or not). Their callbacks run from the event loop.
    void Exchange(const QByteArray& bare_command, std::function<void(const Exchange_Result&)> done);
    // While an upload is between its steps (the values taken, its read-back not ended) a search
    // returns at once, found, and touches no port: the upload keeps the port it found.
    void Search(std::function<void(bool found)> done);

    // The effective settings of an exchange: a hand-edited file may hold fewer than one attempt or
    // no time-out; an exchange always makes one attempt and waits a positive time.
    int Effective_Attempts() const;
    int Effective_Timeout() const;

  signals:
    // One attempt of an exchange has written its line, framed; it waits at most limit_ms.
    void attemptStarted(const QByteArray& framed_line, int limit_ms);
    // The exchange ended (after its last attempt) with an exchange outcome.
    void exchangeEnded(Outcome outcome);
    // A complete line from the board: during an exchange every line, echo and empty ones included;
    // between exchanges the non-empty ones.
    void lineReceived(const QByteArray& line);
    void eventReceived(const Board_Event& event);

    // The port search began; a port opened during it; the port that stays selected afterwards, or
    // that the front end chose, and whether it failed to open.
    void searchStarted();
    void searchPortOpened(const QString& port_name);
    void portSelected(const QString& port_name, bool open_failed);

    // An operation starts (before its port search; an upload's read-back also as Read_Back) and what
    // it is doing now.
    void operationStarted(Operation operation);
    void operationSending();
    void operationReading();
    // The upload's settings line's exchange ended with this outcome.
    void settingsLineEnded(Outcome outcome);
    // A valid read answer; verifying: the read-back of an upload, whose rows were compared.
    void readAnswerTaken(const Board_Reading& reading, bool verifying);
    // The read-back inside an upload ended (it reports nothing itself; the upload ends next).
    void uploadReadBackEnded(Outcome outcome);
    // The operation ended. It is still the current operation while this is emitted; a handler that
    // wants to start the next one does so from the event loop.
    void operationEnded(Operation operation, Outcome outcome);

  private:
    struct Exchange_State {
        bool active = false;
        QByteArray framed;
        QByteArray request;  // the framed line without CR LF, to recognise its echo
        int left = 0;
        int limit = 1000;
        qint64 sent_at = 0;  // when the line has gone out: written, and its wire time passed
        bool modem_line = false;
        QByteArray reply_line;
        std::function<void(const Exchange_Result&)> done;
    };

    // A notice to the front ends: now, or, between the end of an exchange and the next request,
    // once that request has been written (or nothing followed at once), in the order told.
    void Tell(std::function<void()> notice);
    void Flush_Notices();
    void Attach_Line();
    // Closes the open port, then opens the named one; then() runs once the open has ended, with
    // the new handle in place. A later open or Close() cancels a pending one's then().
    void Reopen(const QString& port_name, std::function<void()> then);
    void Take_Bytes();
    void Reply_Line_Complete(const QByteArray& line);
    void Listener_Line_Complete(const QByteArray& line);
    void Start_Attempt();
    void Attempt_Ended(Outcome outcome);
    void Clock_Woke();

    void Start_Search(std::function<void(bool found)> done);
    void Search_Next();
    void Search_Port_Ended(const QString& port_name);
    void Search_Finished();

    void Begin(Operation operation, Phase phase);
    void Run_Waiting();
    void Start_Upload(Upload_Request upload);
    void Upload_Send();
    void Upload_Settings(std::optional<QByteArray> line);
    void Upload_Verify();
    void Start_Read_Back();
    void Operation_Search(std::function<void(bool found)> done);
    void Read_Step(bool verifying, std::function<void(Outcome)> done);
    void Finish(Operation operation, Outcome outcome);

    const Program_Settings& settings_;
    Port_Opener opener_;
    Deferred_Port_Opener deferred_opener_;
    quint64 open_ticket_ = 0;  // the latest open's number: an older open's result is dropped
    bool opening_ = false;
    Session_Clock* clock_;
    Serial_Handle handle_;
    QString port_name_;
    // Lines closed while one of their own signals may still be running; they go on the next turn.
    std::vector<std::unique_ptr<Serial_Line>> retired_;
    Line_Assembly line_;
    Exchange_State exchange_;

    // The port search
    std::function<void(bool)> search_done_;
    int search_next_ = 3;
    QString search_found_;
    QString search_first_opened_;
    bool searching_ = false;        // from Search() until the chosen port is being opened
    bool search_stepping_ = false;  // Search_Next is on the stack (a port that opened at once)
    bool search_step_due_ = false;
    bool port_found_ = false;

    // The operation in progress and its phase; the upload that waits and whether it is held.
    std::optional<Operation> operation_;
    Phase phase_ = Phase::Idle;
    Upload_Request upload_;
    std::optional<Upload_Request> waiting_;
    bool held_ = false;
    bool search_first_ = true;
    Audit_Sink audit_;
    bool defer_notices_ = false;
    std::vector<std::function<void()>> pending_notices_;
    std::array<QByteArray, 10> sent_rows_;  // the upload's rows as they went on the wire
    bool rows_sent_ = false;
    std::optional<Board_Reading> reading_;      // the operation's valid read answer
    std::array<QByteArray, 10> expected_rows_;  // what a verification compares with
};
