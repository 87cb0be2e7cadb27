#pragma once

#include "common/capped_json_parse.h"
#include "common/date_time.h"
#include "common/uuid.h"
#include "data/database/abstract_tags_table.h"
#include "data/database/import_markers.h"
#include "data/database/query.h"
#include "data/database/session.h"
#include "data/database/tag_link_columns.h"
#include "data/database/tagged_owner_storage.h"
#include "data/database/tavrolo_database.h"
#include "data/storage/file_operations.h"
#include "data/storage/legacy_file.h"
#include "data/storage/legacy_importing_store.h"
#include "features/planning/data/internal/table_watch.h"
#include "features/planning/data/planning_store_errors.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"

#include <QPointer>
#include <QSet>
#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tavrolo::planning::internal {

/// One stored kind of planning aggregate (a row, its tag links and its legacy file) over the
/// table layer; `Kind` names the tables and converts values and rows. Every operation first
/// waits for the one-time import of the legacy file. A legacy file that cannot be imported
/// fails that import alone: it is logged once, no marker is written, the file is kept and the
/// stored aggregates stay usable for the rest of the run. A stored row that cannot be read is
/// left out of every list (logged once with its id and why); the others load.
template<typename Kind>
class AggregateStore final
{
public:
    using Value = typename Kind::Value;
    using Owner = typename Kind::Owner;
    using Row = typename Owner::Row;
    using Links = typename Kind::Links;
    using LinkRow = typename Links::Row;
    using Listener = std::function<void(std::vector<Value>)>;
    using ErrorListener = std::function<void(QString)>;

    /// Bigger legacy files are refused unread.
    static constexpr qint64 maxLegacyFileBytes = qint64{64} * 1024 * 1024;

    /// Without a worker pool the rows are decoded on the calling thread.
    AggregateStore(std::shared_ptr<database::TavroloDatabase> database,
                   const QString &settingsFolderPath,
                   std::shared_ptr<runtime::WorkerPool> pool = nullptr)
        : m_state(std::make_shared<State>())
    {
        m_state->database = database;
        m_state->pool = std::move(pool);
        const QString path =
            storage::legacyPathIn(settingsFolderPath, QString::fromLatin1(Kind::legacyFileName));
        m_state->importer = Importer::markedInDatabase(std::move(database),
                                                       Kind::migrationKey,
                                                       {&alwaysImport,
                                                        [path] { return readLegacyFile(path); },
                                                        ImportBody{m_state->importedCount}});
    }

    [[nodiscard]] const std::shared_ptr<database::TavroloDatabase> &database() const
    {
        return m_state->database;
    }

    [[nodiscard]] QCoro::Task<void> ensureImported() { return ensureImported(m_state); }

    /// Every stored aggregate matching `where` (all for an empty one), in the kind's order,
    /// each with its sorted tag ids; one query for the links of all of them.
    [[nodiscard]] QCoro::Task<std::vector<Value>> load(database::Where where = {})
    {
        return loadValues(m_state, std::move(where));
    }

    /// Stores the aggregate with its tags in one transaction; unknown tag ids refuse it with
    /// a PlanningStateError and leave the stored rows as they were.
    [[nodiscard]] QCoro::Task<void> write(Value value) { return write(m_state, std::move(value)); }

    /// Stores a new aggregate; one without an id gets a new UUID and the creation date now.
    [[nodiscard]] QCoro::Task<void> add(Value value)
    {
        if (value.id.isEmpty()) {
            value.id = common::generateUuidV4();
            value.createdDate = common::DateTime::now();
        }
        return write(m_state, std::move(value));
    }

    /// Stores a changed aggregate with the modification date now.
    [[nodiscard]] QCoro::Task<void> update(Value value)
    {
        value.modifiedDate = common::DateTime::now();
        return write(m_state, std::move(value));
    }

    [[nodiscard]] QCoro::Task<void> remove(QString id) { return remove(m_state, std::move(id)); }

