#pragma once

#include "common/date_time.h"
#include "data/samplestore/activity/activity_sample_types.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <map>
#include <memory>
#include <vector>

namespace tavrolo::samplestore {

class AbstractDuckDbService;

/// One stored non-NULL value of the range read.
struct ActivitySampleEntry
{
    common::DateTime timestamp; // the stored wall-clock time as a UTC date-time
    ActivitySampleColumn metric;
    double value = 0;

    bool operator==(const ActivitySampleEntry &) const = default;
};

/// One day's stored non-NULL values in columns, in time order: the compact form of the range
/// read for callers that carry many days.
struct ActivitySampleColumns
{
    std::vector<std::int64_t> wallClockMicros; // the stored wall-clock times
    std::vector<ActivitySampleColumn> metrics;
    std::vector<double> values;

    [[nodiscard]] std::size_t size() const { return values.size(); }

    [[nodiscard]] ActivitySampleEntry entry(std::size_t index) const;
};

using ActivitySampleDays = std::map<common::DateTime, std::shared_ptr<const ActivitySampleColumns>>;

/// The range read of getActivitySamplesForRange in columns per day (same days, same order,
/// same failure handling).
QCoro::Task<ActivitySampleDays>
getActivitySampleColumnsForRange(std::shared_ptr<AbstractDuckDbService> service,
                                 common::DateTime start,
                                 common::DateTime end,
                                 QString source);

/// Every stored value of one source with start <= time < end (wall-clock bounds: the fields of
/// the date-times as given), grouped by calendar day (local midnight), in time order. A row
/// without values still gives its day an empty list. Empty without an open store (a null
/// service is none) or on a failed query.
QCoro::Task<std::map<common::DateTime, std::vector<ActivitySampleEntry>>>
getActivitySamplesForRange(std::shared_ptr<AbstractDuckDbService> service,
                           common::DateTime start,
                           common::DateTime end,
                           QString source);

/// MET, class, step and heart-rate samples of one source for each requested calendar day
/// (key: local midnight), read with one query from the earliest to the day after the latest.
/// Throws SampleStoreStateError "DuckDB is not initialized" or the query's failure.
QCoro::Task<std::map<common::DateTime, ActivitySamplesData>>
getMultipleActivitySamplesFromDuckDB(std::shared_ptr<AbstractDuckDbService> service,
                                     std::vector<common::DateTime> days,
                                     QString source);

} // namespace tavrolo::samplestore
