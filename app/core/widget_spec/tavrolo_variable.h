#pragma once

#include "core/widget_spec/argb_color.h"
#include "core/widget_spec/graph_enums.h"
#include "core/widget_spec/graph_limit.h"
#include "core/widget_spec/model_read_error.h"
#include "core/widget_spec/tavrolo_filter.h"
#include "core/widget_spec/tavrolo_time_range.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace tavrolo::widget_spec {

/// The definition of one chart series: the metric it shows, how values combine per bucket, how
/// it is drawn, its overlays and limit lines, and for composite series its child series.
struct TavroloVariable
{
    /// Child series read from JSON nest at most this deep below the series read.
    static constexpr int maxChildDepth = 4;

    /// Names the series within its chart and its values in processed rows; may be empty.
    QString key{};
    /// The metric variable, domain.metric.
    QString metric{};
    QString name{};
    ArgbColor color{};
    GraphType type = GraphType::Line;
    CalculationType calculationType = CalculationType::Sum;
    /// Carried and written back unchanged.
    QString stackedColumn{};
    /// Order among its siblings.
    int position = 0;
    std::vector<GraphLimit> limits{};
    bool showAverage = false;
    bool showLinearTrend = false;
    bool showMovingAverage = false;
    bool showLabel = false;
    bool showMin = false;
    bool showMax = false;
    GraphValueLabelMode valueLabelMode = GraphValueLabelMode::Off;
    YAxisSide yAxisSide = YAxisSide::Left;
    XAxisSide xAxisSide = XAxisSide::Bottom;
    std::vector<TavroloVariable> children{};
    std::vector<TavroloFilter> filters{};
    /// Overrides the chart's range for this series.
    std::optional<TavroloTimeRange> timeRange{};
    /// `color` is used instead of the colour the user's theme gives the metric.
    bool overrideThemeColor = false;

    /// Fails with a type error naming the key when a field has another JSON type than it
    /// allows, when children nest deeper than maxChildDepth, and on errors of the nested
    /// limit, filter and time range readers.
    [[nodiscard]] static ReadResult<TavroloVariable> fromMap(const Json &map);
    /// All twenty-two keys, legacy "variable" and "rangeMetrics" never.
    [[nodiscard]] Json toMap() const;
    [[nodiscard]] QString toJson() const;

    template<typename Change>
    [[nodiscard]] TavroloVariable copyWith(Change &&change) const
    {
        TavroloVariable copy = *this;
        change(copy);
        return copy;
    }

    [[nodiscard]] bool isComposite() const { return widget_spec::isComposite(type); }

    [[nodiscard]] QString toString() const;

    /// Compares the series, its children and grandchildren field by field, and
    /// great-grandchildren only by number; qHash covers the same.
    bool operator==(const TavroloVariable &other) const;
};

std::size_t qHash(const TavroloVariable &variable, std::size_t seed = 0);

} // namespace tavrolo::widget_spec
