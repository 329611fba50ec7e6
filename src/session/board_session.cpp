#include "session/board_session.h"

#include <QTimer>

#include "board/event_line.h"
#include "board/framing.h"
#include "board/read_answer.h"
#include "board/request_lines.h"

namespace {

constexpr qint64 kHeld_Back_Recheck_Ms = 10;  // how soon a time-out is looked at again while bytes wait

}  // namespace

Board_Session::Board_Session(const Program_Settings& settings, Port_Opener opener, Session_Clock* clock,
                             QObject* parent)
    : QObject(parent),
      settings_(settings),
      opener_(std::move(opener)),
      clock_(clock ? clock : new Steady_Clock(this)) {
    connect(clock_, &Session_Clock::wake, this, &Board_Session::Clock_Woke);
}

Board_Session::~Board_Session() {
    Close();
}

int Board_Session::Effective_Attempts() const {
    return settings_.attempts < 1 ? 1 : settings_.attempts;
}

int Board_Session::Effective_Timeout() const {
    return settings_.timeout_ms <= 0 ? 1000 : settings_.timeout_ms;
}

std::array<QByteArray, 10> Wire_Rows(const Upload_Rows& rows, int digit_count) {
    return Values_Fields(rows.values, rows.enabled, digit_count);
}

// ---- what the front ends hear

void Board_Session::Tell(std::function<void()> notice) {
    if (defer_notices_)
        pending_notices_.push_back(std::move(notice));
    else
        notice();
}

void Board_Session::Flush_Notices() {
    defer_notices_ = false;
    std::vector<std::function<void()>> pending;
    pending.swap(pending_notices_);
    for (const auto& notice : pending)
        notice();
}

// ---- the serial line

void Board_Session::Attach_Line() {
    if (!handle_.line)
        return;
    connect(handle_.line.get(), &Serial_Line::readyRead, this, &Board_Session::Take_Bytes);
}

void Board_Session::Close() {
    ++open_ticket_;  // an open still under way is not taken any more
    opening_ = false;
    if (!handle_.line) {
        Close_Port(handle_);
        return;
    }
    handle_.line->disconnect(this);
    // The port may be closed from inside its own readyRead (a search that ends on the answer): the
    // object is kept until the next turn of the loop.
    std::unique_ptr<Serial_Line> line;
    Close_Port(handle_, &line);
    retired_.push_back(std::move(line));
    if (retired_.size() == 1)
        QTimer::singleShot(0, this, [this] { retired_.clear(); });
}

void Board_Session::Reopen(const QString& port_name, std::function<void()> then) {
    if (!handle_.Is_Zero() || opening_)
        Close();
    if (!deferred_opener_) {
        handle_ = Open_Port(opener_, port_name);
        Attach_Line();
        then();
        return;
    }
    const quint64 ticket = ++open_ticket_;
    opening_ = true;
    deferred_opener_(port_name, this,
                     [this, ticket, then = std::move(then)](std::unique_ptr<Serial_Line> line) {
                         if (ticket != open_ticket_) {
                             if (line)
                                 line->Close();  // superseded by a later open or a close
                             return;
                         }
                         opening_ = false;
                         handle_ = Open_Port(std::move(line));
                         Attach_Line();
                         then();
                     });
}

void Board_Session::Select_Port(const QString& port_name, std::function<void(bool opened)> done) {
    if (searching_) {
        // A search is choosing the port (an operation waits for it): it opens the port it chose and
        // reports it. Taking its port away here would leave the search without an end.
        if (done)
            done(false);
        return;
    }
    port_name_ = port_name;
    Reopen(port_name, [this, port_name, done = std::move(done)] {
        Tell([this, port_name, failed = handle_.Is_Invalid()] { emit portSelected(port_name, failed); });
        if (done)
            done(handle_.Is_Valid());
    });
}

void Board_Session::Take_Bytes() {
    char byte = 0;
    // Only what has arrived is taken: a device that streams faster than it is read cannot hold the
    // session here, the rest comes with the next readyRead.
    while (handle_.line && handle_.line->Read_Byte(byte)) {
        QByteArray line;
        if (!line_.Feed(byte, line))
            continue;
        if (exchange_.active) {
            Reply_Line_Complete(line);
            if (!exchange_.active)
                break;  // the exchange ended; what follows is the next exchange's or the listener's
        } else {
            Listener_Line_Complete(line);
        }
    }
}

void Board_Session::Listener_Line_Complete(const QByteArray& line) {
    line_.Clear();
    if (line.isEmpty())
        return;
    Tell([this, line] { emit lineReceived(line); });
    if (const auto event = Parse_Event_Line(line))
        Tell([this, event = *event] { emit eventReceived(event); });
}

// ---- the exchange

