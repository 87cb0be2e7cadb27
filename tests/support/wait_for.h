#pragma once

#include <QDeadlineTimer>
#include <QTest>

#include <chrono>
#include <functional>

namespace tavrolo::testing {

/// Runs the event loop (deferred deletes too) until the condition holds; false when the time
/// runs out first. Assert on the result, e.g. `ASSERT_TRUE(waitFor([&] { ... }))`: unlike
/// Qt Test's retrying macros, which only return on failure, a GoogleTest assertion fails the test.
inline bool waitFor(const std::function<bool()> &condition,
                    std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    const QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        QTest::qWait(10);
    }
    return true;
}

} // namespace tavrolo::testing
