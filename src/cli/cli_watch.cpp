/*
 * Runs the watch as a set of due flags (acquire, check, send) that the clock's wake, the session's
 * eventReceived signal and the data-file reads set, and that Next turns into at most one board
 * operation at a time. Each operation's callback clears working_ and calls Next again, so work
 * that fell due meanwhile runs after it. The clock is armed for the earliest of three deadlines:
 * the interval, the data poll and the settle read. Stop sets stopping_, which every callback
 * checks before it prints or changes state.
 */
#include "cli/cli_watch.h"

#include "cli/cli_printer.h"

namespace {

const QString kPort_Detail = QStringLiteral("port=");

// The next time of a periodic deadline that has come: one period on, or (when that has passed as
// well, the loop was held) one period from now; missed times are dropped.
qint64 Next_Period(qint64 due, qint64 period, qint64 now) {
    // Example: due 1000, period 500. At now 1200 the result is 1500. At now 2100 the 1500 has
    // passed as well, so the result is 2600, and 1500 and 2000 are dropped.
    due += period;
    return due <= now ? now + period : due;
}

}  // namespace

Cli_Watch::Cli_Watch(Cli_Session& session, Session_Clock& clock, Setup setup,
                     std::function<void(const QString&)> line, QObject* parent)
    : QObject(parent), session_(session), clock_(clock), setup_(std::move(setup)), line_(std::move(line)) {
    connect(&clock_, &Session_Clock::wake, this, &Cli_Watch::Clock_Woke);
    // A valid event line from the board: check at once.
    connect(&session_, &Cli_Session::eventReceived, this, [this] {
        check_due_ = true;
        Next();
    });
}

void Cli_Watch::Start() {
    const qint64 now = clock_.Now_Ms();
    // The first deadlines are one period on, but acquire_due_ and check_due_ start true, so Next
    // takes the port, or checks the board, at once.
    next_interval_ = now + setup_.interval_ms;
    next_poll_ = now + kData_Poll_Ms;
    Arm();
    Next();
}

void Cli_Watch::Stop() {
    stopping_ = true;
    clock_.Cancel_Wake();
}

void Cli_Watch::Line(const QString& action, const QString& outcome, const QString& detail) {
    QString text = action + QLatin1Char(' ') + outcome;
    if (!detail.isEmpty())
        text += QLatin1Char(' ') + detail;
    line_(text);
}

// ---- time

void Cli_Watch::Arm() {
    if (stopping_)
        return;
    // The wake goes to the earliest pending deadline, so none of them is passed over.
    qint64 at = std::min(next_interval_, next_poll_);
    if (settle_at_)
        at = std::min(at, *settle_at_);
    clock_.Wake_At(at);
}

void Cli_Watch::Clock_Woke() {
    // What has come runs in the order of its times.
    while (!stopping_) {
        const qint64 now = clock_.Now_Ms();
        // When times are equal the settle read goes first, then the poll, then the interval.
        if (settle_at_ && *settle_at_ <= now && *settle_at_ <= next_poll_ && *settle_at_ <= next_interval_) {
            settle_at_.reset();
            Data_File_Settled();
        } else if (next_poll_ <= now && next_poll_ <= next_interval_) {
            next_poll_ = Next_Period(next_poll_, kData_Poll_Ms, now);
            Poll_Data_File();
        } else if (next_interval_ <= now) {
            next_interval_ = Next_Period(next_interval_, setup_.interval_ms, now);
            Interval_Passed();
        } else {
            // Nothing more has come: the loop runs every deadline that passed while the loop was
            // held, and stops here.
            break;
        }
    }
    // Re-armed after the loop, because the handlers above have moved the deadlines.
    Arm();
}

void Cli_Watch::Interval_Passed() {
    // With a port the interval checks the board; without one it tries to take the port again.
    if (port_ok_)
        check_due_ = true;
    else
        acquire_due_ = true;
    Next();
}

// ---- the board

