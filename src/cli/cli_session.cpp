/*
 * Wraps a Board_Session for the command line. It supplies the port opener and the file log, and
 * turns the session's operationEnded signal into one callback per requested operation. Take_Port
 * opens a named port or searches for the board, and records a worded failure. Read, Verify and
 * Send then set the awaited operation and its callback before asking the session, and Send chains
 * a read that fetches the board's controller settings before the upload. The last read's answer is
 * kept from readAnswerTaken and dropped when any operation but the settings line starts.
 */
#include "cli/cli_session.h"

#include <QTimer>

#include "app/audit_sink.h"
#include "board/settings_line.h"
#include "session/port_names.h"
#include "session/system_line.h"

namespace {

const QString kPort_Busy = QStringLiteral("port busy");

}  // namespace

Cli_Session::Cli_Session(const QString& dir, std::function<void(const QString&)> warn, Port_Opener opener,
                         Session_Clock* clock, QObject* parent)
    : QObject(parent) {
    // Without an opener from the caller, ports are opened on the system at 9600 baud with no
    // parity.
    if (!opener) {
        // COM names lead where the ports folder or the fixed table says; any other name is a device.
        opener = [this, dir](const QString& name) -> std::unique_ptr<Serial_Line> {
            // "COM5" is mapped through Device_Path for dir. A path under /dev/serial/by-id/ is not
            // a COM name and is opened as given.
            const bool com_name = !Port_Names::Port_Name_Of(name).isEmpty();
            const QString device = com_name ? Port_Names::Device_Path(name, dir) : name;
            if (device.isEmpty()) {
                last_open_failure_ = Port_Open_Failure::Not_Found;
                return nullptr;
            }
            auto line = Open_System_Line(device, 9600, Parity::None, &last_open_failure_);
            // busy_seen_ stays set through a search over many ports, so a search that finds
            // nothing can still tell that one port was busy.
            if (last_open_failure_ == Port_Open_Failure::Busy)
                busy_seen_ = true;
            return line;
        };
    } else {
        // A name the opener gives nothing for counts as not found.
        opener = [this, opener = std::move(opener)](const QString& name) {
            auto line = opener(name);
            last_open_failure_ = line ? Port_Open_Failure::None : Port_Open_Failure::Not_Found;
            return line;
        };
    }
    session_ = std::make_unique<Board_Session>(settings_, std::move(opener), clock);
    connect(session_.get(), &Board_Session::operationStarted, this, &Cli_Session::Operation_Started);
    connect(session_.get(), &Board_Session::readAnswerTaken, this,
            [this](const Board_Reading& reading) { reading_ = reading; });
    // The command takes the port itself in Take_Port, so the session must not search before each
    // operation.
    session_->Set_Search_Before_Operations(false);
    audit_ = File_Audit_Sink([dir] { return dir; }, Audit_Program::Cli,
                             [warn = std::move(warn)](const QString& why) {
                                 if (warn)
                                     warn(QStringLiteral("warning: ") + why);
                             });
    session_->Set_Audit_Sink(audit_);
    connect(session_.get(), &Board_Session::operationEnded, this,
            [this](Operation operation, Outcome outcome) {
                // Ends of other operations, and any end that comes after the callback was taken,
                // are ignored.
                if (operation != awaited_ || !operation_done_)
                    return;
                // The session is idle when it tells the end: the next operation (send's upload after
                // its first read) may start from here, and its request goes out without waiting for
                // another turn of the loop.
                Done done = std::move(operation_done_);
                // The member is cleared before the call because done may set a new callback
                // through When_Ended, as Send's read does, and that callback must survive.
                operation_done_ = nullptr;
                done(Result{outcome, reading_});
            });
    connect(session_.get(), &Board_Session::eventReceived, this, &Cli_Session::eventReceived);
}

Cli_Session::~Cli_Session() {
    session_->disconnect(this);
    session_->Close();
}

void Cli_Session::Use_Settings(const Program_Settings& settings) {
    // Only attempts, time-out and digits are taken; the row enables travel with Upload_Rows
    // instead.
    settings_.attempts = settings.attempts;
    settings_.timeout_ms = settings.timeout_ms;
    settings_.digits = settings.digits;
}

