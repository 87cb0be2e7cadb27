#pragma once

#include "runtime/clock.h"

#include <QString>

#include <array>
#include <chrono>
#include <memory>

namespace tavrolo::http_api {

/// Wrong credentials slow the answers that follow them: the first few go out at once, then each
/// waits twice as long as the one before, from 100 ms up to 5 s. Waits queue one behind the
/// other, so guesses sent side by side are answered no faster than one after another. A
/// successful login clears it.
class LoginThrottle final
{
public:
    static constexpr int freeFailures = 3;
    static constexpr std::chrono::milliseconds firstDelay{100};
    static constexpr std::chrono::milliseconds longestDelay{5000};

    explicit LoginThrottle(std::shared_ptr<runtime::Clock> clock);

    /// Counts a failure; how long from now its answer waits.
    [[nodiscard]] std::chrono::milliseconds failed();
    void succeeded();

private:
    std::shared_ptr<runtime::Clock> m_clock;
    int m_failures = 0;
    /// When the last delayed answer goes out, on the clock's monotonic time.
    std::chrono::milliseconds m_lastAnswer{0};
};

/// Refusals written in proportion to the log: the first of a quiet spell in full, the others of
/// the minute counted and written as one line when it ends ("HTTP API: 958,056 refused logins
/// in the last minute"), minute after minute while they go on.
class RefusalLog final : public std::enable_shared_from_this<RefusalLog>
{
public:
    enum class Kind { login, otherOrigin };

    static constexpr std::chrono::milliseconds interval{60'000};

    explicit RefusalLog(std::shared_ptr<runtime::Clock> clock);

    /// A warning line of that kind: written when it opens a minute, else counted.
    void refused(Kind kind, const QString &line);

private:
    struct Minute
    {
        bool open = false;
        /// Every refusal of the minute, the one written in full too.
        qint64 counted = 0;
        bool firstWritten = false;
    };

    void startMinute(Kind kind, bool firstWritten);
    void minuteEnded(Kind kind);
    static void writeSummary(Kind kind, qint64 counted);

    std::shared_ptr<runtime::Clock> m_clock;
    std::array<Minute, 2> m_minutes{};
};

} // namespace tavrolo::http_api
