#include "http_api/api_pipeline.h"
#include "http_api/api_request.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace tavrolo::http_api {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

constexpr int apiPort = 19001;

// One request through the whole pipeline, without a socket; `status` is set when it is answered
// (at once, or when the clock has moved past its delay).
QCoro::Task<void> sendThrough(ApiContextPtr context, QByteArray authorization, int *status)
{
    http::HttpServerRequest request;
    request.method = "GET";
    request.target = "/health";
    request.version = "HTTP/1.1";
    request.headers.emplace_back("Host", "127.0.0.1:" + QByteArray::number(apiPort));
    if (!authorization.isEmpty())
        request.headers.emplace_back("Authorization", "Basic " + authorization.toBase64());
    const http::HttpServerResponse response =
        co_await handleApiRequest(std::move(context), std::move(request));
    *status = response.status;
}

// The pipeline of an authenticated server on a clock of the test's own.
class LoginThrottleTest : public ::testing::Test
{
protected:
    LoginThrottleTest()
    {
        context = std::make_shared<ApiContext>(
            ApiContext{&registry,
                       apiPort,
                       BasicAuthConfig{true, QStringLiteral("u"), QStringLiteral("secret")},
                       clock,
                       std::make_shared<LoginThrottle>(clock),
                       std::make_shared<RefusalLog>(clock)});
    }

    // The lines a run would write to the daily file: info and above.
    [[nodiscard]] qsizetype fileLines() const
    {
        return std::ranges::count_if(log.events(), [](const logging::LogEvent &event) {
            return event.level >= logging::LogLevel::Info;
        });
    }

    tavrolo::testing::LogCapture log;
    runtime::ServiceRegistry registry;
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    ApiContextPtr context;
};

milliseconds expectedDelay(int failure)
{
    if (failure <= LoginThrottle::freeFailures)
        return 0ms;
    const int doublings = std::min(failure - LoginThrottle::freeFailures - 1, 6);
    return std::min(LoginThrottle::firstDelay * (1 << doublings), LoginThrottle::longestDelay);
}

// 10,000 wrong guesses one after another: each answer waits its delay (not a millisecond
// less), doubling from 100 ms to 5 s, so they take at least 13 hours, and the log gets about a
// line a minute of them, not a line each.
TEST_F(LoginThrottleTest, TenThousandWrongGuessesTakeTheThrottleTimeAndFewLogLines)
{
    constexpr int guesses = 10'000;
    milliseconds throttled{0};
    for (int i = 1; i <= guesses; ++i) {
        int status = 0;
        auto answering = sendThrough(context, "u:guess" + QByteArray::number(i), &status);
        const milliseconds delay = expectedDelay(i);
        if (delay > 0ms) {
            ASSERT_EQ(status, 0) << "guess " << i << " was answered before its delay";
            clock->advance(delay - 1ms);
            ASSERT_EQ(status, 0) << "guess " << i << " was answered before its delay";
            clock->advance(1ms);
        }
        ASSERT_EQ(status, 401) << "guess " << i;
        throttled += delay;
    }
    EXPECT_GE(throttled, milliseconds(static_cast<qint64>(guesses - 10) * 5000));
    const qint64 minutes = clock->monotonic() / RefusalLog::interval;
    EXPECT_LE(fileLines(), minutes + 2);
    EXPECT_LT(fileLines(), guesses / 10);
    const QStringList warnings = log.messages(logging::LogLevel::Warning);
    EXPECT_TRUE(std::ranges::any_of(warnings, [](const QString &line) {
        return line.startsWith(u"HTTP API: 1")
               && line.endsWith(u" refused logins in the last minute");
    })) << warnings.mid(0, 5).join(u'\n').toStdString();

    // The right credentials pass at once and clear the count: the next wrong one is free.
    int status = 0;
    auto passing = sendThrough(context, "u:secret", &status);
    EXPECT_EQ(status, 200);
    auto wrong = sendThrough(context, "u:again", &status);
    EXPECT_EQ(status, 401);
}

// Guesses sent side by side queue behind each other: the fifth of them is answered only after
// the delays of all five.
TEST_F(LoginThrottleTest, GuessesSentSideBySideAreNoFaster)
{
    int status = 0;
    for (int i = 0; i < LoginThrottle::freeFailures; ++i) {
        auto free = sendThrough(context, "u:free", &status);
        ASSERT_EQ(status, 401);
    }
    std::array<int, 5> statuses{};
    std::vector<QCoro::Task<void>> parallel;
    for (int &each : statuses)
        parallel.push_back(sendThrough(context, "u:side", &each));
    // 100, then 200, 400, 800 and 1,600 ms more, one after the other.
    const std::array<milliseconds, 5> answeredAt{100ms, 300ms, 700ms, 1500ms, 3100ms};
    milliseconds now{0};
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        clock->advance(answeredAt[i] - now - 1ms);
        EXPECT_EQ(statuses[i], 0) << i;
        clock->advance(1ms);
        now = answeredAt[i];
        EXPECT_EQ(statuses[i], 401) << i;
    }
}

// Requests that are refused at once (no credentials, a foreign origin) come as fast as a
// client sends them; 10,000 within a minute write two lines: the first in full and the count.
TEST_F(LoginThrottleTest, AFloodOfRefusalsWritesTheFirstInFullAndOneCountAMinute)
{
    for (int i = 0; i < 10'000; ++i) {
        int status = 0;
        auto asking = sendThrough(context, {}, &status);
        ASSERT_EQ(status, 401);
    }
    EXPECT_EQ(fileLines(), 1);
    clock->advance(RefusalLog::interval);
    EXPECT_EQ(log.messages(logging::LogLevel::Warning),
              (QStringList{QStringLiteral("HTTP API: Missing Authorization header"),
                           QStringLiteral("HTTP API: 10,000 refused logins in the last minute")}));
    // A quiet minute ends the count; the next refusal is written in full again.
    clock->advance(RefusalLog::interval);
    int status = 0;
    auto later = sendThrough(context, {}, &status);
    EXPECT_EQ(log.messages(logging::LogLevel::Warning).size(), 3);
}

} // namespace
} // namespace tavrolo::http_api
