#pragma once

#include <QString>

#include <optional>

namespace tavrolo::chart_core {

/// How much chrome a chart of a given height shows: a bare chart, a title (legend only beside
/// it), a title and a one-line legend, or a title and the rich legend with statistics.
enum class ChartChromeDensity { Minimal, Tight, Compact, Full };

/// "_ChromeDensity.minimal", …
[[nodiscard]] QString chartChromeDensityName(ChartChromeDensity density);

/// The sizes of the chart frame.
struct ChartFrameMetrics
{
    /// The height a chart without a height bound lays out in.
    static constexpr double unboundedHeight = 300.0;
    static constexpr double titleHeight = 28.0;
    static constexpr double inlineLegendGap = 4.0;
    static constexpr double richLegendGap = 8.0;
    static constexpr double titleMargin = 8.0;
    static constexpr double titleTrailingGap = 12.0;
};

/// The height the frame lays out in: the bound, or unboundedHeight without one.
[[nodiscard]] double chartFrameHeight(std::optional<double> maxHeight);

/// The density for the legend rows (see legendRowCount) at the height.
[[nodiscard]] ChartChromeDensity chartChromeDensity(int legendRows, bool hasTitle, double height);

/// Where the frame puts the series' legend.
enum class ChartLegendPlacement {
    None,
    /// The single series' average at the end of the title row.
    BesideTitle,
    /// A one-line legend below the chart.
    InlineBelow,
    /// The rich legend with statistic columns below the chart.
    RichBelow,
};

struct ChartFramePlan
{
    ChartChromeDensity density = ChartChromeDensity::Minimal;
    /// A title is given and the density has room for it.
    bool showTitle = false;
    ChartLegendPlacement legend = ChartLegendPlacement::None;
    /// The most rows the rich legend may take.
    int richLegendMaxRows = 1;
};

[[nodiscard]] ChartFramePlan
planChartFrame(int legendRows, bool hasTitle, bool showLegend, double height);

/// The x labels are drawn when configured and the chart is at least twice their height (or
/// has no height bound).
[[nodiscard]] bool
chartShowsXLabels(bool configured, std::optional<double> chartHeight, double reservedLabelHeight);

/// The floating title's opacity: faint while a value is hovered, full while its card is
/// hovered, else a theme's resting opacity.
[[nodiscard]] double floatingTitleOpacity(bool hoveringValue, bool cardHovered, bool dark);

/// The side of the picture of a chart with nothing to draw: 40 % of the height, 40 to 80.
[[nodiscard]] double graphEmptyIconSide(double availableHeight);

} // namespace tavrolo::chart_core