    /// The aggregate linked to the Intervals item `externalId`, if any; more than one fails
    /// with a PlanningStateError worded by the kind.
    [[nodiscard]] QCoro::Task<std::optional<Value>> linkedToIntervals(QString externalId)
    {
        return linkedToIntervals(m_state, std::move(externalId));
    }

    /// The full list once the legacy import is done and after each later committed write of
    /// the row or link table. `onError` hears of a load that failed and of each stored row
    /// first left out; the stream goes on either way.
    [[nodiscard]] std::shared_ptr<void> stream(Listener onValues, ErrorListener onError)
    {
        const auto state = m_state;
        const auto told = std::make_shared<QSet<QString>>();
        ErrorListener onSkipped = onError;
        auto watch = std::make_shared<Watch>(
            state->database,
            QStringList{QString::fromLatin1(Owner::tableName),
                        QString::fromLatin1(Links::tableName)},
            [state] { return load(state, {}); },
            [onValues = std::move(onValues), onSkipped, told](Loaded loaded) {
                for (const SkippedRow &skipped : loaded.skipped) {
                    if (onSkipped && !told->contains(skipped.id)) {
                        told->insert(skipped.id);
                        onSkipped(skipped.reason);
                    }
                }
                if (onValues)
                    onValues(std::move(loaded.values));
            },
            std::move(onError));
        runtime::fireAndForget(startAfterImport(state, QPointer<Watch>(watch.get())),
                               QStringLiteral("planning list watch"));
        return watch;
    }

private:
    struct State : storage::LegacyImportingStore<Value>
    {
        std::shared_ptr<runtime::WorkerPool> pool;
        /// The reason the legacy file could not be imported in this run.
        std::optional<QString> importFailure;
        /// Set once the import is known to be done: later calls skip the marker lookup.
        bool imported = false;
        /// The ids of the stored rows whose leaving out has been logged.
        QSet<QString> loggedSkips;
        std::shared_ptr<typename Kind::ReadCache> readCache =
            std::make_shared<typename Kind::ReadCache>();
    };

    using Importer = typename State::Importer;
    using StatePtr = std::shared_ptr<State>;

    /// A stored row a load left out, and why.
    struct SkippedRow
    {
        QString id;
        QString reason;
    };

    struct Loaded
    {
        std::vector<Value> values;
        std::vector<SkippedRow> skipped;
    };

    using Watch = TableWatch<Loaded>;

    // The import's own write is not one the watch reports.
    static QCoro::Task<void> startAfterImport(StatePtr state, QPointer<Watch> watch)
    {
        auto task = ensureImported(state);
        co_await std::move(task);
        if (watch)
            watch->start();
    }

    static QCoro::Task<bool> alwaysImport()
    {
        // An absent or blank file reads as an empty list, so the marker is written once.
        co_return true;
    }

    static QString legacyError(const QString &detail)
    {
        return QString::fromLatin1(Kind::legacyFileName) + QStringLiteral(": ") + detail;
    }

    static std::vector<Value> parseLegacyFile(const QByteArray &bytes)
    {
        // Three levels above the steps (file, aggregate, its step list), two per step level
        // and one for a step's targets; one step level more, so that an aggregate nested too
        // deep is skipped alone by its reader instead of failing the file.
        constexpr int depth = 3 + 2 * (Kind::maxNestedDepth + 1) + 1;
        auto parsed = common::parseCappedJson(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
            {.maxBytes = static_cast<std::size_t>(maxLegacyFileBytes), .maxDepth = depth});
        if (!parsed)
            throw PlanningFormatError(legacyError(QString::fromStdString(parsed.error())));
        if (!parsed->is_array())
            throw PlanningFormatError(QString::fromLatin1(Kind::notAnArrayMessage));
        std::vector<Value> values;
        values.reserve(parsed->size());
        for (std::size_t i = 0; i < parsed->size(); ++i) {
            auto value = Value::fromMap((*parsed)[i]);
            if (!value) {
                // One unreadable element does not keep the others out.
                logging::getLogger().warning(
                    QStringLiteral("%1: element %2 of the legacy file is skipped: %3")
                        .arg(QString::fromLatin1(Kind::logName))
                        .arg(i)
                        .arg(value.error()));
                continue;
            }
            values.push_back(std::move(*value));
        }
        return values;
    }

