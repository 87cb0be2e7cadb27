#include "features/settings/athlete_settings_repository.h"

#include "common/date_time.h"
#include "data/database/athlete_settings_table.h"
#include "data/database/query.h"
#include "data/database/session.h"
#include "data/database/settings_row.h"
#include "data/database/tavrolo_database.h"
#include "features/settings/internal/zone_json.h"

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

constexpr std::array<std::pair<AthleteGender, const char *>, 3> genderNames{{
    {AthleteGender::male, "male"},
    {AthleteGender::female, "female"},
    {AthleteGender::other, "other"},
}};

template<typename Enum, std::size_t N>
QString nameIn(const std::array<std::pair<Enum, const char *>, N> &names, Enum value)
{
    for (const auto &[candidate, name] : names) {
        if (candidate == value)
            return QString::fromLatin1(name);
    }
    return QString::fromLatin1(names.front().second);
}

// An unknown name reads as the first (default) value.
template<typename Enum, std::size_t N>
Enum valueNamed(const std::array<std::pair<Enum, const char *>, N> &names, const QString &name)
{
    for (const auto &[value, candidate] : names) {
        if (name == QLatin1String(candidate))
            return value;
    }
    return names.front().first;
}

AthleteSettings fromRow(const AthleteSettingsEntity &row)
{
    return {.heartRateZones = heartRateZonesFromJson(row.heartRateZonesJson),
            .paceZones = paceZonesFromJson(row.paceZonesJson),
            .powerZones = powerZonesFromJson(row.powerZonesJson),
            .maxHeartRate = row.maxHeartRate,
            .ftp = row.ftp,
            .weightKg = row.weightKg,
            .speedUnit = valueNamed(speedUnitNames, row.speedUnit),
            .onboardingCompleted = row.onboardingCompleted,
            .ftpa = row.ftpa,
            .lthr = row.lthr,
            .vo2max = row.vo2max,
            .gender = valueNamed(genderNames, row.gender),
            .restingHeartRate = row.restingHeartRate};
}

// Every value the settings model; the other columns of the row stay as they are.
void writeInto(AthleteSettingsEntity &row, const AthleteSettings &settings)
{
    row.heartRateZonesJson = toJson(settings.heartRateZones);
    row.paceZonesJson = toJson(settings.paceZones);
    row.powerZonesJson = toJson(settings.powerZones);
    row.maxHeartRate = settings.maxHeartRate;
    row.ftp = settings.ftp;
    row.weightKg = settings.weightKg;
    row.speedUnit = nameIn(speedUnitNames, settings.speedUnit);
    row.onboardingCompleted = settings.onboardingCompleted;
    row.ftpa = settings.ftpa;
    row.lthr = settings.lthr;
    row.vo2max = settings.vo2max;
    row.gender = nameIn(genderNames, settings.gender);
    row.restingHeartRate = settings.restingHeartRate;
}

// A first save has no sport-specific zones to keep: they are stored as empty maps.
AthleteSettingsEntity newRow()
{
    AthleteSettingsEntity row;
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
        writeInto(row, settings);
        return fromRow(database::SaveSettingsRow<AthleteSettingsEntities>{row, now}(session));
    }
};
} // namespace

QCoro::Task<AthleteSettings> AbstractAthleteSettingsRepository::loadAthleteSettings()
{
    std::optional<AthleteSettings> stored = co_await getSettings();
    if (!stored)
        co_return AthleteSettings::defaultSettings();
    co_return std::move(*stored);
}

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
