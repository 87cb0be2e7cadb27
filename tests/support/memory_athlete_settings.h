/*
 * Stands in for the settings repository with a single optional value, while public fields let a
 * test script delays and failures and count the calls. Reads and writes are coroutines, so a test
 * can let them overlap and check what the caller makes of the order.
 */
#pragma once

#include "features/settings/athlete_settings_repository.h"

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tavrolo::testing {

/// The athlete settings in memory; reads can be delayed and writes made to fail.
class MemoryAthleteSettingsStore final : public settings::AbstractAthleteSettingsRepository
{
public:
    QCoro::Task<std::optional<settings::AthleteSettings>> getSettings() override
    {
        // Copied before the wait, so a slow read answers what was stored when it began: if B is
        // saved during a 50 ms read of A, the read still gives A.
        std::optional<settings::AthleteSettings> answer = stored;
        std::chrono::milliseconds delay{0};
        // Each read uses up one delay, a failing one too; once the queue is empty, reads no longer
        // wait.
        if (!readDelays.empty()) {
            delay = readDelays.front();
            readDelays.pop_front();
        }
        ++reads;
        if (failReads)
            throw std::runtime_error("disk unreadable");
        if (delay.count() > 0)
            co_await QCoro::sleepFor(delay);
        co_return answer;
    }

    QCoro::Task<settings::AthleteSettings> saveSettings(settings::AthleteSettings settings) override
    {
        ++writes;
        if (writeDelay.count() > 0)
            co_await QCoro::sleepFor(writeDelay);
        // Tested after the wait, so the flag can still change meanwhile. A failed write is counted
        // but leaves the stored value alone.
        if (failWrites)
            throw std::runtime_error("disk full");
        stored = settings;
        co_return settings;
    }

    std::optional<settings::AthleteSettings> stored;
    std::deque<std::chrono::milliseconds> readDelays;
    std::chrono::milliseconds writeDelay{0};
    bool failReads = false;
    bool failWrites = false;
    int reads = 0;
    int writes = 0;
};

/// A store that holds `settings` from the start (none: the athlete saved none yet).
inline std::shared_ptr<MemoryAthleteSettingsStore>
athleteSettingsHolding(std::optional<settings::AthleteSettings> settings)
{
    auto store = std::make_shared<MemoryAthleteSettingsStore>();
    store->stored = std::move(settings);
    return store;
}

} // namespace tavrolo::testing
