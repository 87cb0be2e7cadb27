#pragma once

#include "common/date_time.h"
#include "core/metric_query/metric_value.h"
#include "core/metric_query_engine/metric_domain_source.h"
#include "data/database/database_fwd.h"
#include "features/stress/stress_model.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::database {
struct OuraStressEntity;
struct PolarCardioLoadEntity;
struct GarminStressEntity;
struct IntervalsStressEntity;
} // namespace tavrolo::database

namespace tavrolo::stress {

[[nodiscard]] StressModel stressFromOura(const database::OuraStressEntity &row);
/// Cardio load carries no stress or recovery time: both 0 and an empty day summary.
[[nodiscard]] StressModel stressFromPolar(const database::PolarCardioLoadEntity &row);
/// 60 per stress-level reading above 70 as high stress, 60 per reading below 30 as recovery;
/// only whole-number readings count, and a series that does not decode counts nothing.
[[nodiscard]] StressModel stressFromGarmin(const database::GarminStressEntity &row);

/// The Intervals wellness answers of a day as a stress row; "stress.fatigue", "stress.soreness"
/// and "stress.mood" only when the variables name them.
[[nodiscard]] metric_query::Row intervalsStressRow(const database::IntervalsStressEntity &row,
                                                   const QStringList &variables);

/// The Oura, Polar and Garmin records whose date lies in the range, each provider newest
/// first. A failing read fails the call.
QCoro::Task<std::vector<StressModel>>
getStressForRange(std::shared_ptr<database::TavroloDatabase> database,
                  common::DateTime start,
                  common::DateTime end);

/// The stress rows of the range: the records of the filtered providers (all without) in their
/// row form, then the Intervals rows when a variable asks for an Intervals answer.
QCoro::Task<std::vector<metric_query::Row>>
getStressForRangeMap(std::shared_ptr<database::TavroloDatabase> database,
                     common::DateTime start,
                     common::DateTime end,
                     std::optional<QStringList> integrations = std::nullopt,
                     std::optional<QStringList> variables = std::nullopt);

/// The stress rows a metric query asks for: getStressForRangeMap over its range, integrations
/// and variables.
QCoro::Task<std::vector<metric_query::Row>>
fetchStressRows(std::shared_ptr<database::TavroloDatabase> database,
                metric_query_engine::DomainFetchRequest request);

/// The metric query engine's source of the "stress" domain.
class StressDomainSource final
    : public metric_query_engine::ServicesDomainSource<std::shared_ptr<database::TavroloDatabase>,
                                                       &fetchStressRows>
{
public:
    using ServicesDomainSource::ServicesDomainSource;
};

} // namespace tavrolo::stress
