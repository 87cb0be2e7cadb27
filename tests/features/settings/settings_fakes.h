#pragma once

#include "common/navigation_context.h"
#include "features/settings/athlete_settings_repository.h"

#include <QStringList>
#include <qcoro/qcorotimer.h>

#include <chrono>
#include <deque>
#include <optional>
#include <stdexcept>

namespace tavrolo::settings::testing {

/// The athlete settings in memory; reads can be delayed and writes made to fail.
class MemoryAthleteSettingsStore final : public AbstractAthleteSettingsRepository
{
public:
    QCoro::Task<std::optional<AthleteSettings>> getSettings() override
    {
        std::optional<AthleteSettings> answer = stored;
        std::chrono::milliseconds delay{0};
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

    QCoro::Task<AthleteSettings> saveSettings(AthleteSettings settings) override
    {
        ++writes;
        if (writeDelay.count() > 0)
            co_await QCoro::sleepFor(writeDelay);
        if (failWrites)
            throw std::runtime_error("disk full");
        stored = settings;
        co_return settings;
    }

    std::optional<AthleteSettings> stored;
    std::deque<std::chrono::milliseconds> readDelays;
    std::chrono::milliseconds writeDelay{0};
    bool failReads = false;
    bool failWrites = false;
    int reads = 0;
    int writes = 0;
};

/// The snackbars shown, as "error|text" or "success|text".
class RecordingSnackbars final : public common::NavigationContext
{
public:
    bool isMounted() const override { return true; }

    double logicalWidth() const override { return 1440; }

    QCoro::Task<void> showErrorSnackbar(QString title, QString message) override
    {
        shown << QStringLiteral("error|") + title + message;
        co_return;
    }

    QCoro::Task<void> showSuccessSnackbar(QString title, QString message) override
    {
        shown << QStringLiteral("success|") + title + message;
        co_return;
    }

    QCoro::Task<void> showInfoSnackbar(QString title, QString message) override
    {
        shown << QStringLiteral("info|") + title + message;
        co_return;
    }

    QStringList shown;
};

} // namespace tavrolo::settings::testing
