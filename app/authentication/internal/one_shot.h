#pragma once

#include <QCoreApplication>

#include <coroutine>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::authentication::internal {

/// A value set once that any number of coroutines can await. Waiters resume on a later turn
/// of the event loop, never inside set().
template<typename T>
class OneShot final
{
public:
    [[nodiscard]] bool isSet() const { return m_value.has_value(); }

    /// Only the first call counts.
    void set(T value)
    {
        if (m_value)
            return;
        m_value = std::move(value);
        auto waiters = std::move(m_waiters);
        m_waiters.clear();
        for (std::coroutine_handle<> waiter : waiters) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [waiter]() { waiter.resume(); },
                Qt::QueuedConnection);
        }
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
    std::optional<T> m_value;
    std::vector<std::coroutine_handle<>> m_waiters;
};

} // namespace tavrolo::authentication::internal
