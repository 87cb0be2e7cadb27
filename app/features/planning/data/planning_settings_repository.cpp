/*
 * Keeps the planning settings as one database row and brings in an older JSON file on the way.
 * Each load and save first awaits the import, then touches the row, so a load that follows a
 * successful import sees the imported values. A failed import is logged and does not stop the
 * operation. The coroutines share the repository's state by shared pointer, so a running task does
 * not need the repository object.
 */
#include "features/planning/data/planning_settings_repository.h"

#include "common/ordered_json_parse.h"
#include "data/database/import_markers.h"
#include "data/database/planning_settings_table.h"
#include "data/database/query.h"
#include "data/database/session.h"
#include "data/database/settings_row.h"
#include "data/database/tavrolo_database.h"
#include "data/storage/legacy_file.h"
#include "data/storage/legacy_storage_importer.h"
#include "features/planning/data/planning_store_errors.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QMutex>
#include <QSet>

#include <stdexcept>

namespace tavrolo::planning {

namespace {
using database::PlanningSettingsEntities;
using database::PlanningSettingsEntity;
using Json = nlohmann::ordered_json;
using Importer = storage::LegacyStorageImporter<PlanningSettings>;

// Each row gets the same fixed id, which is what keeps the settings to a single row.
PlanningSettingsEntity toRow(const PlanningSettings &settings)
{
    PlanningSettingsEntity row;
    row.id = QString::fromLatin1(database::settingsRowId);
    row.garminExportEnabled = settings.garminExportEnabled;
    row.garminApiExportEnabled = settings.garminApiExportEnabled;
    row.intervalsPlannedSessionSyncEnabled = settings.intervalsPlannedSessionSyncEnabled;
    row.appleWatchAutoExportEnabled = settings.appleWatchAutoExportEnabled;
    row.updatedAt = settings.updatedAt;
    row.createdAt = settings.createdAt;
    return row;
}

// Times are returned as the row holds them, with no conversion to UTC here.
PlanningSettings fromRow(const PlanningSettingsEntity &row)
{
    PlanningSettings settings;
    settings.garminExportEnabled = row.garminExportEnabled;
    settings.garminApiExportEnabled = row.garminApiExportEnabled;
    settings.intervalsPlannedSessionSyncEnabled = row.intervalsPlannedSessionSyncEnabled;
    settings.appleWatchAutoExportEnabled = row.appleWatchAutoExportEnabled;
    settings.updatedAt = row.updatedAt;
    settings.createdAt = row.createdAt;
    return settings;
}

struct ReadSettings
{
    std::optional<PlanningSettingsEntity> operator()(database::Session &session) const
    {
        return session.selectFirst<PlanningSettingsEntities>(
            database::settingsRowQuery<PlanningSettingsEntities>());
    }
};

// Runs in the session the importer passes in and goes through the same `toRow` as a save, so
// imported and saved rows have the same shape.
void importRow(database::Session &session, const PlanningSettings &settings)
{
    database::importSettingsRow<PlanningSettingsEntities>(session, toRow(settings));
}

// Takes the path by value: a coroutine keeps its own copy across the suspension, where a reference
// could dangle. Each refusal is thrown as a `PlanningFormatError`.
QCoro::Task<PlanningSettings> readLegacySettings(QString path)
{
    auto read = storage::readLegacyFile(path);
    const QByteArray bytes = co_await std::move(read);
    // The view points into `bytes`, which therefore has to stay alive until the parse returns.
    const Json value = common::parseOrderedJson(std::string_view(bytes.constData(), bytes.size()));
    if (value.is_discarded())
        throw PlanningFormatError(QStringLiteral("Planning settings JSON is not valid JSON"));
    // Text such as `[]` or `3` is valid JSON and passes the check above, so it is refused here,
    // before `fromMap` sees it.
    if (!value.is_object())
        throw PlanningFormatError(QStringLiteral("Planning settings JSON must be an object"));
    auto settings = PlanningSettings::fromMap(value);
    if (!settings)
        throw PlanningFormatError(settings.error());
    co_return std::move(*settings);
}

// The free functions make a repository per call: a file that cannot be imported is logged
// once per run and path, not once per repository.
bool firstFailureOf(const QString &path)
{
    // Function statics are shared by all repositories in the process, hence the lock. For one path
    // the first call returns true and later ones false, even if the later failure has another
    // cause.
    static QMutex mutex;
    static QSet<QString> logged;
    const QMutexLocker lock(&mutex);
    if (logged.contains(path))
        return false;
    logged.insert(path);
    return true;
}
} // namespace

// Held by the repository and by each running load or save, so it lives until the last of them is
// done.
struct PlanningSettingsRepository::State
{
    std::shared_ptr<database::TavroloDatabase> database;
    QString legacyFile;
    std::unique_ptr<Importer> importer;
};

namespace {
using SettingsStatePtr = std::shared_ptr<PlanningSettingsRepository::State>;

// An import that fails leaves the file for a later try and the operation goes on.
QCoro::Task<void> importQuietly(SettingsStatePtr state)
{
    auto task = state->importer->importFailure();
    const std::optional<QString> failure = co_await std::move(task);
    // The order of the two tests matters: the path is marked as logged only when there is a
    // failure, so a successful import does not silence a later error.
    if (!failure || !firstFailureOf(state->legacyFile))
        co_return;
    logging::getLogger().error(
        QStringLiteral("Planning settings: the legacy file could not be imported and is kept: ")
            + state->legacyFile,
        *failure);
}

// Errors from the database read, unlike those the import reports, reach the caller.
QCoro::Task<PlanningSettings> load(SettingsStatePtr state)
{
    auto importTask = importQuietly(state);
    co_await std::move(importTask);
    auto task = state->database->read(ReadSettings{});
    const std::optional<PlanningSettingsEntity> row = co_await std::move(task);
    // With no row stored yet, the caller gets default settings rather than an error, and nothing
    // is written.
    co_return row ? fromRow(*row) : PlanningSettings{};
}

// The import is tried before the write, so the file's values are in place first and the user's new
// ones follow them.
QCoro::Task<void> save(SettingsStatePtr state, PlanningSettings settings)
{
    auto importTask = importQuietly(state);
    co_await std::move(importTask);
    // The time is taken after the import has finished, in UTC, and is passed beside the row, whose
    // own times come from `settings`.
    auto task = state->database->transaction(database::SaveSettingsRow<PlanningSettingsEntities>{
        toRow(settings), common::DateTime::now().toUtc()});
    (void)co_await std::move(task);
}
} // namespace

PlanningSettingsRepository::PlanningSettingsRepository(
    std::shared_ptr<database::TavroloDatabase> database, QString settingsFolderPath)
    : m_state(std::make_shared<State>())
{
    // Copied, not moved, because the importer below takes the parameter itself.
    m_state->database = database;
    m_state->legacyFile = storage::legacyPathIn(settingsFolderPath,
                                                QStringLiteral("settings/planning_settings.json"));
    // The importer's callbacks capture this copy of the path. Capturing the state instead would
    // form a cycle, since the state owns the importer, and neither would be freed.
    const QString path = m_state->legacyFile;
    // The callbacks are, in order, the check for data in the file, the read of it and the write of
    // the row.
    m_state->importer =
        Importer::markedInDatabase(std::move(database),
                                   database::import_keys::planningSettings,
                                   {[path] { return storage::legacyFileHasData(path); },
                                    [path] { return readLegacySettings(path); },
                                    &importRow});
}

PlanningSettingsRepository::~PlanningSettingsRepository() = default;

QString PlanningSettingsRepository::legacyFilePath() const
{
    return m_state->legacyFile;
}

// Not a coroutine itself: it passes a share of the state on, so the returned task does not use
// `this` and may outlive the repository.
QCoro::Task<PlanningSettings> PlanningSettingsRepository::loadPlanningSettings()
{
    return load(m_state);
}

QCoro::Task<void> PlanningSettingsRepository::savePlanningSettings(PlanningSettings settings)
{
    return save(m_state, std::move(settings));
}

// The repository is a local of the coroutine and lives until the load ends. Each call builds its
// own state and importer.
QCoro::Task<PlanningSettings>
loadPlanningSettings(std::shared_ptr<database::TavroloDatabase> database,
                     QString settingsFolderPath)
{
    PlanningSettingsRepository repository(std::move(database), std::move(settingsFolderPath));
    co_return co_await repository.loadPlanningSettings();
}

// The arguments are taken by value, so the caller's own objects may go away while the save is
// still running.
QCoro::Task<void> savePlanningSettings(std::shared_ptr<database::TavroloDatabase> database,
                                       QString settingsFolderPath,
                                       PlanningSettings settings)
{
    PlanningSettingsRepository repository(std::move(database), std::move(settingsFolderPath));
    co_await repository.savePlanningSettings(std::move(settings));
}

} // namespace tavrolo::planning