void Board_Session::Exchange(const QByteArray& bare_command,
                             std::function<void(const Exchange_Result&)> done) {
    exchange_ = Exchange_State();
    exchange_.active = true;
    exchange_.framed = Frame_Command(bare_command);
    exchange_.request = exchange_.framed.chopped(2);
    exchange_.left = Effective_Attempts();
    exchange_.done = std::move(done);
    Start_Attempt();
}

void Board_Session::Start_Attempt() {
    Exchange_State& x = exchange_;
    --x.left;
    x.limit = Effective_Timeout();  // read afresh for each attempt
    x.reply_line.clear();
    x.modem_line = false;
    line_.Clear();
    Write_Command(handle_, x.framed);
    // The attempt has timed out once more than the limit has passed since the line has gone out.
    // The write returns as soon as the driver has the bytes; they take their wire time at the
    // line's rate to reach the board (at 9600 baud some 80 ms for a values line), and the board's
    // time starts after that.
    const qint64 wire_us = handle_.line ? handle_.line->Wire_Time_Us(x.framed.size()) : 0;
    x.sent_at = clock_->Now_Ms() + (wire_us + 999) / 1000;
    clock_->Wake_At(x.sent_at + x.limit + 1);
    // The request is on its way: what the front ends do about the steps before it runs now, while
    // the board reads and answers.
    Flush_Notices();
    emit attemptStarted(x.framed, x.limit);
    // Bytes may already wait (a line that answers at once); take them in the next turn of the loop.
    QTimer::singleShot(0, this, &Board_Session::Take_Bytes);
}

void Board_Session::Reply_Line_Complete(const QByteArray& line) {
    Exchange_State& x = exchange_;
    if (line != x.request)
        x.reply_line = line;  // an echo of the request is never the answer
    Tell([this, line] { emit lineReceived(line); });
    switch (Classify_Reply(x.reply_line, x.modem_line)) {
        case Reply_Kind::Read:
            Attempt_Ended(Outcome::Read_Answer);
            break;
        case Reply_Kind::Modem_Line:
            x.modem_line = true;
            break;
        case Reply_Kind::Ok:
            Attempt_Ended(Outcome::Ok);
            break;
        case Reply_Kind::Identity:
            Attempt_Ended(Outcome::Identity);
            break;
        case Reply_Kind::Error:
            Attempt_Ended(Outcome::Board_Error);
            break;
        case Reply_Kind::None:
            break;
    }
}

void Board_Session::Clock_Woke() {
    if (!exchange_.active)
        return;
    const qint64 now = clock_->Now_Ms();
    if (now - exchange_.sent_at <= exchange_.limit) {
        clock_->Wake_At(exchange_.sent_at + exchange_.limit + 1);
        return;
    }
    // Bytes that came in time but have not been told yet are no time-out: they are taken once the
    // line tells them.
    if (handle_.line && handle_.line->Bytes_Held_Back()) {
        clock_->Wake_At(now + kHeld_Back_Recheck_Ms);
        return;
    }
    Attempt_Ended(Outcome::Timed_Out);
}

void Board_Session::Attempt_Ended(Outcome outcome) {
    Exchange_State& x = exchange_;
    clock_->Cancel_Wake();
    // Only a time-out or an "ERROR" is tried again, while attempts are left.
    if ((outcome == Outcome::Timed_Out || outcome == Outcome::Board_Error) && x.left > 0) {
        Start_Attempt();
        return;
    }
    Exchange_Result result{outcome, x.reply_line};
    auto done = std::move(x.done);
    x = Exchange_State();
    // From here to the next request (an operation's next step) the front ends hear of the steps only
    // once that request has gone out; when none follows at once, as this ends.
    defer_notices_ = true;
    Tell([this, outcome] { emit exchangeEnded(outcome); });
    if (done)
        done(result);
    Flush_Notices();
    if (!exchange_.active)
        QTimer::singleShot(0, this, &Board_Session::Take_Bytes);  // what followed goes to the listener
}

// ---- the port search

void Board_Session::Search(std::function<void(bool found)> done) {
    if (operation_ == Operation::Upload && (phase_ == Phase::Sending_Settings || phase_ == Phase::Reading)) {
        // The upload found its port a moment ago and keeps it.
        port_found_ = true;
        done(true);
        return;
    }
    Start_Search(std::move(done));
}

void Board_Session::Start_Search(std::function<void(bool found)> done) {
    Tell([this] { emit searchStarted(); });
    port_found_ = false;
    searching_ = true;
    search_done_ = std::move(done);
    search_next_ = 3;
    search_found_.clear();
    search_first_opened_.clear();
    Search_Next();
}

