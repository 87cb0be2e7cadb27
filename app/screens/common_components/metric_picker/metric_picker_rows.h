#pragma once

#include "core/metric_query/tavrolo_querable_metric.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrolo::metric_picker {

using metric_query::TavroloQuerableMetric;

/// "All Sources": two-part variables that are no custom metric; "By Integration": three or
/// more parts, and every custom metric.
enum class MetricGroup { AllSources, ByIntegration };

/// The group of a variable; none for a one-part variable that is no custom metric.
[[nodiscard]] std::optional<MetricGroup> metricGroupOf(const QString &variable);

/// The popover's filter: variable or description holds the query in any case (the query as
/// typed, so an empty one keeps everything), sorted by variable.
[[nodiscard]] std::vector<TavroloQuerableMetric>
filterMetricsBySubstring(const std::vector<TavroloQuerableMetric> &metrics, const QString &query);

enum class PickerRowKind { Header, Metric };

/// One fixed-height row of the popover list.
struct PickerRow
{
    PickerRowKind kind = PickerRowKind::Metric;
    QString title{};    ///< header text
    QString subtitle{}; ///< header line under the title
    bool dividerAbove = false;
    int metricIndex = -1;       ///< index into the filtered metrics
    int highlightPosition = -1; ///< position among the metric rows as displayed
    bool showBadge = false;
};

/// The list of the popover: each non-empty group under its header, the second one with a
/// divider when the first is shown; both keep the filtered order.
[[nodiscard]] std::vector<PickerRow>
buildPickerRows(const std::vector<TavroloQuerableMetric> &filtered);

/// The filtered indices of the metric rows in displayed order.
[[nodiscard]] std::vector<int> displayedMetricOrder(const std::vector<PickerRow> &rows);

enum class HighlightMove { Down, Up };

/// The highlight after an arrow key: down wraps to the first row, up from none or the first
/// goes to the last; -1 when there are no metric rows.
[[nodiscard]] int moveHighlight(int highlight, int metricRowCount, HighlightMove move);

/// The recent keys resolved against the metrics in stored order; keys without one dropped.
[[nodiscard]] std::vector<TavroloQuerableMetric>
resolveRecentMetrics(const QStringList &keys, const std::vector<TavroloQuerableMetric> &metrics);

/// What a picker offers without its own list: the provider's metrics with data, else all it
/// loaded, else the whole catalogue.
[[nodiscard]] std::vector<TavroloQuerableMetric>
offeredMetrics(const std::vector<TavroloQuerableMetric> *available,
               const std::vector<TavroloQuerableMetric> *loaded);

/// The catalogue entries an integration supplies, in catalogue order.
[[nodiscard]] std::vector<TavroloQuerableMetric>
metricsOfIntegration(const std::vector<TavroloQuerableMetric> &catalogue,
                     const QString &integration);

/// Scroll offset that brings the selected variable's row to the top (its position × 40).
[[nodiscard]] std::optional<int>
selectedScrollOffset(const std::vector<TavroloQuerableMetric> &filtered,
                     const QString &selectedVariable);

/// On a narrow window a metric row with a description ends in an information icon (16 px);
/// its box within the row's rectangle, or none when the row shows no icon.
[[nodiscard]] std::optional<QRectF>
infoIconBox(const QRectF &rowRect, bool narrowWindow, const QString &description);

inline constexpr int kPickerRowHeight = 40;
/// How long a tapped information icon shows the description.
inline constexpr int kInfoTooltipMilliseconds = 3000;
inline constexpr int kMaxRecentMetrics = 4;

} // namespace tavrolo::metric_picker
