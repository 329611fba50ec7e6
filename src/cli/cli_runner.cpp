#include "cli/cli_runner.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "app/audit_sink.h"
#include "cli/console_text.h"
#include "session/port_listing.h"
#include "session/port_names.h"
#include "session/system_line.h"

namespace {

constexpr int kDigit_Count = 3;  // the window program's load always sets three digits
constexpr int kData_Poll_Ms = 500;
constexpr int kSettle_Ms = 200;
const QString kPort_Busy = QStringLiteral("port busy");

void Out(const QString& text) {
    Write_Out(text + QLatin1Char('\n'));
}

void Err(const QString& text) {
    Write_Err(QStringLiteral("morvane-cli: ") + text + QLatin1Char('\n'));
}

// The exit status that follows from how an operation ended, as the window program reports it.
int Exit_Status_For(Outcome outcome) {
    switch (outcome) {
        case Outcome::Ok:
            return Exit_Done;
        case Outcome::Differs:
            return Exit_Differs;
        case Outcome::Board_Error:
        case Outcome::Bad_Answer:
            return Exit_Data_Error;
        default:
            return Exit_No_Board;
    }
}

QJsonArray Json_Texts(const QList<QByteArray>& texts) {
    QJsonArray a;
    for (const QByteArray& t : texts)
        a.append(QString::fromLatin1(t));
    return a;
}

QString Row_List(const QList<int>& rows) {
    QStringList words;
    for (int row : rows)
        words << QString::number(row);
    return words.join(QLatin1Char(','));
}

}  // namespace

Cli_Runner::Cli_Runner(Cli_Options options, QObject* parent) : QObject(parent), options_(std::move(options)) {
    // A port given by its name is written as the program writes it ("com12" is COM12 on Windows).
    if (const QString name = Port_Names::Port_Name_Of(options_.port); !name.isEmpty())
        options_.port = name;
    // COM names lead where the ports folder or the fixed table says; any other name is a device.
    auto opener = [this](const QString& name) -> std::unique_ptr<Serial_Line> {
        const bool com_name = !Port_Names::Port_Name_Of(name).isEmpty();
        const QString device = com_name ? Port_Names::Device_Path(name, options_.dir) : name;
        if (device.isEmpty()) {
            last_open_failure_ = Port_Open_Failure::Not_Found;
            return nullptr;
        }
        auto line = Open_System_Line(device, 9600, Parity::None, &last_open_failure_);
        if (last_open_failure_ == Port_Open_Failure::Busy)
            busy_seen_ = true;
        return line;
    };
    session_ = std::make_unique<Board_Session>(program_settings_, opener);
    connect(session_.get(), &Board_Session::operationStarted, this, &Cli_Runner::Operation_Started);
    connect(session_.get(), &Board_Session::readAnswerTaken, this,
            [this](const Board_Reading& reading) { Read_Answer_Taken(reading); });
    session_->Set_Search_Before_Operations(false);
    const QString dir = options_.dir;
    audit_ = File_Audit_Sink([dir] { return dir; }, Audit_Program::Cli,
                             [](const QString& why) { Err(QStringLiteral("warning: ") + why); });
    session_->Set_Audit_Sink(audit_);
    connect(session_.get(), &Board_Session::operationEnded, this,
            [this](Operation operation, Outcome outcome) {
                if (operation != awaited_ || !operation_done_)
                    return;
                // Carried on in the next turn of the loop, outside the session's own signal.
                auto done = std::move(operation_done_);
                operation_done_ = nullptr;
                QTimer::singleShot(0, this, [done = std::move(done), outcome] { done(outcome); });
            });
}

Cli_Runner::~Cli_Runner() {
    session_->disconnect(this);
    session_->Close();
}

// ---- what the session reports

void Cli_Runner::Operation_Started(Operation operation) {
    if (operation != Operation::Settings_Line)
        answer_taken_ = false;
}

std::optional<QByteArray> Cli_Runner::Settings_Line() const {
    // The controller settings the board reported a moment ago, unchanged.
    if (!reading_)
        return std::nullopt;
    QByteArray line = "SETS=";
    for (const QByteArray& field : reading_->settings)
        line += QByteArray::number(field.toInt()) + ',';
    return line;
}

