/*
 * Holds the clock graph's calculations that need no widget: where clock and legend go, how hover
 * times read, and how the legend's emphasis changes. Each function works from its arguments alone
 * and returns a new value, so the caller has to store the result. clockGraphFrame chooses row or
 * column, measures the wrapped legend, leaves the clock the remaining space and fits the square
 * drawing into it. The emphasis functions map the current emphasis to the next one.
 */
#include "ui_kit/clock_graph/clock_graph_layout.h"

#include "ui_kit/clock_graph/clock_angles.h"
#include "ui_kit/clock_graph/clock_graph_kde.h"
#include "ui_kit/kit/flow_positions.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::clock_graph {

namespace {

// Replaces only infinities and NaN. A negative length passes through and is raised to 0 by
// clockSide.
double usableOr300(double length)
{
    return std::isfinite(length) ? length : 300.0;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

// A space 300 high needs a width of about 330 for a row; at 320 by 300 the legend goes below the
// clock.
bool isRowLayout(double width, double height)
{
    return width >= 1.1 * height;
}

double unboundedClockHeight(double width)
{
    return std::isfinite(width) && width > 0 ? std::min(width, 320.0) : 280.0;
}

double clockSide(double width, double height)
{
    return std::max(0.0, std::min(usableOr300(width), usableOr300(height)));
}

QString formatHoverTime(const common::DateTime &time, ClockFormat format)
{
    // Hours 0 and 12 both leave remainder 0 and read as 12; 13 reads as 1. The hour is padded to
    // two digits only on the 24-hour dial.
    const QString hour = format == ClockFormat::Hour12
                             ? QString::number(time.hour() % 12 == 0 ? 12 : time.hour() % 12)
                             : twoDigits(time.hour());
    return hour + QLatin1Char(':') + twoDigits(time.minute());
}

QString formatStripHoverTime(const common::DateTime &time)
{
    return twoDigits(time.hour()) + QLatin1Char(':') + twoDigits(time.minute());
}

QPointF pillTopLeft(QPointF pointer)
{
    return pointer - QPointF(40, 35);
}

// Averages are calculated from the given items alone and appended after them. Markers already in
// the list stay and come first, which is why averageIndicatorFor finds them before calculated ones
// of the same name.
std::vector<ClockGraphItem> withAverages(const std::vector<ClockGraphItem> &items,
                                         bool showAverages)
{
    std::vector<ClockGraphItem> all = items;
    if (showAverages)
        for (auto &average : kde::calculateAverages(items))
            all.emplace_back(std::move(average));
    return all;
}

std::optional<ClockGraphAverageIndicator>
averageIndicatorFor(const std::vector<ClockGraphItem> &items, const QString &name)
{
    for (const ClockGraphItem &item : items)
        if (const auto *average = std::get_if<ClockGraphAverageIndicator>(&item))
            if (average->variable == name || average->label == name)
                return *average;
    return std::nullopt;
}

LegendEmphasis emphasise(const ClockGraphLegendItem &item,
                         const std::optional<ClockGraphAverageIndicator> &average,
                         ClockFormat format,
                         bool pinned)
{
    LegendEmphasis emphasis{.label = item.variable, .color = item.color, .pinned = pinned};
    // Without an average the entry still gets its label and colour, but time and angle stay empty,
    // so there is no mark to place.
    if (average) {
        emphasis.time = average->time;
        emphasis.angle = angleDegreesForTime(average->time, format);
    }
    return emphasis;
}

// Both label and pin must match to clear. A tap on an entry that is only previewed pins it, and a
// tap on another entry moves the pin there.
LegendEmphasis toggleEmphasis(const LegendEmphasis &current,
                              const ClockGraphLegendItem &item,
                              const std::optional<ClockGraphAverageIndicator> &average,
                              ClockFormat format)
{
    if (current.label == item.variable && current.pinned)
        return {};
    return emphasise(item, average, format, true);
}

LegendEmphasis clearUnpinned(const LegendEmphasis &current)
{
    return current.pinned ? current : LegendEmphasis{};
}

namespace {

constexpr double legendMaxWidth = 280.0;
constexpr double legendGap = 8.0;
constexpr double legendRowGap = 12.0;
constexpr double legendPadding = 4.0;
constexpr double drawingPadding = 8.0;

/// The wrapped entries' extent plus the panel's vertical padding.
QSizeF legendPanelSize(const std::vector<QSizeF> &entries, double maxWidth)
{
    const auto positions = kit::flowPositions(entries, maxWidth, legendGap, legendGap);
    double width = 0.0;
    double height = 0.0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        width = std::max(width, positions[i].x() + entries[i].width());
        height = std::max(height, positions[i].y() + entries[i].height());
    }
    return {std::min(width, maxWidth), height + 2 * legendPadding};
}

// A clock of 300 by 200 gets a centred square of side 200 starting at (50, 0), and a drawing of
// 184 by 184 at (58, 8).
QRectF drawingOf(const QRectF &clock)
{
    const double side = clockSide(clock.width(), clock.height());
    QRectF square(0, 0, side, side);
    square.moveCenter(clock.center());
    const QRectF drawing =
        square.adjusted(drawingPadding, drawingPadding, -drawingPadding, -drawingPadding);
    // A side of 16 or less leaves nothing inside the padding; the result is then an empty
    // rectangle at the centre instead of one with negative size.
    return drawing.isValid() ? drawing : QRectF(square.center(), QSizeF());
}

} // namespace

ClockGraphFrame clockGraphFrame(QSizeF space, const std::vector<QSizeF> &legendEntries)
{
    const double width = space.width();
    const double height = space.height();
    ClockGraphFrame frame{.row = isRowLayout(width, height)};
    const bool hasLegend = !legendEntries.empty();
    if (frame.row) {
        const QSizeF legend =
            hasLegend ? legendPanelSize(legendEntries, std::min(legendMaxWidth, 0.55 * width))
                      : QSizeF();
        // A legend taller than the space is cut to its height. For 600 by 300 and a legend of 200
        // by 100, the clock gets 600 - 212 = 388 and the legend starts at (400, 100).
        const double legendHeight = std::min(legend.height(), height);
        const double clockWidth =
            std::max(0.0, width - (hasLegend ? legend.width() + legendRowGap : 0.0));
        frame.clock = QRectF(0, 0, clockWidth, height);
        if (hasLegend)
            frame.legend = QRectF(clockWidth + legendRowGap,
                                  (height - legendHeight) / 2,
                                  legend.width(),
                                  legendHeight);
    } else {
        const QSizeF legend =
            hasLegend ? legendPanelSize(legendEntries, std::min(legendMaxWidth, width)) : QSizeF();
        // The legend may take all the height but the gap, which can leave the clock none. For 300
        // by 400 and a legend 60 high, the clock gets 332 and the legend starts at 340.
        const double legendHeight = std::min(legend.height(), std::max(0.0, height - legendGap));
        const double clockHeight =
            std::max(0.0, height - (hasLegend ? legendHeight + legendGap : 0.0));
        frame.clock = QRectF(0, 0, width, clockHeight);
        if (hasLegend)
            frame.legend = QRectF(0, clockHeight + legendGap, legend.width(), legendHeight);
    }
    frame.drawing = drawingOf(frame.clock);
    return frame;
}

} // namespace tavrolo::clock_graph
