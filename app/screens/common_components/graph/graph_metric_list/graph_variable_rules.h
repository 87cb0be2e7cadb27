#pragma once

#include "core/metric_query/tavrolo_querable_metric.h"
#include "core/widget_spec/brightness.h"
#include "core/widget_spec/chart_enums.h"
#include "core/widget_spec/tavrolo_variable.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrolo::metric_query_engine {
class QueryableMetricsProvider;
}

namespace tavrolo::graph {

using metric_query::TavroloQuerableMetric;
using widget_spec::ArgbColor;
using widget_spec::CalculationType;
using widget_spec::GraphType;
using widget_spec::TavroloVariable;
using widget_spec::XAxisType;

/// The layouts of a graph series row, in this order.
enum class VariableSelectorLayoutType { Mobile, Compact, Desktop };

/// The one catalogue metric that turns a series into a composite series.
inline constexpr auto hrZoneAccumulationMetric = "training.tavrolo_hr_zone_accumulation";

/// The zone count of the composite when no athlete settings are held.
inline constexpr int defaultHeartRateZoneCount = 5;

/// A random colour with alpha 1.0, for every new or copied series: one that stands out (3:1) from
/// the page of either theme.
[[nodiscard]] ArgbColor createRandomColorWithOpacity();

/// The colour with alpha 1.0 when its alpha is exactly 0, else unchanged.
[[nodiscard]] ArgbColor ensureColorNotTransparent(ArgbColor color);

/// intraDay, minute and hour: the axes that offer only intraday metrics.
[[nodiscard]] bool isIntraDayAxis(XAxisType axis);

/// average, min, max, sum and cumulative; without cumulative on an intraday axis.
[[nodiscard]] std::vector<CalculationType> availableCalculationTypes(XAxisType axis);

[[nodiscard]] const std::vector<GraphType> &offeredGraphTypes();
[[nodiscard]] QString calculationTypeLabel(CalculationType type);
[[nodiscard]] QString graphTypeLabel(GraphType type);
[[nodiscard]] QString yAxisSideLabel(widget_spec::YAxisSide side);
[[nodiscard]] QString xAxisSideLabel(widget_spec::XAxisSide side);
[[nodiscard]] QString valueLabelModeLabel(widget_spec::GraphValueLabelMode mode);

/// The catalogue part of the metric choices: the provider's metrics with data, else all of
/// them; only intraday ones on an intraday axis. Empty before the provider has loaded, in which
/// case the provider's load is started without waiting for it.
[[nodiscard]] std::vector<TavroloQuerableMetric>
catalogueMetricChoices(metric_query_engine::QueryableMetricsProvider *provider, XAxisType axis);

/// The metrics with data, else all metrics; only intraday ones on an intraday axis. A copy:
/// the provider's lists are never changed.
[[nodiscard]] std::vector<TavroloQuerableMetric>
catalogueChoicesFrom(const std::vector<TavroloQuerableMetric> &available,
                     const std::vector<TavroloQuerableMetric> &all,
                     XAxisType axis);

/// The entry a custom metric gets among the choices.
[[nodiscard]] TavroloQuerableMetric customMetricEntry(const QString &name);

/// The catalogue followed by one entry per custom metric, equal entries dropped (first kept).
[[nodiscard]] std::vector<TavroloQuerableMetric>
metricChoices(std::vector<TavroloQuerableMetric> catalogue, const QStringList &customMetricNames);

/// The names of the registered custom metrics notifier; none without one.
[[nodiscard]] QStringList registeredCustomMetricNames(runtime::ServiceRegistry &registry);

/// The metric choices of a row: the registered catalogue provider's part for the axis, then
/// the registered custom metrics.
[[nodiscard]] std::vector<TavroloQuerableMetric>
rowMetricChoices(runtime::ServiceRegistry &registry, XAxisType axis);

/// The first choice whose variable is the metric; none for an empty or unknown metric.
[[nodiscard]] std::optional<TavroloQuerableMetric>
chosenMetricOf(const std::vector<TavroloQuerableMetric> &choices, const QString &metric);

/// What the composite factory reads of its surroundings.
struct CompositeContext
{
    widget_spec::Brightness brightness = widget_spec::Brightness::Light;
    int heartRateZoneCount = defaultHeartRateZoneCount;
};

/// The current theme's brightness and the heart-rate zone count of the registered athlete
/// settings (5 without a notifier or before its settings have loaded).
[[nodiscard]] CompositeContext currentCompositeContext(runtime::ServiceRegistry &registry);

/// The composite series of a composite catalogue metric; none for every other metric.
[[nodiscard]] std::optional<TavroloVariable>
createCompositeVariable(const QString &metric, const CompositeContext &context);

/// The composite series a chosen catalogue entry of kind composite makes; none otherwise.
[[nodiscard]] std::optional<TavroloVariable> compositeForChoice(const TavroloQuerableMetric &chosen,
                                                                runtime::ServiceRegistry &registry);

/// The series after choosing a metric in a row: the composite (under the row's key and
/// position) when one is given, else the series with the metric and the colour decided by the
/// theme unless the series overrides it.
[[nodiscard]] TavroloVariable applyChosenMetric(const TavroloVariable &series,
                                                const TavroloQuerableMetric &chosen,
                                                const std::optional<TavroloVariable> &composite,
                                                const std::optional<ArgbColor> &themeColor);

/// The own time range a series starts with: a copy of the chart's range, else a custom range
/// over the last 30 days up to now.
[[nodiscard]] widget_spec::TavroloTimeRange
initialOwnTimeRange(const std::optional<widget_spec::TavroloTimeRange> &globalTimeRange);

/// A composite series shown as a parent (not as a child row).
[[nodiscard]] bool isCompositeParent(const TavroloVariable &series, bool isSubRangeVariable);

/// "Child metrics (n)", "Range metrics (n)" for a range.
[[nodiscard]] QString childHeaderText(const TavroloVariable &series);
[[nodiscard]] QString addChildTooltip(const TavroloVariable &series);
/// False for a range that has its two children.
[[nodiscard]] bool canAddChild(const TavroloVariable &series);

/// The compact card's title: the composite summary, else the name, the metric or
/// "Select metric".
[[nodiscard]] QString compactTitle(const TavroloVariable &series, bool isSubRangeVariable);

/// One trend overlay offered for the series, with the series it becomes when toggled.
struct TrendOption
{
    QString label;
    bool checked = false;
    TavroloVariable toggled;
};

[[nodiscard]] std::vector<TrendOption> trendOptions(const TavroloVariable &series,
                                                    widget_spec::CoordinatesType coordinates);
/// "Trends", with " (n)" for n ticked overlays.
[[nodiscard]] QString trendsButtonText(const TavroloVariable &series,
                                       widget_spec::CoordinatesType coordinates);
/// "Extra Visualizations", with " (n)" for n limits.
[[nodiscard]] QString extraVisualizationsText(const TavroloVariable &series);

/// The details of a desktop row follow the width only when it crosses 1200 px; between
/// crossings the user's choice holds.
struct DetailsWidthState
{
    static constexpr int threshold = 1200;

    bool detailsShown = true;
    std::optional<int> lastWidth{};

    /// A layout pass at the width.
    void applyWidth(int width);
};

/// The colours of a row's colour editing: the swatch and the colour the open dialog holds.
class SeriesColorEditing
{
public:
    explicit SeriesColorEditing(ArgbColor color);

    [[nodiscard]] ArgbColor shownColor() const { return m_shown; }

    [[nodiscard]] ArgbColor pendingColor() const { return m_pending; }

    /// The host's colour; a different one replaces both.
    void setInputColor(ArgbColor color);
    /// The dialog opens from the host's colour.
    void openDialog();
    void pick(ArgbColor color);
    /// The colour to report; it becomes the swatch colour.
    [[nodiscard]] ArgbColor save();

private:
    ArgbColor m_input;
    ArgbColor m_shown;
    ArgbColor m_pending;
};

} // namespace tavrolo::graph
