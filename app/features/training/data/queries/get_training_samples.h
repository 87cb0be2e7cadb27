#pragma once

#include "data/samplestore/training/sample_column.h"
#include "features/training/data/session_model_mapper.h"
#include "runtime/runtime_fwd.h"

#include <QHash>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <set>

namespace tavrolo::training {

/// All 21 sample columns.
[[nodiscard]] std::set<samplestore::SampleColumn> allSampleColumns();

/// The stored samples of the sessions (requested columns only), by session id. Never fails:
/// without a registered or open sample store, or when reading fails, it logs and returns what
/// it has (possibly nothing).
QCoro::Task<SamplesBySession>
getTrainingSamples(runtime::ServiceRegistry &registry,
                   QStringList sessionIds,
                   std::set<samplestore::SampleColumn> columns = allSampleColumns());

/// The lowest stored heart rate of each of the sessions that has heart-rate samples, by session
/// id: the figure their samples give, read without bringing the samples over. Never fails, as
/// getTrainingSamples.
QCoro::Task<QHash<QString, std::int64_t>> getMinimumHeartRates(runtime::ServiceRegistry &registry,
                                                               QStringList sessionIds);

} // namespace tavrolo::training
