#pragma once

#include "features/training/model/time_series.h"
#include "runtime/runtime_fwd.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

namespace tavrolo::training {

/// One requested series: heart rate (integers), a real series, or positions.
using VariableSeries = std::variant<IntSeries, RealSeries, PositionSeries>;

/// Variable name → series, in the order the variables were asked for.
using VariableSamples = std::vector<std::pair<QString, VariableSeries>>;

/// The series of one variable in `samples`, or none.
[[nodiscard]] const VariableSeries *findVariable(const VariableSamples &samples,
                                                 const QString &variable);

/// The named series ("hr", "speed", "pace", "power", "cadence", "altitude", "distance",
/// "latitude", "longitude", "position") of each session, loading only the sample columns they
/// need in one request. Other names yield nothing; a session without stored samples gets
/// empty series; without a sample store every session gets an empty map.
QCoro::Task<QHash<QString, VariableSamples>> getMultipleSessionsSamplesByVariable(
    runtime::ServiceRegistry &registry, QStringList sessionIds, QStringList variables);

QCoro::Task<VariableSamples> getSessionSamplesByVariable(runtime::ServiceRegistry &registry,
                                                         QString sessionId,
                                                         QStringList variables);

/// The same, keeping only the samples stamped from `startUs` to `endUs` (instants in
/// microseconds, both included): a device left recording after its session adds nothing.
QCoro::Task<VariableSamples> getSessionSamplesByVariableWithin(runtime::ServiceRegistry &registry,
                                                               QString sessionId,
                                                               QStringList variables,
                                                               std::int64_t startUs,
                                                               std::int64_t endUs);

} // namespace tavrolo::training
