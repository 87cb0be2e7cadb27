/*
 * Stores dashboards as database rows, with the widget list of each one kept as JSON text in a
 * single column. Every operation first waits for the import of the old dashboard files and then
 * runs one query, one statement or one transaction. Writing goes through toCompanion; reading goes
 * through fromRow, which rebuilds the map form and leaves the checking to Dashboard::fromMap.
 * Parsing and row building for whole lists are handed to the worker pool in slices, so the
 * functions used there must not depend on shared mutable data.
 */
#include "features/dashboard/sqlite_dashboard_repository.h"

#include "common/capped_json_parse.h"
#include "core/usecases/versionable.h"
#include "data/database/import_markers.h"
#include "data/database/tavrolo_database.h"
#include "data/storage/file_operations.h"
#include "data/storage/legacy_file.h"
#include "data/storage/legacy_importing_store.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"

#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <variant>

namespace tavrolo::dashboard {

using database::DashboardEntitiesCompanion;
using database::DashboardEntity;

/// The import carries the rows ready to insert: turning widgets into stored text is done
/// before the write transaction, in slices on the worker pool.
struct SqliteDashboardRepository::State : storage::LegacyImportingStore<DashboardEntitiesCompanion>
{};

using Importer = SqliteDashboardRepository::State::Importer;

namespace {

using StatePtr = std::shared_ptr<SqliteDashboardRepository::State>;

// A row that conflicts with a stored one is skipped, so an import that runs again cannot overwrite
// a dashboard that was changed in the meantime.
void importDashboardRow(database::Session &session, const DashboardEntitiesCompanion &row)
{
    session.insert(row, database::InsertMode::InsertOrIgnore);
}

QCoro::Task<bool> legacyFolderHasFiles(QString folder)
{
    if (folder.isEmpty()) {
        logging::getLogger().warning(
            QStringLiteral("No application folder: legacy dashboards are not imported"));
        co_return false;
    }
    // The directory check comes first, so the listing only runs on a folder that exists. False
    // means there is nothing to import.
    co_return QFileInfo(folder).isDir() && !legacyDashboardFiles(folder).empty();
}

// Parses the files and then turns the dashboards into rows, both before any row is inserted. The
// parameters are taken by value because the coroutine may still be suspended when the caller's
// arguments are gone.
QCoro::Task<std::vector<DashboardEntitiesCompanion>> readLegacyFolder(QString folder,
                                                                      LegacyFileReader readFile)
{
    const auto pool = runtime::ServiceRegistry::instance().tryFind<runtime::WorkerPool>();
    auto readTask = readLegacyDashboards(folder, readFile, pool);
    std::vector<Dashboard> dashboards = co_await std::move(readTask);
    auto rowsTask =
        runtime::mapInSlices(pool, std::move(dashboards), &SqliteDashboardRepository::toCompanion);
    co_return co_await std::move(rowsTask);
}

std::unique_ptr<Importer> makeImporter(std::shared_ptr<database::TavroloDatabase> database,
                                       const QString &applicationFolder,
                                       LegacyFileReader readFile,
                                       std::shared_ptr<std::atomic<qsizetype>> importedCount)
{
    const QString folder = storage::legacyPathIn(applicationFolder, QStringLiteral("dashboards"));
    // An empty reader falls back to the local file system; a caller can pass its own to supply the
    // contents another way.
    if (!readFile) {
        readFile = [](const QString &path) { return storage::local_files::readAll(path); };
    }
    // The lambdas run long after this function has returned, so they hold their own copies of the
    // folder and the reader. The counter is shared with the repository's state.
    return Importer::markedInDatabase(
        std::move(database),
        database::import_keys::dashboards,
        {[folder] { return legacyFolderHasFiles(folder); },
         [folder, readFile] { return readLegacyFolder(folder, readFile); },
         storage::CountedImport<DashboardEntitiesCompanion>{&importDashboardRow,
                                                            std::move(importedCount)}});
}

/// Awaited by every operation. A legacy file that cannot be read fails only this run: the
/// dashboards stored so far stay usable and the import is tried again next time.
QCoro::Task<void> ensureImported(StatePtr state)
{
    try {
        auto task = state->importer->ensureImported();
        co_await std::move(task);
    } catch (const LegacyDashboardReadFailure &failure) {
        // Only a legacy read failure is absorbed here. Any other exception reaches the operation
        // that was waiting, which then does not touch the table.
        logging::getLogger().warning(
            QStringLiteral("Legacy dashboards not imported yet; using the stored ones"),
            QString::fromStdString(failure.what()));
        co_return;
    }
    state->logImported(QStringLiteral("dashboards"));
}

// Body of the transaction in saveDashboards. Stored dashboards that are not in the list stay as
// they are, and if an id occurs twice in the list, the later entry wins.
struct SaveAll
{
    std::vector<Dashboard> dashboards;

