#pragma once

#include "common/date_time.h"
#include "core/metric_query/metric_value.h"
#include "data/database/database_fwd.h"
#include "data/samplestore/training/sample_column.h"
#include "features/training/data/athlete_settings.h"
#include "runtime/runtime_fwd.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>
#include <set>
#include <vector>

namespace tavrolo::training {

struct RangeMapOptions
{
    /// The settings to use; loaded from the registered repository when absent.
    std::optional<AthleteSettings> athleteSettings{};
    /// Only sessions of these integrations; all when empty.
    QStringList integrations{};
    /// Metric variables ("training.distance" or "distance"); none reads the base columns.
    QStringList variables{};
};

/// What the variables need from the samples beyond their own columns.
struct SampleNeeds
{
    bool heartRate = false;
    bool position = false;
    bool power = false;
    bool speed = false;
};

/// The sample columns to load for the variables and needs; none for an empty list.
[[nodiscard]] std::optional<std::set<samplestore::SampleColumn>>
trainingSampleColumnsForRangeQuery(const QStringList &variables, const SampleNeeds &needs);

/// The sessions starting from `start` up to `end` plus 24 hours, newest first, each as a flat
/// map keyed by "training." + metric name, with device names, splits, zone times, minimum
/// heart rate, best pace, sample series and a crumb trail where the variables ask for
/// them, plus "id", "integration" and "domainType".
QCoro::Task<std::vector<metric_query::Row>>
getTrainingSessionsForRangeMap(database::TavroloDatabase &database,
                               runtime::ServiceRegistry &registry,
                               common::DateTime start,
                               common::DateTime end,
                               RangeMapOptions options = {});

} // namespace tavrolo::training
