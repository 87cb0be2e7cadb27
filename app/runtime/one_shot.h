#pragma once

#include "runtime/clock.h"

#include <QCoreApplication>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::runtime {

/// A value set once that any number of coroutines can await. Several sources may race to set
/// it (a signal, a time-out on the clock, a cancel): the first wins, later ones are ignored,
/// and settling runs the clean-ups the sources left, so a settled wait keeps no timer or
/// connection alive. Waiters resume on a later turn of the event loop, never inside set().
/// GUI thread only.
template<typename T>
class OneShot final
{
public:
    OneShot() = default;
    OneShot(const OneShot &) = delete;
    OneShot &operator=(const OneShot &) = delete;

    ~OneShot()
    {
        if (!m_value)
            settle();
    }

    [[nodiscard]] bool isSet() const { return m_value.has_value(); }

    /// Only the first call counts; true for it.
    bool set(T value)
    {
        if (m_value)
            return false;
        m_value = std::move(value);
        settle();
        auto waiters = std::move(m_waiters);
        m_waiters.clear();
        for (std::coroutine_handle<> waiter : waiters) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [waiter]() { waiter.resume(); },
                Qt::QueuedConnection);
        }
        return true;
    }

    /// Runs once when the value is set (or the shot is destroyed unset); at once when it is
    /// already set.
    void onSettled(std::function<void()> cleanUp)
    {
        if (m_value) {
            cleanUp();
            return;
        }
        m_cleanUps.push_back(std::move(cleanUp));
    }

    /// Sets `value` after `delay` on the clock unless something else sets it first; setting
    /// cancels the timer.
    static void timeOutAfter(const std::shared_ptr<OneShot> &shot,
                             std::shared_ptr<Clock> clock,
                             Milliseconds delay,
                             T value)
    {
        if (shot->isSet())
            return;
        const std::weak_ptr<OneShot> weak = shot;
        const int timer = clock->startTimer(delay, [weak, value = std::move(value)]() {
            if (const auto target = weak.lock())
                target->set(value);
        });
        shot->onSettled([clock = std::move(clock), timer]() { clock->cancelTimer(timer); });
    }

    struct Awaiter
    {
        std::shared_ptr<OneShot> shot;

        [[nodiscard]] bool await_ready() const noexcept { return shot->m_value.has_value(); }

        void await_suspend(std::coroutine_handle<> handle) { shot->m_waiters.push_back(handle); }

        T await_resume() const { return *shot->m_value; }
    };

    /// Awaiting keeps the shared state alive.
    static Awaiter wait(std::shared_ptr<OneShot> shot) { return Awaiter{std::move(shot)}; }

private:
    void settle()
    {
        auto cleanUps = std::move(m_cleanUps);
        m_cleanUps.clear();
        for (auto &cleanUp : cleanUps)
            cleanUp();
    }

    std::optional<T> m_value;
    std::vector<std::coroutine_handle<>> m_waiters;
    std::vector<std::function<void()>> m_cleanUps;
};

} // namespace tavrolo::runtime