void Cli_Runner::Read_Answer_Taken(const Board_Reading& reading) {
    answer_taken_ = true;
    reading_ = reading;
}

QString Cli_Runner::Field(int index) const {
    if (!reading_ || index < 1 || index > 32)
        return QString();
    if (index <= 10)
        return QString::fromLatin1(reading_->rows[index - 1]);
    if (index <= 13) {
        const Board_Event& e = reading_->event;
        return QString::fromLatin1(index == 11 ? e.name : index == 12 ? e.first_code : e.second_code);
    }
    return QString::fromLatin1(reading_->settings[index - 14]);
}

// ---- inputs and the port

bool Cli_Runner::Load_Inputs(bool need_data, QString* error) {
    const QString settings_path = options_.dir + QLatin1String(kSettings_File_Name);
    QByteArray ini;
    if (QFileInfo::exists(settings_path)) {
        const auto bytes = Read_Whole_File(settings_path, error);
        if (!bytes)
            return false;
        ini = *bytes;
    }
    settings_ = Cli_Settings_From(ini);
    program_settings_.attempts = settings_.attempts;
    program_settings_.timeout_ms = settings_.timeout_ms;
    return !need_data || Load_Data_File(error);
}

bool Cli_Runner::Load_Data_File(QString* error) {
    const auto content = Read_Data_File(options_.dir + QLatin1String(kData_File_Name), error);
    if (!content)
        return false;
    data_seen_ = *content;
    rows_ = Rows_From_Data_File(*content, settings_, kDigit_Count);
    expected_ = Wire_Rows(rows_, kDigit_Count);
    return true;
}

void Cli_Runner::Take_Port(std::function<void(bool)> done) {
    port_failure_.clear();
    busy_seen_ = false;
    if (!options_.port.isEmpty()) {
        last_open_failure_ = Port_Open_Failure::None;
        session_->Select_Port(options_.port);
        const bool open = session_->Port_Handle().Is_Valid();
        if (!open) {
            if (last_open_failure_ == Port_Open_Failure::Busy)
                port_failure_ = kPort_Busy;
            else if (last_open_failure_ == Port_Open_Failure::Not_Found)
                port_failure_ = QStringLiteral("no such port: %1").arg(options_.port);
            else
                port_failure_ = QStringLiteral("cannot open port %1").arg(options_.port);
        }
        QTimer::singleShot(0, this, [done = std::move(done), open] { done(open); });
        return;
    }
    session_->Search([this, done = std::move(done)](bool found) {
        if (!found)
            port_failure_ = busy_seen_ ? kPort_Busy : QStringLiteral("no board answers on any port");
        QTimer::singleShot(0, this, [done, found] { done(found); });
    });
}

void Cli_Runner::When_Ended(Operation operation, std::function<void(Outcome)> done) {
    awaited_ = operation;
    operation_done_ = std::move(done);
}

void Cli_Runner::Run_Send(std::function<void(Outcome)> done) {
    reading_.reset();
    When_Ended(Operation::Read_Back, [this, done](Outcome outcome) {
        if (outcome != Outcome::Ok) {
            // Nothing is sent without the board's settings; the send is logged as failed all the same.
            Audit_Failure(Operation::Upload, outcome);
            done(outcome);
            return;
        }
        When_Ended(Operation::Upload, done);
        Upload_Request upload;
        upload.take_rows = [this] { return expected_; };
        upload.take_settings_line = [this] { return Settings_Line(); };
        session_->Request_Upload(Board_Session::Origin::Operator, std::move(upload));
    });
    session_->Request_Read_Back();
}

// ---- the commands

