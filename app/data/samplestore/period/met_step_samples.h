#pragma once

#include "common/date_time.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace tavrolo::samplestore {

class AbstractDuckDbService;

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
/// without an open store (a null service is none) or on a failed query.
QCoro::Task<std::vector<PeriodSample>> getStepSamplesForRange(
    std::shared_ptr<AbstractDuckDbService> service, common::DateTime start, common::DateTime end);

/// Polar MET values, as getStepSamplesForRange.
QCoro::Task<std::vector<PeriodSample>> getMetSamplesForRange(
    std::shared_ptr<AbstractDuckDbService> service, common::DateTime start, common::DateTime end);

/// Upserts step counts (truncated toward zero) in one transaction. Without an open store it
/// skips; a failed write is logged as a warning, not passed on.
QCoro::Task<void> saveStepSamples(std::shared_ptr<AbstractDuckDbService> service,
                                  std::vector<PeriodSample> samples);

/// Upserts MET values, as saveStepSamples.
QCoro::Task<void> saveMetSamples(std::shared_ptr<AbstractDuckDbService> service,
                                 std::vector<PeriodSample> samples);

} // namespace tavrolo::samplestore
