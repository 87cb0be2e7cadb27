/*
 * Provides the process-wide clock, a real one over Qt timers and a manual one whose time moves on
 * request. Both hand out timer handles counting up from 1, which leaves 0 free for callers to mean
 * "no timer". A coroutine sleep is built on startTimer alone, so it follows whichever clock it is
 * called on.
 */
#include "runtime/clock.h"

#include <QElapsedTimer>
#include <QTimer>

#include <unordered_map>

namespace tavrolo::runtime {

namespace {
std::shared_ptr<Clock> &sharedSlot()
{
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
} // namespace

std::shared_ptr<Clock> Clock::shared()
{
    return sharedSlot();
}

// Null puts a fresh system clock back. Code that already holds the previous clock keeps using that
// one.
void Clock::setShared(std::shared_ptr<Clock> clock)
{
    sharedSlot() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

// A delay of zero or less completes without suspending. Otherwise only the timer's callback
// resumes the coroutine, through a plain pointer to this clock, so the clock must live until then.
QCoro::Task<void> Clock::sleep(Milliseconds delay)
{
    // A QObject-free awaiter: the timer callback resumes the coroutine.
    struct Awaiter
    {
        Clock *clock;
        Milliseconds delay;

        bool await_ready() const noexcept { return delay.count() <= 0; }

        void await_suspend(std::coroutine_handle<> handle)
        {
            clock->startTimer(delay, [handle]() { handle.resume(); });
        }

        void await_resume() const noexcept {}
    };

    co_await Awaiter{this, delay};
}

struct SystemClock::Private
{
    QElapsedTimer elapsed;
    int nextHandle = 1;
    std::unordered_map<int, QTimer *> timers;
};

SystemClock::SystemClock()
    : d(std::make_shared<Private>())
{
    d->elapsed.start();
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

Milliseconds SystemClock::monotonic() const
{
    return Milliseconds(d->elapsed.elapsed());
}

int SystemClock::startTimer(Milliseconds delay, std::function<void()> callback)
{
    const int handle = d->nextHandle++;
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    d->timers.emplace(handle, timer);
    connect(timer, &QTimer::timeout, this, [this, handle, timer, callback = std::move(callback)]() {
        // The handle is dropped before the callback runs, so cancelling it from inside the
        // callback finds nothing. The timer is still emitting its signal here and owns the running
        // lambda's connection, hence the deferred deletion.
        d->timers.erase(handle);
        timer->deleteLater();
        callback();
    });
    timer->start(static_cast<int>(std::max<Milliseconds::rep>(0, delay.count())));
    return handle;
}

void SystemClock::cancelTimer(int handle)
{
    auto it = d->timers.find(handle);
    if (it == d->timers.end())
        return;
    it->second->stop();
    it->second->deleteLater();
    d->timers.erase(it);
}

ManualClock::ManualClock(QDateTime start)
    : m_start(std::move(start))
{}

QDateTime ManualClock::now() const
{
    return m_start.addMSecs(m_elapsed.count());
}

Milliseconds ManualClock::monotonic() const
{
    return m_elapsed;
}

int ManualClock::startTimer(Milliseconds delay, std::function<void()> callback)
{
    const int handle = m_nextHandle++;
    // A zero or negative delay is due at the current time but does not run here; it waits for
    // advance, where even advance(0) fires it.
    m_timers.emplace(std::make_pair(m_elapsed + std::max(Milliseconds(0), delay), handle),
                     std::move(callback));
    return handle;
}

void ManualClock::cancelTimer(int handle)
{
    // The map is sorted by due time, so finding a handle takes a scan of all entries.
    std::erase_if(m_timers, [handle](const auto &item) { return item.first.second == handle; });
}

void ManualClock::advance(Milliseconds by)
{
    const Milliseconds target = m_elapsed + by;
    // Callbacks may start new timers; take the earliest due one each time.
    while (!m_timers.empty() && m_timers.begin()->first.first <= target) {
        // The entry leaves the map before its callback runs, so the callback may start or cancel
        // timers. With advance(15) from 0, a timer due at 10 that starts another with delay 5 sees
        // that one fire too, at 15.
        auto node = m_timers.extract(m_timers.begin());
        m_elapsed = node.key().first;
        node.mapped()();
    }
    m_elapsed = target;
}

void ManualClock::setNow(const QDateTime &now)
{
    // Shifts only the wall time: with 500 ms elapsed, setting 12:00:00.000 stores 11:59:59.500 as
    // the start. Monotonic time and due timers stay put.
    m_start = now.addMSecs(-m_elapsed.count());
}

} // namespace tavrolo::runtime
