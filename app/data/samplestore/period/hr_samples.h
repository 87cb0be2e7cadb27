#pragma once

#include "common/date_time.h"
#include "data/samplestore/period/continuous_hr_data.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::samplestore {

class AbstractDuckDbService;

/// One stored continuous heart-rate sample; the time is a UTC instant.
struct HrSample
{
    QString source;
    common::DateTime timestamp;
    std::optional<int> hr;

    bool operator==(const HrSample &) const = default;
};

/// Apple Health heart rate with start <= instant < end, grouped by the local calendar day of
/// each instant (key: local midnight). Empty without an open store (a null service is none) or
/// on a failed query.
QCoro::Task<std::map<common::DateTime, std::vector<HrSample>>> getHrSamplesByDate(
    std::shared_ptr<AbstractDuckDbService> service, common::DateTime start, common::DateTime end);

/// One source's heart rate with start <= instant < end, in time order. Empty without an open
/// store or on a failed query.
QCoro::Task<std::vector<HrSample>>
getHrSamplesForRange(std::shared_ptr<AbstractDuckDbService> service,
                     common::DateTime start,
                     common::DateTime end,
                     QString source);

/// Upserts the samples as UTC instants in one transaction. Without samples the store is not
/// needed; without an open store throws SampleStoreStateError
/// "DuckDB is unavailable; HR samples cannot be stored".
QCoro::Task<void> saveHrSamples(std::shared_ptr<AbstractDuckDbService> service,
                                std::vector<ContinuousHrData> days);

/// As saveHrSamples, but without an open store it does nothing.
QCoro::Task<void> saveContinuousHrSamples(std::shared_ptr<AbstractDuckDbService> service,
                                          std::vector<ContinuousHrData> days);

} // namespace tavrolo::samplestore
