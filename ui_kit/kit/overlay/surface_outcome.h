#pragma once

#include <any>
#include <coroutine>
#include <memory>

namespace tavrolo::kit {

/// The result of one overlay surface, awaited by the code that opened it. The first resolve()
/// wins; an empty value means the surface was dismissed. The waiting coroutine resumes on a later
/// turn of the event loop, never inside the click handler or destructor that resolved it.
class SurfaceOutcome final : public std::enable_shared_from_this<SurfaceOutcome>
{
public:
    void resolve(std::any value = {});

    [[nodiscard]] bool isResolved() const { return m_resolved; }

    [[nodiscard]] const std::any &value() const { return m_value; }

    /// Awaits the outcome; the awaiter keeps the outcome alive while suspended.
    struct Awaiter
    {
        std::shared_ptr<SurfaceOutcome> outcome;

        bool await_ready() const noexcept { return outcome->m_resolved; }

        void await_suspend(std::coroutine_handle<> handle) { outcome->m_waiter = handle; }

        std::any await_resume() const { return outcome->m_value; }
    };

private:
    bool m_resolved = false;
    std::any m_value;
    std::coroutine_handle<> m_waiter;
};

/// co_await outcome(ptr) yields the surface's value (empty when dismissed).
[[nodiscard]] inline SurfaceOutcome::Awaiter awaitOutcome(std::shared_ptr<SurfaceOutcome> outcome)
{
    return {std::move(outcome)};
}

} // namespace tavrolo::kit
