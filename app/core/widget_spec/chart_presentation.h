#pragma once

#include "core/widget_spec/chart_enums.h"
#include "core/widget_spec/chart_series.h"
#include "core/widget_spec/graph_enums.h"
#include "core/widget_spec/model_read_error.h"
#include "core/widget_spec/widget_view.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace tavrolo::widget_spec {

/// The options and series of a chart widget.
struct ChartPresentation
{
    static constexpr WidgetView view = WidgetView::Chart;
    /// A chart read from outside holds at most this many series.
    static constexpr std::size_t maxSeriesCount = 64;

    /// Read, compared and copied, but never written: stacking is chosen per series.
    BaseGraphType baseGraphType = BaseGraphType::Basic;
    CoordinatesType coordinatesType = CoordinatesType::Box;
    XAxisType xAxisType = XAxisType::Date;
    /// Data-field names passed on to the graph configuration.
    std::optional<QString> xAxis{};
    std::optional<QString> stackedColumn{};
    bool startYAxisFromZero = true;
    bool showLegend = true;
    GraphLegendStyle legendStyle = GraphLegendStyle::Classic;
    bool showYLabels = true;
    bool showXLabels = true;
    /// Series with different time ranges share one x axis.
    bool periodOverPeriodComparison = false;
    /// Shades the gap between the two series named by differenceSeriesKeys.
    bool fillBetweenPeriodOverPeriod = false;
    std::vector<QString> differenceSeriesKeys{};
    bool showCorrelations = false;
    CorrelationMode correlationMode = CorrelationMode::None;
    std::vector<QString> selectedCorrelationMetrics{};
    bool showTags = false;
    /// Missing dates, weeks or months show as gaps.
    bool showMissingPoints = false;
    std::vector<ChartSeries> series{};

    /// Fails with a type error naming the key of a value of another JSON type (string lists
    /// included), on more than maxSeriesCount series, and with the errors of the series reader.
    [[nodiscard]] static ReadResult<ChartPresentation> fromMap(const Json &map);
    /// "view" and sixteen keys, plus "xAxis" and "stackedColumn" when set.
    [[nodiscard]] Json toMap() const;

    template<typename Change>
    [[nodiscard]] ChartPresentation copyWith(Change &&change) const
    {
        ChartPresentation copy = *this;
        change(copy);
        return copy;
    }

    bool operator==(const ChartPresentation &) const = default;
};

std::size_t qHash(const ChartPresentation &presentation, std::size_t seed = 0);

} // namespace tavrolo::widget_spec