void Cli_Runner::Start() {
    if (!QFileInfo(options_.dir).isDir()) {
        Fail_Input(QStringLiteral("no such folder: %1").arg(options_.dir));
        return;
    }
    if (options_.command == Cli_Command::Ports) {
        const QList<Listed_Port> ports = List_Ports(options_.dir);
        if (options_.json) {
            QJsonArray list;
            for (const Listed_Port& p : ports) {
                QJsonObject o{{"name", p.name}, {"device", p.device}, {"present", p.present}};
                if (!p.description.isEmpty())
                    o.insert("description", p.description);
                if (p.usb) {
                    o.insert("usb", QJsonObject{{"vendor", p.usb->vendor_id},
                                                {"product", p.usb->product_id},
                                                {"serial", p.usb->serial},
                                                {"manufacturer", p.usb->manufacturer},
                                                {"product_name", p.usb->product}});
                } else {
                    o.insert("usb", QJsonValue::Null);
                }
                list.append(o);
            }
            Out(QString::fromUtf8(
                QJsonDocument(QJsonObject{{"ports", list}}).toJson(QJsonDocument::Compact)));
        } else {
            for (const Listed_Port& p : ports) {
                QString line = p.name + QLatin1Char(' ') + p.device;
                if (!p.present)
                    line += QStringLiteral(" (absent)");
                if (!p.description.isEmpty())
                    line += QStringLiteral(" \"%1\"").arg(p.description);
                if (p.usb)
                    line += QStringLiteral(" usb %1:%2 serial %3 (%4 %5)")
                                .arg(p.usb->vendor_id, p.usb->product_id, p.usb->serial, p.usb->manufacturer,
                                     p.usb->product);
                Out(line);
            }
        }
        End(Exit_Done);
        return;
    }

    QString error;
    if (!Load_Inputs(options_.command != Cli_Command::Read, &error)) {
        Fail_Input(error);
        return;
    }
    if (options_.command == Cli_Command::Watch) {
        const QString path = options_.dir + QLatin1String(kData_File_Name);
        watcher_.addPath(path);
        watcher_.addPath(options_.dir);
        connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &Cli_Runner::Poll_Data_File);
        connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &Cli_Runner::Poll_Data_File);
        // A file replaced by renaming leaves the watch on the old one: a short poll sees it too.
        connect(&poll_timer_, &QTimer::timeout, this, &Cli_Runner::Poll_Data_File);
        poll_timer_.start(kData_Poll_Ms);
        settle_timer_.setSingleShot(true);
        connect(&settle_timer_, &QTimer::timeout, this, &Cli_Runner::Data_File_Settled);
        connect(&interval_timer_, &QTimer::timeout, this, &Cli_Runner::Watch_Tick);
        interval_timer_.start(options_.interval_ms);
        // A valid event line from the board: check at once.
        connect(session_.get(), &Board_Session::eventReceived, this, [this] {
            check_due_ = true;
            Watch_Next();
        });
        Watch_Next();
        return;
    }

    Take_Port([this](bool open) {
        if (!open) {
            Err(port_failure_);
            if (options_.command == Cli_Command::Send)
                Audit_Failure(Operation::Upload, Outcome::No_Port);
            else if (options_.command == Cli_Command::Verify)
                Audit_Failure(Operation::Verify, Outcome::No_Port);
            Finish_One_Shot(Outcome::No_Port);
            return;
        }
        switch (options_.command) {
            case Cli_Command::Send:
                Run_Send([this](Outcome outcome) { Finish_One_Shot(outcome); });
                break;
            case Cli_Command::Read:
                When_Ended(Operation::Read_Back, [this](Outcome outcome) { Finish_One_Shot(outcome); });
                session_->Request_Read_Back();
                break;
            case Cli_Command::Verify:
                When_Ended(Operation::Verify, [this](Outcome outcome) { Finish_One_Shot(outcome); });
                session_->Request_Verify(expected_);
                break;
            default:
                break;
        }
    });
}

QList<int> Cli_Runner::Rows_That_Differ() const {
    QList<int> rows;
    if (!answer_taken_)
        return rows;
    for (int row = 1; row <= 10; ++row)
        if (Field(row).toLatin1() != expected_[row - 1])
            rows << row;
    return rows;
}

