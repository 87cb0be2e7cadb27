#pragma once

#include "core/metric_query/tavrolo_querable_metric.h"
#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "screens/common_components/query_widgets/internal/widget_editor_state.h"

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::metric_query_engine {
class QueryableMetricsProvider;
}

namespace tavrolo::query_widgets {

/// The single-value editor without its views: each edit hands a new definition to onChanged
/// and becomes the base of the next one.
class TextQueryEditorState final : public internal::WidgetEditorState
{
public:
    /// The key of the one metric the editor writes.
    static constexpr QLatin1StringView metricKey{"sq_metric"};

    TextQueryEditorState(widget_spec::TavroloWidgetSpecV2 spec, SpecChanged onChanged);

    /// The stat card presentation, or one with sum and daily.
    [[nodiscard]] widget_spec::StatCardPresentation presentation() const;
    /// The first metric's variable of a metrics query, else empty.
    [[nodiscard]] QString currentMetric() const;
    [[nodiscard]] std::vector<widget_spec::TavroloFilter> filters() const;
    [[nodiscard]] widget_spec::TavroloTimeRange timeRange() const;

    /// A definition from the dialog or the header editor.
    void setSpec(widget_spec::TavroloWidgetSpecV2 spec) { m_spec = std::move(spec); }

    void pickMetric(const QString &variable);
    void pickCalculationType(widget_spec::CalculationType type);
    /// None is ignored.
    void pickTimeType(std::optional<widget_spec::CalculationTimeType> timeType);
    void setFilters(std::vector<widget_spec::TavroloFilter> filters);
    void setTimeRange(widget_spec::TavroloTimeRange range);

private:
};

/// The picker's entry of the variable: looked up only in a loaded provider, in its available
/// metrics or, when that list is empty, in all of them. None for an empty variable, no match,
/// no provider or a failed lookup.
[[nodiscard]] std::optional<metric_query::TavroloQuerableMetric>
selectedProviderMetric(const QString &variable,
                       const metric_query_engine::QueryableMetricsProvider *provider);

} // namespace tavrolo::query_widgets
