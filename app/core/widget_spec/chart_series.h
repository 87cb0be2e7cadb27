#pragma once

#include "core/widget_spec/argb_color.h"
#include "core/widget_spec/graph_enums.h"
#include "core/widget_spec/graph_limit.h"
#include "core/widget_spec/model_read_error.h"
#include "core/widget_spec/tavrolo_color.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace tavrolo::widget_spec {

/// A member series of a composite chart series (such as a range).
struct ChartSeriesChild
{
    QString key{};
    ArgbColor color = defaultSeriesColor;
    int position = 0;
    bool overrideThemeColor = false;

    /// A colour that cannot be read gives the default; a key of another JSON type fails.
    [[nodiscard]] static ReadResult<ChartSeriesChild> fromMap(const Json &map);
    [[nodiscard]] Json toMap() const;

    bool operator==(const ChartSeriesChild &) const = default;
};

std::size_t qHash(const ChartSeriesChild &child, std::size_t seed = 0);

/// One series of a chart presentation, joined to the data source's query metric by its key.
struct ChartSeries
{
    QString key{};
    GraphType graphType = GraphType::Line;
    ArgbColor color = defaultSeriesColor;
    YAxisSide yAxisSide = YAxisSide::Left;
    XAxisSide xAxisSide = XAxisSide::Bottom;
    /// The series' place in the list of series.
    int position = 0;
    bool showAverage = false;
    bool showLinearTrend = false;
    bool showMovingAverage = false;
    bool showLabel = false;
    bool showMin = false;
    bool showMax = false;
    /// Read as all when missing and "showLabel" is true.
    GraphValueLabelMode valueLabelMode = GraphValueLabelMode::Off;
    /// Keeps this colour where the user's theme would colour the metric.
    bool overrideThemeColor = false;
    /// Threshold lines.
    std::vector<GraphLimit> limits{};
    /// Older documents hold them under "rangeMetrics".
    std::vector<ChartSeriesChild> children{};

    /// Fails with a type error naming the key of a value of another JSON type and with the errors
    /// of the limit reader; unreadable colours and enumeration names take their defaults.
    [[nodiscard]] static ReadResult<ChartSeries> fromMap(const Json &map);
    [[nodiscard]] Json toMap() const;

    template<typename Change>
    [[nodiscard]] ChartSeries copyWith(Change &&change) const
    {
        ChartSeries copy = *this;
        change(copy);
        return copy;
    }

    bool operator==(const ChartSeries &) const = default;
};

std::size_t qHash(const ChartSeries &series, std::size_t seed = 0);

} // namespace tavrolo::widget_spec