    void operator()(database::Session &session) const
    {
        for (const auto &dashboard : dashboards) {
            session.upsert(SqliteDashboardRepository::toCompanion(dashboard));
        }
    }
};

// Body of the transaction in replaceDashboard, which keeps others from seeing the table between
// the two steps. An oldId that matches no row deletes nothing, and the replacement is stored all
// the same.
struct ReplaceOne
{
    QString oldId;
    Dashboard replacement;

    void operator()(database::Session &session) const
    {
        // The delete must come first: when oldId and the replacement's id are both "a", the
        // reverse order would remove the row just written.
        session.deleteWhere<database::DashboardEntities>(
            database::equals(&DashboardEntity::id, oldId));
        session.upsert(SqliteDashboardRepository::toCompanion(replacement));
    }
};

/// A row's dashboard or why it is none; an exception would not keep its type across the pool.
using ParsedRow = std::variant<Dashboard, DashboardReadError>;

// Turns a DashboardRowException into a value, which parseRows throws again as the same type once
// the slices are back. Other exceptions are not converted.
ParsedRow parseRow(const DashboardEntity &row)
{
    try {
        return SqliteDashboardRepository::fromRow(row);
    } catch (const DashboardRowException &failure) {
        return failure.error();
    }
}

/// Reading the widget lists is most of a load: with the worker pool registered, slices of the
/// rows are read side by side off the window's thread.
QCoro::Task<std::vector<Dashboard>> parseRows(std::vector<DashboardEntity> rows)
{
    auto parseTask =
        runtime::mapInSlices(runtime::ServiceRegistry::instance().tryFind<runtime::WorkerPool>(),
                             std::move(rows),
                             parseRow);
    std::vector<ParsedRow> parsed = co_await std::move(parseTask);
    std::vector<Dashboard> dashboards;
    dashboards.reserve(parsed.size());
    for (ParsedRow &row : parsed) {
        // One unreadable row fails the whole load; no partial list is returned.
        if (auto *failure = std::get_if<DashboardReadError>(&row))
            throw DashboardRowException(std::move(*failure));
        dashboards.push_back(std::move(std::get<Dashboard>(row)));
    }
    co_return dashboards;
}

} // namespace

// The text is "key: message", or the message alone when the key is empty. The base class is
// initialised before m_error, so the text is built before the error is moved from.
DashboardRowException::DashboardRowException(DashboardReadError error)
    : std::runtime_error(
        (error.key.isEmpty() ? error.message : error.key + QStringLiteral(": ") + error.message)
            .toStdString())
    , m_error(std::move(error))
{}

SqliteDashboardRepository::SqliteDashboardRepository(
    QString applicationFolder,
    std::shared_ptr<database::TavroloDatabase> database,
    LegacyFileReader readFile)
    : m_state(std::make_shared<State>())
{
    // The importer gets a copy of the database pointer, and only the next statement moves it into
    // the state. Swapping the two would hand the importer a null pointer.
    m_state->importer =
        makeImporter(database, applicationFolder, std::move(readFile), m_state->importedCount);
    m_state->database = std::move(database);
}

SqliteDashboardRepository::~SqliteDashboardRepository() = default;

QCoro::Task<std::vector<Dashboard>> SqliteDashboardRepository::loadDashboards()
{
    // This copy keeps the state alive if the repository is destroyed while the coroutine is
    // suspended. After the first co_await, use only this copy and static members, not m_state; the
    // other operations follow the same rule.
    const StatePtr state = m_state;
    auto importTask = ensureImported(state);
    co_await std::move(importTask);
    auto selectTask = state->database->select(database::DashboardEntitiesTable{});
    auto rows = co_await std::move(selectTask);
    auto parseTask = parseRows(std::move(rows));
    std::vector<Dashboard> dashboards = co_await std::move(parseTask);
    // Lower-casing puts "alpha" before "Beta", where a plain comparison would put the capital
    // first. The sort is not stable, so names that differ only in case may come out in either
    // order.
    std::sort(dashboards.begin(), dashboards.end(), [](const Dashboard &a, const Dashboard &b) {
        return a.name.toLower() < b.name.toLower();
    });
    co_return dashboards;
}

QCoro::Task<void> SqliteDashboardRepository::saveDashboards(std::vector<Dashboard> dashboards)
{
    const StatePtr state = m_state;
    auto importTask = ensureImported(state);
    co_await std::move(importTask);
    // An empty list deletes nothing and opens no transaction, but the import has still run by now.
    if (dashboards.empty()) {
        co_return;
    }
    auto task = state->database->transaction(SaveAll{std::move(dashboards)});
    co_await std::move(task);
}

QCoro::Task<void> SqliteDashboardRepository::saveSingleDashboard(Dashboard dashboard)
{
    const StatePtr state = m_state;
    auto importTask = ensureImported(state);
    co_await std::move(importTask);
    auto task = state->database->upsert(toCompanion(dashboard));
    co_await std::move(task);
}

QCoro::Task<bool> SqliteDashboardRepository::deleteDashboard(QString id)
{
    const StatePtr state = m_state;
    auto importTask = ensureImported(state);
    co_await std::move(importTask);
    auto task = state->database->deleteWhere(database::DashboardEntitiesTable{},
                                             database::equals(&DashboardEntity::id, id));
    const int deleted = co_await std::move(task);
    // False means that no row had this id.
    co_return deleted > 0;
}

QCoro::Task<void> SqliteDashboardRepository::replaceDashboard(QString oldId, Dashboard replacement)
{
    const StatePtr state = m_state;
    auto importTask = ensureImported(state);
    co_await std::move(importTask);
    auto task = state->database->transaction(ReplaceOne{std::move(oldId), std::move(replacement)});
    co_await std::move(task);
}

QCoro::Task<std::optional<Dashboard>> SqliteDashboardRepository::getDashboardByName(QString name)
{
    const StatePtr state = m_state;
    auto importTask = ensureImported(state);
    co_await std::move(importTask);
    // The query sets no order, so when several dashboards share the name, which of them is
    // returned is not defined.
    database::Query query{.where = database::equals(&DashboardEntity::name, name), .limit = 1};
    auto task = state->database->selectFirst(database::DashboardEntitiesTable{}, std::move(query));
    const auto row = co_await std::move(task);
    if (!row) {
        co_return std::nullopt;
    }
    // An unreadable row throws DashboardRowException, whereas an unknown name gives an empty
    // result.
    co_return fromRow(*row);
}

// Counterpart of fromRow: a column added here must be read back there, or its value is lost on the
// next load and save.
DashboardEntitiesCompanion SqliteDashboardRepository::toCompanion(const Dashboard &dashboard)
{
    DashboardEntity row;
    row.id = dashboard.id;
    row.name = dashboard.name;
    row.layoutType = layoutTypeName(dashboard.layoutType);
    row.widgetsJson = QString::fromStdString(widgetsToJson(dashboard.widgets).dump());
    row.isPublic = dashboard.isPublic;
    row.fileVersion = dashboard.fileVersion;
    row.updatedAt = dashboard.updatedAt;
    row.createdAt = dashboard.createdAt;
    return DashboardEntitiesCompanion::wholeRow(row);
}

Dashboard SqliteDashboardRepository::fromRow(const DashboardEntity &row)
{
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    // Room for every key up front: a growing map copies its members, the widgets among them.
    map.get_ref<nlohmann::ordered_json::object_t &>().reserve(8);
    // Five keys are set by name below; a stamp map with one key for each of its three fields
    // brings the total to the 8 reserved above. Raise that number when adding a key.
    map["id"] = row.id.toStdString();
    map["name"] = row.name.toStdString();
    map["layoutType"] = row.layoutType.toStdString();
    // A row beyond the caps reads as no widget list, which the map reader refuses.
    auto widgets = common::parseCappedJson(row.widgetsJson.toStdString(), dashboardJsonCaps);
    map["widgets"] = widgets ? std::move(widgets.value())
                             : nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
    map["isPublic"] = row.isPublic;
    // Dates are converted to UTC before they enter the map, and a NULL date stays absent instead
    // of becoming some default date.
    const usecases::VersionFields stamps{
        row.fileVersion,
        row.updatedAt ? std::optional(row.updatedAt->toUtc()) : std::nullopt,
        row.createdAt ? std::optional(row.createdAt->toUtc()) : std::nullopt};
    const nlohmann::ordered_json stampMap = usecases::versionToMap(stamps);
    for (const auto &[key, value] : stampMap.items()) {
        map[key] = value;
    }
    auto dashboard = Dashboard::fromMap(map);
    if (!dashboard) {
        throw DashboardRowException(dashboard.error());
    }
    return std::move(*dashboard);
}

} // namespace tavrolo::dashboard
