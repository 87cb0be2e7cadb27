#pragma once

#include "common/date_time.h"

#include <QFuture>
#include <QPromise>
#include <QString>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::storage {

/// What a legacy import needs of the relational database: the completed-import markers of the
/// table "local_storage_migrations" and one transaction around the import.
class LegacyImportDatabase
{
public:
    virtual ~LegacyImportDatabase() = default;

    /// Whether a marker row with this key exists.
    [[nodiscard]] virtual QCoro::Task<bool> hasImportMarker(QString migrationKey) = 0;
    /// Inserts the marker row, leaving an existing row of the key unchanged (INSERT OR IGNORE).
    [[nodiscard]] virtual QCoro::Task<void> insertImportMarker(QString migrationKey,
                                                               common::DateTime completedAt) = 0;
    /// Runs work in one transaction: database calls made by work (the import's own writes
    /// and the two calls above) commit together when it completes and roll back when it throws.
    [[nodiscard]] virtual QCoro::Task<void>
    transaction(std::function<QCoro::Task<void>()> work) = 0;
};

/// Moves one legacy store into its database table once per installation, on first use.
/// Concurrent callers share one run; a failed run is tried again by the next call.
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
        /// Writes the data into the database, inside the import transaction.
        std::function<QCoro::Task<void>(T)> importLegacy;
    };

    LegacyStorageImporter(std::shared_ptr<LegacyImportDatabase> database,
                          QString migrationKey,
                          Steps steps)
        : m_state(std::make_shared<State>(
            State{std::move(database), std::move(migrationKey), std::move(steps), std::nullopt}))
    {}

    [[nodiscard]] const QString &migrationKey() const { return m_state->migrationKey; }

    /// Completes when the import is done (now or earlier) or unnecessary; throws the error of a
    /// failed run.
    [[nodiscard]] QCoro::Task<void> ensureImported() { return ensureImported(m_state); }

private:
    struct State
    {
        std::shared_ptr<LegacyImportDatabase> database;
        QString migrationKey;
        Steps steps;
        /// The run in progress, shared by concurrent callers.
        std::optional<QFuture<void>> running;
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
        if (failure)
            promise.setException(failure);
        promise.finish();
        if (failure)
            std::rethrow_exception(failure);
    }

    static QCoro::Task<void> run(std::shared_ptr<State> state)
    {
        auto markerTask = state->database->hasImportMarker(state->migrationKey);
        if (co_await std::move(markerTask))
            co_return;
        if (!co_await state->steps.hasLegacyData())
            co_return;
        T data = co_await state->steps.readLegacy();
        auto legacy = std::make_shared<T>(std::move(data));
        std::function<QCoro::Task<void>()> work = [state, legacy] {
            return importInTransaction(state, legacy);
        };
        auto task = state->database->transaction(std::move(work));
        co_await std::move(task);
    }

    static QCoro::Task<void> importInTransaction(std::shared_ptr<State> state,
                                                 std::shared_ptr<T> data)
    {
        // Checked again inside the transaction: another importer with the same key may have
        // finished since the first check.
        auto markerTask = state->database->hasImportMarker(state->migrationKey);
        if (co_await std::move(markerTask))
            co_return;
        auto importTask = state->steps.importLegacy(std::move(*data));
        co_await std::move(importTask);
        auto task = state->database->insertImportMarker(state->migrationKey,
                                                        common::DateTime::now().toUtc());
        co_await std::move(task);
    }

    std::shared_ptr<State> m_state;
};

} // namespace tavrolo::storage