void Cli_Runner::Finish_One_Shot(Outcome outcome) {
    const QString port = outcome == Outcome::No_Port ? QString() : session_->Port_Name();
    const int status = Exit_Status_For(outcome);
    if (options_.json) {
        Print_Json(outcome, options_.command == Cli_Command::Verify);
    } else if (options_.command == Cli_Command::Send) {
        if (outcome == Outcome::Ok)
            Out(QStringLiteral("sent to %1: ok").arg(port));
        else if (outcome != Outcome::No_Port)
            Err(QStringLiteral("sending to %1: %2").arg(port, Outcome_Word(outcome)));
        if (outcome == Outcome::Differs)
            Print_Read(outcome, true);
    } else {
        if (outcome != Outcome::Ok && outcome != Outcome::No_Port)
            Err(QStringLiteral("reading %1: %2").arg(port, Outcome_Word(outcome)));
        if (answer_taken_ || options_.command == Cli_Command::Verify)
            Print_Read(outcome, options_.command == Cli_Command::Verify);
    }
    End(status);
}

void Cli_Runner::Print_Read(Outcome outcome, bool with_differs) {
    if (!answer_taken_)
        return;
    if (with_differs) {
        const QList<int> rows = Rows_That_Differ();
        for (int row : rows)
            Out(QStringLiteral("row %1 differs: board %2, data file %3")
                    .arg(row)
                    .arg(Field(row), QString::fromLatin1(expected_[row - 1])));
        if (rows.isEmpty() && outcome == Outcome::Ok)
            Out(QStringLiteral("%1 holds the data file's rows").arg(session_->Port_Name()));
        return;
    }
    Out(QStringLiteral("port %1").arg(session_->Port_Name()));
    for (int row = 1; row <= 10; ++row)
        Out(QStringLiteral("row %1 %2").arg(row).arg(Field(row)));
    Out(QStringLiteral("events %1,%2,%3").arg(Field(11), Field(12), Field(13)));
    QStringList settings;
    for (int i = 14; i <= 32; ++i)
        settings << Field(i);
    Out(QStringLiteral("settings %1").arg(settings.join(QLatin1Char(','))));
}

