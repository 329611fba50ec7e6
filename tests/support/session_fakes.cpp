/*
 * Provides the fakes session tests drive Board_Session with: a hand-advanced clock, names for
 * outcomes and operations, a recorder that turns each session signal into a text line plus typed
 * fields, a rig wiring settings, memory ports, clock and recorder to one session, a line wrapper
 * that counts its destruction during its own signal, and a scripted board answering commands from
 * a field list. Tests compare the recorder's calls to check the order in which the session
 * signalled.
 */
#include "session_fakes.h"

#include <QCoreApplication>
#include <QPointer>

#include "board/framing.h"

void Fake_Clock::Advance(qint64 ms) {
    now_ += ms;
    // A session that asks again for a time already reached is woken again, as a real timer with no
    // time left would fire; the bound keeps a faulty session from holding the test for ever.
    for (int woken = 0; wake_at_ && *wake_at_ <= now_ && woken < 1000; ++woken) {
        // wake_at_ is cleared before emitting so the handler may set a new time; e.g. with
        // wake_at_ 1000, Advance(1500) moves now to 1500 and wakes once, and wakes again if the
        // handler asks for 1200.
        wake_at_.reset();
        emit wake();
    }
}

QString Outcome_Name(Outcome outcome) {
    // With no default, a compiler can warn when Outcome gains a value; "?" covers values outside
    // the enum.
    switch (outcome) {
        case Outcome::Ok:
            return QStringLiteral("Ok");
        case Outcome::Identity:
            return QStringLiteral("Identity");
        case Outcome::Read_Answer:
            return QStringLiteral("Read_Answer");
        case Outcome::Board_Error:
            return QStringLiteral("Board_Error");
        case Outcome::Timed_Out:
            return QStringLiteral("Timed_Out");
        case Outcome::Bad_Checksum:
            return QStringLiteral("Bad_Checksum");
        case Outcome::Bad_Answer:
            return QStringLiteral("Bad_Answer");
        case Outcome::Differs:
            return QStringLiteral("Differs");
        case Outcome::No_Port:
            return QStringLiteral("No_Port");
        case Outcome::Undecided:
            return QStringLiteral("Undecided");
    }
    return QStringLiteral("?");
}

QString Operation_Name(Operation operation) {
    switch (operation) {
        case Operation::Upload:
            return QStringLiteral("Upload");
        case Operation::Read_Back:
            return QStringLiteral("Read_Back");
        case Operation::Settings_Line:
            return QStringLiteral("Settings_Line");
        case Operation::Verify:
            return QStringLiteral("Verify");
    }
    return QStringLiteral("?");
}

Session_Recorder::Session_Recorder(Board_Session* session) {
    if (session)
        Connect(*session);
}