bool Cli_Session::Port_Busy() const {
    // The result depends on the exact text Take_Port stores, so any other wording counts as not
    // busy.
    return port_failure_ == kPort_Busy;
}

void Cli_Session::Close() {
    session_->Close();
}

// ---- what the session reports

void Cli_Session::Operation_Started(Operation operation) {
    // Any operation but the settings line drops the previous reading, so a result does not carry
    // an earlier operation's answer.
    if (operation != Operation::Settings_Line)
        reading_.reset();
}

std::optional<QByteArray> Cli_Session::Settings_Line() const {
    // The controller settings the board reported a moment ago, unchanged.
    if (!codes_)
        return std::nullopt;
    return ::Build_Settings_Line(*codes_);
}

// ---- the port

void Cli_Session::Take_Port(const QString& port, std::function<void(bool)> done) {
    // The failure state is cleared first, so a recorded reason always belongs to this take.
    port_failure_.clear();
    busy_seen_ = false;
    if (!port.isEmpty()) {
        last_open_failure_ = Port_Open_Failure::None;
        session_->Select_Port(port);
        const bool open = session_->Port_Handle().Is_Valid();
        if (!open) {
            if (last_open_failure_ == Port_Open_Failure::Busy)
                port_failure_ = kPort_Busy;
            else if (last_open_failure_ == Port_Open_Failure::Not_Found)
                port_failure_ = QStringLiteral("no such port: %1").arg(port);
            else
                port_failure_ = QStringLiteral("cannot open port %1").arg(port);
        }
        // done is posted rather than called here, so the caller's callback never runs inside
        // Take_Port, as on the search path.
        QTimer::singleShot(0, this, [done = std::move(done), open] { done(open); });
        return;
    }
    session_->Search([this, done = std::move(done)](bool found) {
        if (!found)
            port_failure_ = busy_seen_ ? kPort_Busy : QStringLiteral("no board answers on any port");
        QTimer::singleShot(0, this, [done, found] { done(found); });
    });
}

// ---- the operations

void Cli_Session::When_Ended(Operation operation, Done done) {
    // Only one operation is awaited at a time: a second request before the first ends replaces the
    // callback.
    awaited_ = operation;
    operation_done_ = std::move(done);
}

void Cli_Session::Read(Done done) {
    When_Ended(Operation::Read_Back, std::move(done));
    session_->Request_Read_Back();
}

void Cli_Session::Verify(const std::array<QByteArray, 10>& wire_rows, Done done) {
    When_Ended(Operation::Verify, std::move(done));
    session_->Request_Verify(wire_rows);
}

void Cli_Session::Send(const Upload_Rows& rows, Done done) {
    codes_.reset();
    // The upload waits for a successful read, whose controller settings give the settings line.
    // rows_ keeps a copy of the rows for take_rows.
    Read([this, rows, done = std::move(done)](const Result& read) {
        if (read.outcome != Outcome::Ok || !read.reading) {
            // Nothing is sent without the board's settings; the send is logged as failed all the same.
            Log_Failure(Operation::Upload, read.outcome);
            done(read);
            return;
        }
        rows_ = rows;
        codes_ = read.reading->controller;
        // The same done is reused, so the caller gets one result: the read's on failure, the
        // upload's otherwise.
        When_Ended(Operation::Upload, done);
        Upload_Request upload;
        // The rows are put into wire form only when the session asks, using the digits settings_
        // holds then.
        upload.take_rows = [this] { return Wire_Rows(rows_, settings_.digits); };
        upload.take_settings_line = [this] { return Settings_Line(); };
        session_->Request_Upload(Board_Session::Origin::Operator, std::move(upload));
    });
}

void Cli_Session::Log_No_Port(Operation operation) {
    Log_Failure(operation, Outcome::No_Port);
}

void Cli_Session::Log_Failure(Operation operation, Outcome outcome) {
    if (!audit_)
        return;
    Audit_Entry entry;
    entry.operation = operation;
    // With no port the entry gets an empty port name rather than a name left from an earlier take.
    entry.port = outcome == Outcome::No_Port ? QString() : session_->Port_Name();
    entry.outcome = outcome;
    audit_(entry);
}
