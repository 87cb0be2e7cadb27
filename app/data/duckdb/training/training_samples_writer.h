#pragma once

#include "data/duckdb/training/training_samples.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace tavrolo::samplestore {

class AbstractDuckDbService;

/// Replaces the stored samples of a session by one row per distinct instant of its laps, in
/// one transaction, under the session's stable store id. Per instant and column the first
/// lap with a value wins; times are stored in UTC. Throws SampleStoreStateError
/// "DuckDB is not initialized" or the failure of the transaction.
QCoro::Task<void> saveTrainingSessionSamplesToDuckDB(std::shared_ptr<AbstractDuckDbService> service,
                                                     TrainingSessionSamples session);

} // namespace tavrolo::samplestore
