/*
 * Keeps saved filters in a SQLite table and first brings those of an older JSON file into it.
 * Loading, saving and deleting take the same path: the public method passes the shared state to a
 * free coroutine, which awaits ensureImported and only then touches the table. toRow and fromRow
 * convert between the struct and the table row, with the filter list stored as JSON text. A
 * malformed legacy file is logged and then skipped for the life of the repository object, while
 * other errors reach the caller.
 */
#include "features/filter/repository/sqlite_tavrolo_filter_repository.h"

#include "common/ordered_json_parse.h"
#include "common/uuid.h"
#include "data/database/import_markers.h"
#include "data/database/query.h"
#include "data/database/session.h"
#include "data/database/tavrolo_database.h"
#include "data/storage/file_operations.h"
#include "data/storage/legacy_file.h"
#include "data/storage/legacy_storage_importer.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QDir>

#include <atomic>
#include <stdexcept>

namespace tavrolo::filter {

using database::SavedFilterEntity;
using Importer = storage::LegacyStorageImporter<std::vector<SavedTavroloFilter>>;

/// A legacy file that is not a list of saved filters: it is skipped, never half imported.
class LegacyFiltersFormatError final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Held by shared pointer and passed by value into each operation's coroutine, so a pending
// operation still has its database and importer after the repository object is destroyed.
struct SqliteTavroloFilterRepository::State
{
    std::shared_ptr<database::TavroloDatabase> database;
    // Makes the id of a newly saved filter; the constructor puts a UUID generator here when it is
    // given none.
    std::function<QString()> newId;
    std::unique_ptr<Importer> importer;
    /// Set on the writer thread by an import, logged on the GUI thread.
    std::shared_ptr<std::atomic<qsizetype>> importedCount;
    /// A malformed legacy file is read once per run; the table serves every operation.
    bool legacySkipped = false;
};

namespace {

using StatePtr = std::shared_ptr<SqliteTavroloFilterRepository::State>;

// Reads the whole file or throws: one bad entry among three good ones rejects them all, so no
// partial list reaches the import. A blank file counts as an empty list, not as a format error.
std::vector<SavedTavroloFilter> parseLegacyFilters(const QByteArray &bytes)
{
    if (bytes.trimmed().isEmpty())
        return {};
    const nlohmann::ordered_json document =
        common::parseOrderedJson(std::string_view(bytes.constData(), bytes.size()));
    // Unparsable text arrives as a discarded value, which is not an array either, so this check
    // comes first to give the right message.
    if (document.is_discarded())
        throw LegacyFiltersFormatError("Saved filters JSON is not JSON");
    if (!document.is_array())
        throw LegacyFiltersFormatError("Saved filters JSON must be an array");
    std::vector<SavedTavroloFilter> filters;
    for (std::size_t i = 0; i < document.size(); ++i) {
        auto read = SavedTavroloFilter::fromMap(document[i]);
        if (read.isFailure())
            throw LegacyFiltersFormatError(QStringLiteral("Saved filter %1 of the JSON file: %2")
                                               .arg(static_cast<qsizetype>(i))
                                               .arg(*read.errorOrNull())
                                               .toStdString());
        filters.push_back(*read.dataOrNull());
    }
    return filters;
}

QCoro::Task<std::vector<SavedTavroloFilter>> readLegacyFile(QString path)
{
    const auto present = storage::local_files::exists(path);
    // A failed existence check is treated like a missing file: there is nothing to import.
    if (present.isFailure() || !*present.dataOrNull())
        co_return std::vector<SavedTavroloFilter>{};
    const auto bytes = storage::local_files::readAll(path);
    // A plain runtime_error, not LegacyFiltersFormatError, so that an unreadable file is not taken
    // for a malformed one, which would set legacySkipped.
    if (bytes.isFailure())
        throw std::runtime_error(
            QStringLiteral("Cannot read %1").arg(QDir::toNativeSeparators(path)).toStdString());
    co_return parseLegacyFilters(*bytes.dataOrNull());
}

QCoro::Task<bool> hasFolder(QString folder)
{
    if (folder.isEmpty()) {
        logging::getLogger().warning(
            QStringLiteral("No settings folder: legacy saved filters are not imported"));
        co_return false;
    }
    // The marker is written also for a missing or empty file: it is read once per database.
    co_return true;
}

struct ImportFilterRows
{
    std::shared_ptr<std::atomic<qsizetype>> importedCount;

