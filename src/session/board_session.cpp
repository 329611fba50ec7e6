#include "session/board_session.h"

#include <QTimer>

#include "board/event_line.h"
#include "board/framing.h"
#include "board/read_answer.h"

Board_Session::Board_Session(Program_Model& model, Port_Opener opener, Session_Clock* clock, QObject* parent)
    : QObject(parent),
      model_(model),
      opener_(std::move(opener)),
      clock_(clock ? clock : new Steady_Clock(this)) {
    connect(clock_, &Session_Clock::wake, this, &Board_Session::Clock_Woke);
}

Board_Session::~Board_Session() {
    Close();
}

int Board_Session::Effective_Attempts() const {
    return model_.Attempts < 1 ? 1 : model_.Attempts;
}

int Board_Session::Effective_Timeout() const {
    return model_.Timeout_for_command <= 0 ? 1000 : model_.Timeout_for_command;
}

std::array<QByteArray, 10> Wire_Rows(const Upload_Rows& rows, int digit_count) {
    const QString zeros(digit_count, QLatin1Char('0'));
    const QString filling = digit_count < 5 ? QString(5 - digit_count, QLatin1Char('0')) : QString();
    std::array<QByteArray, 10> fields;
    for (int row = 0; row < 10; ++row)
        fields[row] = ((rows.enabled[row] ? rows.values[row] : zeros) + filling).toLatin1();
    return fields;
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
    model_.Port_Number = port_name;
    Reopen(port_name, [this, port_name, done = std::move(done)] {
        if (host_)
            host_->Port_Selected(port_name, handle_.Is_Invalid());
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
    if (host_)
        host_->Line_Received(line);
    if (const auto event = Parse_Event_Line(line)) {
        model_.Board_Fields[11] = QString::fromLatin1(event->name);
        model_.Board_Fields[12] = QString::fromLatin1(event->first_code);
        model_.Board_Fields[13] = QString::fromLatin1(event->second_code);
        if (host_)
            host_->Event_Received(*event);
        emit eventReceived(*event);
    }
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
    if (host_)
        host_->Attempt_Started(x.framed, x.limit);
    Write_Command(handle_, x.framed);
    // The attempt has timed out once more than the limit has passed since the line has gone out.
    // The write returns as soon as the driver has the bytes; they take their wire time at the
    // line's rate to reach the board (at 9600 baud some 80 ms for a values line), and the board's
    // time starts after that.
    const qint64 wire_us = handle_.line ? handle_.line->Wire_Time_Us(x.framed.size()) : 0;
    x.sent_at = clock_->Now_Ms() + (wire_us + 999) / 1000;
    clock_->Wake_At(x.sent_at + x.limit + 1);
    // Bytes may already wait (a line that answers at once); take them in the next turn of the loop.
    QTimer::singleShot(0, this, &Board_Session::Take_Bytes);
}

void Board_Session::Reply_Line_Complete(const QByteArray& line) {
    Exchange_State& x = exchange_;
    if (line != x.request)
        x.reply_line = line;  // an echo of the request is never the answer
    if (host_)
        host_->Line_Received(line);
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
    if (now - exchange_.sent_at > exchange_.limit)
        Attempt_Ended(Outcome::Timed_Out);
    else
        clock_->Wake_At(exchange_.sent_at + exchange_.limit + 1);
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
    if (host_)
        host_->Exchange_Ended(outcome);
    if (done)
        done(result);
    if (!exchange_.active)
        QTimer::singleShot(0, this, &Board_Session::Take_Bytes);  // what followed goes to the listener
}

// ---- the port search

void Board_Session::Search(std::function<void(bool found)> done) {
    if (chain_active_) {
        // The upload found its port a moment ago and keeps it.
        port_found_ = true;
        done(true);
        return;
    }
    if (host_)
        host_->Search_Started();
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
        model_.Port_Number = name;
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
    if (host_)
        host_->Search_Port_Opened(name);
    Exchange("WHO=", [this, name](const Exchange_Result& r) {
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
    Select_Port(port_found_ ? search_found_ : search_first_opened_, [this](bool) {
        auto done = std::move(search_done_);
        search_done_ = nullptr;
        if (done)
            done(port_found_);
    });
}

// ---- the operations

Board_Session::Request Board_Session::Request_Upload(Origin origin) {
    if (origin == Origin::Reload) {
        // It runs after the handler that asked for it, or after what holds it back now.
        upload_waiting_ = true;
        if (!resume_posted_) {
            resume_posted_ = true;
            QTimer::singleShot(0, this, [this] {
                resume_posted_ = false;
                Resume();
            });
        }
        return Request::Queued;
    }
    if (operation_running_)
        return Request::Refused;
    Start_Upload();
    return Request::Started;
}

Board_Session::Request Board_Session::Request_Verify(const QList<QByteArray>& expected_rows) {
    if (operation_running_)
        return Request::Refused;
    operation_running_ = true;
    reading_ = true;
    expected_rows_ = expected_rows;
    read_rows_.reset();
    if (host_)
        host_->Operation_Started(Operation::Verify);
    Operation_Search([this](bool found) {
        if (!found) {
            Finish(Operation::Verify, Outcome::No_Port);
            return;
        }
        Read_Step(true, [this](Outcome outcome) {
            if (outcome == Outcome::Ok)
                outcome = read_rows_ == expected_rows_ ? Outcome::Ok : Outcome::Differs;
            else if (outcome == Outcome::Undecided)
                outcome = Outcome::Bad_Answer;  // "OK" or an identity where the answer belongs
            Finish(Operation::Verify, outcome);
        });
    });
    return Request::Started;
}

Board_Session::Request Board_Session::Request_Read_Back() {
    if (operation_running_)
        return Request::Refused;
    Start_Read_Back();
    return Request::Started;
}

void Board_Session::Resume() {
    if (!upload_waiting_ || operation_running_ || (host_ && host_->Error_Dialog_Showing()))
        return;
    upload_waiting_ = false;
    Start_Upload();
}

void Board_Session::Operation_Search(std::function<void(bool found)> done) {
    if (search_first_) {
        Search(std::move(done));
        return;
    }
    port_found_ = handle_.Is_Valid();
    done(port_found_);
}

QList<QByteArray> Board_Session::Rows_Read() const {
    QList<QByteArray> rows;
    for (int row = 1; row <= 10; ++row)
        rows << model_.Board_Fields[row].toLatin1();
    return rows;
}

void Board_Session::Start_Upload() {
    operation_running_ = true;
    upload_running_ = true;
    sent_rows_.clear();
    read_rows_.reset();
    if (host_)
        host_->Operation_Started(Operation::Upload);
    Operation_Search([this](bool found) {
        if (!found)
            Finish(Operation::Upload, Outcome::No_Port);
        else
            Upload_Send();
    });
}

void Board_Session::Upload_Send() {
    if (host_)
        host_->Operation_Sending();
    const Upload_Rows rows = host_ ? host_->Rows_For_Upload() : Upload_Rows();
    const int digits = model_.Digit_Count;
    const std::array<QByteArray, 10> fields = Wire_Rows(rows, digits);
    QByteArray line = "SEND=";
    model_.Sent_Values_Text.clear();
    for (int row = 1; row <= 10; ++row) {
        model_.Board_Value(row) =
            rows.enabled[row - 1] ? rows.values[row - 1] : QString(digits, QLatin1Char('0'));
        line += fields[row - 1] + ',';
        model_.Sent_Values_Text += QString::fromLatin1(fields[row - 1]);
        sent_rows_ << fields[row - 1];
    }
    Exchange(line, [this](const Exchange_Result& r) {
        switch (r.outcome) {
            case Outcome::Ok:
                chain_active_ = true;
                Upload_Settings();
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

void Board_Session::Upload_Settings() {
    const std::optional<QByteArray> line = host_ ? host_->Build_Settings_Line() : std::nullopt;
    if (!line) {
        Upload_Verify();  // the values' own "OK" stands
        return;
    }
    Exchange(*line, [this](const Exchange_Result& r) {
        if (host_)
            host_->Settings_Line_Ended(r.outcome);
        switch (r.outcome) {
            case Outcome::Ok:
                Upload_Verify();
                return;
            case Outcome::Timed_Out:
            case Outcome::Board_Error:
                chain_active_ = false;
                Finish(Operation::Upload, r.outcome);
                return;
            default:
                chain_active_ = false;
                Finish(Operation::Upload, Outcome::Undecided);
                return;
        }
    });
}

void Board_Session::Upload_Verify() {
    reading_ = true;
    if (host_)
        host_->Operation_Started(Operation::Read_Back);
    Read_Step(true, [this](Outcome outcome) {
        if (host_)
            host_->Operation_Ended(Operation::Read_Back, outcome, true);
        reading_ = false;
        chain_active_ = false;
        if (outcome == Outcome::Ok || outcome == Outcome::Undecided)
            outcome = model_.Read_Back_Text == model_.Sent_Values_Text ? Outcome::Ok : Outcome::Differs;
        Finish(Operation::Upload, outcome);
    });
}

void Board_Session::Start_Read_Back() {
    operation_running_ = true;
    reading_ = true;
    read_rows_.reset();
    if (host_)
        host_->Operation_Started(Operation::Read_Back);
    Operation_Search([this](bool found) {
        if (!found)
            Finish(Operation::Read_Back, Outcome::No_Port);
        else
            Read_Step(false, [this](Outcome outcome) { Finish(Operation::Read_Back, outcome); });
    });
}

void Board_Session::Read_Step(bool verifying, std::function<void(Outcome)> done) {
    model_.Read_Back_Text.clear();
    if (host_)
        host_->Operation_Reading();
    Exchange("READ=", [this, verifying, done = std::move(done)](const Exchange_Result& r) {
        Outcome outcome = r.outcome;
        if (outcome == Outcome::Ok || outcome == Outcome::Identity) {
            done(Outcome::Undecided);  // a line that is no answer: nothing is taken
            return;
        }
        if (outcome != Outcome::Read_Answer) {
            done(outcome);
            return;
        }
        if (!Check_Line_Checksum(r.reply_line)) {
            done(Outcome::Bad_Checksum);
            return;
        }
        Board_Field_Array fields;
        for (int i = 1; i <= 32; ++i)
            fields[i] = model_.Board_Fields[i].toLatin1();
        const bool grammar = Parse_Read_Fields(r.reply_line, fields) == Answer_Grammar::Valid;
        for (int i = 1; i <= 32; ++i)
            model_.Board_Fields[i] = QString::fromLatin1(fields[i]);
        // Settings that cannot be applied as they stand make the whole answer a data error.
        if (!grammar || !Settings_Fields_Usable(fields)) {
            done(Outcome::Bad_Answer);
            return;
        }
        for (int row = 1; row <= 10; ++row)
            model_.Read_Back_Text += model_.Board_Value(row);
        read_rows_ = Rows_Read();
        if (host_)
            host_->Read_Answer_Taken(verifying);
        done(Outcome::Ok);
    });
}

void Board_Session::Finish(Operation operation, Outcome outcome) {
    if (audit_ && (operation == Operation::Upload || operation == Operation::Verify)) {
        Audit_Entry entry;
        entry.operation = operation;
        // Without a board no port was used: the one left selected after the search merely opened.
        entry.port = outcome == Outcome::No_Port ? QString() : model_.Port_Number;
        if (operation == Operation::Upload && !sent_rows_.isEmpty())
            entry.sent = sent_rows_;
        entry.read = read_rows_;
        entry.outcome = outcome;
        audit_(entry);
    }
    if (host_)
        host_->Operation_Ended(operation, outcome, false);
    operation_running_ = false;
    upload_running_ = false;
    reading_ = false;
    chain_active_ = false;
    emit operationEnded(operation, outcome);
    if (upload_waiting_)
        QTimer::singleShot(0, this, &Board_Session::Resume);
}
