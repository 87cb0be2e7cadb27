#pragma once

#include "common/result.h"
#include "data/database/database_fwd.h"
#include "features/training/data/athlete_settings.h"
#include "features/training/data/samples_written_behind.h"
#include "features/training/model/training_session.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace tavrolo::samplestore {
class AbstractDuckDbService;
struct EncodedSessionSamples;
} // namespace tavrolo::samplestore

namespace tavrolo::training {

class AbstractSessionMetricSteps;
struct SessionMetricWrites;
struct SessionSampleMetrics;
struct RouteMatchStart;
struct ScoringSettingsCache;

struct SaveTrainingSessionParams
{
    TrainingSession session;
    /// Replace rows whose ids are stored already instead of keeping them.
    bool shouldOverride = false;
    /// The samples must reach the sample store (opened on demand); a failed write fails.
    bool requireDuckDbSamples = false;
    /// Store the session under this id, with fresh sub-session and lap ids.
    std::optional<QString> forcedId{};
};

/// The relational part of the save failed (or any step but the sample write).
struct SaveTrainingSessionDatabaseError
{
    std::exception_ptr error;
};

/// The sample-store write failed (a session whose samples were not required keeps its rows and
/// is marked as missing its samples), or the store did not open at start-up (then nothing of
/// the session is written).
struct SaveTrainingSessionDuckDbSamplesError
{
    std::exception_ptr error;
};

using SaveTrainingSessionFailure =
    std::variant<SaveTrainingSessionDatabaseError, SaveTrainingSessionDuckDbSamplesError>;

/// Opens a sample store when a required sample write finds none registered.
using SampleStoreOpener =
    std::function<QCoro::Task<std::shared_ptr<samplestore::AbstractDuckDbService>>()>;

/// The one road by which a session enters storage. It scores the session (efficiency, effort,
/// normalized power) with the registered metric steps, replaces its rows and updates best
/// efforts and capacity estimates in one transaction, replaces its samples in the sample store
/// (when one is open) and matches it to the saved routes. Samples that are not required are
/// staged while the save does the rest of its work, and every later job of the store runs after
/// them; a save whose samples were not written fails with SaveTrainingSessionDuckDbSamplesError
/// (its rows stay, and the session is marked as missing its samples). A session read back from
/// storage is saved with its original instants.
class SaveTrainingSessionUseCase final
{
public:
    SaveTrainingSessionUseCase(database::TavroloDatabase &database,
                               runtime::ServiceRegistry &registry,
                               SampleStoreOpener openSampleStore = {});
    ~SaveTrainingSessionUseCase();
    SaveTrainingSessionUseCase(const SaveTrainingSessionUseCase &) = delete;
    SaveTrainingSessionUseCase &operator=(const SaveTrainingSessionUseCase &) = delete;

    using Outcome = common::Result<void, SaveTrainingSessionFailure>;

    QCoro::Task<Outcome> call(SaveTrainingSessionParams params);

    /// The sessions of one import, each saved as `call` saves it, except that their rows go
    /// in one transaction (each session under a savepoint of its own: a session whose rows
    /// fail is undone alone) and their samples to the sample store together, in one
    /// transaction after all rows (a failed sample write fails the sessions whose samples were
    /// required). One outcome per session, in order.
    QCoro::Task<std::vector<Outcome>> callBatch(std::vector<SaveTrainingSessionParams> batch);

    /// The session under `forcedId`: sub-sessions and laps get ids from their start times and
    /// the current time, all pointing to the new id.
    [[nodiscard]] static TrainingSession withForcedId(const TrainingSession &session,
                                                      const QString &forcedId);

private:
    struct PreparedRows;
    struct StoredRows;

    /// Scores the session and makes its rows and metric writes, ready for the writer.
    QCoro::Task<common::Result<PreparedRows, SaveTrainingSessionFailure>>
    prepareRows(const SaveTrainingSessionParams &params);

