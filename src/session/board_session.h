#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "board/line_assembly.h"
#include "model/program_model.h"
#include "session/comm_functions.h"
#include "session/outcome.h"
#include "session/session_clock.h"
#include "session/session_host.h"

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
// the board sends by itself, and the operations (upload, read-back) one at a time. Bytes are taken
// as the line delivers them; an attempt ends when its answer came or when more than the time-out
// has passed since its line has gone out (written, and its wire time at the line's rate passed), on
// the session's monotonic clock. Nothing here waits.
class Board_Session : public QObject {
    Q_OBJECT
  public:
    Board_Session(Program_Model& model, Port_Opener opener, Session_Clock* clock = nullptr,
                  QObject* parent = nullptr);
    ~Board_Session() override;

    void Set_Host(Session_Host* host) { host_ = host; }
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
    // host hears Port_Selected once the open has ended, and so does done when given; with a plain
    // opener both before this returns. While a search runs it is the search that chooses: nothing
    // is opened, and done hears false.
    void Select_Port(const QString& port_name, std::function<void(bool opened)> done = {});
    // Whether a port is being opened now (a deferred open that has not ended).
    bool Opening() const { return opening_; }
    const Serial_Handle& Port_Handle() const { return handle_; }
    void Close();

    // Where an upload comes from: the operator (Write, a test pattern) or a changed data file.
    enum class Origin { Operator, Reload };
    enum class Request { Started, Queued, Refused };
    // An operator's upload or read-back starts now or is refused while another operation runs.
    // A reload's upload that cannot run now (an operation runs, an error dialog is showing) waits and
    // runs when that ends; at most one waits. It takes the rows as they are when it starts.
    Request Request_Upload(Origin origin);
    Request Request_Read_Back();
    // Reads the board and compares its ten rows with these, as they go on the wire; Ok when equal,
    // Differs otherwise; a line that is no read answer ("OK", an identity) is a Bad_Answer. Refused
    // while another operation runs.
    Request Request_Verify(const QList<QByteArray>& expected_rows);
    // Runs the upload that waits, when nothing holds it back any more (an error dialog closed).
    void Resume();

    bool Busy() const { return operation_running_; }
    bool Upload_Running() const { return upload_running_; }
    bool Reading_In_Progress() const { return reading_; }
    bool Upload_Chain_Active() const { return chain_active_; }
    bool Upload_Waiting() const { return upload_waiting_; }
    bool Exchanging() const { return exchange_.active; }
    bool Port_Found() const { return port_found_; }

    // The building blocks, for the front ends and the tests: one exchange of a bare command, and
    // the port search (found or not). Their callbacks run from the event loop.
    void Exchange(const QByteArray& bare_command, std::function<void(const Exchange_Result&)> done);
    void Search(std::function<void(bool found)> done);

    // The effective settings of an exchange: a hand-edited file may hold fewer than one attempt or
    // no time-out; an exchange always makes one attempt and waits a positive time.
    int Effective_Attempts() const;
    int Effective_Timeout() const;

  signals:
    void operationEnded(Operation operation, Outcome outcome);
    void eventReceived(const Board_Event& event);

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

    void Search_Next();
    void Search_Port_Ended(const QString& port_name);
    void Search_Finished();

    void Start_Upload();
    void Upload_Send();
    void Upload_Settings();
    void Upload_Verify();
    void Start_Read_Back();
    void Operation_Search(std::function<void(bool found)> done);
    QList<QByteArray> Rows_Read() const;
    void Read_Step(bool verifying, std::function<void(Outcome)> done);
    void Finish(Operation operation, Outcome outcome);

    Program_Model& model_;
    Port_Opener opener_;
    Deferred_Port_Opener deferred_opener_;
    quint64 open_ticket_ = 0;  // the latest open's number: an older open's result is dropped
    bool opening_ = false;
    Session_Clock* clock_;
    Session_Host* host_ = nullptr;
    Serial_Handle handle_;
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

    bool operation_running_ = false;
    bool upload_running_ = false;
    bool reading_ = false;
    bool chain_active_ = false;
    bool upload_waiting_ = false;
    bool resume_posted_ = false;
    bool search_first_ = true;
    Audit_Sink audit_;
    QList<QByteArray> sent_rows_;                 // the latest upload's rows as sent
    std::optional<QList<QByteArray>> read_rows_;  // the latest valid read answer's rows
    QList<QByteArray> expected_rows_;             // what a verification compares with
};
