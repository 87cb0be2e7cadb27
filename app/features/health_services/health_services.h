#pragma once

#include "common/date_time.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <vector>

namespace tavrolo::health_services {

// What the rest of the application uses of the sleep and daily-activity data; their
// subsystems register the implementations in the service registry.

/// One provider's daily activity summary of a day.
struct DailyActivitySummary
{
    QString integration; ///< the stored integration key, such as "garmin"
    common::DateTime date;
};

class DailyActivitySummaries
{
public:
    virtual ~DailyActivitySummaries() = default;

    /// The summaries of the day from every provider.
    virtual QCoro::Task<std::vector<DailyActivitySummary>>
    getDailyActivitySummaryForDate(common::DateTime date) = 0;
};

/// One stored night.
struct SleepNight
{
    QString providerLabel; ///< the stored label, else the one built from its integration
    common::DateTime date;
    QString id{};          ///< the provider's id of the night, as the sleep lookup takes it
    QString integration{}; ///< "oura", "polar", "garmin", "apple_health"
};

class SleepDataAccess
{
public:
    virtual ~SleepDataAccess() = default;

    /// The nights whose date lies in the days from `start` to `end`; long sleeps only when asked.
    virtual QCoro::Task<std::vector<SleepNight>>
    getSleepForRange(common::DateTime start, common::DateTime end, bool longSleepOnly) = 0;
};

} // namespace tavrolo::health_services
