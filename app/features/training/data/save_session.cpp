/*
 * Saves, annotates and deletes stored training sessions through free coroutines. Both saves fill
 * one parameter struct and share a helper that runs the use case and turns a returned failure back
 * into a thrown exception. Notes updates and deletes go to the database directly. A delete checks
 * the sample store first, then commits the removal of the rows, and drops the samples last.
 */
#include "features/training/data/save_session.h"

#include "data/database/tavrolo_database.h"
#include "data/database/training_session_storage.h"
#include "data/database/training_sessions_table.h"
#include "data/samplestore/duckdb_service.h"
#include "data/samplestore/sample_store_lookup.h"
#include "features/training/data/save_training_session_use_case.h"
#include "features/training/data/session_samples_store.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"

namespace tavrolo::training {

namespace {

std::shared_ptr<SaveTrainingSessionUseCase>
resolveSaveTrainingSessionUseCase(database::TavroloDatabase &database,
                                  runtime::ServiceRegistry &registry)
{
    // A registered use case keeps its settings cache from one save to the next; one made here
    // starts with an empty cache that ends with the call.
    if (registry.isRegistered<SaveTrainingSessionUseCase>()) {
        return registry.find<SaveTrainingSessionUseCase>();
    }
    return std::make_shared<SaveTrainingSessionUseCase>(database, registry);
}

QCoro::Task<void> executeSaveTrainingSession(database::TavroloDatabase &database,
                                             runtime::ServiceRegistry &registry,
                                             SaveTrainingSessionParams params)
{
    // Held in the coroutine frame until the save ends, as a use case made for this call has no
    // other owner. The caller must keep `database` and `registry` alive that long.
    const auto useCase = resolveSaveTrainingSessionUseCase(database, registry);
    const auto result = co_await useCase->call(std::move(params));
    // Null stands for success. The generic visitor compiles only while every failure alternative
    // has an `error` member.
    const std::exception_ptr error =
        result.when([] { return std::exception_ptr(); },
                    [](const SaveTrainingSessionFailure &failure) {
                        return std::visit([](const auto &f) { return f.error; }, failure);
                    });
    if (error) {
        std::rethrow_exception(error);
    }
}

void notifyCloudSyncWrite()
{
    // No cloud-sync write bus exists on this platform.
}

} // namespace

QCoro::Task<void> saveTrainingSession(database::TavroloDatabase &database,
                                      runtime::ServiceRegistry &registry,
                                      TrainingSession session,
                                      SaveSessionOptions options)
{
    // Filled by position: override comes before required samples, the reverse of
    // SaveSessionOptions, and as both are bool a swap would compile unnoticed.
    SaveTrainingSessionParams params{
        std::move(session), options.shouldOverride, options.requireDuckDbSamples, std::nullopt};
    co_await executeSaveTrainingSession(database, registry, std::move(params));
}

QCoro::Task<void> saveTrainingSessionWithId(database::TavroloDatabase &database,
                                            runtime::ServiceRegistry &registry,
                                            TrainingSession session,
                                            QString id)
{
    // Samples are not required here, so a missing sample store does not fail the save. The forced
    // id also gives the copy's sub-sessions and laps new ids of their own.
    SaveTrainingSessionParams params{std::move(session), false, false, std::move(id)};
    co_await executeSaveTrainingSession(database, registry, std::move(params));
}

SessionNotFoundError::SessionNotFoundError(const QString &sessionId)
    : std::runtime_error(
        QStringLiteral("No stored training session with id %1").arg(sessionId).toStdString())
{}

QCoro::Task<void>
updateTrainingSessionNotes(database::TavroloDatabase &database, QString sessionId, QString notes)
{
    using database::TrainingSessionEntity;
    database::TrainingSessionsCompanion companion;
    companion.set(
        static_cast<std::optional<QString> TrainingSessionEntity::*>(&TrainingSessionEntity::notes),
        std::optional<QString>(std::move(notes)));
    const int changed = co_await database.update(
        companion, database::equals(&TrainingSessionEntity::id, sessionId));
    // An update that matches no row ends normally, so the count is what reveals an unknown id.
    if (changed == 0) {
        throw SessionNotFoundError(sessionId);
    }
    notifyCloudSyncWrite();
}

QCoro::Task<void> deleteTrainingSession(database::TavroloDatabase &database,
                                        runtime::ServiceRegistry &registry,
                                        QString sessionId)
{
    // Deleting only the rows would leave samples behind in a file the user may still recover.
    if (const std::exception_ptr unavailable = samplestore::unavailableSampleStoreError(registry))
        std::rethrow_exception(unavailable);
    const database::DeleteTrainingSession body{sessionId};
    // If this throws, the samples are still untouched and the delete can be repeated.
    co_await database.transaction(body);
    notifyCloudSyncWrite();
    const auto store = samplestore::openSampleStore(registry);
    if (!store) {
        co_return;
    }
    // Only std::exception types are logged and swallowed; anything else thrown still reaches the
    // caller.
    try {
        co_await deleteTrainingSessionSamples(store, sessionId);
    } catch (const std::exception &error) {
        // The rows are gone already; leftover samples are unreachable and only cost space.
        logging::getLogger().warning(
            QStringLiteral("[deleteTrainingSession] Failed to delete samples of ") + sessionId,
            QString::fromUtf8(error.what()));
    }
}

} // namespace tavrolo::training
