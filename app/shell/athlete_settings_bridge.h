#pragma once

#include "features/training/data/athlete_settings.h"

#include <memory>

namespace tavrolo::settings {
class AbstractAthleteSettingsRepository;
}

namespace tavrolo::shell {

/// Gives the training code (effort scores, capacity estimates) the athlete's stored
/// thresholds and unit through the one settings repository the shell registers. Zones are
/// not part of the stored settings this repository models, so none are handed on.
class AthleteSettingsBridge final : public training::AbstractAthleteSettingsRepository
{
public:
    explicit AthleteSettingsBridge(
        std::shared_ptr<settings::AbstractAthleteSettingsRepository> source);

    QCoro::Task<training::AthleteSettings> loadAthleteSettings() override;

private:
    std::shared_ptr<settings::AbstractAthleteSettingsRepository> m_source;
};

} // namespace tavrolo::shell