void Session_Recorder::Connect(Board_Session& session) {
    Board_Session* s = &session;
    // Each handler appends one text line to calls in emission order and keeps a typed copy; the
    // attempt text drops the framed line's last two bytes.
    connect(s, &Board_Session::attemptStarted, this, [this](const QByteArray& framed_line, int limit_ms) {
        calls << QStringLiteral("Attempt_Started ") + QString::fromLatin1(framed_line.chopped(2));
        limits << limit_ms;
    });
    connect(s, &Board_Session::exchangeEnded, this, [this](Outcome outcome) {
        calls << QStringLiteral("Exchange_Ended ") + Outcome_Name(outcome);
        exchange_outcomes << outcome;
    });
    connect(s, &Board_Session::lineReceived, this, [this](const QByteArray& line) {
        calls << QStringLiteral("Line_Received ") + QString::fromLatin1(line);
        lines << line;
    });
    connect(s, &Board_Session::eventReceived, this, [this](const Board_Event& event) {
        calls << QStringLiteral("Event_Received %1,%2,%3")
                     .arg(QString::fromLatin1(event.name), QString::fromLatin1(event.first_code),
                          QString::fromLatin1(event.second_code));
        events << event;
    });
    connect(s, &Board_Session::searchStarted, this, [this] { calls << QStringLiteral("Search_Started"); });
    connect(s, &Board_Session::searchPortOpened, this, [this](const QString& port_name) {
        calls << QStringLiteral("Search_Port_Opened ") + port_name;
        opened_ports << port_name;
    });
    // Only the latest selection is kept, with port_selections counting how many came.
    connect(s, &Board_Session::portSelected, this, [this](const QString& port_name, bool open_failed) {
        calls << QStringLiteral("Port_Selected ") + port_name +
                     (open_failed ? QStringLiteral(" failed") : QString());
        selected_port = port_name;
        selected_failed = open_failed;
        ++port_selections;
    });
    connect(s, &Board_Session::operationStarted, this, [this](Operation operation) {
        calls << QStringLiteral("Operation_Started ") + Operation_Name(operation);
    });
    connect(s, &Board_Session::operationSending, this,
            [this] { calls << QStringLiteral("Operation_Sending"); });
    connect(s, &Board_Session::operationReading, this,
            [this] { calls << QStringLiteral("Operation_Reading"); });
    connect(s, &Board_Session::settingsLineEnded, this, [this](Outcome outcome) {
        calls << QStringLiteral("Settings_Line_Ended ") + Outcome_Name(outcome);
        settings_line_outcomes << outcome;
    });
    connect(s, &Board_Session::readAnswerTaken, this, [this](const Board_Reading& r, bool verifying) {
        calls << QStringLiteral("Read_Answer_Taken") + (verifying ? QStringLiteral(" verifying") : QString());
        // The reading is stored before the callback runs, so the callback can inspect it.
        reading = r;
        if (on_read_answer_taken)
            on_read_answer_taken(verifying);
    });
    // Written in the same text form as an Operation_Ended for Read_Back with " verifying" added,
    // but not added to operations_ended.
    connect(s, &Board_Session::uploadReadBackEnded, this, [this](Outcome outcome) {
        calls << QStringLiteral("Operation_Ended Read_Back %1 verifying").arg(Outcome_Name(outcome));
    });
    connect(s, &Board_Session::operationEnded, this, [this](Operation operation, Outcome outcome) {
        calls
            << QStringLiteral("Operation_Ended %1 %2").arg(Operation_Name(operation), Outcome_Name(outcome));
        operations_ended << std::make_pair(operation, outcome);
        if (on_operation_ended)
            on_operation_ended(operation, outcome);
    });
}

Upload_Request Session_Recorder::Upload() {
    Upload_Request upload;
    // The callbacks read rows, digit_count and settings_line when the session calls them, not when
    // Upload() runs, so a test may change them in between; they capture this, so the recorder must
    // outlive the request.
    upload.take_rows = [this] {
        calls << QStringLiteral("Rows_For_Upload");
        return Wire_Rows(rows, digit_count);
    };
    upload.take_settings_line = [this] {
        calls << QStringLiteral("Build_Settings_Line");
        if (on_settings_line)
            on_settings_line();
        return settings_line;
    };
    return upload;
}

QStringList Session_Recorder::Calls_Starting(const QString& prefix) const {
    QStringList out;
    for (const QString& c : calls)
        if (c.startsWith(prefix))
            out << c;
    return out;
}

// Clears what was recorded but leaves the callbacks and the upload inputs in place.
void Session_Recorder::Clear() {
    calls.clear();
    limits.clear();
    exchange_outcomes.clear();
    lines.clear();
    events.clear();
    opened_ports.clear();
    selected_port.clear();
    selected_failed = false;
    port_selections = 0;
    operations_ended.clear();
    settings_line_outcomes.clear();
    reading.reset();
}

Session_Rig::Session_Rig() : session(std::make_unique<Board_Session>(settings, ports.Opener(), &clock)) {
    settings.attempts = 1;
    settings.timeout_ms = 1000;
    record.Connect(*session);
}

void Session_Test::New_Rig() {
    // The shortcut pointers all point into the new rig; Drop_Rig nulls them with it so later use
    // finds null instead of freed objects.
    rig = std::make_unique<Session_Rig>();
    settings = &rig->settings;
    ports = &rig->ports;
    clock = &rig->clock;
    host = &rig->record;
    session = rig->session.get();
}

void Session_Test::Drop_Rig() {
    session = nullptr;
    host = nullptr;
    clock = nullptr;
    ports = nullptr;
    settings = nullptr;
    rig.reset();
}

// Runs rounds passes over pending events without waiting for new ones.
void Settle_Events(int rounds) {
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents();
}