    void operator()(database::Session &session,
                    const std::vector<SavedTavroloFilter> &filters) const
    {
        // An upsert replaces a row whose key is already there, where a plain insert would fail.
        for (const SavedTavroloFilter &filter : filters)
            session.upsert(database::SavedFilterEntitiesCompanion::wholeRow(
                SqliteTavroloFilterRepository::toRow(filter)));
        // Stored after the last upsert, so if one throws the count stays as it was and no import
        // is logged.
        importedCount->store(static_cast<qsizetype>(filters.size()));
    }
};

std::unique_ptr<Importer> makeImporter(std::shared_ptr<database::TavroloDatabase> database,
                                       const QString &settingsDirectory,
                                       std::shared_ptr<std::atomic<qsizetype>> importedCount)
{
    const QString path =
        storage::legacyPathIn(settingsDirectory, QStringLiteral("saved_filters.json"));
    // The three callables are the folder check, the reader and the row writer. The lambdas are not
    // coroutines themselves: they pass copies of their captures to free coroutines, whose frames
    // own them across a suspension.
    return Importer::markedInDatabase(std::move(database),
                                      database::import_keys::savedFilters,
                                      {[settingsDirectory] { return hasFolder(settingsDirectory); },
                                       [path] { return readLegacyFile(path); },
                                       ImportFilterRows{std::move(importedCount)}});
}

/// Awaited by every operation; other import errors (the database's) reach the caller and
/// are tried again by the next operation.
QCoro::Task<void> ensureImported(StatePtr state)
{
    // Checked first, so that a malformed file is not parsed and logged again by the next
    // operation.
    if (state->legacySkipped)
        co_return;
    try {
        auto task = state->importer->ensureImported();
        co_await std::move(task);
    } catch (const LegacyFiltersFormatError &error) {
        state->legacySkipped = true;
        logging::getLogger().error(QString::fromUtf8(error.what()));
        co_return;
    }
    // exchange(0) takes the count and clears it in one step, so of several operations waiting for
    // the same import only the first to get here logs it; an import of no filters logs nothing.
    if (const qsizetype count = state->importedCount->exchange(0); count > 0) {
        logging::getLogger().info(
            QStringLiteral("Imported %1 saved filters from JSON to SQLite").arg(count));
    }
}

QCoro::Task<std::vector<SavedTavroloFilter>> loadFilters(StatePtr state)
{
    auto importTask = ensureImported(state);
    co_await std::move(importTask);
    database::Query query;
    // The id breaks ties between filters with the same creation time, which keeps the order stable
    // from one load to the next.
    query.orderBy = {database::orderBy(&SavedFilterEntity::createdAt),
                     database::orderBy(&SavedFilterEntity::id)};
    auto selectTask = state->database->select(database::SavedFilterEntitiesTable{}, query);
    const std::vector<SavedFilterEntity> rows = co_await std::move(selectTask);
    std::vector<SavedTavroloFilter> filters;
    filters.reserve(rows.size());
    // fromRow throws on a row whose filters cannot be read, and that ends the whole load.
    for (const SavedFilterEntity &row : rows)
        filters.push_back(SqliteTavroloFilterRepository::fromRow(row));
    co_return filters;
}

QCoro::Task<void>
storeNew(StatePtr state, QString name, std::vector<widget_spec::TavroloFilter> filters)
{
    auto importTask = ensureImported(state);
    co_await std::move(importTask);
    const common::DateTime now = common::DateTime::now().toUtc();
    // Both times come from one reading of the clock, so a new filter starts with equal updatedAt
    // and createdAt; fileVersion stays unset.
    const SavedTavroloFilter filter{
        state->newId(), std::move(name), std::move(filters), std::nullopt, now, now};
    auto insertTask = state->database->insert(SqliteTavroloFilterRepository::toRow(filter));
    co_await std::move(insertTask);
}

QCoro::Task<void> removeStored(StatePtr state, QString id)
{
    // The import has to come first: deleting a filter that is still only in the legacy file would
    // match no row, and a later import would bring it back.
    auto importTask = ensureImported(state);
    co_await std::move(importTask);
    auto deleteTask = state->database->deleteWhere(database::SavedFilterEntitiesTable{},
                                                   database::equals(&SavedFilterEntity::id, id));
    co_await std::move(deleteTask);
}

} // namespace

SqliteTavroloFilterRepository::SqliteTavroloFilterRepository(
    std::shared_ptr<database::TavroloDatabase> database,
    QString settingsDirectory,
    std::function<QString()> newId)
    : m_state(std::make_shared<State>())
{
    m_state->importedCount = std::make_shared<std::atomic<qsizetype>>(0);
    // The importer gets its own copies of the database pointer and the counter pointer, so this
    // has to come after the counter is made and before database is moved from.
    m_state->importer = makeImporter(database, settingsDirectory, m_state->importedCount);
    m_state->database = std::move(database);
    m_state->newId = newId ? std::move(newId) : std::function<QString()>(&common::generateUuidV4);
}

SqliteTavroloFilterRepository::~SqliteTavroloFilterRepository() = default;

QCoro::Task<std::vector<SavedTavroloFilter>> SqliteTavroloFilterRepository::getFilters()
{
    return loadFilters(m_state);
}

QCoro::Task<void>
SqliteTavroloFilterRepository::saveFilter(QString name,
                                          std::vector<widget_spec::TavroloFilter> filters)
{
    return storeNew(m_state, std::move(name), std::move(filters));
}

QCoro::Task<void> SqliteTavroloFilterRepository::deleteFilter(QString id)
{
    return removeStored(m_state, std::move(id));
}

// The filters become one compact JSON text, so an empty list is stored as "[]"; the other fields
// are taken over as they are.
SavedFilterEntity SqliteTavroloFilterRepository::toRow(const SavedTavroloFilter &filter)
{
    return {filter.id,
            filter.name,
            QString::fromStdString(filtersToJson(filter.filters).dump()),
            filter.fileVersion,
            filter.updatedAt,
            filter.createdAt};
}

// Reverse of toRow. Both errors carry the row's id, so that the bad row can be found from the
// message.
SavedTavroloFilter SqliteTavroloFilterRepository::fromRow(const SavedFilterEntity &row)
{
    const nlohmann::ordered_json list = common::parseOrderedJson(row.filtersJson.toStdString());
    if (list.is_discarded())
        throw std::runtime_error("Saved filter " + row.id.toStdString() + ": filters are not JSON");
    auto filters = filtersFromJson(list);
    if (filters.isFailure())
        throw std::runtime_error("Saved filter " + row.id.toStdString() + ": "
                                 + filters.errorOrNull()->toStdString());
    // An unset time stays unset; a set one is brought to UTC, the form in which storeNew writes
    // it.
    const auto utc = [](const std::optional<common::DateTime> &time) {
        return time ? std::optional(time->toUtc()) : std::nullopt;
    };
    return {row.id,
            row.name,
            *filters.dataOrNull(),
            row.fileVersion,
            utc(row.updatedAt),
            utc(row.createdAt)};
}

} // namespace tavrolo::filter
