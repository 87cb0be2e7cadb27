/*
 * Holds the month view's geometry and text rules as functions of their arguments, without a widget
 * or painter. monthViewGrid supplies the days and the row count, cellRects divides a given size
 * among them, and cellAt searches those same rectangles, so hits agree with the layout. Within a
 * cell, monthCellBody shares out the height and markerRow the width. monthPopupPosition works in
 * window coordinates and changes to overlay coordinates at the end.
 */
#include "ui_kit/calendars/month_view_layout.h"

#include "ui_kit/calendars/session_card_rules.h"
#include "ui_kit/kit_core/month_grid.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::calendars {

namespace {

constexpr double cellHeaderHeight = 16.0;
constexpr double valueLineHeight = 13.0;
constexpr double markersMinHeight = 17.0;
constexpr double markersTakenHeight = 19.0;
constexpr double popupMargin = 6.0;
constexpr double popupBoxWidth = monthPopupCardWidth + 2 * popupMargin;
constexpr double popupWindowMargin = 8.0;

} // namespace

MonthCellBody monthCellBody(std::optional<double> innerHeight, int valueCount, bool hasSessions)
{
    if (!innerHeight)
        return {hasSessions, valueCount};
    double available = *innerHeight - cellHeaderHeight;
    MonthCellBody body;
    // Markers come before values: they need 17 pixels to appear but take 19 from the lines. An
    // inner height of 60 leaves 44 under the header; with sessions 25 remain, enough for one
    // 13-pixel line, and without them three lines fit.
    body.showMarkers = hasSessions && available >= markersMinHeight;
    if (body.showMarkers)
        available -= markersTakenHeight;
    // The remainder can be negative, as when 17 pixels lose 19, and the clamp turns that into 0
    // lines. valueCount must not be negative, since std::clamp needs its bounds in order.
    body.valueLines =
        std::clamp(static_cast<int>(std::floor(available / valueLineHeight)), 0, valueCount);
    return body;
}

MarkerRow markerRow(double width, int sessionCount)
{
    if (sessionCount <= 0)
        return {};
    // Each marker takes its size plus one pixel. Below 17 the marker shrinks to the width less
    // one, so that exactly one fits.
    const double size = width >= 17 ? 16.0 : width - 1;
    const int fitting =
        std::clamp(static_cast<int>(std::floor(width / (size + 1))), 1, sessionCount);
    // The overflow text takes the last marker's place: at width 60 three markers fit, so five
    // sessions give two markers and "+3". Where only one fits, it stays and the overflow is 0.
    if (sessionCount > fitting && fitting > 1)
        return {size, fitting - 1, sessionCount - (fitting - 1)};
    return {size, fitting, 0};
}

QString monthCellValueText(const widget_spec::Json &value)
{
    if (!value.is_number())
        return metricValueText(value);
    const double number = value.get<double>();
    // Only whole numbers lose their decimal: 12.04 is not whole and gives "12.0".
    if (number == std::round(number))
        return QString::number(static_cast<long long>(std::round(number)));
    return QString::number(number, 'f', 1);
}

QStringList monthCellValueTexts(const std::vector<BasicCalendarMetric> &metrics)
{
    QStringList texts;
    for (const BasicCalendarMetric &metric : metrics) {
        // Skipped metrics leave no blank entry, so positions in the result need not match those in
        // the input.
        if (metric.isAbsent())
            continue;
        texts.append(metric.shownValue.isEmpty() ? monthCellValueText(metric.value)
                                                 : metric.shownValue);
    }
    return texts;
}

std::vector<QRectF> MonthViewGrid::cellRects(QSizeF size) const
{
    std::vector<QRectF> rects;
    // Returning here also keeps the row count from being a zero divisor below.
    if (rows <= 0)
        return rects;
    const double top = showWeekDayLabels ? monthWeekdayLabelHeight : 0.0;
    const double width = size.width() / 7.0;
    // A size lower than the label strip gives cells of height 0, not negative ones. At 700 by 324
    // with labels and 5 rows, cells are 100 by 60 and index 8 starts at (100, 84).
    const double height = std::max(0.0, size.height() - top) / rows;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < 7; ++column)
            rects.emplace_back(column * width, top + row * height, width, height);
    return rects;
}

int MonthViewGrid::cellAt(QPointF point, QSizeF size) const
{
    const std::vector<QRectF> rects = cellRects(size);
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (rects[i].contains(point))
            return static_cast<int>(i);
    return -1;
}

MonthViewGrid monthViewGrid(const QDate &focusedMonth, bool startOnMonday, bool showWeekDayLabels)
{
    kit_core::MonthGrid grid = kit_core::monthGrid(
        focusedMonth.year(), focusedMonth.month(), startOnMonday ? Qt::Monday : Qt::Sunday);
    // Read before grid.days is moved out, so that the count comes from an intact grid.
    const int rows = grid.weekCount();
    return {std::move(grid.days), rows, focusedMonth.month(), showWeekDayLabels};
}

std::optional<QPointF> monthPopupPosition(const QRectF &cell, QSizeF window, QPointF overlayTopLeft)
{
    if (cell.isEmpty() || window.isEmpty())
        return std::nullopt;
    double left = cell.right() + 4;
    if (left + monthPopupCardWidth > window.width() - popupWindowMargin)
        left = cell.left() - (monthPopupCardWidth + 4);
    double top = cell.top() - cell.height();
    if (top < popupWindowMargin)
        top = cell.top() + cell.height();
    // In a window 600 high, a cell at 520 and 80 high starts the card at 440; 440 + 168 passes 592
    // by 16, so the card moves up to 424.
    const double excess = top + monthPopupCardMinHeight - (window.height() - popupWindowMargin);
    if (excess > 0)
        top -= excess;
    // The box holds the card inside its margin; keep it within the overlay.
    const double boxLeft = left - popupMargin - overlayTopLeft.x();
    const double boxTop = top - popupMargin - overlayTopLeft.y();
    // The floor of 2 keeps the upper bounds from falling below the lower one in a window smaller
    // than the popup; std::clamp is undefined for reversed bounds.
    const double maxLeft = std::max(2.0, window.width() - overlayTopLeft.x() - (popupBoxWidth + 2));
    const double maxTop =
        std::max(2.0, window.height() - overlayTopLeft.y() - (monthPopupCardMinHeight + 14));
    return QPointF(std::clamp(boxLeft, 2.0, maxLeft), std::clamp(boxTop, 2.0, maxTop));
}

QString monthPopupDateText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace tavrolo::calendars
