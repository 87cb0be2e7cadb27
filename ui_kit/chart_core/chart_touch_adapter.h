#pragma once

#include "ui_kit/chart_core/chart_canvas_types.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::chart_core {

class ChartHoverController;

enum class ChartTouchInteractionMode { PointerHover, MobileInspect };

/// The theme facts the chart's own tooltip reads.
struct ChartTooltipTheme
{
    bool isDark = false;
    ArgbColor dividerColor{};
    ArgbColor cardColor{};
};

/// A run of tooltip text in one colour and weight.
struct ChartTooltipTextSpan
{
    QString text{};
    ArgbColor color{};
    int fontWeight = 400;

    bool operator==(const ChartTooltipTextSpan &) const = default;
};

/// One left-aligned tooltip line.
struct ChartTooltipLine
{
    std::vector<ChartTooltipTextSpan> spans{};
    double fontSize = 12.0;

    bool operator==(const ChartTooltipLine &) const = default;
};

/// The look and content of the chart's own tooltip card.
struct ChartLineTooltipSettings
{
    double cornerRadius = 4.0;
    double horizontalPadding = 8.0;
    double verticalPadding = 6.0;
    double margin = 16.0;
    double horizontalOffset = 0.0;
    double maxContentWidth = 120.0;
    bool fitInsideHorizontally = false;
    bool fitInsideVertically = false;
    bool showAboveChart = false;
    double rotation = 0.0;
    ArgbColor borderColor{};
    double borderWidth = 0.6;
    ArgbColor backgroundColor{};
    /// One line per touched spot, in their order.
    std::function<std::vector<ChartTooltipLine>(const std::vector<ChartTouchedSpot> &)> linesFor{};
};

/// How a touched spot is marked: a vertical indicator line and a dot.
struct ChartSpotIndicatorStyle
{
    ArgbColor lineColor{};
    double lineWidth = 0.0;
    double dotRadius = 0.0;
    ArgbColor dotColor{};
    ArgbColor dotStrokeColor{};
    double dotStrokeWidth = 0.0;

    bool operator==(const ChartSpotIndicatorStyle &) const = default;
};

using ChartTouchCallback = std::function<void(const ChartTouchEvent &, const ChartTouchResponse &)>;

/// The touch settings of a line chart. Unset members mean the chart's defaults.
struct ChartLineTouchSettings
{
    bool enabled = true;
    /// The chart shows its own tooltip and indicators.
    bool handleBuiltInTouches = true;
    double touchSpotThreshold = 10.0;
    /// Touched spots are found by their x distance alone.
    bool distanceAlongXOnly = false;
    std::optional<ChartLineTooltipSettings> tooltip{};
    std::function<ChartSpotIndicatorStyle(ArgbColor seriesColor)> spotIndicator{};
    ChartTouchCallback touchCallback{};
};

struct ChartLineTouchOptions
{
    /// Without a theme the chart's own tooltip keeps its defaults.
    std::optional<ChartTooltipTheme> context{};
    ChartTouchInteractionMode interactionMode = ChartTouchInteractionMode::PointerHover;
    ChartTouchCallback onTouch{};
    std::function<void()> onTouchDown{};
    std::function<void()> onTouchUp{};
    /// An x in chart units for a position where no spot was touched.
    std::function<std::optional<double>(QPointF localPosition)> resolveFallbackX{};
    QStringList seriesNames{};
};

struct ChartBarTouchOptions
{
    ChartTouchInteractionMode interactionMode = ChartTouchInteractionMode::PointerHover;
    ChartTouchCallback onTouch{};
    std::function<void()> onTouchDown{};
    std::function<void()> onTouchUp{};
    /// An x in chart units for a position where no rod was touched.
    std::function<std::optional<double>(QPointF localPosition)> resolveFallbackX{};
};

/// Connects a line chart's touch events to its hover controller.
class ChartTouchAdapter final
{
public:
    ChartTouchAdapter() = delete;

    /// Pointer, tap and pan events move or hide the controller's hover (the controller may go
    /// away before the settings; the events then do nothing to it). In the inspect mode touch
    /// handling is off: the inspect gesture layer moves the hover instead.
    [[nodiscard]] static ChartLineTouchSettings lineTouchData(ChartHoverController *controller,
                                                              std::vector<ChartLineSeries> series,
                                                              ChartLineTouchOptions options);
    /// The bar chart's touch handling: as for lines, the hover follows the x of the touched
    /// rod's group (groupXs by group index) or the fallback x; none in the inspect mode.
    [[nodiscard]] static ChartTouchCallback barTouchData(ChartHoverController *controller,
                                                         std::vector<double> groupXs,
                                                         ChartBarTouchOptions options);
    /// A line per touched spot: "● " in the series colour and the series' name where it has
    /// one, then the value.
    [[nodiscard]] static ChartLineTooltipSettings tooltipData(const ChartTooltipTheme &context,
                                                              QStringList seriesNames);
    /// The marker of a touched spot: no line, a dot in the series colour lightened 22 %
    /// towards white with a white ring.
    [[nodiscard]] static ChartSpotIndicatorStyle touchedSpotIndicator(ArgbColor seriesColor);
    /// A whole number as an integer, else at most two decimals without trailing zeros.
    [[nodiscard]] static QString formatTooltipValue(double value);
    /// Copies of the series, each showing the indicator the controller resolves for it.
    [[nodiscard]] static std::vector<ChartLineSeries>
    applyIndicators(std::vector<ChartLineSeries> series, const ChartHoverController &controller);
};

} // namespace tavrolo::chart_core
