/*
 * Decides from the available height, the legend rows and the title how much surrounds a chart. The
 * density is settled first, and planChartFrame derives the title and legend placement from it;
 * both size the rich legend with legendRoom, so they work from the same space. The remaining
 * functions are independent rules for labels, title opacity and the empty icon.
 */
#include "ui_kit/chart_core/chart_frame_layout.h"

#include "ui_kit/chart_core/chart_legend.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavrolo::chart_core {

namespace {

// Indexed by the numeric value of the density, so the order must follow the enum.
constexpr std::array chromeDensityNames{"minimal", "tight", "compact", "full"};

constexpr double minimalBelow = 110.0;
constexpr double tightBelow = 170.0;
constexpr double legendShareOfHeight = 0.5;
constexpr double legendMinHeight = 72.0;
constexpr double legendMaxHeight = 400.0;
// The rich legend's paddings (12) and header (18) when fitting its rows.
constexpr double legendChrome = 30.0;
constexpr double chartShareOfHeight = 0.6;
constexpr double chartMinHeight = 180.0;
constexpr double hoveredTitleOpacity = 0.15;
constexpr double darkTitleOpacity = 0.92;
constexpr double lightTitleOpacity = 0.5;
constexpr double emptyIconShare = 0.4;
constexpr double emptyIconMin = 40.0;
constexpr double emptyIconMax = 80.0;

// A height of 100 gives 72, 400 gives 200 and 1000 gives 400.
double legendRoom(double height)
{
    return std::clamp(height * legendShareOfHeight, legendMinHeight, legendMaxHeight);
}

} // namespace

QString chartChromeDensityName(ChartChromeDensity density)
{
    return QStringLiteral("_ChromeDensity.")
           + QLatin1String(chromeDensityNames.at(static_cast<std::size_t>(density)));
}

double chartFrameHeight(std::optional<double> maxHeight)
{
    return maxHeight && std::isfinite(*maxHeight) ? *maxHeight : ChartFrameMetrics::unboundedHeight;
}

ChartChromeDensity chartChromeDensity(int legendRows, bool hasTitle, double height)
{
    using M = RichLegendMetrics;
    if (height < minimalBelow)
        return ChartChromeDensity::Minimal;
    if (height < tightBelow)
        return ChartChromeDensity::Tight;
    if (hasTitle && legendRows == 1)
        return ChartChromeDensity::Compact;
    const int fitting = std::max(
        1,
        static_cast<int>(std::floor((legendRoom(height) - 12 - M::headerHeight) / M::rowHeight)));
    const int shown = std::min(legendRows, fitting);
    // A rich legend showing just one of several rows is not worth its space, so this case goes
    // compact.
    if (shown <= 1 && legendRows >= 2)
        return ChartChromeDensity::Compact;
    // The share takes over from the fixed minimum above a height of 300: at 400 the chart keeps
    // 240, leaving 160 for gap, legend rows and chrome.
    const double chartMinimum = std::max(height * chartShareOfHeight, chartMinHeight);
    const double legendHeight = shown * M::rowHeight + legendChrome;
    return height - ChartFrameMetrics::richLegendGap - legendHeight >= chartMinimum
               ? ChartChromeDensity::Full
               : ChartChromeDensity::Compact;
}

ChartFramePlan planChartFrame(int legendRows, bool hasTitle, bool showLegend, double height)
{
    ChartFramePlan plan;
    plan.density = chartChromeDensity(legendRows, hasTitle, height);
    plan.showTitle = hasTitle && plan.density != ChartChromeDensity::Minimal;
    // Set before the early return, so the row limit is filled in for every density and is at least
    // 1.
    plan.richLegendMaxRows =
        std::max(1,
                 static_cast<int>(std::floor((legendRoom(height) - legendChrome)
                                             / RichLegendMetrics::rowHeight)));
    if (plan.density == ChartChromeDensity::Minimal || !showLegend)
        return plan;
    const bool compactOrTight =
        plan.density == ChartChromeDensity::Tight || plan.density == ChartChromeDensity::Compact;
    // Has to precede the Compact branch, which would also match a titled single-row chart. A Tight
    // chart that fails this test matches no branch and keeps the plan's default placement.
    if (compactOrTight && hasTitle && legendRows == 1)
        plan.legend = ChartLegendPlacement::BesideTitle;
    else if (plan.density == ChartChromeDensity::Compact)
        plan.legend = ChartLegendPlacement::InlineBelow;
    else if (plan.density == ChartChromeDensity::Full)
        plan.legend = ChartLegendPlacement::RichBelow;
    return plan;
}

bool chartShowsXLabels(bool configured,
                       std::optional<double> chartHeight,
                       double reservedLabelHeight)
{
    // An unknown height does not hide the labels; with 30 reserved, a known one must reach 60.
    return configured && (!chartHeight || *chartHeight >= 2 * reservedLabelHeight);
}

double floatingTitleOpacity(bool hoveringValue, bool cardHovered, bool dark)
{
    // Hovering a value takes precedence over hovering the card, so the title fades even when both
    // hold.
    if (hoveringValue)
        return hoveredTitleOpacity;
    if (cardHovered)
        return 1.0;
    return dark ? darkTitleOpacity : lightTitleOpacity;
}

double graphEmptyIconSide(double availableHeight)
{
    return std::clamp(availableHeight * emptyIconShare, emptyIconMin, emptyIconMax);
}

} // namespace tavrolo::chart_core
