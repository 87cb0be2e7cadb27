#pragma once

#include "common/date_time.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace tavrolo::samplestore {

class AbstractDuckDbService;

enum class GenericPeriodType { HeartRate, Met, Steps };

/// "GenericPeriodType.heartRate", "GenericPeriodType.met", "GenericPeriodType.steps".
[[nodiscard]] QString toString(GenericPeriodType type);

/// One reading of one kind from one source (integration code).
struct GenericPeriodEntity
{
    common::DateTime timestamp;
    double value = 0;
    GenericPeriodType type = GenericPeriodType::HeartRate;
    int integration = 0;

    bool operator==(const GenericPeriodEntity &) const = default;
};

/// Sends each kind to its own table: heart rate (grouped per source and calendar day, through
/// saveHrSamples), then MET, then steps; a kind without readings is skipped. A heart rate that
/// is not a finite number is dropped. Throws what a writer passes on, after logging
/// "Failed to save generic period samples to DuckDB".
QCoro::Task<void> saveGenericPeriod(std::shared_ptr<AbstractDuckDbService> service,
                                    std::vector<GenericPeriodEntity> entities);

} // namespace tavrolo::samplestore