void Cli_Runner::Print_Json(Outcome outcome, bool with_differs) {
    QList<QByteArray> rows, events, settings;
    if (answer_taken_) {
        for (int i = 1; i <= 32; ++i)
            (i <= 10 ? rows : i <= 13 ? events : settings) << Field(i).toLatin1();
    }
    QJsonArray differs;
    if (with_differs)
        for (int row : Rows_That_Differ())
            differs.append(row);
    QJsonObject o{{"port", outcome == Outcome::No_Port ? QString() : session_->Port_Name()},
                  {"outcome", Outcome_Word(outcome)},
                  {"rows", Json_Texts(rows)},
                  {"events", Json_Texts(events)},
                  {"settings", Json_Texts(settings)},
                  {"differs", differs}};
    if (!port_failure_.isEmpty())
        o.insert("error", port_failure_);
    Out(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
}

void Print_Bad_Input_Json(Cli_Command command, const QString& message) {
    if (command != Cli_Command::Ports) {
        const QJsonObject o{{"port", QString()},      {"outcome", "bad-input"},   {"rows", QJsonArray()},
                            {"events", QJsonArray()}, {"settings", QJsonArray()}, {"differs", QJsonArray()},
                            {"error", message}};
        Out(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    } else {
        Out(QString::fromUtf8(QJsonDocument(QJsonObject{{"ports", QJsonArray()}, {"error", message}})
                                  .toJson(QJsonDocument::Compact)));
    }
}

void Cli_Runner::Fail_Input(const QString& message) {
    Err(message);
    if (options_.json)
        Print_Bad_Input_Json(options_.command, message);
    End(Exit_Bad_Usage);
}

void Cli_Runner::Audit_Failure(Operation operation, Outcome outcome) {
    if (!audit_)
        return;
    Audit_Entry entry;
    entry.operation = operation;
    entry.port = outcome == Outcome::No_Port ? QString() : session_->Port_Name();
    entry.outcome = outcome;
    audit_(entry);
}

void Cli_Runner::End(int status) {
    emit finished(status);
}

// ---- watch

void Cli_Runner::Stop() {
    stopping_ = true;
    interval_timer_.stop();
    poll_timer_.stop();
    settle_timer_.stop();
    session_->Close();
    End(Exit_Done);
}

void Cli_Runner::Watch_Line(const QString& action, const QString& outcome, const QString& detail) {
    QString line = QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + QLatin1Char(' ') + action +
                   QLatin1Char(' ') + outcome;
    if (!detail.isEmpty())
        line += QLatin1Char(' ') + detail;
    Out(line);
}

void Cli_Runner::Watch_Tick() {
    if (port_ok_)
        check_due_ = true;
    else
        acquire_due_ = true;
    Watch_Next();
}

void Cli_Runner::Watch_Next() {
    if (working_ || stopping_)
        return;
    if (!port_ok_) {
        if (!acquire_due_)
            return;
        acquire_due_ = false;
        working_ = true;
        Take_Port([this](bool open) {
            working_ = false;
            if (open) {
                port_ok_ = true;
                check_due_ = true;
                Watch_Line(QStringLiteral("connect"), QStringLiteral("ok"),
                           QStringLiteral("port=") + session_->Port_Name());
            } else {
                Watch_Line(
                    QStringLiteral("connect"),
                    port_failure_ == kPort_Busy ? QStringLiteral("port-busy") : QStringLiteral("no-port"),
                    port_failure_);
            }
            Watch_Next();
        });
        return;
    }
    if (send_due_) {
        send_due_ = false;
        Watch_Send(send_reason_);
        return;
    }
    if (check_due_) {
        check_due_ = false;
        Watch_Check();
    }
}

void Cli_Runner::Watch_Check() {
    working_ = true;
    When_Ended(Operation::Verify, [this](Outcome outcome) {
        working_ = false;
        if (outcome == Outcome::Differs && answer_taken_) {
            send_due_ = true;
            send_reason_ = QStringLiteral("reason=board-differs rows=") + Row_List(Rows_That_Differ());
        } else if (outcome != Outcome::Ok) {
            Watch_Line(QStringLiteral("check"), Outcome_Word(outcome),
                       QStringLiteral("port=") + session_->Port_Name());
            if (Exit_Status_For(outcome) == Exit_No_Board)
                port_ok_ = false;  // searched for again at the next interval
        }
        Watch_Next();
    });
    session_->Request_Verify(expected_);
}

void Cli_Runner::Watch_Send(const QString& reason) {
    working_ = true;
    Run_Send([this, reason](Outcome outcome) {
        working_ = false;
        Watch_Line(QStringLiteral("send"), Outcome_Word(outcome),
                   QStringLiteral("port=") + session_->Port_Name() + QLatin1Char(' ') + reason);
        if (Exit_Status_For(outcome) == Exit_No_Board)
            port_ok_ = false;
        Watch_Next();
    });
}

void Cli_Runner::Poll_Data_File() {
    if (stopping_ || settle_timer_.isActive())
        return;
    const QString path = options_.dir + QLatin1String(kData_File_Name);
    if (!watcher_.files().contains(path) && QFileInfo::exists(path))
        watcher_.addPath(path);
    QString error;
    const auto content = Read_Data_File(path, &error);
    if (!content) {
        if (!data_failure_shown_)
            Watch_Line(QStringLiteral("load"), QStringLiteral("failed"), error);
        data_failure_shown_ = true;
        return;
    }
    data_failure_shown_ = false;
    if (*content == data_seen_)
        return;
    // Taken once two reads a moment apart agree: a writer may be half-way through.
    data_pending_ = *content;
    settle_timer_.start(kSettle_Ms);
}

void Cli_Runner::Data_File_Settled() {
    const auto content = Read_Data_File(options_.dir + QLatin1String(kData_File_Name), nullptr);
    if (!content)
        return;  // the poll reports it
    if (*content != data_pending_) {
        data_pending_ = *content;
        settle_timer_.start(kSettle_Ms);
        return;
    }
    data_seen_ = *content;
    const Upload_Rows rows = Rows_From_Data_File(*content, settings_, kDigit_Count);
    if (Data_Text_Of(rows) == Data_Text_Of(rows_))
        return;
    rows_ = rows;
    expected_ = Wire_Rows(rows_, kDigit_Count);
    send_due_ = true;
    send_reason_ = QStringLiteral("reason=file-changed");
    Watch_Next();
}
