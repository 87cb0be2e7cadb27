#pragma once

#include "data/samplestore/training/session_samples_encoding.h"
#include "data/samplestore/training/training_samples.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace tavrolo::samplestore {

class AbstractDuckDbService;

/// How a save leaves its rows: staged until the store merges them into "training_samples" in
/// bulk (see staged_training_samples.h), or merged before the save returns, so that a failure to
/// store them in their table is the save's own (a caller that requires the samples).
enum class TrainingSampleWrite { Staged, Merged };

/// Replaces the stored samples of a session by one row per distinct instant of its laps, in
/// one transaction, under the session's stable store id. Per instant and column the first
/// lap with a value wins; times are stored in UTC. Throws SampleStoreStateError
/// "DuckDB is not initialized" or the failure of the transaction.
QCoro::Task<void>
saveTrainingSessionSamplesToDuckDB(std::shared_ptr<AbstractDuckDbService> service,
                                   TrainingSessionSamples session,
                                   TrainingSampleWrite write = TrainingSampleWrite::Staged);

/// The same for samples encoded beforehand.
QCoro::Task<void>
saveEncodedSessionSamplesToDuckDB(std::shared_ptr<AbstractDuckDbService> service,
                                  EncodedSessionSamples session,
                                  TrainingSampleWrite write = TrainingSampleWrite::Staged);

/// The same for many sessions (an import batch) in one job and one transaction, every row
/// through one appender: one commit for the batch instead of one per session. A session listed
/// twice keeps its last samples. Throws as saveTrainingSessionSamplesToDuckDB; on failure no
/// session of the batch is changed.
QCoro::Task<void>
saveTrainingSessionsSamplesToDuckDB(std::shared_ptr<AbstractDuckDbService> service,
                                    std::vector<TrainingSessionSamples> sessions,
                                    TrainingSampleWrite write = TrainingSampleWrite::Staged);

/// The same for sessions encoded beforehand (encodeSessionSamples).
QCoro::Task<void>
saveEncodedSessionsSamplesToDuckDB(std::shared_ptr<AbstractDuckDbService> service,
                                   std::vector<EncodedSessionSamples> sessions,
                                   TrainingSampleWrite write = TrainingSampleWrite::Staged);

} // namespace tavrolo::samplestore