void Board_Session::Search_Next() {
    // A port that does not open goes on to the next one. An open that ends at once does so in this
    // loop rather than by calling in again, so 254 absent names do not stack 254 calls deep.
    if (search_stepping_) {
        search_step_due_ = true;
        return;
    }
    search_stepping_ = true;
    do {
        search_step_due_ = false;
        if (search_next_ > 256) {
            search_stepping_ = false;
            Search_Finished();
            return;
        }
        const QString name = QStringLiteral("COM%1").arg(search_next_++);
        port_name_ = name;
        Reopen(name, [this, name] { Search_Port_Ended(name); });
    } while (search_step_due_);
    search_stepping_ = false;
}

void Board_Session::Search_Port_Ended(const QString& name) {
    if (!handle_.Is_Valid()) {
        Search_Next();
        return;
    }
    if (search_first_opened_.isEmpty())
        search_first_opened_ = name;
    Tell([this, name] { emit searchPortOpened(name); });
    Exchange(Identity_Request(), [this, name](const Exchange_Result& r) {
        if (r.outcome == Outcome::Identity) {
            port_found_ = true;
            search_found_ = name;
            Search_Finished();
        } else {
            Search_Next();
        }
    });
}

void Board_Session::Search_Finished() {
    // The board's port, or else the lowest that opened, or none; it is closed and opened again.
    searching_ = false;
    auto finish = [this](bool) {
        auto done = std::move(search_done_);
        search_done_ = nullptr;
        if (done)
            done(port_found_);
    };
    if (port_found_ && handle_.Is_Valid() && !opening_) {
        // The board answered on the port that is open now. The board sees it closed and opened
        // again (DTR and RTS fall and rise, what came in is discarded) while the port stays ours:
        // no other program can take it in between, and the next request follows the answer at once
        // instead of after a new open (a lock file written to disk, a USB driver's open).
        port_name_ = search_found_;
        Cycle_Port(handle_);
        Tell([this, name = search_found_] { emit portSelected(name, false); });
        finish(true);
        return;
    }
    Select_Port(port_found_ ? search_found_ : search_first_opened_, std::move(finish));
}

// ---- the operations

bool Board_Session::Reading_In_Progress() const {
    return operation_ == Operation::Read_Back || operation_ == Operation::Verify || phase_ == Phase::Reading;
}

void Board_Session::Begin(Operation operation, Phase phase) {
    operation_ = operation;
    phase_ = phase;
    reading_.reset();
    rows_sent_ = false;
}

Board_Session::Request Board_Session::Request_Upload(Origin origin, Upload_Request upload) {
    if (origin == Origin::Reload) {
        // It runs after the handler that asked for it, or after what holds it back now.
        waiting_ = std::move(upload);
        QTimer::singleShot(0, this, &Board_Session::Run_Waiting);
        return Request::Queued;
    }
    if (operation_)
        return Request::Refused;
    Start_Upload(std::move(upload));
    return Request::Started;
}

Board_Session::Request Board_Session::Request_Verify(const std::array<QByteArray, 10>& expected_rows) {
    if (operation_)
        return Request::Refused;
    Begin(Operation::Verify, Phase::Searching);
    expected_rows_ = expected_rows;
    Tell([this] { emit operationStarted(Operation::Verify); });
    Operation_Search([this](bool found) {
        if (!found) {
            Finish(Operation::Verify, Outcome::No_Port);
            return;
        }
        Read_Step(true, [this](Outcome outcome) {
            if (outcome == Outcome::Ok)
                outcome = Holds_Rows(*reading_, expected_rows_) ? Outcome::Ok : Outcome::Differs;
            else if (outcome == Outcome::Undecided)
                outcome = Outcome::Bad_Answer;  // "OK" or an identity where the answer belongs
            Finish(Operation::Verify, outcome);
        });
    });
    return Request::Started;
}

Board_Session::Request Board_Session::Request_Read_Back() {
    if (operation_)
        return Request::Refused;
    Start_Read_Back();
    return Request::Started;
}

void Board_Session::Hold() {
    held_ = true;
}

void Board_Session::Resume() {
    held_ = false;
    Run_Waiting();
}

void Board_Session::Run_Waiting() {
    if (!waiting_ || operation_ || held_)
        return;
    Upload_Request upload = std::move(*waiting_);
    waiting_.reset();
    Start_Upload(std::move(upload));
}

void Board_Session::Operation_Search(std::function<void(bool found)> done) {
    if (search_first_) {
        Start_Search(std::move(done));
        return;
    }
    port_found_ = handle_.Is_Valid();
    done(port_found_);
}

void Board_Session::Start_Upload(Upload_Request upload) {
    Begin(Operation::Upload, Phase::Searching);
    upload_ = std::move(upload);
    Tell([this] { emit operationStarted(Operation::Upload); });
    Operation_Search([this](bool found) {
        if (!found)
            Finish(Operation::Upload, Outcome::No_Port);
        else
            Upload_Send();
    });
}

