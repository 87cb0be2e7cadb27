#pragma once

#include "data/samplestore/training/lap_samples_data.h"
#include "data/samplestore/training/sample_column.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <set>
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

} // namespace tavrolo::samplestore
