#pragma once

#include "data/duckdb/training/training_samples.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace tavrolo::samplestore {

class AbstractDuckDbService;

/// Replaces the stored samples of a session by one row per distinct instant of its laps, in
/// one transaction, under the session's stable store id. Per instant and column the first
/// lap with a value wins; times are stored in UTC. Throws SampleStoreStateError
/// "DuckDB is not initialized" or the failure of the transaction.
QCoro::Task<void> saveTrainingSessionSamplesToDuckDB(std::shared_ptr<AbstractDuckDbService> service,
                                                     TrainingSessionSamples session);

/// The same for many sessions (an import batch) in one job and one transaction, every row
/// through one appender: one commit for the batch instead of one per session. A session listed
/// twice keeps its last samples. Throws as saveTrainingSessionSamplesToDuckDB; on failure no
/// session of the batch is changed.
QCoro::Task<void>
saveTrainingSessionsSamplesToDuckDB(std::shared_ptr<AbstractDuckDbService> service,
                                    std::vector<TrainingSessionSamples> sessions);

} // namespace tavrolo::samplestore
