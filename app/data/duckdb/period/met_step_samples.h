#pragma once

#include "common/date_time.h"
#include "runtime/service_registry.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <vector>

namespace tavrolo::samplestore {

/// One MET value or step count of a source at a wall-clock time (stored as the time it
/// carries: a local date-time by its local fields).
struct PeriodSample
{
    QString integration;
    common::DateTime timestamp;
    double value = 0;

    bool operator==(const PeriodSample &) const = default;
};

/// Polar step counts with start <= time < end (wall-clock bounds), in time order. Empty
/// without an open store or on a failed query.
QCoro::Task<std::vector<PeriodSample>>
getStepSamplesForRange(common::DateTime start,
                       common::DateTime end,
                       runtime::ServiceRegistry &registry = runtime::ServiceRegistry::instance());

/// Polar MET values, as getStepSamplesForRange.
QCoro::Task<std::vector<PeriodSample>>
getMetSamplesForRange(common::DateTime start,
                      common::DateTime end,
                      runtime::ServiceRegistry &registry = runtime::ServiceRegistry::instance());

/// Upserts step counts (truncated toward zero) in one transaction. Without an open store it
/// skips; a failed write is logged as a warning, not passed on.
QCoro::Task<void>
saveStepSamples(std::vector<PeriodSample> samples,
                runtime::ServiceRegistry &registry = runtime::ServiceRegistry::instance());

/// Upserts MET values, as saveStepSamples.
QCoro::Task<void>
saveMetSamples(std::vector<PeriodSample> samples,
               runtime::ServiceRegistry &registry = runtime::ServiceRegistry::instance());

} // namespace tavrolo::samplestore