    /// Scores the session and replaces its rows; the session as stored, with what its metric
    /// steps need and, `withSamples`, its sample rows.
    QCoro::Task<common::Result<StoredRows, SaveTrainingSessionFailure>>
    storeRows(const SaveTrainingSessionParams &params, bool withSamples);
    /// The prepared sessions of a batch stored in one transaction, each under a savepoint of
    /// its own; the stored ones, their sample rows made meanwhile. Fills in the failures.
    QCoro::Task<std::vector<std::optional<StoredRows>>>
    storeBatchRows(const std::vector<SaveTrainingSessionParams> &batch,
                   std::vector<std::optional<PreparedRows>> prepared,
                   std::vector<Outcome> &outcomes);
    /// The registered store; without one and when samples are required, one opened now.
    QCoro::Task<std::shared_ptr<samplestore::AbstractDuckDbService>> sampleStore(bool required,
                                                                                 const QString &id);
    /// Best efforts and, with an athlete-settings repository, capacities, side by side; each
    /// failure is logged and the save goes on.
    QCoro::Task<void> runMetricSteps(const std::shared_ptr<AbstractSessionMetricSteps> &steps,
                                     const AthleteSettings &settings,
                                     bool estimateCapacity,
                                     const TrainingSession &session);
    /// The steps' writes of one transaction; none when the steps cannot prepare them (they
    /// then write one by one).
    std::optional<SessionMetricWrites> prepareMetricWrites(AbstractSessionMetricSteps &steps,
                                                           const AthleteSettings &settings,
                                                           bool estimateCapacity,
                                                           const TrainingSession &session,
                                                           SessionSampleMetrics worked);
    /// Replaces the session's samples in the store (when it is open) and matches it to the saved
    /// routes; a failed sample write, or a store not open, fails the save only when the
    /// samples are required.
    QCoro::Task<Outcome> saveSamples(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                                     const TrainingSession &session,
                                     bool required);
    /// The sample write of saveSamples: the save's outcome when it ends there, nothing when
    /// the session goes on to be matched to the routes. `prepared`: the session's sample rows,
    /// when made already.
    QCoro::Task<std::optional<Outcome>>
    writeSamples(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                 const TrainingSession &session,
                 bool required,
                 std::optional<samplestore::EncodedSessionSamples> prepared);
    /// The route matching of saveSamples after its write; `matchStart`, when given, reads what
    /// matching starts from (started beforehand).
    QCoro::Task<void>
    matchAfterWrite(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                    const TrainingSession &session,
                    std::optional<QCoro::Task<RouteMatchStart>> matchStart = std::nullopt);
    /// The reads that route matching starts from, started now; none when matching would skip
    /// before them.
    std::optional<QCoro::Task<RouteMatchStart>>
    startRouteMatchReads(const std::shared_ptr<samplestore::AbstractDuckDbService> &store,
                         const QString &id);
    /// saveSamples for the saved sessions of a batch (`outcomes` successful so far), the
    /// samples written in one transaction (their rows taken from `saved` where made already);
    /// fills in the failures.
    QCoro::Task<void> saveBatchSamples(const std::vector<SaveTrainingSessionParams> &batch,
                                       std::vector<std::optional<StoredRows>> &saved,
                                       std::vector<Outcome> &outcomes);
    /// Links the session to the saved route it follows; failures are logged, never raised.
    QCoro::Task<void>
    matchSessionToRoutes(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                         TrainingSession session,
                         std::optional<QCoro::Task<RouteMatchStart>> matchStart = std::nullopt);
    /// The failure of a save whose samples were not written: the session is marked as missing
    /// them, as the next start would mark it. The error of samples that were not required
    /// says so in words for the one who saved.
    [[nodiscard]] SaveTrainingSessionFailure samplesNotWritten(const QString &sessionId,
                                                               const std::exception_ptr &error,
                                                               bool required = false);

    database::TavroloDatabase &m_database;
    runtime::ServiceRegistry &m_registry;
    SampleStoreOpener m_openSampleStore;
    /// The athlete settings of the last saves, until their table is written.
    std::shared_ptr<ScoringSettingsCache> m_settingsCache;
    SamplesWrittenBehind m_samplesBehind;
};

} // namespace tavrolo::training