void Cli_Watch::Next() {
    // While an operation runs, the due flags stay set and are picked up when its callback calls
    // Next.
    if (working_ || stopping_)
        return;
    if (!port_ok_) {
        if (!acquire_due_)
            return;
        acquire_due_ = false;
        working_ = true;
        session_.Take_Port(setup_.port, [this](bool open) {
            working_ = false;
            if (stopping_)
                return;
            if (open) {
                port_ok_ = true;
                // A freshly taken port is checked at once by the Next call below.
                check_due_ = true;
                Line(QStringLiteral("connect"), QStringLiteral("ok"), kPort_Detail + session_.Port_Name());
            } else {
                Line(QStringLiteral("connect"),
                     session_.Port_Busy() ? QStringLiteral("port-busy") : QStringLiteral("no-port"),
                     session_.Port_Failure());
            }
            Next();
        });
        return;
    }
    // A send goes before a check; check_due_ stays set and runs after the send.
    if (send_due_) {
        send_due_ = false;
        Send();
        return;
    }
    if (check_due_) {
        check_due_ = false;
        Check();
    }
}

void Cli_Watch::Check() {
    working_ = true;
    session_.Verify(setup_.data.wire, [this](const Cli_Session::Result& r) {
        working_ = false;
        if (stopping_)
            return;
        // Only a difference that came with a reading leads to a send. A difference without a
        // reading is printed as a failed check.
        if (r.outcome == Outcome::Differs && r.reading) {
            send_due_ = true;
            send_reason_ = QStringLiteral("reason=board-differs rows=") +
                           Row_List(Rows_That_Differ(*r.reading, setup_.data.wire));
        } else if (r.outcome != Outcome::Ok) {
            Line(QStringLiteral("check"), Outcome_Word(r.outcome), kPort_Detail + session_.Port_Name());
            if (Exit_Status_For(r.outcome) == Exit_No_Board)
                port_ok_ = false;  // searched for again at the next interval
        }
        Next();
    });
}

void Cli_Watch::Send() {
    working_ = true;
    // Copied, because a file change or another check may overwrite send_reason_ while this send
    // runs.
    const QString reason = send_reason_;
    session_.Send(setup_.data.rows, [this, reason](const Cli_Session::Result& r) {
        working_ = false;
        if (stopping_)
            return;
        Line(QStringLiteral("send"), Outcome_Word(r.outcome),
             kPort_Detail + session_.Port_Name() + QLatin1Char(' ') + reason);
        // As in Check: a no-board outcome makes the next interval search for the port rather than
        // check.
        if (Exit_Status_For(r.outcome) == Exit_No_Board)
            port_ok_ = false;
        Next();
    });
}

// ---- the data file

void Cli_Watch::Data_File_Touched() {
    Poll_Data_File();
    // Re-armed because the poll may have set a settle deadline earlier than the current wake.
    Arm();
}

void Cli_Watch::Poll_Data_File() {
    // While a second read is awaited, polls are skipped; the settle read takes over the change.
    if (stopping_ || settle_at_)
        return;
    QString error;
    const std::optional<QByteArray> content = Read_Data_File(setup_.data_path, &error);
    if (!content) {
        // A failure is printed once, and again only after a successful read has come in between.
        if (!data_failure_shown_)
            Line(QStringLiteral("load"), QStringLiteral("failed"), error);
        data_failure_shown_ = true;
        return;
    }
    data_failure_shown_ = false;
    // Bytes equal to the ones last taken are no change.
    if (*content == setup_.data.bytes)
        return;
    // Taken once two reads a moment apart agree: a writer may be half-way through.
    data_pending_ = *content;
    settle_at_ = clock_.Now_Ms() + kSettle_Ms;
}

void Cli_Watch::Data_File_Settled() {
    const std::optional<QByteArray> content = Read_Data_File(setup_.data_path, nullptr);
    if (!content)
        return;  // the poll reports it
    // The file changed again within 200 ms: the wait restarts from the newest bytes, so a writer
    // that keeps writing delays the take.
    if (*content != data_pending_) {
        data_pending_ = *content;
        settle_at_ = clock_.Now_Ms() + kSettle_Ms;
        return;
    }
    const Data_Rows data = Data_Rows::From(*content, setup_.settings);
    // Rows are compared as data text: bytes that fit to the same rows only replace the stored
    // bytes, so later polls see no change and nothing is sent.
    const bool same_rows = Data_Text_Of(data.rows) == Data_Text_Of(setup_.data.rows);
    if (same_rows) {
        setup_.data.bytes = data.bytes;
        return;
    }
    // Later checks compare the board against these new rows as well.
    setup_.data = data;
    send_due_ = true;
    send_reason_ = QStringLiteral("reason=file-changed");
    Next();
}
