/*
 * Reduces a metric's rows to one number by the calculation type and sets it against the target.
 * Four of the five types go straight to the shared row helpers, while cumulative has its own
 * function because it treats a lone row differently from several.
 */
#include "screens/common_components/query_widgets/progress/progress_bar_values.h"

#include "core/metric_query/row_values.h"

#include <cmath>

namespace tavrolo::query_widgets {

using widget_spec::CalculationType;

double getCumulativeForVariable(QStringView metric, const metric_query::Rows &rows)
{
    if (rows.empty())
        return 0.0;
    if (rows.size() == 1) {
        const metric_query::Value *value = rows.front().find(metric);
        if (value == nullptr || !value->isNumber() || !std::isfinite(value->toDouble()))
            return 0.0;
        return value->toDouble();
    }
    return metric_query::getSumForVariable(metric, rows);
}

ProgressValues progressValuesFromRows(const metric_query::Rows &rows,
                                      QStringView metric,
                                      std::optional<CalculationType> type,
                                      double target)
{
    if (!type)
        return {};
    double value = 0.0;
    switch (*type) {
    case CalculationType::Sum:
        value = metric_query::getSumForVariable(metric, rows);
        break;
    case CalculationType::Average:
        value = metric_query::getAverageForVariable(metric, rows);
        break;
    case CalculationType::Min:
        value = metric_query::getMinForVariable(metric, rows);
        break;
    case CalculationType::Max:
        value = metric_query::getMaxForVariable(metric, rows);
        break;
    case CalculationType::Cumulative:
        value = getCumulativeForVariable(metric, rows);
        break;
    }
    // A value of 30 against a target of 60 gives 0.5, and 90 gives 1.5. The test for 0 comes first
    // because the division would otherwise give infinity, or NaN for 0 / 0.
    return {.currentValue = value, .progress = target != 0.0 ? value / target : 0.0};
}

} // namespace tavrolo::query_widgets
