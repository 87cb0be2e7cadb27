#pragma once

#include "core/widget_spec/argb_color.h"

#include <QPointF>
#include <QSizeF>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace tavrolo::chart_core {

using widget_spec::ArgbColor;

/// One point of a line series in chart units. A gap is a spot whose coordinates are NaN.
struct ChartSpot
{
    double x = std::numeric_limits<double>::quiet_NaN();
    double y = std::numeric_limits<double>::quiet_NaN();

    [[nodiscard]] static ChartSpot gap() { return {}; }

    [[nodiscard]] bool isGap() const { return std::isnan(x) || std::isnan(y); }

    // Two gaps are the same spot although NaN equals nothing.
    bool operator==(const ChartSpot &other) const
    {
        const auto same = [](double a, double b) {
            return a == b || (std::isnan(a) && std::isnan(b));
        };
        return same(x, other.x) && same(y, other.y);
    }
};

/// Draws the dot of a spot and tells its size, so the canvas knows how far it reaches.
class ChartDotPainter
{
public:
    virtual ~ChartDotPainter() = default;
    [[nodiscard]] virtual QSizeF size(const ChartSpot &spot) const = 0;
    virtual void paint(QPainter &painter,
                       QPointF center,
                       const ChartSpot &spot,
                       ArgbColor seriesColor) const = 0;

    /// The same dots for the line's spots after the chart moved them (same count and order);
    /// none when the painter does not tell spots apart.
    [[nodiscard]] virtual std::shared_ptr<const ChartDotPainter>
    withSpots(std::vector<ChartSpot> /*movedSpots*/) const
    {
        return nullptr;
    }
};

/// A line through its spots. Spots with a finite x are in ascending x order.
struct ChartLineSeries
{
    std::vector<ChartSpot> spots{};
    ArgbColor color{};
    double width = 2.0;
    bool curved = false;
    /// Each spot's value holds until the next spot's x, where the line jumps; wins over curved.
    bool isStepLine = false;
    /// How far the curve's control points reach towards the neighbours (0 to 1).
    double curveSmoothness = 0.35;
    /// A curve never swings above or below the spots it joins.
    bool preventCurveOvershooting = false;
    /// Dash and gap lengths in logical pixels; empty draws a solid line.
    std::vector<double> dashPattern{};
    /// The fill between the line and the x axis; none when absent.
    std::optional<ArgbColor> areaBelow{};
    bool showDots = false;
    /// The radius and colour of a plain dot; the line's colour when none.
    double dotRadius = 3.0;
    std::optional<ArgbColor> dotColor{};
    /// Draws each dot when showDots is set; none draws a plain dot.
    std::shared_ptr<const ChartDotPainter> dotPainter{};
    /// Indices of the spots that show the hover indicator.
    std::vector<int> showingIndicators{};

    bool operator==(const ChartLineSeries &) const = default;
};

/// The area between two line series of the same bundle, in one colour or a horizontal
/// gradient (left to right) when gradient colours are given.
struct ChartFillBetween
{
    int fromSeries = 0;
    int toSeries = 0;
    ArgbColor color{};
    std::vector<ArgbColor> gradient{};
    /// Where each gradient colour sits, 0 to 1 over the fill's x extent; evenly spread when
    /// empty. Two colours at the same stop switch hard.
    std::vector<double> gradientStops{};

    bool operator==(const ChartFillBetween &) const = default;
};

/// A coloured part of a stacked rod.
struct ChartRodStackSegment
{
    double fromY = 0.0;
    double toY = 0.0;
    ArgbColor color{};

    bool operator==(const ChartRodStackSegment &) const = default;
};

/// One bar from fromY to toY, optionally split into stacked segments.
struct ChartBarRod
{
    double fromY = 0.0;
    double toY = 0.0;
    ArgbColor color{};
    double width = 8.0;
    std::vector<ChartRodStackSegment> stackSegments{};
    /// Corner radius at the end of toY and at the end of fromY.
    double topRadius = 0.0;
    double bottomRadius = 0.0;
    /// A border drawn inside the rod's outline; none without a colour.
    std::optional<ArgbColor> innerBorderColor{};
    double innerBorderWidth = 0.0;

    bool operator==(const ChartBarRod &) const = default;
};

/// The rods drawn at one integer x (a day's epoch milliseconds on the date axes until the chart
/// places the groups in slots).
struct ChartBarGroup
{
    std::int64_t x = 0;
    std::vector<ChartBarRod> rods{};

    bool operator==(const ChartBarGroup &) const = default;
};

/// What the pointer or finger did on the chart.
enum class ChartTouchEventKind {
    PointerHover,
    PointerExit,
    TapDown,
    TapUp,
    PanStart,
    PanUpdate,
    PanEnd,
    LongPress,
    SecondaryTap,
};

struct ChartTouchEvent
{
    ChartTouchEventKind kind = ChartTouchEventKind::PointerHover;
    /// In the chart's own coordinates.
    QPointF localPosition{};

    bool operator==(const ChartTouchEvent &) const = default;
};

/// A spot of a line series found near the touch.
struct ChartTouchedSpot
{
    int seriesIndex = 0;
    int spotIndex = 0;
    ChartSpot spot{};
    /// The colour of the series the spot belongs to.
    ArgbColor color{};

    bool operator==(const ChartTouchedSpot &) const = default;
};

/// A rod (and, on a stacked rod, the segment) under the touch.
struct ChartTouchedRod
{
    int groupIndex = 0;
    int rodIndex = 0;
    std::optional<int> stackSegmentIndex{};
    ChartBarRod rod{};

    bool operator==(const ChartTouchedRod &) const = default;
};

/// What the chart found under a touch: line spots (nearest first) or a rod.
struct ChartTouchResponse
{
    std::vector<ChartTouchedSpot> touchedSpots{};
    std::optional<ChartTouchedRod> touchedRod{};

    bool operator==(const ChartTouchResponse &) const = default;
};

} // namespace tavrolo::chart_core
