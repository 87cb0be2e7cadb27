#pragma once

#include "runtime/clock.h"
#include "support/await_task.h"

#include <QCoreApplication>

namespace tavrolo::storage::testing {

/// Runs the event loop and moves a manual clock forward in steps until the task ends; the
/// elapsed clock time is added to *elapsed when given.
template<typename T>
T awaitOnClock(QCoro::Task<T> task,
               runtime::ManualClock &clock,
               runtime::Milliseconds step = runtime::Milliseconds(10),
               runtime::Milliseconds *elapsed = nullptr)
{
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    auto runner = tavrolo::testing::detail::capture(std::move(task), result, error, done);
    const auto start = clock.monotonic();
    for (int round = 0; !done && round < 100000; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!done) {
            clock.advance(step);
        }
    }
    if (elapsed) {
        *elapsed = clock.monotonic() - start;
    }
    if (!done) {
        throw tavrolo::testing::TaskTimeout();
    }
    if (error) {
        std::rethrow_exception(error);
    }
    return std::move(*result);
}

} // namespace tavrolo::storage::testing
