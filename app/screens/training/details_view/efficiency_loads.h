#pragma once

#include "core/metric_query/metric_query_parameters.h"
#include "core/metric_query/metric_value.h"
#include "features/training/efficiency_trend/efficiency_trend_analyzer.h"
#include "features/training/split_analysis/split_analysis.h"
#include "runtime/runtime_fwd.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::samplestore {
class AbstractDuckDbService;
}

namespace tavrolo::training {
class TrainingSession;
}

// The efficiency section's reads beyond the session itself: the factor's trend over past
// sessions and the split of the session's halves.
namespace tavrolo::training_details_view {

/// The factor the trend follows: HR-pace for runs, HR-power for everything else.
[[nodiscard]] QString efficiencyTrendVariable(bool running);

/// Daily averages of the factor over the 90 days up to the session's start, for sessions of
/// the same type from the same source.
[[nodiscard]] metric_query::MetricQueryParameters
efficiencyTrendQuery(const training::TrainingSession &session, bool running);

/// One point per row holding both a date and a numeric value of `variable`.
[[nodiscard]] std::vector<efficiency_trend::EfficiencyTrendPoint>
efficiencyTrendPoints(const metric_query::Rows &rows, const QString &variable);

/// The trend through the metric query; empty when the query fails. The registry outlives
/// the query (it is the application's).
[[nodiscard]] QCoro::Task<std::vector<efficiency_trend::EfficiencyTrendPoint>>
loadEfficiencyTrend(runtime::ServiceRegistry &registry,
                    metric_query::MetricQueryParameters query,
                    QString variable);

/// The split from the sample store over the samples within the session's own span (samples
/// recorded after it ended count in neither half); none without a store or on failure.
[[nodiscard]] QCoro::Task<std::optional<split_analysis::SplitAnalysis>>
loadSessionSplit(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                 const training::TrainingSession &session);

} // namespace tavrolo::training_details_view
