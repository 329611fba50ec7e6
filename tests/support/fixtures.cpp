/*
 * Supplies the shared test scaffolding: a program built in a scratch folder with in-memory or
 * system ports, loops that run the event loop until a deadline or a condition, a timer that closes
 * modal windows, a child process acting as the board, and a tmpfs mount that can turn read-only.
 * start() and wait_idle() read the program the constructor builds, so they come after it.
 * Start_For_Board_Tests chains start() with a short spin, then clears recorded modals and notices
 * so a test sees only what its own operation produced.
 */
#include "fixtures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include "memory_ports.h"
#include "session/board_session.h"
#include "ui/notify.h"
#include "ui/program_context.h"

// Events run in slices of at most 5 ms so the deadline is checked often; the call always takes the
// full time, e.g. Spin_Events(50) spends about 50 ms even with nothing pending.
void Spin_Events(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

Program_Fixture::Program_Fixture(bool memory_ports) {
    Init_Application();
    QDir(dir_.path()).mkpath(QStringLiteral("ports"));
    // Ten rows of zeros are written before the program is built; a failed open leaves no data file
    // and does not fail the fixture.
    QFile data(path(QStringLiteral("Tablo_data.tbl")));
    if (data.open(QIODevice::WriteOnly))
        data.write(QByteArray("0.000\r\n").repeated(10));
    // The registry passed here is the member ports, declared before program and so destroyed after
    // it.
    program = std::make_unique<Program>(memory_ports ? ports.Opener() : Port_Opener());
    Program_Context& a = program->context;
    a.Starting = true;
    a.Program_Dir = dir();
}

Program_Fixture::~Program_Fixture() {
    // Resetting here destroys the program before any member; left to member order, dir_, declared
    // last, would be removed first while the program still exists.
    program.reset();
}

void Program_Fixture::wait_idle(int ms) {
    Board_Session* s = program->session.get();
    QDeadlineTimer deadline(ms);
    // Whatever was asked for in this turn of the loop starts first.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Returns when the session is neither busy nor holding an upload, or when ms runs out; it does
    // not say which, so the caller checks the state it needs.
    while ((s->Busy() || s->Upload_Waiting()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void Program_Fixture::start() {
    QDeadlineTimer deadline(5000);
    // Gives up silently after 5 seconds if the start-up step never ran.
    while (form1()->Startup_Runs == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

Modal_Closer::Modal_Closer() {
    // Polling from a timer works because a modal's exec() keeps running the event loop while it
    // blocks the test.
    timer_.setInterval(20);
    connect(&timer_, &QTimer::timeout, this, &Modal_Closer::poll);
    timer_.start();
}

void Modal_Closer::poll() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w)
        return;
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
        seen << box->windowTitle() + QStringLiteral(": ") + box->text();
        box->accept();
        return;
    }
    // Other modals are recorded as the title, a colon and each non-empty label's text, space
    // separated.
    QString text = w->windowTitle() + QStringLiteral(":");
    for (QLabel* l : w->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            text += QLatin1Char(' ') + l->text();
    seen << text;
    if (auto* d = qobject_cast<QDialog*>(w)) {
        d->hide();
        d->done(QDialog::Accepted);
    }
}

Board_Sim::Board_Sim(const QString& ports_dir, int com, const QStringList& options) {
#ifdef BOARD_SIM_PATH
    // The log is named after the port number, e.g. com 5 gives board_sim_5.log, and an old one is
    // removed so received() shows only this run.
    log_ = ports_dir + QStringLiteral("/board_sim_%1.log").arg(com);
    QFile::remove(log_);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(BOARD_SIM_PATH),
                   QStringList{QStringLiteral("--ports-dir"), ports_dir, QStringLiteral("--com"),
                               QString::number(com), QStringLiteral("--log"), log_} +
                       options);
    QDeadlineTimer deadline(5000);
    QByteArray out;
    // Standard output is scanned for READY for up to 5 seconds; if the process exits or time runs
    // out first, ready_ stays false.
    while (!deadline.hasExpired() && process_.state() != QProcess::NotRunning) {
        process_.waitForReadyRead(50);
        out += process_.readAllStandardOutput();
        if (out.contains("READY")) {
            ready_ = true;
            break;
        }
    }
#else
    Q_UNUSED(ports_dir);
    Q_UNUSED(com);
    Q_UNUSED(options);
#endif
}

Board_Sim::~Board_Sim() {
    stop();
}

void Board_Sim::stop() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    // A polite terminate gets 3 seconds before kill, then one more second to reap the process.
    if (!process_.waitForFinished(3000))
        process_.kill();
    process_.waitForFinished(1000);
}

QList<QByteArray> Board_Sim::received() const {
    QFile f(log_);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A log ending in a newline splits into a trailing empty element, which is dropped so each
    // element is one received line.
    QList<QByteArray> lines = f.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

namespace {
bool Run_Mount(const QStringList& args) {
    QProcess mount;
    mount.start(QStringLiteral("mount"), args);
    // Counts as success only if mount finished within 5 seconds, exited normally and returned 0.
    return mount.waitForFinished(5000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
}
}  // namespace

Scratch_Mount::Scratch_Mount(const QString& path) : path_(path) {
    QDir().mkpath(path);
    mounted_ = Run_Mount({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                          QStringLiteral("size=1m"), QStringLiteral("tmpfs"), path});
}

Scratch_Mount::~Scratch_Mount() {
    // Unmounts only what this object mounted; the result of umount is not checked.
    if (!mounted_)
        return;
    QProcess umount;
    umount.start(QStringLiteral("umount"), {path_});
    umount.waitForFinished(5000);
}

bool Scratch_Mount::makeReadOnly() {
    return mounted_ && Run_Mount({QStringLiteral("-o"), QStringLiteral("remount,ro"), path_});
}

QByteArray Read_All(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write_All(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // On failure QVERIFY returns from Write_All only: the test is marked failed, but the caller
    // goes on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void Start_For_Board_Tests(Program_Fixture& fx, Modal_Closer& closer) {
    fx.start();
    Spin_Events(50);
    closer.seen.clear();
    Notices& notices = fx.ctx().notices;
    // Counters are reset after the spin, so notices raised by the start-up step are not counted;
    // one attempt with 300 ms then makes a failed exchange end quickly.
    notices.beeps = 0;
    notices.errors.clear();
    notices.transport_boxes = 0;
    fx.ctx().settings.attempts = 1;
    fx.ctx().settings.timeout_ms = 300;
}
