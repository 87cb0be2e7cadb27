#pragma once

#include "common/date_time.h"
#include "core/metric_query/metric_value.h"
#include "data/database/database_fwd.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::activity {

/// What the activity queries read from.
struct ActivityServices
{
    std::shared_ptr<database::TavroloDatabase> database;
    /// None when the sample store did not open: rows then carry no samples.
    std::shared_ptr<samplestore::AbstractDuckDbService> sampleStore = {};
};

/// One entry of the activity variable-to-column map: the providers it applies to and the
/// column each of them selects (empty: the provider's table has no column for it).
struct ActivityColumnEntry
{
    /// "all", "oura", "polar" or "garmin".
    QString integration;
    QString ouraColumn;
    QString polarColumn;
    QString garminColumn;
};

/// The activity metric names ("steps", "daily_hr_average", …) to the provider columns they
/// select: the only source of column names of the activity rows.
[[nodiscard]] const QHash<QString, ActivityColumnEntry> &activityVariableToColumnMap();

struct ActivityRowsOptions
{
    bool getSamples = true;
    /// Only these providers ("oura", "polar", "garmin"); none: Oura and Polar.
    std::optional<QStringList> integrations = {};
    /// The query's variables, filter fields and order field; none selects the default
    /// columns of every provider.
    std::optional<QStringList> variables = {};
};

/// One flat row per provider and day of the range (its last day whole), keyed
/// "activity.<name>" with "domainType" and "integration": Oura rows, then Polar, then Garmin,
/// each in day order. A provider or sample read that fails is logged and left out.
QCoro::Task<std::vector<metric_query::Row>>
getActivitySummariesForRangeMap(ActivityServices services,
                                common::DateTime start,
                                common::DateTime end,
                                ActivityRowsOptions options);

} // namespace tavrolo::activity
