/*
 * Checks that AthleteSettingsBridge turns the stored settings into the training feature's own
 * AthleteSettings. A repository with a fixed value feeds the bridge, and awaitTask runs the load
 * to its end.
 */
#include "shell/athlete_settings_bridge.h"

#include "features/settings/athlete_settings_repository.h"
#include "support/await_task.h"

#include <gtest/gtest.h>

namespace tavrolo::shell {
namespace {

// Answers from memory. An empty optional means that nothing was saved yet, and saveSettings()
// replaces the value that later reads return.
class FixedSettingsRepository final : public settings::AbstractAthleteSettingsRepository
{
public:
    explicit FixedSettingsRepository(std::optional<settings::AthleteSettings> stored)
        : m_stored(stored)
    {}

    QCoro::Task<std::optional<settings::AthleteSettings>> getSettings() override
    {
        std::optional<settings::AthleteSettings> copy = m_stored;
        co_return copy;
    }

    QCoro::Task<settings::AthleteSettings> saveSettings(settings::AthleteSettings settings) override
    {
        m_stored = settings;
        co_return settings;
    }

private:
    std::optional<settings::AthleteSettings> m_stored;
};

TEST(AthleteSettingsBridgeTest, HandsOnTheStoredThresholdsAndUnit)
{
    // Values are set explicitly, so a bridge that ignored the repository would have to match all
    // three by chance.
    settings::AthleteSettings stored;
    stored.ftp = 260;
    stored.maxHeartRate = 192;
    stored.speedUnit = settings::SpeedUnit::miles;
    AthleteSettingsBridge bridge(std::make_shared<FixedSettingsRepository>(stored));

    const training::AthleteSettings read =
        tavrolo::testing::awaitTask(bridge.loadAthleteSettings());

    EXPECT_EQ(read.ftp, 260);
    EXPECT_EQ(read.maxHeartRate, 192);
    EXPECT_TRUE(read.usesMiles());
}

TEST(AthleteSettingsBridgeTest, NothingStoredGivesTheTrainingDefaults)
{
    AthleteSettingsBridge bridge(std::make_shared<FixedSettingsRepository>(std::nullopt));
    // An empty repository must give the complete default object, compared as a whole, and not an
    // error.
    EXPECT_EQ(tavrolo::testing::awaitTask(bridge.loadAthleteSettings()),
              training::AthleteSettings::defaultSettings());
}

} // namespace
} // namespace tavrolo::shell
