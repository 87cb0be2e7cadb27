#pragma once

#include "data/samplestore/training/lap_samples_data.h"
#include "data/samplestore/training/sample_column.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace tavrolo::samplestore {

class AbstractDuckDbService;

/// The stored samples of the given sessions, one entry per distinct id in order of first
/// appearance (empty series for a session without rows), with the requested columns only.
/// A closed store is reopened once. Prints one timing line per query to standard output.
QCoro::Task<std::vector<SessionSamples>>
getSessionSamplesFromDuckDB(std::shared_ptr<AbstractDuckDbService> service,
                            QStringList sessionIds,
                            std::set<SampleColumn> columns);

/// The lowest stored heart rate of each given session that has one: one figure a session, where
/// reading its samples would bring every one of them over. A closed store is reopened once.
QCoro::Task<std::vector<std::pair<QString, std::int64_t>>>
getSessionMinimumHeartRatesFromDuckDB(std::shared_ptr<AbstractDuckDbService> service,
                                      QStringList sessionIds);

} // namespace tavrolo::samplestore
