#pragma once

#include <QDateTime>
#include <QObject>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace tavrolo::runtime {

using Milliseconds = std::chrono::milliseconds;

/// Wall time, monotonic time and timers, injectable so tests control "now", TTLs,
/// debounces and timeouts.
class Clock : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~Clock() override = default;

    [[nodiscard]] virtual QDateTime now() const = 0;
    /// Monotonic time since an arbitrary start.
    [[nodiscard]] virtual Milliseconds monotonic() const = 0;

    /// Runs callback once after delay (on the GUI thread). Returns a handle for cancel().
    virtual int startTimer(Milliseconds delay, std::function<void()> callback) = 0;
    virtual void cancelTimer(int handle) = 0;

    /// Completes after delay.
    QCoro::Task<void> sleep(Milliseconds delay);

    /// The process clock; tests may replace it with setShared().
    static std::shared_ptr<Clock> shared();
    static void setShared(std::shared_ptr<Clock> clock);
};

/// The real clock over QDateTime, QElapsedTimer and QTimer.
class SystemClock final : public Clock
{
    Q_OBJECT

public:
    SystemClock();
    [[nodiscard]] QDateTime now() const override;
    [[nodiscard]] Milliseconds monotonic() const override;
    int startTimer(Milliseconds delay, std::function<void()> callback) override;
    void cancelTimer(int handle) override;

private:
    struct Private;
    std::shared_ptr<Private> d;
};

/// A clock that only moves when advance() is called; due timers fire in time order.
class ManualClock final : public Clock
{
    Q_OBJECT

public:
    explicit ManualClock(QDateTime start = QDateTime::fromSecsSinceEpoch(1735689600, Qt::UTC));
    [[nodiscard]] QDateTime now() const override;
    [[nodiscard]] Milliseconds monotonic() const override;
    int startTimer(Milliseconds delay, std::function<void()> callback) override;
    void cancelTimer(int handle) override;

    void advance(Milliseconds by);
    void setNow(const QDateTime &now);

    [[nodiscard]] int pendingTimers() const { return static_cast<int>(m_timers.size()); }

private:
    QDateTime m_start;
    Milliseconds m_elapsed{0};
    int m_nextHandle = 1;
    // Keyed by due time then handle, so equal due times fire in start order.
    std::map<std::pair<Milliseconds, int>, std::function<void()>> m_timers;
};

} // namespace tavrolo::runtime
