/*
 * Keeps the athlete profile as one database row and converts between row and settings object by
 * way of an ordered JSON map. A read selects the row and passes it through fromRow(); a write goes
 * through toRow(), and what was saved comes back through fromRow(), so both results take the same
 * path. The SQLite store's reads, saves and zone updates first try the legacy import, then run a
 * function object on a database session. Their coroutines share the State by pointer, so they can
 * finish after the repository is gone. The abstract base offers plain load-then-save zone updates
 * for other stores.
 */
#include "features/settings/athlete_settings_repository.h"

#include "common/date_time.h"
#include "common/ordered_json_parse.h"
#include "data/database/athlete_settings_table.h"
#include "data/database/import_markers.h"
#include "data/database/query.h"
#include "data/database/session.h"
#include "data/database/settings_row.h"
#include "data/database/tavrolo_database.h"
#include "data/storage/legacy_file.h"
#include "data/storage/legacy_storage_importer.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <stdexcept>
#include <utility>

namespace tavrolo::settings {

namespace {
using database::AthleteSettingsEntities;
using database::AthleteSettingsEntity;
using Json = nlohmann::ordered_json;
using Importer = storage::LegacyStorageImporter<AthleteSettings>;

// A stored JSON column; an empty text is an empty list or map, as earlier builds left it.
Json column(const QString &text, const char *kind, bool isObject)
{
    if (text.trimmed().isEmpty())
        return isObject ? Json::object() : Json::array();
    Json value = common::parseOrderedJson(text.toStdString());
    // The column must hold exactly the expected container: "{}" fails where a list is wanted, "[]"
    // where a map is, and the text "null" fails for both. Throwing makes the whole read fail
    // instead of yielding empty zones, so a zone update over such a row stops before it writes.
    if (value.is_discarded() || (isObject ? !value.is_object() : !value.is_array())) {
        throw std::runtime_error(QStringLiteral("Stored %1 zones are not readable")
                                     .arg(QLatin1String(kind))
                                     .toStdString());
    }
    return value;
}

// Earlier builds read an unknown unit or gender as the default; a stored row still does.
QString knownOr(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *known : names) {
        if (name == QLatin1String(known))
            return name;
    }
    // The first name doubles as the default, so the order of a caller's list matters and the list
    // must not be empty. The match is case-sensitive: "Miles" against {"meters", "miles"} gives
    // "meters".
    return QString::fromLatin1(*names.begin());
}

// Chosen over the template below for strings, since a QString has to become UTF-8 text before it
// can enter the JSON. A missing value is written as an explicit null, so its key stays in the map.
Json optionalValue(const std::optional<QString> &value)
{
    return value ? Json(value->toStdString()) : Json(nullptr);
}

template<typename T>
Json optionalValue(const std::optional<T> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

AthleteSettings fromRow(const AthleteSettingsEntity &row)
{
    // The library reads a brace list as an object when every element is a pair that starts with a
    // string, so each entry here must keep that shape. The keys are the ones the settings' own map
    // form uses, which leaves the interpretation of the values to fromMap().
    Json map{
        {"heartRateZones", column(row.heartRateZonesJson, "heart-rate", false)},
        {"paceZones", column(row.paceZonesJson, "pace", false)},
        {"powerZones", column(row.powerZonesJson, "power", false)},
        {"maxHeartRate", row.maxHeartRate},
        {"ftp", row.ftp},
        {"weightKg", row.weightKg},
        {"speedUnit", knownOr(row.speedUnit, {"meters", "miles"}).toStdString()},
        {"sessionSpecificHeartRateZones",
         column(row.sessionSpecificHeartRateZonesJson, "session-specific heart-rate", true)},
        {"sessionSpecificPaceZones",
         column(row.sessionSpecificPaceZonesJson, "session-specific pace", true)},
        {"sessionSpecificPowerZones",
         column(row.sessionSpecificPowerZonesJson, "session-specific power", true)},
        {"onboardingCompleted", row.onboardingCompleted},
        {"acuteLoadMetric", optionalValue(row.acuteLoadMetric)},
        {"chronicLoadMetric", optionalValue(row.chronicLoadMetric)},
        {"ftpa", optionalValue(row.ftpa)},
        {"lthr", optionalValue(row.lthr)},
        {"vo2max", optionalValue(row.vo2max)},
        {"gender", knownOr(row.gender, {"male", "female", "other"}).toStdString()},
        {"heightCm", optionalValue(row.heightCm)},
        {"restingHeartRate", optionalValue(row.restingHeartRate)},
        {"birthYear", optionalValue(row.birthYear)},
        {"fileVersion", optionalValue(row.fileVersion)},
    };
    // Unlike the optional values above, a missing stamp leaves its key out altogether instead of
    // storing null.
    if (row.updatedAt)
        map["updatedAt"] = row.updatedAt->toIso8601String().toStdString();
    if (row.createdAt)
        map["createdAt"] = row.createdAt->toIso8601String().toStdString();
    return AthleteSettings::fromMap(map);
}

QString text(const Json &value)
{
    // The ordered JSON type writes its keys in the sequence they were added, so the order of the
    // sports in a session-specific map is kept in the text.
    return QString::fromStdString(value.dump());
}

// Every column from the settings' map form.
AthleteSettingsEntity toRow(const AthleteSettings &settings)
{
    // The map is const, and operator[] on a const JSON object requires the key to exist, so
    // toMap() has to supply all six zone keys even when the zones are empty.
    const Json map = settings.toMap();
    AthleteSettingsEntity row;
    // The fixed id makes every write address the same row.
    row.id = QString::fromLatin1(database::settingsRowId);
    row.heartRateZonesJson = text(map["heartRateZones"]);
    row.paceZonesJson = text(map["paceZones"]);
    row.powerZonesJson = text(map["powerZones"]);
    row.maxHeartRate = settings.maxHeartRate;
    row.ftp = settings.ftp;
    row.weightKg = settings.weightKg;
    row.speedUnit = speedUnitName(settings.speedUnit);
    row.sessionSpecificHeartRateZonesJson = text(map["sessionSpecificHeartRateZones"]);
    row.sessionSpecificPaceZonesJson = text(map["sessionSpecificPaceZones"]);
    row.sessionSpecificPowerZonesJson = text(map["sessionSpecificPowerZones"]);
    row.onboardingCompleted = settings.onboardingCompleted;
    row.acuteLoadMetric = settings.acuteLoadMetric;
    row.chronicLoadMetric = settings.chronicLoadMetric;
    row.ftpa = settings.ftpa;
    row.lthr = settings.lthr;
    row.vo2max = settings.vo2max;
    row.gender = genderName(settings.gender);
    row.heightCm = settings.heightCm;
    row.restingHeartRate = settings.restingHeartRate;
    row.birthYear = settings.birthYear;
    row.fileVersion = settings.fileVersion;
    // The stamps go in as the settings carry them; writeRow() passes the new save time beside the
    // row.
    row.updatedAt = settings.updatedAt;
    row.createdAt = settings.createdAt;
    return row;
}

// The stored columns hold whole seconds: the copy a save returns holds what a load reads.
common::DateTime nowInWholeSeconds()
{
    // A save at 12:00:00.750 is stamped 12:00:00. With the fraction kept, the returned settings
    // would hold a time that the next load does not give back.
    return common::DateTime::fromSecondsSinceEpoch(common::DateTime::now().secondsSinceEpoch(),
                                                   true);
}

// Works on any session, so it serves both a plain read and the read inside the zone update's
// transaction. Nothing is returned when there is no row, which leaves the choice of defaults to
// the caller.
struct ReadSettings
{
    std::optional<AthleteSettings> operator()(database::Session &session) const
    {
        const std::optional<AthleteSettingsEntity> row =
            session.selectFirst<AthleteSettingsEntities>(
                database::settingsRowQuery<AthleteSettingsEntities>());
        if (!row)
            return std::nullopt;
        return fromRow(*row);
    }
};

AthleteSettings
writeRow(database::Session &session, const AthleteSettings &settings, const common::DateTime &now)
{
    // Converts the row the save hands back rather than returning `settings`, so the caller gets
    // the profile as stored, stamps included.
    return fromRow(
        database::SaveSettingsRow<AthleteSettingsEntities>{toRow(settings), now}(session));
}

// Holds the settings and the time by value, so nothing in it refers back to the coroutine that
// queued the write.
struct WriteSettings
{
    AthleteSettings settings;
    common::DateTime now;

    AthleteSettings operator()(database::Session &session) const
    {
        return writeRow(session, settings, now);
    }
};

// Read, changed and written back in one writer transaction: no other write comes between.
struct UpdateZones
{
    // Receives the stored profile and returns the complete replacement. It runs inside the
    // transaction, and if it throws, nothing has been written yet.
    std::function<AthleteSettings(const AthleteSettings &)> change;
    common::DateTime now;

    void operator()(database::Session &session) const
    {
        // Reading here rather than before the transaction keeps recent changes: if the weight has
        // just gone from 70 to 72 kg, a zone update still writes 72.
        const std::optional<AthleteSettings> stored = ReadSettings{}(session);
        // Without a row the change is applied to the defaults, so a zone update made before the
        // first save creates a full profile.
        writeRow(session, change(stored.value_or(AthleteSettings::defaultSettings())), now);
    }
};

// The importer's write step. It passes no save time, so the row goes in with the stamps found in
// the legacy file.
void importRow(database::Session &session, const AthleteSettings &settings)
{
    database::importSettingsRow<AthleteSettingsEntities>(session, toRow(settings));
}

// The path is taken by value because the coroutine outlives the call that starts it, and a
// reference could dangle once it suspends.
QCoro::Task<AthleteSettings> readLegacySettings(QString path)
{
    auto read = storage::readLegacyFile(path);
    const QByteArray bytes = co_await std::move(read);
    const Json value = common::parseOrderedJson(std::string_view(bytes.constData(), bytes.size()));
    // The two errors tell damaged text from valid JSON of the wrong shape: a file holding "[]"
    // parses and fails the second check.
    if (value.is_discarded())
        throw AthleteSettingsFormatError("Athlete settings JSON is not valid JSON");
    if (!value.is_object())
        throw AthleteSettingsFormatError("Athlete settings JSON must be an object");
    co_return AthleteSettings::fromMap(value);
}
} // namespace

// Owned jointly by the repository and by each operation in progress, which takes its own shared
// pointer.
struct SqliteAthleteSettingsRepository::State
{
    std::shared_ptr<database::TavroloDatabase> database;
    QString legacyFile;
    std::unique_ptr<Importer> importer;
    /// A failed import is logged once; it is tried again by every operation.
    bool importFailureLogged = false;
};

namespace {
using StatePtr = std::shared_ptr<SqliteAthleteSettingsRepository::State>;

// An import that fails leaves the file for a later try and the operation goes on.
QCoro::Task<void> importQuietly(StatePtr state)
{
    auto task = state->importer->importFailure();
    const std::optional<QString> failure = co_await std::move(task);
    // The flag lives as long as the State, so repeated failures give one log line per repository
    // object.
    if (!failure || state->importFailureLogged)
        co_return;
    state->importFailureLogged = true;
    logging::getLogger().warning(
        QStringLiteral("Athlete settings: the legacy file was not imported and stays in place: ")
            + state->legacyFile,
        *failure);
}

QCoro::Task<std::optional<AthleteSettings>> readStored(StatePtr state)
{
    // Runs before the read, so the first read already sees a profile that has just been imported.
    auto importTask = importQuietly(state);
    co_await std::move(importTask);
    auto task = state->database->read(ReadSettings{});
    co_return co_await std::move(task);
}

QCoro::Task<AthleteSettings> save(StatePtr state, AthleteSettings settings)
{
    // The import is tried first, so the legacy profile goes in before the new settings and is
    // replaced by them. The save time is taken after this wait, not when the save was asked for.
    auto importTask = importQuietly(state);
    co_await std::move(importTask);
    auto task =
        state->database->transaction(WriteSettings{std::move(settings), nowInWholeSeconds()});
    co_return co_await std::move(task);
}

QCoro::Task<void> updateZones(StatePtr state,
                              std::function<AthleteSettings(const AthleteSettings &)> change)
{
    // With the import done first, the change applies to the imported profile instead of to the
    // defaults.
    auto importTask = importQuietly(state);
    co_await std::move(importTask);
    auto task = state->database->transaction(UpdateZones{std::move(change), nowInWholeSeconds()});
    co_await std::move(task);
}

QCoro::Task<void> importLoudly(StatePtr state)
{
    // ensureImported() lets the error of a failed import reach the caller, where importQuietly()
    // turns it into a log line.
    auto task = state->importer->ensureImported();
    co_await std::move(task);
}
} // namespace

QCoro::Task<AthleteSettings> AbstractAthleteSettingsRepository::loadAthleteSettings()
{
    std::optional<AthleteSettings> stored = co_await getSettings();
    if (!stored)
        co_return AthleteSettings::defaultSettings();
    co_return std::move(*stored);
}

QCoro::Task<void>
AbstractAthleteSettingsRepository::updateHeartRateZonesFromGarmin(std::vector<HeartRateZone> zones,
                                                                  std::int64_t maxHeartRate)
{
    const AthleteSettings current = co_await loadAthleteSettings();
    // Only the two named fields are replaced; the rest comes from the profile just loaded.
    AthleteSettings changed =
        current.copyWith({.heartRateZones = std::move(zones), .maxHeartRate = maxHeartRate});
    auto task = saveSettings(std::move(changed));
    (void)co_await std::move(task);
}

namespace {
// The cycling zones, else the first sport's.
const std::vector<PowerZone> &chosenPowerZones(const ZonesByKey<PowerZone> &zonesBySport)
{
    // front() below needs at least one entry. The result refers into the caller's map, which must
    // stay alive while it is used. With running and cycling given, the cycling zones are chosen;
    // with running and rowing, in that order, the running ones.
    if (zonesBySport.empty())
        throw std::invalid_argument("No power zones were given");
    for (const auto &[sport, zones] : zonesBySport) {
        if (sport == QLatin1String("cycling"))
            return zones;
    }
    return zonesBySport.front().second;
}

AthleteSettings withPowerZones(const AthleteSettings &settings,
                               const ZonesByKey<PowerZone> &zonesBySport,
                               std::int64_t ftp)
{
    // The whole map is stored as well, so the chosen sport's zones appear both as the general
    // power zones and under their own key.
    return settings.copyWith({.powerZones = chosenPowerZones(zonesBySport),
                              .ftp = ftp,
                              .sessionSpecificPowerZones = zonesBySport});
}
} // namespace

QCoro::Task<void>
AbstractAthleteSettingsRepository::updatePowerZonesFromGarmin(ZonesByKey<PowerZone> zonesBySport,
                                                              std::int64_t ftp)
{
    (void)chosenPowerZones(zonesBySport);
    // The call above is made only for its exception: an empty map fails before the load begins.
    const AthleteSettings current = co_await loadAthleteSettings();
    AthleteSettings changed = withPowerZones(current, zonesBySport, ftp);
    auto task = saveSettings(std::move(changed));
    (void)co_await std::move(task);
}

// A store with no older data to bring in has nothing to override; the co_return gives the caller a
// finished task.
QCoro::Task<void> AbstractAthleteSettingsRepository::importLegacySettings()
{
    co_return;
}

SqliteAthleteSettingsRepository::SqliteAthleteSettingsRepository(
    std::shared_ptr<database::TavroloDatabase> database, QString settingsDirectory)
    : m_state(std::make_shared<State>())
{
    // Copied here because the pointer is moved into the importer further down; the State and the
    // importer each keep the database alive.
    m_state->database = database;
    m_state->legacyFile =
        storage::legacyPathIn(settingsDirectory, QStringLiteral("settings/athlete_settings.json"));
    // The callbacks capture a copy of the path, not the State. The State owns the importer, so
    // capturing its shared pointer would form a cycle that is never freed.
    const QString file = m_state->legacyFile;
    m_state->importer =
        Importer::markedInDatabase(std::move(database),
                                   database::import_keys::athleteSettings,
                                   {[file] { return storage::legacyFileHasData(file); },
                                    [file] { return readLegacySettings(file); },
                                    &importRow});
}

SqliteAthleteSettingsRepository::~SqliteAthleteSettingsRepository() = default;

QString SqliteAthleteSettingsRepository::legacyFilePath() const
{
    return m_state->legacyFile;
}

QCoro::Task<std::optional<AthleteSettings>> SqliteAthleteSettingsRepository::getSettings()
{
    return readStored(m_state);
}

QCoro::Task<AthleteSettings> SqliteAthleteSettingsRepository::loadAthleteSettings()
{
    // m_state is copied into the call before anything suspends and `this` is not used after it, so
    // unlike the base version this one does not need the repository to outlive it.
    auto read = readStored(m_state);
    std::optional<AthleteSettings> stored = co_await std::move(read);
    if (!stored)
        co_return AthleteSettings::defaultSettings();
    co_return std::move(*stored);
}

QCoro::Task<AthleteSettings> SqliteAthleteSettingsRepository::saveSettings(AthleteSettings settings)
{
    return save(m_state, std::move(settings));
}

QCoro::Task<void>
SqliteAthleteSettingsRepository::updateHeartRateZonesFromGarmin(std::vector<HeartRateZone> zones,
                                                                std::int64_t maxHeartRate)
{
    // The zones are captured by value because the change runs later, inside the transaction, when
    // this function may have returned. UpdateZones then reads and writes in one step in place of
    // the base class's separate load and save.
    auto change = [zones = std::move(zones), maxHeartRate](const AthleteSettings &s) {
        return s.copyWith({.heartRateZones = zones, .maxHeartRate = maxHeartRate});
    };
    return updateZones(m_state, std::move(change));
}

QCoro::Task<void>
SqliteAthleteSettingsRepository::updatePowerZonesFromGarmin(ZonesByKey<PowerZone> zonesBySport,
                                                            std::int64_t ftp)
{
    // Before anything is read or written: an empty map stores nothing.
    (void)chosenPowerZones(zonesBySport);
    auto change = [zonesBySport = std::move(zonesBySport), ftp](const AthleteSettings &s) {
        return withPowerZones(s, zonesBySport, ftp);
    };
    // This function is itself a coroutine, so the exception for an empty map arrives when the task
    // is awaited, not at the call.
    auto task = updateZones(m_state, std::move(change));
    co_await std::move(task);
}

QCoro::Task<void> SqliteAthleteSettingsRepository::importLegacySettings()
{
    return importLoudly(m_state);
}

} // namespace tavrolo::settings
