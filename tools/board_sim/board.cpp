/*
 * Simulates a serial board on the master side of a pseudo-terminal: incoming bytes are split into
 * lines at CR LF, each accepted line is queued and answered one at a time, and the answers,
 * echoes, optional noise and periodic events all go through one output buffer. That buffer is
 * written at once or, when pacing, at 960 bytes a second, and a full client queue parks it behind
 * a write notifier. After the configured number of requests the board stops taking input, waits
 * for the client to read what is left, shuts down and emits finished. A null read notifier marks a
 * board that has shut down, and the input, queueing and pumping paths all stop on it.
 */
#include "board.h"

#include <unistd.h>

#include <QRandomGenerator>
#include <QSaveFile>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace boardsim {

namespace {

// 9600 baud, 8N1: ten bit times a byte, 960 bytes a second.
constexpr qint64 kBytesPerSecond = 960;
constexpr qint64 kNsPerSecond = 1000000000;

// Time, from the start of a paced run, at which byte number n (counted from 1) has fully left.
qint64 byteEndNs(qint64 n) {
    // Rounded up so a byte never counts as sent early: byte 1 ends at (1e9 + 959) / 960 = 1041667
    // ns, and byte 960 at exactly 1e9 ns.
    return (n * kNsPerSecond + kBytesPerSecond - 1) / kBytesPerSecond;
}

constexpr qint64 kDrainLimitNs = 1000LL * 1000 * 1000;  // the client gets 1 s to read the last answer
const QByteArray kStartRow = "0.000";

// Besides two polls with nothing unread, drain also needs this long since the last write before it
// counts as read.
constexpr qint64 kDrainQuietNs = 20LL * 1000 * 1000;

// The length is drawn from minLength to maxLength inclusive, since bounded() excludes its upper
// end; sizeof - 1 leaves the terminating NUL out of the character draw.
QByteArray garbageText(int minLength, int maxLength) {
    // No capital letters: garbage can never pass for READ, OK, ERROR, the identity or a modem line.
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789#$%&*+-/<>?@[]^_{|}~";
    auto* rng = QRandomGenerator::global();
    const int length = rng->bounded(minLength, maxLength + 1);
    QByteArray text;
    for (int i = 0; i < length; ++i) {
        text += kChars[rng->bounded(int(sizeof(kChars) - 1))];
    }
    return text;
}

// Makes bytes readable on one trace line: CR, LF and backslash get two-character escapes, and
// other control or non-ASCII bytes become lowercase hex, so 0x07 prints as \x07 and 0xff as \xff.
QByteArray printable(const QByteArray& bytes) {
    QByteArray out;
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (u < 0x20 || u >= 0x7f) {
            out += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0');
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

Board::Board(const Options& options, PseudoTerminal& pty, QObject* parent)
    : QObject(parent), opt_(options), pty_(pty) {
    for (int i = 0; i < kRowCount; ++i) {
        rows_ << kStartRow;
    }
    eventData_ = {"0", "0", "0"};
    settings_ = QByteArray("0,0,0,0,0,0,0,0,0,0,0,0,0,1,1,10,0,1,1").split(',');
    // Ties the default settings list to kSettingCount, which Sets requests and the read answer
    // both rely on.
    Q_ASSERT(settings_.size() == kSettingCount);

    // Single-shot, because pump() rearms it for the exact wait until the next byte is due.
    paceTimer_.setSingleShot(true);
    paceTimer_.setTimerType(Qt::PreciseTimer);
    connect(&paceTimer_, &QTimer::timeout, this, &Board::pump);

    eventTimer_.setTimerType(Qt::PreciseTimer);
    connect(&eventTimer_, &QTimer::timeout, this, &Board::sendEvent);

    drainTimer_.setInterval(5);
    connect(&drainTimer_, &QTimer::timeout, this, &Board::checkDrained);
}

Board::~Board() {
    shutdown();
}

// The log and stamp files are opened unbuffered in append mode so each line reaches the file when
// written; a failure fills error and returns before the clock or any notifier starts.
bool Board::start(QString& error) {
    if (!opt_.logFile.isEmpty()) {
        log_.setFileName(opt_.logFile);
        if (!log_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            error = QStringLiteral("cannot open log %1: %2").arg(opt_.logFile, log_.errorString());
            return false;
        }
    }
    if (!opt_.stampFile.isEmpty()) {
        stamps_.setFileName(opt_.stampFile);
        if (!stamps_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            error = QStringLiteral("cannot open stamps %1: %2").arg(opt_.stampFile, stamps_.errorString());
            return false;
        }
    }
    clock_.start();
    readNotifier_ = new QSocketNotifier(pty_.masterFd(), QSocketNotifier::Read, this);
    connect(readNotifier_, &QSocketNotifier::activated, this, &Board::onReadable);
    writeNotifier_ = new QSocketNotifier(pty_.masterFd(), QSocketNotifier::Write, this);
    // Stays off until a write finds the client's queue full, so the loop is not woken on every
    // writable moment.
    writeNotifier_->setEnabled(false);
    connect(writeNotifier_, &QSocketNotifier::activated, this, &Board::onWritable);
    if (opt_.eventEveryMs > 0) {
        eventTimer_.start(opt_.eventEveryMs);
    }
    return true;
}

void Board::shutdown() {
    paceTimer_.stop();
    eventTimer_.stop();
    drainTimer_.stop();
    // May run inside a notifier's own signal: disable now, delete once control is back in the loop.
    for (QSocketNotifier** n : {&readNotifier_, &writeNotifier_}) {
        if (*n) {
            (*n)->setEnabled(false);
            (*n)->deleteLater();
            *n = nullptr;
        }
    }
    // Safe to run twice, as the destructor does after a drain: the notifier pointers are already
    // null and closing a closed file does nothing.
    pty_.close();
    log_.close();
    stamps_.close();
}

void Board::onReadable() {
    char buffer[4096];
    for (;;) {
        // Reads until read() reports nothing more; a read of zero or EAGAIN ends the round, and
        // EINTR just retries.
        const ssize_t n = ::read(pty_.masterFd(), buffer, sizeof buffer);
        if (n > 0) {
            feed(buffer, n);
            if (!readNotifier_) {
                return;  // shut down while handling
            }
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            // Not expected while the slave is held open; do not spin on it.
            std::fprintf(stderr, "board_sim: read: %s\n", strerror(errno));
            readNotifier_->setEnabled(false);
            QTimer::singleShot(100, this, [this] {
                if (readNotifier_) {
                    readNotifier_->setEnabled(true);
                }
            });
        }
        return;
    }
}

// CR and LF are never stored; a line ends only where LF comes directly after CR, so "AB\rC\r\n"
// gives "ABC" and a lone LF ends nothing.
void Board::feed(const char* data, qsizetype size) {
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        previous_ = current_;
        current_ = byte;
        if (byte != '\r' && byte != '\n') {
            if (lineBuffer_.isEmpty()) {
                // The first byte of a line fixes the request's start time for the stamp file.
                requestStartNs_ = clock_.nsecsElapsed();
            }
            lineBuffer_ += char(byte);
            // Trimming only past twice the cap keeps the copy rare; the delivered line is still
            // cut to the newest kLineCap bytes.
            if (lineBuffer_.size() > 2 * kLineCap) {
                lineBuffer_ = lineBuffer_.right(kLineCap);  // keep the newest bytes
            }
        }
        if (previous_ == '\r' && current_ == '\n') {
            const QByteArray line = lineBuffer_.right(kLineCap);
            lineBuffer_.clear();
            onLine(line);
        }
    }
}

// Every line is logged and stamped, even one that is dropped; the stamp carries the text before
// '=' or, without one, the first 16 bytes.
void Board::onLine(const QByteArray& line) {
    if (log_.isOpen()) {
        log_.write(line + '\n');
    }
    if (stamps_.isOpen()) {
        const qsizetype end = line.indexOf('=');
        stamps_.write("request " + QByteArray::number(requestStartNs_) + ' ' +
                      (end < 0 ? line.left(16) : line.left(end)) + '\n');
    }
    trace("rx", line);
    if (dropping_ || (opt_.dropAfter > 0 && accepted_ >= opt_.dropAfter)) {
        return;  // the line is about to go: only logged
    }
    ++accepted_;
    pending_.enqueue(line);
    processNext();
}

void Board::processNext() {
    if (busy_ || pending_.isEmpty()) {
        return;
    }
    // busy_ keeps one request in progress; lines that arrive meanwhile wait in pending_ until
    // finishRequest calls back here.
    busy_ = true;
    inProgress_ = pending_.dequeue();
    if (opt_.echo && !opt_.silent) {
        queue(inProgress_ + "\r\n");
    }
    if (opt_.delayMs > 0) {
        QTimer::singleShot(opt_.delayMs, Qt::PreciseTimer, this, &Board::finishRequest);
    } else {
        finishRequest();
    }
}

// A request that got no reply still counts as handled, so dropAfter counts requests rather than
// answers; once reached, the drop replaces taking the next request.
void Board::finishRequest() {
    if (const auto reply = replyTo(inProgress_)) {
        if (opt_.modemLines) {
            queue(plainLine("+CCLK: \"26/12/11,10:00:00+00\""));
            queue(plainLine("OK"));
        }
        if (opt_.garbage) {
            queue(garbageText(4, 12) + '\n');
            queue(plainLine(garbageText(8, 24)));
        }
        queue(*reply);
    }
    inProgress_.clear();
    busy_ = false;
    ++handled_;
    if (opt_.dropAfter > 0 && handled_ >= opt_.dropAfter) {
        startDrop();
        return;
    }
    processNext();
}

std::optional<QByteArray> Board::replyTo(const QByteArray& line) {
    static const QByteArray ok = plainLine("OK");
    static const QByteArray error = plainLine("ERROR");
    if (opt_.silent) {
        return std::nullopt;
    }
    // Per-command silence and errors come before the checksum test, so a command listed in
    // silentOn stays silent even with a bad checksum.
    const Request r = parseRequest(line);
    if (r.command != Command::Unknown) {
        if (opt_.silentOn.contains(r.command)) {
            return std::nullopt;
        }
        if (opt_.errorOn.contains(r.command)) {
            return error;
        }
    }
    if (!r.checksumOk) {
        return error;
    }
    switch (r.command) {
        case Command::Who:
            // Who and Read take no payload; anything after the command gets ERROR.
            return r.payload.isEmpty() ? plainLine(opt_.identity) : error;
        case Command::Read:
            return r.payload.isEmpty() ? readAnswer() : error;
        case Command::Send: {
            const auto fields = splitFields(r.payload, kRowCount);
            if (!fields) {
                return error;
            }
            rows_ = *fields;
            writeState();
            emit rowsChanged(rows_);
            return ok;
        }
        case Command::Sets: {
            const auto fields = splitFields(r.payload, kSettingCount);
            if (!fields || !std::all_of(fields->begin(), fields->end(), isDecimalInteger)) {
                return error;
            }
            settings_ = *fields;
            writeState();
            emit settingsChanged(settings_);
            return ok;
        }
        // An Unknown command with a good checksum falls through to ERROR.
        case Command::Unknown:
            break;
    }
    return error;
}

// Resets every row to the start value, then stores and announces them like a Send would.
void Board::forgetRows() {
    for (QByteArray& row : rows_) {
        row = kStartRow;
    }
    if (opt_.verbose) {
        std::fprintf(stderr, "board_sim: rows forgotten\n");
    }
    writeState();
    emit rowsChanged(rows_);
}

QByteArray Board::readAnswer() const {
    if (opt_.rawRead) {
        // A raw answer containing ';' goes out as a plain line without framing; otherwise it is
        // framed, with a bad checksum if asked.
        return opt_.rawRead->contains(';') ? plainLine(*opt_.rawRead)
                                           : frame(*opt_.rawRead, opt_.badChecksum);
    }
    QByteArrayList fields = rows_ + eventData_ + settings_;
    Q_ASSERT(fields.size() == kReadFieldCount);
    // changedFields keys count from 1: key 1 replaces the first row's field.
    for (auto it = opt_.changedFields.cbegin(); it != opt_.changedFields.cend(); ++it) {
        fields[it.key() - 1] = it.value();
    }
    return frame(readAnswerBody(fields), opt_.badChecksum);
}

void Board::writeState() {
    if (opt_.stateFile.isEmpty()) {
        return;
    }
    QByteArray text;
    for (int i = 0; i < rows_.size(); ++i) {
        text += "row" + QByteArray::number(i + 1) + '=' + rows_[i] + '\n';
    }
    text += "settings=" + settings_.join(',') + '\n';
    // QSaveFile replaces the state file only on commit, so a reader never sees half of it; a
    // failure is only printed.
    QSaveFile file(opt_.stateFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        std::fprintf(stderr, "board_sim: cannot write state %s: %s\n", qPrintable(opt_.stateFile),
                     qPrintable(file.errorString()));
    }
}

void Board::queue(const QByteArray& bytes) {
    if (bytes.isEmpty() || !readNotifier_) {
        return;
    }
    trace("tx", bytes);
    // With nothing waiting and the pace timer idle, pacing counts afresh from now, so quiet time
    // is not spent as a burst.
    if (out_.isEmpty() && !blocked_ && !paceTimer_.isActive()) {
        paceBaseNs_ = clock_.nsecsElapsed();
        pacedSinceBase_ = 0;
    }
    out_ += bytes;
    if (!opt_.pace || !paceTimer_.isActive()) {
        pump();  // paced: a running timer sends the new bytes in their turn
    }
}

void Board::pump() {
    if (out_.isEmpty() || blocked_ || !readNotifier_) {
        return;
    }
    if (!opt_.pace) {
        writeOut(out_.size());
        return;
    }
    // Send every byte whose wire time has passed: a late timer sends two, so N bytes take
    // N / 960 s overall however the ticks fall.
    const qint64 now = clock_.nsecsElapsed();
    // Example: 10 ms after the base with nothing sent, 10e6 * 960 / 1e9 floors to 9 bytes due.
    const qint64 due = (now - paceBaseNs_) * kBytesPerSecond / kNsPerSecond - pacedSinceBase_;
    if (due > 0 && !writeOut(qMin<qint64>(due, out_.size()))) {
        return;
    }
    if (!out_.isEmpty()) {
        // Continuing the example, byte 10 ends at 10416667 ns, so the wait of 416667 ns rounds up
        // to a 1 ms timer.
        const qint64 waitNs = paceBaseNs_ + byteEndNs(pacedSinceBase_ + 1) - clock_.nsecsElapsed();
        paceTimer_.start(waitNs <= 0 ? 0 : int((waitNs + 999999) / 1000000));
    }
}

// Writes count bytes from the front of out_ and returns true only if all went; a full queue sets
// blocked_ and enables the write notifier, and a hard error discards all pending output.
bool Board::writeOut(qsizetype count) {
    qsizetype done = 0;
    while (done < count) {
        const ssize_t n = ::write(pty_.masterFd(), out_.constData() + done, size_t(count - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            std::fprintf(stderr, "board_sim: write: %s\n", strerror(errno));
            out_.clear();
            return false;
        }
        break;  // the client's input queue is full: wait until it reads
    }
    out_.remove(0, done);
    pacedSinceBase_ += done;
    if (done > 0) {
        lastWriteNs_ = clock_.nsecsElapsed();
        // The stamp marks when the last byte of a burst reached the client's queue.
        if (out_.isEmpty() && stamps_.isOpen()) {
            stamps_.write("answer-end " + QByteArray::number(lastWriteNs_) + '\n');
        }
    }
    if (done < count) {
        blocked_ = true;
        writeNotifier_->setEnabled(true);
        return false;
    }
    return true;
}

// The pace base restarts here so bytes held up while blocked do not all count as overdue at once.
void Board::onWritable() {
    writeNotifier_->setEnabled(false);
    blocked_ = false;
    paceBaseNs_ = clock_.nsecsElapsed();
    pacedSinceBase_ = 0;
    pump();
}

void Board::sendEvent() {
    // Events are not queued once drain has begun or while the backlog is over kEventBacklogCap.
    if (dropping_ || out_.size() + pty_.unreadByClient() > kEventBacklogCap) {
        return;  // nobody is reading: the event is lost, as on a line whose port is closed
    }
    ++eventCount_;
    // The first event carries '1', the second '0', and so on alternating.
    const char code1 = eventCount_ % 2 ? '1' : '0';
    queue(frame(eventBody(opt_.eventName, code1, '0'), opt_.badEvent));
}

// Stops events and pending requests, then polls every 5 ms, with one check at once.
void Board::startDrop() {
    dropping_ = true;
    eventTimer_.stop();
    pending_.clear();
    drainStartNs_ = -1;
    quietPolls_ = 0;
    drainTimer_.start();
    checkDrained();
}

void Board::checkDrained() {
    const qint64 now = clock_.nsecsElapsed();
    if (!out_.isEmpty() || blocked_) {
        return;  // still sending; the pace timer or the write notifier moves it on
    }
    // The one-second limit counts from the first poll that finds the output empty, not from the
    // drop.
    if (drainStartNs_ < 0) {
        drainStartNs_ = now;
    }
    // Closing the master flushes what the client has not read yet: give it time to read.
    quietPolls_ = pty_.unreadByClient() == 0 ? quietPolls_ + 1 : 0;
    // Two consecutive polls with nothing unread, plus 20 ms since the last write, count as read;
    // failing that, the board closes after the limit anyway.
    const bool read = quietPolls_ >= 2 && now - lastWriteNs_ >= kDrainQuietNs;
    if (!read && now - drainStartNs_ < kDrainLimitNs) {
        return;
    }
    shutdown();
    emit finished(0);
}

void Board::trace(const char* direction, const QByteArray& bytes) const {
    if (opt_.verbose) {
        std::fprintf(stderr, "board_sim: %s %s\n", direction, printable(bytes).constData());
    }
}

}  // namespace boardsim
