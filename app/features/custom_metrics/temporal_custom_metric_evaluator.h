#pragma once

#include "common/date_time.h"
#include "core/metric_query/metric_query_parameters.h"
#include "core/metric_query/metric_value.h"
#include "features/training/data/queries/session_scripts.h"
#include "runtime/runtime_fwd.h"

#include <QHash>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::custom_metrics {

class AbstractCustomMetricRepository;
struct CustomMetric;

/// The values of custom metrics for one date, by metric name (null where there is none).
struct TemporalCustomMetricEvaluationResult
{
    QHash<QString, metric_query::Value> values;
};

/// Turns the rows a metric query fetched for a range into one map per local calendar day and
/// adds the values of the requested calculation and script metrics, in dependency order.
/// Caches nothing between calls; each call works on its own maps.
class TemporalCustomMetricEvaluator final
{
public:
    /// A missing store or script store is the one registered under "local-only" (then the
    /// untagged one). Scripts run only through the registered CustomScriptEvaluator; without
    /// one a script metric has no values. The registry must outlive the evaluator's calls.
    explicit TemporalCustomMetricEvaluator(
        runtime::ServiceRegistry &registry,
        std::shared_ptr<AbstractCustomMetricRepository> customMetricRepository = {},
        std::shared_ptr<training::AbstractCustomScriptRepository> customScriptRepository = {});

    /// The day maps of the rows (rows' days first, in row order, then the range's other days
    /// holding only "date") with the named metrics' values. Throws the stores' errors, a
    /// ScriptValidationException for a dependency cycle and a MetricEvaluationException for a
    /// metric that a script uses but that does not exist; other failures are logged.
    [[nodiscard]] QCoro::Task<metric_query::Rows>
    evaluateTemporalMetricsForDateRange(QStringList metricNames,
                                        metric_query::DateRange range,
                                        metric_query::Rows dataPoints) const;

    /// The script metrics among the names evaluated for one date; never throws.
    [[nodiscard]] QCoro::Task<TemporalCustomMetricEvaluationResult>
    evaluateCustomMetricsForDate(QStringList metricNames, common::DateTime date) const;

    /// A date script run over the range's day maps (its history and the range's days).
    [[nodiscard]] QCoro::Task<training::ScriptRunResult>
    evaluateScriptForDateRange(training::CustomTavroloScript script,
                               metric_query::DateRange range) const;

    /// A session script run once for all parameter maps, which are completed in place with the
    /// values of the script's used metrics. Never throws.
    [[nodiscard]] QCoro::Task<training::ScriptRunResult>
    evaluateScriptReturningMapOnParameters(training::CustomTavroloScript script,
                                           std::shared_ptr<metric_query::Rows> parameters) const;

    /// 180 days when the script reads a custom metric, else 90.
    [[nodiscard]] static int requiredHistoryDays(const training::CustomTavroloScript &script);

    /// Local midnight of the date-time's calendar day.
    [[nodiscard]] static common::DateTime dayKey(const common::DateTime &dateTime);

private:
    [[nodiscard]] QCoro::Task<metric_query::Rows> fetchHistory(training::CustomTavroloScript script,
                                                               metric_query::DateRange range) const;
    // The steps of evaluateScriptReturningMapOnParameters: the parameters completed with the
    // script's metrics of their days, then with its custom metrics, which the script also
    // reads as its pre-calculated values.
    [[nodiscard]] QCoro::Task<void>
    completeUsedMetrics(training::CustomTavroloScript script,
                        metric_query::DateRange span,
                        std::shared_ptr<metric_query::Rows> parameters,
                        std::vector<std::optional<common::DateTime>> dates) const;
    [[nodiscard]] QCoro::Task<nlohmann::ordered_json>
    completeUsedCustomMetrics(QStringList custom,
                              metric_query::DateRange span,
                              std::shared_ptr<metric_query::Rows> parameters,
                              std::vector<std::optional<common::DateTime>> dates) const;

    runtime::ServiceRegistry &m_registry;
    std::shared_ptr<AbstractCustomMetricRepository> m_metrics;
    std::shared_ptr<training::AbstractCustomScriptRepository> m_scripts;
};

} // namespace tavrolo::custom_metrics
