#pragma once

#include "ui_kit/calendars/progress_calendar_model.h"

#include <QDate>
#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

namespace tavrolo::calendars {

/// The slots of a progress month: `lead` empty slots, then the month's days, padded with empty
/// slots to whole weeks.
struct ProgressMonthSlots
{
    int lead = 0;
    int count = 0;
    QDate first;

    [[nodiscard]] int rows() const { return count / 7; }

    /// The day of slot `index`, or an invalid date for an empty slot.
    [[nodiscard]] QDate dateAt(int index) const;
};

[[nodiscard]] ProgressMonthSlots progressMonthSlots(const QDate &month, bool startOnMonday);

/// The alpha of a day's colour for its value's share of the scale.
[[nodiscard]] double progressIntensity(double ratio);

/// The top of the scale: the largest value above 0 of all inputs, else 100.
[[nodiscard]] double progressScaleTop(const std::vector<ProgressCalendarInput> &inputs);

/// The first input of `day`, or nullptr.
[[nodiscard]] const ProgressCalendarInput *
progressInputOf(const std::vector<ProgressCalendarInput> &inputs, const QDate &day);

/// The side of a month cell for the space (nullopt: unbounded, taken as 320).
[[nodiscard]] double progressMonthCellSize(std::optional<double> maxWidth,
                                           std::optional<double> maxHeight,
                                           int rows,
                                           bool showWeekDayLabels);

/// The visible range the progress calendar reports: the month, or with `yearly` the year.
struct LocalDayRange
{
    QDate first;
    QDate last;

    bool operator==(const LocalDayRange &) const = default;
};

[[nodiscard]] LocalDayRange progressVisibleRange(const QDate &currentMonth, bool yearly);

/// The starts of the weeks that overlap the year, earliest first, stepped by calendar days.
[[nodiscard]] std::vector<QDate> yearWeekStarts(int year, bool startOnMonday);

/// How the year's weeks are split into stacked blocks and how large the cells are.
struct YearGridLayout
{
    int blocks = 1;
    int weeksPerBlock = 0;
    double cell = 0;

    bool operator==(const YearGridLayout &) const = default;
};

[[nodiscard]] YearGridLayout
yearGridLayout(int weeks, std::optional<double> maxWidth, std::optional<double> maxHeight);

/// Geometry of the painted year grid: a day label column, then per block a month label row and
/// seven day rows of (cell + 2) pixel pitch.
struct YearGridGeometry
{
    std::vector<QDate> weekStarts;
    YearGridLayout layout;
    int year = 0;

    static constexpr double dayLabelWidth = 14.0;
    static constexpr double labelGap = 6.0;
    static constexpr double monthLabelHeight = 14.0;
    static constexpr double blockGap = 10.0;

    /// The height of the blocks, without the footer.
    [[nodiscard]] double blocksHeight() const;
    [[nodiscard]] double blocksWidth() const;
    /// The cell of a day (its square without the 1-pixel space), or an empty rect outside.
    [[nodiscard]] QRectF cellRect(const QDate &day) const;
    /// The day of the cell under `point`, or an invalid date.
    [[nodiscard]] QDate dayAt(QPointF point) const;

    /// The block, week column and weekday row of `day`, or nullopt outside the year.
    struct Place
    {
        int block;
        int column;
        int row;
    };

    [[nodiscard]] std::optional<Place> placeOf(const QDate &day) const;
    [[nodiscard]] double blockTop(int block) const;
};

[[nodiscard]] YearGridGeometry yearGridGeometry(int year,
                                                bool startOnMonday,
                                                std::optional<double> maxWidth,
                                                std::optional<double> maxHeight);

} // namespace tavrolo::calendars
