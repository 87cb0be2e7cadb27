#pragma once

#include "data/samplestore/sleep/sleep_sample_types.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <set>
#include <vector>

namespace tavrolo::samplestore {

class AbstractDuckDbService;

/// One sleep's series under its key.
struct SleepSamplesEntry
{
    SleepSampleKey key;
    SleepSamplesData samples;
};

/// Every series of one sleep (empty series when it has no rows). Throws SampleStoreStateError
/// "DuckDB is not initialized" or the query's failure.
QCoro::Task<SleepSamplesData>
getSleepSamplesFromDuckDB(std::shared_ptr<AbstractDuckDbService> service, SleepSampleKey key);

/// The requested series of many sleeps in one query: one entry per distinct key, in order of
/// first appearance. Throws as getSleepSamplesFromDuckDB.
QCoro::Task<std::vector<SleepSamplesEntry>>
getMultipleSleepSamplesFromDuckDB(std::shared_ptr<AbstractDuckDbService> service,
                                  std::vector<SleepSampleKey> keys,
                                  std::set<SleepSampleColumn> columns);

} // namespace tavrolo::samplestore
