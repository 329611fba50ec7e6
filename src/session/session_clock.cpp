/*
 * The real session clock counts milliseconds from its construction and emits wake() from one
 * precise single-shot timer.
 */
#include "session/session_clock.h"

Steady_Clock::Steady_Clock(QObject* parent) : Session_Clock(parent) {
    started_.start();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &Session_Clock::wake);
}

qint64 Steady_Clock::Now_Ms() const {
    return started_.elapsed();
}

void Steady_Clock::Wake_At(qint64 at_ms) {
    // A time already past starts the timer at zero, so it fires at once.
    timer_.start(static_cast<int>(qMax<qint64>(0, at_ms - Now_Ms())));
}

void Steady_Clock::Cancel_Wake() {
    timer_.stop();
}