void Board_Session::Upload_Send() {
    phase_ = Phase::Sending_Values;
    Tell([this] { emit operationSending(); });
    sent_rows_ = upload_.take_rows ? upload_.take_rows() : std::array<QByteArray, 10>();
    rows_sent_ = true;
    Exchange(Values_Line(sent_rows_), [this](const Exchange_Result& r) {
        switch (r.outcome) {
            case Outcome::Ok:
                phase_ = Phase::Sending_Settings;
                Upload_Settings(upload_.take_settings_line ? upload_.take_settings_line() : std::nullopt);
                return;
            case Outcome::Timed_Out:
            case Outcome::Board_Error:
                Finish(Operation::Upload, r.outcome);
                return;
            default:
                Finish(Operation::Upload, Outcome::Undecided);
                return;
        }
    });
}

void Board_Session::Upload_Settings(std::optional<QByteArray> line) {
    if (!line) {
        Upload_Verify();  // the values' own "OK" stands
        return;
    }
    Exchange(*line, [this](const Exchange_Result& r) {
        Tell([this, outcome = r.outcome] { emit settingsLineEnded(outcome); });
        switch (r.outcome) {
            case Outcome::Ok:
                Upload_Verify();
                return;
            case Outcome::Timed_Out:
            case Outcome::Board_Error:
                Finish(Operation::Upload, r.outcome);
                return;
            default:
                Finish(Operation::Upload, Outcome::Undecided);
                return;
        }
    });
}

void Board_Session::Upload_Verify() {
    phase_ = Phase::Reading;
    Tell([this] { emit operationStarted(Operation::Read_Back); });
    Read_Step(true, [this](Outcome outcome) {
        Tell([this, outcome] { emit uploadReadBackEnded(outcome); });
        // No valid answer counts as rows that differ.
        if (outcome == Outcome::Ok || outcome == Outcome::Undecided)
            outcome = reading_ && Holds_Rows(*reading_, sent_rows_) ? Outcome::Ok : Outcome::Differs;
        Finish(Operation::Upload, outcome);
    });
}

void Board_Session::Start_Read_Back() {
    Begin(Operation::Read_Back, Phase::Searching);
    Tell([this] { emit operationStarted(Operation::Read_Back); });
    Operation_Search([this](bool found) {
        if (!found)
            Finish(Operation::Read_Back, Outcome::No_Port);
        else
            Read_Step(false, [this](Outcome outcome) { Finish(Operation::Read_Back, outcome); });
    });
}

void Board_Session::Read_Step(bool verifying, std::function<void(Outcome)> done) {
    phase_ = Phase::Reading;
    Tell([this] { emit operationReading(); });
    Exchange(Read_Request(), [this, verifying, done = std::move(done)](const Exchange_Result& r) {
        if (r.outcome == Outcome::Ok || r.outcome == Outcome::Identity) {
            done(Outcome::Undecided);  // a line that is no answer: nothing is taken
            return;
        }
        if (r.outcome != Outcome::Read_Answer) {
            done(r.outcome);
            return;
        }
        // An answer that cannot be taken changes nothing the program holds.
        Read_Answer answer = Parse_Read_Answer(r.reply_line);
        switch (answer.verdict) {
            case Read_Answer::Verdict::Bad_Checksum:
                done(Outcome::Bad_Checksum);
                return;
            case Read_Answer::Verdict::Bad_Answer:
                done(Outcome::Bad_Answer);
                return;
            case Read_Answer::Verdict::Valid:
                break;
        }
        reading_ = std::move(answer.reading);
        Tell([this, reading = *reading_, verifying] { emit readAnswerTaken(reading, verifying); });
        done(Outcome::Ok);
    });
}

void Board_Session::Finish(Operation operation, Outcome outcome) {
    Flush_Notices();  // the steps' notices, in their order, before the end
    phase_ = Phase::Idle;
    if (audit_ && (operation == Operation::Upload || operation == Operation::Verify)) {
        Audit_Entry entry;
        entry.operation = operation;
        // Without a board no port was used: the one left selected after the search merely opened.
        entry.port = outcome == Outcome::No_Port ? QString() : port_name_;
        if (operation == Operation::Upload && rows_sent_)
            entry.sent = QList<QByteArray>(sent_rows_.begin(), sent_rows_.end());
        if (reading_)
            entry.read = QList<QByteArray>(reading_->rows.begin(), reading_->rows.end());
        entry.outcome = outcome;
        audit_(entry);
    }
    // Idle before it tells: whoever hears of the end may ask for the next operation at once.
    operation_.reset();
    upload_ = Upload_Request();
    if (waiting_)
        QTimer::singleShot(0, this, &Board_Session::Run_Waiting);
    emit operationEnded(operation, outcome);
}
