#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// The session's sense of time: a monotonic count of milliseconds and one wake-up call at a given
// time. The real clock uses the system's monotonic clock and a precise single-shot timer; tests put
// a clock in its place that they move by hand.
class Session_Clock : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    virtual qint64 Now_Ms() const = 0;
    // Emits wake() once Now_Ms() has reached at_ms (or soon after); replaces an earlier request.
    virtual void Wake_At(qint64 at_ms) = 0;
    virtual void Cancel_Wake() = 0;

  signals:
    void wake();
};

class Steady_Clock : public Session_Clock {
    Q_OBJECT
  public:
    explicit Steady_Clock(QObject* parent = nullptr);
    qint64 Now_Ms() const override;
    void Wake_At(qint64 at_ms) override;
    void Cancel_Wake() override;

  private:
    QElapsedTimer started_;
    QTimer timer_;
};
