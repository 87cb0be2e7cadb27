#pragma once

#include "features/settings/athlete_settings.h"
#include "features/settings/athlete_settings_repository.h"

// The training code reads the application's one athlete-settings model and its store.
namespace tavrolo::training {

using settings::AbstractAthleteSettingsRepository;
using settings::AthleteGender;
using settings::AthleteSettings;
using settings::HeartRateZone;
using settings::PaceZone;
using settings::PowerZone;
using settings::SpeedUnit;

} // namespace tavrolo::training
