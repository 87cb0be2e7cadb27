#pragma once

#include "ui_kit/calendars/basic_calendar_model.h"

#include <QDate>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::calendars {

/// What a month cell's body shows in its inner height (nullopt: unbounded).
struct MonthCellBody
{
    bool showMarkers = false;
    int valueLines = 0;

    bool operator==(const MonthCellBody &) const = default;
};

[[nodiscard]] MonthCellBody
monthCellBody(std::optional<double> innerHeight, int valueCount, bool hasSessions);

/// A month cell's row of session markers: the first `markers` sessions at `size` pixels and,
/// when `overflow` > 0, the text "+overflow".
struct MarkerRow
{
    double size = 0;
    int markers = 0;
    int overflow = 0;

    bool operator==(const MarkerRow &) const = default;
};

[[nodiscard]] MarkerRow markerRow(double width, int sessionCount);

/// A month cell's value text: "12" for 12.0, "12.3" for 12.26, other values as their text.
[[nodiscard]] QString monthCellValueText(const widget_spec::Json &value);

/// The value texts of a day's metrics: with their unit when the producer gave it, else the
/// cell's rounding; absent values and days without data skipped.
[[nodiscard]] QStringList monthCellValueTexts(const std::vector<BasicCalendarMetric> &metrics);

/// The whole weeks of a month grid, weeks from Monday or from Sunday.
struct MonthViewGrid
{
    std::vector<QDate> days;
    int rows = 0;
    int month = 0;
    bool showWeekDayLabels = true;

    /// The cells' rectangles within a grid of `size`, row by row.
    [[nodiscard]] std::vector<QRectF> cellRects(QSizeF size) const;
    /// The index of the cell under `point`, or -1.
    [[nodiscard]] int cellAt(QPointF point, QSizeF size) const;
};

[[nodiscard]] MonthViewGrid
monthViewGrid(const QDate &focusedMonth, bool startOnMonday, bool showWeekDayLabels);

inline constexpr double monthWeekdayLabelHeight = 24.0;
inline constexpr double monthPopupCardWidth = 200.0;
inline constexpr double monthPopupCardMinHeight = 168.0;

/// The top-left of a month cell's popup box (card plus its 6-pixel margin) in overlay
/// coordinates; `cell` is in window coordinates and the overlay sits at `overlayTopLeft` in the
/// window. Nullopt when the cell or the window has no size yet.
[[nodiscard]] std::optional<QPointF>
monthPopupPosition(const QRectF &cell, QSizeF window, QPointF overlayTopLeft);

/// "2025-03-07".
[[nodiscard]] QString monthPopupDateText(const QDate &day);

} // namespace tavrolo::calendars
