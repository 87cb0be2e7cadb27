/*
 * Keeps saved metrics views as rows of a SQL table, with rowOf and viewOf converting each way and
 * the name serving as a view's identity. Each public operation first awaits importedState, so
 * views from the old JSON file are merged in before the table is read or written. An import goes
 * from legacySourceExists to readLegacyViews and parseLegacySavedViews, and importView then stores
 * one view. Saves and updates share upsertView, while a delete goes to the database directly.
 */
#include "screens/metrics_page/saved_views_repository.h"

#include "common/capped_json_parse.h"
#include "data/database/import_markers.h"
#include "data/database/query.h"
#include "data/database/saved_metric_views_table.h"
#include "data/database/session.h"
#include "data/database/tavrolo_database.h"
#include "data/storage/legacy_file.h"
#include "data/storage/legacy_importing_store.h"
#include "features/settings/tavrolo_directories.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavrolo::metrics_page {

using database::SavedMetricViewEntity;

// The header only forward-declares this type, so the storage headers behind it are needed here
// alone. It is held by shared_ptr, and coroutines keep their own copy.
struct SqliteSavedViewsRepository::State : storage::LegacyImportingStore<SavedView>
{};

namespace {

using StatePtr = std::shared_ptr<SqliteSavedViewsRepository::State>;

// No cloud-sync write bus exists on this platform; the writes name the place it would go.
void notifyCloudSyncWrite() {}

database::SavedMetricViewEntitiesCompanion rowOf(const SavedView &view)
{
    SavedMetricViewEntity row;
    row.name = view.name;
    row.graphsJson = graphsToJson(view.graphs);
    row.filtersJson = filtersToJson(view.filters);
    // Only a present range fills the column; viewOf reads an unset column back as a view without a
    // range.
    if (view.timeRange)
        row.timeRangeJson = view.timeRange->toJson();
    row.createdAt = view.createdAt;
    row.updatedAt = view.updatedAt;
    return database::SavedMetricViewEntitiesCompanion::wholeRow(row);
}

// Throws SavedViewFormatError when a JSON column cannot be read back, so one bad row makes the
// whole loadSavedViews call fail.
SavedView viewOf(const SavedMetricViewEntity &row)
{
    SavedView view;
    view.name = row.name;
    view.graphs = graphsFromJson(row.graphsJson);
    view.filters = filtersFromJson(row.filtersJson);
    if (row.timeRangeJson) {
        // The string_view below points into these bytes, so they need a named variable that
        // outlives the parse.
        const QByteArray bytes = row.timeRangeJson->toUtf8();
        auto parsed = common::parseCappedJson(std::string_view(bytes.constData(), bytes.size()));
        if (parsed.isFailure() || !parsed.dataOrNull()->is_object())
            throw SavedViewFormatError("Saved view time range must be a JSON object");
        const auto range = widget_spec::TavroloTimeRange::fromMap(*parsed.dataOrNull());
        if (range.isFailure())
            throw SavedViewFormatError(range.errorOrNull()->toString().toStdString());
        view.timeRange = *range.dataOrNull();
    }
    view.createdAt = row.createdAt.toLocal();
    view.updatedAt = row.updatedAt.toLocal();
    return view;
}

database::Query byName(const QString &name)
{
    database::Query query;
    query.where = database::equals(&SavedMetricViewEntity::name, name);
    return query;
}

// Tells whether there is anything to import: a missing file or one holding only whitespace counts
// as no source. The path is taken by value so that the coroutine owns its copy.
QCoro::Task<bool> legacySourceExists(QString path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        co_return false;
    // A file too large to read still counts as a source: its import fails with that reason.
    if (QFileInfo(path).size() > static_cast<qint64>(maxLegacySavedViewsBytes))
        co_return true;
    QFile file(path);
    co_return file.open(QIODevice::ReadOnly) && !file.readAll().trimmed().isEmpty();
}

QCoro::Task<std::vector<SavedView>> readLegacyViews(QString path)
{
    // The size is checked before the file is read into memory. The limit is 10 << 20 = 10485760
    // bytes; a file of exactly that size still passes.
    if (QFileInfo(path).size() > static_cast<qint64>(maxLegacySavedViewsBytes))
        throw SavedViewFormatError("Saved views JSON is larger than 10 MB");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SavedViewFormatError(
            QStringLiteral("Cannot read %1").arg(QDir::toNativeSeparators(path)).toStdString());
    co_return parseLegacySavedViews(file.readAll());
}

// Merges one legacy view without losing newer work: a stored row of the same name is replaced only
// when the legacy view is strictly newer. With updatedAt 1000 stored, a legacy 1000 is dropped and
// a legacy 1001 wins.
void importView(database::Session &session, const SavedView &view)
{
    const auto stored = session.selectFirst<database::SavedMetricViewEntities>(byName(view.name));
    if (!stored || view.updatedAt.isAfter(stored->updatedAt))
        session.upsert(rowOf(view));
}

// Awaited by every operation: the state, once the legacy views are in.
QCoro::Task<StatePtr> importedState(StatePtr state)
{
    auto task = state->importer->ensureImported();
    co_await std::move(task);
    state->logImported(QStringLiteral("saved metric views"));
    co_return state;
}

QCoro::Task<void> upsertView(StatePtr state, SavedView view)
{
    // The notification comes after the await, so a write that throws is not announced.
    auto task = state->database->upsert(rowOf(view));
    co_await std::move(task);
    notifyCloudSyncWrite();
}

} // namespace

