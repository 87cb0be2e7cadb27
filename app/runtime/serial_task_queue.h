#pragma once

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace tavrolo::runtime {

/// A chain of asynchronous steps that runs each one after the step before it has ended, also
/// when that one failed: two writers of the same file never interleave. A step is started
/// only when its turn comes, so pass a callable that makes the task, not the task itself.
/// GUI thread only; the chain outlives the queue while steps are waiting.
class SerialTaskQueue final
{
public:
    SerialTaskQueue();

    /// step() once every step enqueued before it has ended; completes with its result or
    /// rethrows its failure. The callable is copied in and kept until the step has run.
    template<typename Step>
    auto enqueue(Step step) -> std::invoke_result_t<Step>
    {
        using Task = std::invoke_result_t<Step>;
        return runInTurn<Task>(m_chain, std::function<Task()>(std::move(step)));
    }

    /// Steps waiting for their turn, the running one not counted.
    [[nodiscard]] std::size_t waiting() const { return m_chain->waiting.size(); }

    [[nodiscard]] bool isBusy() const { return m_chain->busy; }

private:
    struct Chain
    {
        bool busy = false;
        std::deque<std::coroutine_handle<>> waiting;
    };

    // Awaiter and guard hold a plain pointer: the coroutine's parameter keeps the chain alive,
    // and awaiters with owning members are not destroyed reliably by every compiler.
    struct Turn
    {
        Chain *chain;

        [[nodiscard]] bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> waiter) const;

        void await_resume() const noexcept {}
    };

    /// Hands the turn to the next waiter on a later pass of the event loop, so a long chain
    /// never nests its resumptions on the stack.
    struct Release
    {
        Chain *chain;
        ~Release();
    };

    // The step travels as a std::function: a closure type as a coroutine parameter is not
    // destroyed reliably by every compiler this project builds with.
    template<typename Task>
    static Task runInTurn(std::shared_ptr<Chain> chain, std::function<Task()> step)
    {
        co_await Turn{chain.get()};
        const Release release{chain.get()};
        co_return co_await step();
    }

    std::shared_ptr<Chain> m_chain;
};

} // namespace tavrolo::runtime
