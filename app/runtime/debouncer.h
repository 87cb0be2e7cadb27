#pragma once

#include "runtime/clock.h"

#include <functional>
#include <memory>

namespace tavrolo::runtime {

/// Runs the last action it was given once the delay has passed without a newer one.
/// Restartable: each run() replaces a pending action and starts the delay again. Its timer
/// runs on the given clock (a ManualClock in tests); destroying the debouncer cancels it.
class Debouncer final
{
public:
    explicit Debouncer(Milliseconds delay, std::shared_ptr<Clock> clock = Clock::shared());
    ~Debouncer();
    Debouncer(const Debouncer &) = delete;
    Debouncer &operator=(const Debouncer &) = delete;

    void run(std::function<void()> action);
    void cancel();

    [[nodiscard]] bool isPending() const { return m_handle != 0; }

private:
    Milliseconds m_delay;
    std::shared_ptr<Clock> m_clock;
    int m_handle = 0;
};

} // namespace tavrolo::runtime