std::vector<SavedView> parseLegacySavedViews(const QByteArray &text)
{
    auto parsed = common::parseCappedJson(std::string_view(text.constData(), text.size()),
                                          {.maxBytes = maxLegacySavedViewsBytes});
    if (parsed.isFailure())
        throw SavedViewFormatError("Saved views JSON cannot be read: " + *parsed.errorOrNull());
    const widget_spec::Json document = *parsed.dataOrNull();
    if (!document.is_array())
        throw SavedViewFormatError("Saved views JSON must be an array");
    std::vector<SavedView> views;
    views.reserve(document.size());
    // It is all or nothing: an element that fromMap rejects throws out of the loop, and none of
    // the file's views are returned.
    for (const auto &element : document)
        views.push_back(SavedView::fromMap(element));
    return views;
}

SqliteSavedViewsRepository::SqliteSavedViewsRepository(
    std::shared_ptr<database::TavroloDatabase> database, QString settingsDirectory)
    : m_state(std::make_shared<State>())
{
    const QString path =
        storage::legacyPathIn(settingsDirectory, QString::fromLatin1(legacySavedViewsFileName));
    // The importer gets its steps as callbacks: does a source exist, read it, store one view. The
    // lambdas copy the path and do not refer to the repository.
    m_state->setUp(
        std::move(database),
        database::import_keys::savedViews,
        [path] { return legacySourceExists(path); },
        [path] { return readLegacyViews(path); },
        &importView);
}

SqliteSavedViewsRepository::~SqliteSavedViewsRepository() = default;

QCoro::Task<std::vector<SavedView>> SqliteSavedViewsRepository::loadSavedViews()
{
    // m_state is read before the first suspension and the local state is used from then on, so the
    // coroutine does not touch the repository after waiting. The other operations follow the same
    // pattern.
    auto importing = importedState(m_state);
    const StatePtr state = co_await std::move(importing);
    database::Query query;
    query.orderBy = {database::orderBy(&SavedMetricViewEntity::createdAt),
                     database::orderBy(&SavedMetricViewEntity::name)};
    auto selectTask = state->database->select(database::SavedMetricViewEntitiesTable{}, query);
    const std::vector<SavedMetricViewEntity> rows = co_await std::move(selectTask);
    std::vector<SavedView> views;
    views.reserve(rows.size());
    for (const auto &row : rows)
        views.push_back(viewOf(row));
    co_return views;
}

// Stores the view as given, its updatedAt included; updateSavedView is the one that refreshes the
// time.
QCoro::Task<void> SqliteSavedViewsRepository::saveSavedView(SavedView view)
{
    auto importing = importedState(m_state);
    const StatePtr state = co_await std::move(importing);
    auto task = upsertView(state, std::move(view));
    co_await std::move(task);
}

QCoro::Task<void> SqliteSavedViewsRepository::updateSavedView(SavedView view)
{
    auto importing = importedState(m_state);
    const StatePtr state = co_await std::move(importing);
    // The lookup only decides about the timestamp. A view not yet in the table is inserted with
    // the updatedAt it came with.
    auto lookup =
        state->database->selectFirst(database::SavedMetricViewEntitiesTable{}, byName(view.name));
    const auto stored = co_await std::move(lookup);
    if (stored)
        view.updatedAt = common::DateTime::now();
    auto task = upsertView(state, std::move(view));
    co_await std::move(task);
}

QCoro::Task<void> SqliteSavedViewsRepository::deleteSavedView(QString name)
{
    auto importing = importedState(m_state);
    const StatePtr state = co_await std::move(importing);
    auto task = state->database->deleteWhere(database::SavedMetricViewEntitiesTable{},
                                             database::equals(&SavedMetricViewEntity::name, name));
    // The result is the number of deleted rows, so deleting an unknown name succeeds quietly and
    // announces nothing.
    if (co_await std::move(task) > 0)
        notifyCloudSyncWrite();
}

void registerSavedViewsRepository(runtime::ServiceRegistry &registry)
{
    // The factory holds the registry by reference, so the registry must still exist when it runs.
    // Preferences are optional: without them the settings folder is passed as an empty string.
    registry.lazyPut<AbstractSavedViewsRepository>([&registry] {
        const auto preferences = registry.tryFind<platform::PreferencesStore>();
        return std::make_shared<SqliteSavedViewsRepository>(
            registry.find<database::TavroloDatabase>(),
            preferences ? settings::getTavroloSettingsDirectory(*preferences) : QString());
    });
}

} // namespace tavrolo::metrics_page
