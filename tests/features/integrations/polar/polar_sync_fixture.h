#pragma once

#include "features/integrations/polar/polar_backend.h"
#include "runtime/clock.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/polar_backend_preset.h"
#include "tests/features/integrations/provider_sync_fixture.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <memory>

namespace tavrolo::polar_integration::testing {

using namespace std::chrono_literals;
using tavrolo::testing::awaitTask;
using tavrolo::testing::PolarBackendPreset;
using tavrolo::testing::ScriptedResponse;

/// The epoch milliseconds of a local time, as the series keys give them.
inline std::string millisKey(int year, int month, int day, int hour, int minute)
{
    return std::to_string(
        common::DateTime::local(year, month, day, hour, minute).millisecondsSinceEpoch());
}

/// The Polar proxy on a fake backend, synced by a signed-in client (see ProviderSyncTest), and a
/// manual clock whose today is 20 March 2024.
class PolarSyncTest : public integrations::testing::ProviderSyncTest<PolarBackendPreset>
{
protected:
    [[nodiscard]] PolarBackend backend() const { return {m_client, m_clock, {}}; }

    [[nodiscard]] PolarStores stores() const { return PolarStores{m_database, m_store, {}}; }

    [[nodiscard]] static common::DateTime today() { return common::DateTime::local(2024, 3, 20); }

    /// Runs the task to its end, moving the manual clock on by each pause it waits for; the
    /// time moved is added up in `m_paused`.
    template<typename T>
    T drive(QCoro::Task<T> task)
    {
        std::optional<T> result;
        std::exception_ptr error;
        bool done = false;
        auto running = tavrolo::testing::detail::capture(std::move(task), result, error, done);
        spin(done);
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }

    void drive(QCoro::Task<void> task)
    {
        std::exception_ptr error;
        bool done = false;
        auto running = tavrolo::testing::detail::capture(std::move(task), error, done);
        spin(done);
        if (error)
            std::rethrow_exception(error);
    }

    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>(
        common::DateTime::local(2024, 3, 20, 12).toQDateTime());
    std::chrono::milliseconds m_paused{0};

private:
    void spin(const bool &done)
    {
        tavrolo::testing::spinUntilCalling(done, [this] {
            // Only the steps' pauses run on this clock, each 200 ms.
            if (m_clock->pendingTimers() > 0) {
                m_clock->advance(200ms);
                m_paused += 200ms;
            }
        });
    }
};

} // namespace tavrolo::polar_integration::testing