    static QCoro::Task<std::vector<Value>> readLegacyFile(QString path)
    {
        if (path.isEmpty())
            co_return std::vector<Value>();
        const auto files = storage::LocalFileOperations::shared();
        const auto exists = co_await files->exists(path);
        if (!exists)
            throw PlanningFormatError(legacyError(exists.error().toString()));
        if (!*exists)
            co_return std::vector<Value>();
        const auto status = co_await files->stat(path);
        if (!status)
            throw PlanningFormatError(legacyError(status.error().toString()));
        if (status->size > maxLegacyFileBytes)
            throw PlanningFormatError(legacyError(
                QStringLiteral("larger than %1 MB").arg(maxLegacyFileBytes / (1024 * 1024))));
        const auto bytes = co_await files->readAll(path);
        if (!bytes)
            throw PlanningFormatError(legacyError(bytes.error().toString()));
        if (bytes->trimmed().isEmpty())
            co_return std::vector<Value>();
        co_return parseLegacyFile(*bytes);
    }

    struct ImportBody
    {
        std::shared_ptr<std::atomic<qsizetype>> importedCount;

        void operator()(database::Session &session, const std::vector<Value> &values) const
        {
            QSet<QString> catalogue;
            for (const database::AbstractTag &tag : session.selectRows<database::AbstractTags>())
                catalogue.insert(tag.id);
            const common::DateTime now = common::DateTime::now();
            const auto writeValue = [&catalogue, &now](database::Session &into,
                                                       const Value &value) {
                const Row row = Kind::toRow(value);
                into.upsert(database::Companion<Owner>::wholeRow(row));
                // The links already stored stay; unknown tag ids are dropped.
                for (const QString &tagId : value.tagIds) {
                    if (!catalogue.contains(tagId))
                        continue;
                    LinkRow link;
                    link.id = database::tagLinkId(row.id, tagId);
                    link.*Kind::ownerColumn = row.id;
                    link.abstractTagId = tagId;
                    link.createdDate = now;
                    into.insert(link, database::InsertMode::InsertOrIgnore);
                }
            };
            storage::writeCounted(session, values, writeValue, *importedCount);
        }
    };

    static QCoro::Task<void> ensureImported(StatePtr state)
    {
        if (state->imported || state->importFailure)
            co_return;
        try {
            auto task = state->importer->ensureImported();
            co_await std::move(task);
        } catch (...) {
            const QString message = runtime::errorMessage();
            // Callers sharing one failed run log it once.
            if (!state->importFailure) {
                state->importFailure = message;
                logging::getLogger().error(
                    QStringLiteral("%1: the legacy file could not be imported and is kept: %2")
                        .arg(QString::fromLatin1(Kind::logName), message));
            }
            co_return;
        }
        state->imported = true;
        state->logImported(QString::fromLatin1(Kind::importedItems));
    }

    /// The rows of a load with their sorted tag ids, as the reader thread found them.
    struct StoredRow
    {
        Row row;
        std::vector<QString> tagIds;
    };

    struct LoadBody
    {
        database::Where where;

        std::vector<StoredRow> operator()(database::Session &session) const
        {
            std::vector<Row> rows = session.selectRows<Owner>(
                database::Query{.where = where, .orderBy = Kind::ordering()});
            std::unordered_map<QString, std::vector<QString>> tagsByOwner;
            if (!rows.empty()) {
                std::vector<QString> ids;
                ids.reserve(rows.size());
                for (const Row &row : rows)
                    ids.push_back(row.id);
                for (const LinkRow &link : session.selectRows<Links>(
                         database::Query{.where = database::isIn(Kind::ownerColumn, ids)}))
                    tagsByOwner[link.*Kind::ownerColumn].push_back(link.abstractTagId);
            }
            std::vector<StoredRow> stored;
            stored.reserve(rows.size());
            for (Row &row : rows) {
                std::vector<QString> tags;
                if (auto found = tagsByOwner.find(row.id); found != tagsByOwner.end()) {
                    tags = std::move(found->second);
                    std::sort(tags.begin(), tags.end());
                }
                stored.push_back({std::move(row), std::move(tags)});
            }
            return stored;
        }
    };

