/*
 * Translates the stored athlete settings into the training code's own type, laid field by field
 * over that type's defaults.
 */
#include "shell/athlete_settings_bridge.h"

#include "features/settings/athlete_settings_repository.h"

namespace tavrolo::shell {

AthleteSettingsBridge::AthleteSettingsBridge(
    std::shared_ptr<settings::AbstractAthleteSettingsRepository> source)
    : m_source(std::move(source))
{}

QCoro::Task<training::AthleteSettings> AthleteSettingsBridge::loadAthleteSettings()
{
    // Fields not copied below keep their defaults, and with nothing stored the whole result is the
    // default.
    training::AthleteSettings result = training::AthleteSettings::defaultSettings();
    const std::optional<settings::AthleteSettings> stored = co_await m_source->getSettings();
    if (stored) {
        result.ftp = stored->ftp;
        result.maxHeartRate = stored->maxHeartRate;
        // A stored unit other than miles becomes Meters.
        result.speedUnit = stored->speedUnit == settings::SpeedUnit::miles
                               ? training::SpeedUnit::Miles
                               : training::SpeedUnit::Meters;
    }
    co_return result;
}

} // namespace tavrolo::shell