Self_Using_Line::Self_Using_Line(std::unique_ptr<Serial_Line> inner, int* destroyed_in_signal)
    : inner_(std::move(inner)), destroyed_in_signal_(destroyed_in_signal) {
    connect(inner_.get(), &Serial_Line::lost, this, &Serial_Line::lost);
    // The flag marks that the forwarded readyRead is running; QPointer tells whether a receiver
    // deleted the wrapper during it, in which case the flag is left alone.
    connect(inner_.get(), &Serial_Line::readyRead, this, [this] {
        QPointer<Self_Using_Line> self(this);
        in_signal_ = true;
        emit readyRead();
        if (self)
            in_signal_ = false;
    });
}

Self_Using_Line::~Self_Using_Line() {
    // Counts into the caller's integer, which must outlive the wrapper.
    if (in_signal_)
        ++*destroyed_in_signal_;
}

const QByteArray Scripted_Board::kAsBoard = QByteArrayLiteral("<as board>");
const QByteArray Scripted_Board::kHold = QByteArrayLiteral("<hold>");

QByteArray Scripted_Board::Answer(const QByteArray& line) {
    const qsizetype end = line.indexOf(';');
    const QByteArray body = end < 0 ? line : line.left(end);
    const QByteArray name = body.left(body.indexOf('='));
    // The per-command write count picks the scripted answer, and the last one repeats: with
    // answers {X, Y}, writes 0, 1, 2 give X, Y, Y; with no script the board answers itself.
    const int written = writes[name]++;
    const QList<QByteArray> scripted = answers.value(name);
    const QByteArray answer =
        scripted.isEmpty() ? kAsBoard : scripted.at(qMin<qsizetype>(written, scripted.size() - 1));
    if (answer != kAsBoard && answer != kHold)
        return answer;
    const QByteArray own = Own_Answer(body, name);
    // A hold still runs Own_Answer, so the fields change, but its answer is kept in held and
    // nothing is sent.
    if (answer == kHold) {
        held = own;
        return {};
    }
    return own;
}

QByteArray Scripted_Board::Own_Answer(const QByteArray& body, const QByteArray& name) {
    // A trailing comma leaves an empty last item, which is dropped: "SEND=a,b," carries a and b.
    QList<QByteArray> carried = body.mid(body.indexOf('=') + 1).split(',');
    if (!carried.isEmpty() && carried.last().isEmpty())
        carried.removeLast();
    if (body == "WHO=")
        return "Razaz Arira LED board\r\n";
    // The 32 fields are 10 row values, 3 more, then 19 settings: SEND replaces fields 0 to 9, SETS
    // fields 13 to 31, and a wrong count falls through to ERROR.
    if (name == "SEND" && carried.size() == 10) {
        fields = carried + fields.mid(10);
        return "OK\r\n";
    }
    if (name == "SETS" && carried.size() == 19) {
        fields = fields.mid(0, 13) + carried;
        return "OK\r\n";
    }
    if (body == "READ=")
        return Read_Answer(fields);
    return "ERROR\r\n";
}

std::shared_ptr<Memory_Device> Scripted_Board::Attach(Memory_Ports& ports, const QString& name) {
    return ports.Add(name, [this](const QByteArray& line) { return Answer(line); });
}

QByteArray Scripted_Board::Read_Answer(const QList<QByteArray>& fields, int checksum_offset) {
    QByteArray body = "READ=";
    for (const QByteArray& f : fields)
        body += f + ',';
    // The checksum covers the body through its last comma; a nonzero checksum_offset makes the
    // answer carry a wrong checksum.
    return body + ';' + QByteArray::number(qint64(Line_Checksum(body)) + checksum_offset) + ";\r\n";
}

QList<QByteArray> Scripted_Board::Initial_Fields() {
    // 32 fields, laid out as Own_Answer expects: 10 rows, 3 more, 19 settings.
    return {"1.00", "2.00", "3.00", "4.00", "5.00", "6.00", "7.00", "8.00", "9.00", "10.00", "0",
            "0",    "0",    "3",    "1",    "1",    "605",  "1230", "250",  "5",    "4",     "1",
            "1380", "420",  "0",    "0",    "1",    "1",    "10",   "0",    "1",    "1"};
}

QByteArray Identity_Then_Ok(const QByteArray& line) {
    return line.startsWith("WHO=") ? QByteArray("Razaz Arira LED board\r\n") : QByteArray("OK\r\n");
}

QStringList Command_Names(const QList<QByteArray>& lines) {
    QStringList names;
    for (const QByteArray& line : lines)
        names << QString::fromLatin1(line.left(line.indexOf('=') + 1));
    return names;
}
