#pragma once

#include "common/date_time.h"
#include "data/database/import_markers.h"
#include "data/database/tavrolo_database.h"
#include "runtime/tasks.h"

#include <QFuture>
#include <QPromise>
#include <QString>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::storage {

/// The completed-import markers of the table "local_storage_migrations", as statements of a
/// database session (they run on the database's threads and may use only their arguments).
struct ImportMarkers
{
    /// Whether the marker row of the key exists.
    std::function<bool(database::Session &, const QString &migrationKey)> isMarked;
    /// Inserts the marker row; an existing row of the key stays unchanged (INSERT OR IGNORE).
    std::function<void(database::Session &, const QString &migrationKey, const common::DateTime &)>
        insertOrIgnore;
};

/// Moves one legacy store into its database table once per installation, on first use, and
/// records that in a marker row committed together with the data. Concurrent callers share one
/// run; a failed run leaves nothing behind and is tried again by the next call.
template<typename T>
class LegacyStorageImporter final
{
public:
    struct Steps
    {
        /// Whether the legacy store exists and holds data.
        std::function<QCoro::Task<bool>()> hasLegacyData;
        /// Reads and parses the legacy store (outside any transaction).
        std::function<QCoro::Task<T>()> readLegacy;
        /// Writes the data through the import transaction's session, on the database's writer
        /// thread: it may use only its arguments.
        std::function<void(database::Session &, const T &)> importLegacy;
    };

    LegacyStorageImporter(std::shared_ptr<database::TavroloDatabase> database,
                          ImportMarkers markers,
                          QString migrationKey,
                          Steps steps)
        : m_state(std::make_shared<State>(State{std::move(database),
                                                std::move(markers),
                                                std::move(migrationKey),
                                                std::move(steps),
                                                std::nullopt}))
    {}

    /// The importer of a store whose markers are the database's own rows, as every store of
    /// the application keeps them.
    [[nodiscard]] static std::unique_ptr<LegacyStorageImporter> markedInDatabase(
        std::shared_ptr<database::TavroloDatabase> database, const char *migrationKey, Steps steps)
    {
        return std::make_unique<LegacyStorageImporter>(
            std::move(database),
            ImportMarkers{database::isImportMarked, database::insertImportMarker},
            QString::fromLatin1(migrationKey),
            std::move(steps));
    }

    [[nodiscard]] const QString &migrationKey() const { return m_state->migrationKey; }

    /// Completes when the import is done (now or earlier) or unnecessary; throws the error of a
    /// failed run.
    [[nodiscard]] QCoro::Task<void> ensureImported() { return ensureImported(m_state); }

    /// ensureImported for a store that goes on without its legacy data: the message of a
    /// failed run, which leaves the legacy store for a later try, instead of its error; none
    /// when the import is done or unnecessary.
    [[nodiscard]] QCoro::Task<std::optional<QString>> importFailure()
    {
        return importFailure(m_state);
    }

private:
    struct State
    {
        std::shared_ptr<database::TavroloDatabase> database;
        ImportMarkers markers;
        QString migrationKey;
        Steps steps;
        /// The run in progress, shared by concurrent callers.
        std::optional<QFuture<void>> running;
    };

    struct IsComplete
    {
        ImportMarkers markers;
        QString migrationKey;

        bool operator()(database::Session &session) const
        {
            return markers.isMarked(session, migrationKey);
        }
    };

    struct ImportOnce
    {
        ImportMarkers markers;
        QString migrationKey;
        std::function<void(database::Session &, const T &)> importLegacy;
        std::shared_ptr<const T> data;
        common::DateTime completedAt;

        void operator()(database::Session &session) const
        {
            // Checked again inside the transaction: another importer of the same key may have
            // finished since the first check.
            if (markers.isMarked(session, migrationKey)) {
                return;
            }
            importLegacy(session, *data);
            markers.insertOrIgnore(session, migrationKey, completedAt);
        }
    };

    static QCoro::Task<void> ensureImported(std::shared_ptr<State> state)
    {
        if (state->running) {
            const QFuture<void> shared = *state->running;
            co_await shared;
            co_return;
        }
        QPromise<void> promise;
        promise.start();
        state->running = promise.future();
        std::exception_ptr failure;
        try {
            auto task = run(state);
            co_await std::move(task);
        } catch (...) {
            failure = std::current_exception();
        }
        state->running.reset();
        if (failure) {
            promise.setException(failure);
        }
        promise.finish();
        if (failure) {
            std::rethrow_exception(failure);
        }
    }

    static QCoro::Task<std::optional<QString>> importFailure(std::shared_ptr<State> state)
    {
        std::optional<QString> failure;
        try {
            auto task = ensureImported(state);
            co_await std::move(task);
        } catch (...) {
            failure = runtime::errorMessage();
        }
        co_return failure;
    }

    static QCoro::Task<void> run(std::shared_ptr<State> state)
    {
        // g++ 12: functors and other temporaries are built before the co_await expressions.
        const IsComplete isComplete{state->markers, state->migrationKey};
        auto completeTask = state->database->read(isComplete);
        if (co_await std::move(completeTask)) {
            co_return;
        }
        if (!co_await state->steps.hasLegacyData()) {
            co_return;
        }
        T data = co_await state->steps.readLegacy();
        const ImportOnce importOnce{state->markers,
                                    state->migrationKey,
                                    state->steps.importLegacy,
                                    std::make_shared<const T>(std::move(data)),
                                    common::DateTime::now().toUtc()};
        auto importTask = state->database->transaction(importOnce);
        co_await std::move(importTask);
    }

    std::shared_ptr<State> m_state;
};

} // namespace tavrolo::storage
