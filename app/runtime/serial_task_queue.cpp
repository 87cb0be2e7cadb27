#include "runtime/serial_task_queue.h"

#include <QTimer>

namespace tavrolo::runtime {

SerialTaskQueue::SerialTaskQueue()
    : m_chain(std::make_shared<Chain>())
{}

bool SerialTaskQueue::Turn::await_ready() const noexcept
{
    if (chain->busy)
        return false;
    chain->busy = true;
    return true;
}

void SerialTaskQueue::Turn::await_suspend(std::coroutine_handle<> waiter) const
{
    chain->waiting.push_back(waiter);
}

SerialTaskQueue::Release::~Release()
{
    if (chain->waiting.empty()) {
        chain->busy = false;
        return;
    }
    // The turn passes straight to the next waiter (busy stays set), so a step enqueued in
    // between cannot overtake it.
    const std::coroutine_handle<> next = chain->waiting.front();
    chain->waiting.pop_front();
    QTimer::singleShot(0, [next] { next.resume(); });
}

} // namespace tavrolo::runtime
