#include "features/settings/athlete_settings_repository.h"

#include "common/date_time.h"
#include "data/database/athlete_settings_table.h"
#include "data/database/query.h"
#include "data/database/session.h"
#include "data/database/settings_row.h"
#include "data/database/tavrolo_database.h"

#include <array>
#include <utility>

namespace tavrolo::settings {

namespace {
using database::AthleteSettingsEntities;
using database::AthleteSettingsEntity;

constexpr std::array<std::pair<SpeedUnit, const char *>, 2> speedUnitNames{{
    {SpeedUnit::meters, "meters"},
    {SpeedUnit::miles, "miles"},
}};

QString nameOf(SpeedUnit unit)
{
    for (const auto &[candidate, name] : speedUnitNames) {
        if (candidate == unit)
            return QString::fromLatin1(name);
    }
    return QString::fromLatin1(speedUnitNames.front().second);
}

// An unknown unit reads as the default one.
SpeedUnit speedUnitNamed(const QString &name)
{
    for (const auto &[unit, candidate] : speedUnitNames) {
        if (name == QLatin1String(candidate))
            return unit;
    }
    return SpeedUnit::meters;
}

AthleteSettings fromRow(const AthleteSettingsEntity &row)
{
    return {.maxHeartRate = row.maxHeartRate,
            .ftp = row.ftp,
            .weightKg = row.weightKg,
            .speedUnit = speedUnitNamed(row.speedUnit),
            .onboardingCompleted = row.onboardingCompleted};
}

// A first save has no zones to keep: they are stored as empty lists and maps, which the
// athlete settings read as "no zones".
AthleteSettingsEntity newRow()
{
    AthleteSettingsEntity row;
    row.heartRateZonesJson = QStringLiteral("[]");
    row.paceZonesJson = QStringLiteral("[]");
    row.powerZonesJson = QStringLiteral("[]");
    row.sessionSpecificHeartRateZonesJson = QStringLiteral("{}");
    row.sessionSpecificPaceZonesJson = QStringLiteral("{}");
    row.sessionSpecificPowerZonesJson = QStringLiteral("{}");
    row.gender = QStringLiteral("male");
    return row;
}

database::Query defaultRow()
{
    return database::Query{.where = database::equals(&AthleteSettingsEntity::id,
                                                     QString::fromLatin1(database::settingsRowId))};
}

struct ReadSettings
{
    std::optional<AthleteSettings> operator()(database::Session &session) const
    {
        const std::optional<AthleteSettingsEntity> row =
            session.selectFirst<AthleteSettingsEntities>(defaultRow());
        if (!row)
            return std::nullopt;
        return fromRow(*row);
    }
};

struct WriteSettings
{
    AthleteSettings settings;
    common::DateTime now;

    AthleteSettings operator()(database::Session &session) const
    {
        AthleteSettingsEntity row =
            session.selectFirst<AthleteSettingsEntities>(defaultRow()).value_or(newRow());
        row.maxHeartRate = settings.maxHeartRate;
        row.ftp = settings.ftp;
        row.weightKg = settings.weightKg;
        row.speedUnit = nameOf(settings.speedUnit);
        row.onboardingCompleted = settings.onboardingCompleted;
        return fromRow(database::SaveSettingsRow<AthleteSettingsEntities>{row, now}(session));
    }
};
} // namespace

SqliteAthleteSettingsRepository::SqliteAthleteSettingsRepository(
    std::shared_ptr<database::TavroloDatabase> database)
    : m_database(std::move(database))
{}

QCoro::Task<std::optional<AthleteSettings>> SqliteAthleteSettingsRepository::getSettings()
{
    return m_database->read(ReadSettings{});
}

QCoro::Task<AthleteSettings> SqliteAthleteSettingsRepository::saveSettings(AthleteSettings settings)
{
    return m_database->transaction(WriteSettings{settings, common::DateTime::now()});
}

} // namespace tavrolo::settings