    /// A value read from its row, or why the row could not be read.
    struct Decoded
    {
        std::optional<Value> value;
        QString error;
    };

    static QCoro::Task<std::vector<Value>> loadValues(StatePtr state, database::Where where)
    {
        auto loading = load(state, std::move(where));
        Loaded loaded = co_await std::move(loading);
        co_return std::move(loaded.values);
    }

    static QCoro::Task<Loaded> load(StatePtr state, database::Where where)
    {
        auto importTask = ensureImported(state);
        co_await std::move(importTask);
        const bool everyRow = where.isEmpty();
        const LoadBody body{std::move(where)};
        auto readTask = state->database->read(body);
        const std::vector<StoredRow> stored = co_await std::move(readTask);
        // Decoding the rows (the step trees above all) is the bulk of a load: it runs in
        // slices on the worker pool, each slice on copies of its rows.
        const auto cache = state->readCache;
        const auto decode = [cache](const StoredRow &item) -> Decoded {
            try {
                return {Kind::fromRow(item.row, item.tagIds, *cache), {}};
            } catch (...) {
                return {std::nullopt, runtime::errorMessage()};
            }
        };
        auto decodeTask = runtime::mapInSlices(state->pool, stored, decode);
        std::vector<Decoded> decoded = co_await std::move(decodeTask);
        Loaded loaded;
        loaded.values.reserve(decoded.size());
        typename Kind::ReadCache::Trees used;
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            if (!decoded[i].value) {
                // One row that cannot be read (a step tree past the depth cap included)
                // does not keep the others out.
                const QString &id = stored[i].row.id;
                if (!state->loggedSkips.contains(id)) {
                    state->loggedSkips.insert(id);
                    logging::getLogger().warning(
                        QStringLiteral("%1: stored row %2 is left out: %3")
                            .arg(QString::fromLatin1(Kind::logName), id, decoded[i].error));
                }
                loaded.skipped.push_back({id, decoded[i].error});
                continue;
            }
            Kind::noteUsed(used, stored[i].row, *decoded[i].value);
            loaded.values.push_back(std::move(*decoded[i].value));
        }
        cache->keep(std::move(used), everyRow);
        co_return loaded;
    }

    static QCoro::Task<std::optional<Value>> linkedToIntervals(StatePtr state, QString externalId)
    {
        auto task = loadValues(
            state,
            database::allOf({database::equals(&Row::integrationSource, QStringLiteral("intervals")),
                             database::equals(&Row::integrationExternalId, externalId)}));
        std::vector<Value> found = co_await std::move(task);
        if (found.size() > 1)
            throw PlanningStateError(
                QString::fromLatin1(Kind::severalLinkedMessage).arg(externalId));
        if (found.empty())
            co_return std::nullopt;
        co_return std::move(found.front());
    }

    static QCoro::Task<void> write(StatePtr state, Value value)
    {
        auto importTask = ensureImported(state);
        co_await std::move(importTask);
        const typename Kind::SaveBody body{
            Kind::toRow(value), value.tagIds, common::DateTime::now()};
        try {
            auto task = state->database->transaction(body);
            co_await std::move(task);
        } catch (const database::UnknownTagIdsError &error) {
            throw PlanningStateError(error.message());
        }
    }

    static QCoro::Task<void> remove(StatePtr state, QString id)
    {
        auto importTask = ensureImported(state);
        co_await std::move(importTask);
        const typename Kind::DeleteBody body{std::move(id)};
        auto task = state->database->transaction(body);
        co_await std::move(task);
    }

    StatePtr m_state;
};

} // namespace tavrolo::planning::internal
