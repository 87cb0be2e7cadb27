#pragma once

#include "features/settings/athlete_settings.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavrolo::database {
class TavroloDatabase;
}

namespace tavrolo::settings {

/// The store of the athlete settings.
class AbstractAthleteSettingsRepository
{
public:
    virtual ~AbstractAthleteSettingsRepository() = default;

    /// The stored settings; nothing when none were ever saved. Throws when the stored row
    /// cannot be read.
    virtual QCoro::Task<std::optional<AthleteSettings>> getSettings() = 0;
    /// The stored settings, or the defaults when none were ever saved.
    QCoro::Task<AthleteSettings> loadAthleteSettings();
    /// Saves the settings and returns them as stored.
    virtual QCoro::Task<AthleteSettings> saveSettings(AthleteSettings settings) = 0;
};

/// The one "default" row of the `athlete_settings` table. A save rewrites the values the
/// settings model and keeps every other column of the stored row (sport-specific zones,
/// height, birth year, load metrics).
class SqliteAthleteSettingsRepository final : public AbstractAthleteSettingsRepository
{
public:
    explicit SqliteAthleteSettingsRepository(std::shared_ptr<database::TavroloDatabase> database);

    QCoro::Task<std::optional<AthleteSettings>> getSettings() override;
    QCoro::Task<AthleteSettings> saveSettings(AthleteSettings settings) override;

private:
    std::shared_ptr<database::TavroloDatabase> m_database;
};

} // namespace tavrolo::settings
