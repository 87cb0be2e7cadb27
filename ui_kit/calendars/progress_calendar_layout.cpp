/*
 * Computes the dates and pixel geometry of the month and year progress grids without painting
 * anything. For a year, yearGridGeometry() lists the overlapping weeks, has yearGridLayout()
 * choose a block count and cell size for the space, and keeps both together. placeOf(), cellRect()
 * and dayAt() then convert between days and pixels from that one result, so drawing and hit
 * testing agree. The remaining functions are independent helpers for month slots, the reported
 * range and the value scale.
 */
#include "ui_kit/calendars/progress_calendar_layout.h"

#include "ui_kit/calendars/calendar_navigation.h"
#include "ui_kit/kit_core/month_grid.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::calendars {

namespace {

constexpr double unboundedMonthSide = 320.0;
constexpr double unboundedYearWidth = 760.0;
constexpr double maxYearCell = 40.0;
// A further split must enlarge the cells by more than 8 percent, so a tiny gain does not break the
// year into more blocks.
constexpr double blockSwitchGain = 1.08;

double yearWidthCell(double usableWidth, int weeks, int blocks)
{
    // Rounded up, so the last block may be shorter: 53 weeks in 2 blocks give 27 columns. Each
    // column also loses 2 pixels to spacing.
    const int perBlock = (weeks + blocks - 1) / blocks;
    return (usableWidth - 2.0 * perBlock) / perBlock;
}

double yearHeightCell(std::optional<double> maxHeight, int blocks)
{
    // Infinity drops out of the std::min in yearGridLayout(), leaving the width to decide.
    if (!maxHeight)
        return std::numeric_limits<double>::infinity();
    // The 28 per block is the 14-pixel month label row plus seven 2-pixel spaces, and the 10 is
    // the gap between blocks, so these must follow YearGridGeometry's constants. The 40 is left
    // free outside the blocks. A height of 200 with one block gives (200 - 68) / 7, about 18.9.
    const double fixed = 10.0 * (blocks - 1) + 40 + 28.0 * blocks;
    return std::max(4.0, (*maxHeight - fixed) / (7.0 * blocks));
}

} // namespace

QDate ProgressMonthSlots::dateAt(int index) const
{
    // With a lead of 3, slot 3 is day 1, and slot 33 of a 30-day month would be day 31 and so is
    // empty. Default slots have an invalid `first` with 0 days, so every index gives an invalid
    // date.
    const int day = index - lead + 1;
    if (index < lead || day > first.daysInMonth())
        return {};
    return first.addDays(day - 1);
}

ProgressMonthSlots progressMonthSlots(const QDate &month, bool startOnMonday)
{
    const kit_core::MonthGrid grid =
        kit_core::monthGrid(month.year(), month.month(), startOnMonday ? Qt::Monday : Qt::Sunday);
    if (grid.days.empty())
        return {};
    // The lead is the distance from the grid's first day to the 1st: a grid opening on Monday for
    // a month that begins on Wednesday has a lead of 2.
    const QDate first(month.year(), month.month(), 1);
    return {static_cast<int>(grid.days.front().daysTo(first)),
            static_cast<int>(grid.days.size()),
            first};
}

double progressIntensity(double ratio)
{
    // NaN would fail every comparison below and end at the same 0.18; the test makes that
    // explicit. Ratios are stepped, not blended: 0.6 gives 0.5, and negative ratios give the
    // lowest step.
    if (std::isnan(ratio))
        return 0.18;
    if (ratio >= 1)
        return 1.0;
    if (ratio >= 0.75)
        return 0.72;
    if (ratio >= 0.5)
        return 0.5;
    if (ratio >= 0.25)
        return 0.32;
    return 0.18;
}

double progressScaleTop(const std::vector<ProgressCalendarInput> &inputs)
{
    // Starting at 0 keeps negative and NaN values out, and the fallback keeps the result above 0,
    // so it can serve as a divisor.
    double top = 0.0;
    for (const ProgressCalendarInput &input : inputs)
        if (input.value > top)
            top = input.value;
    return top > 0 ? top : 100.0;
}

const ProgressCalendarInput *progressInputOf(const std::vector<ProgressCalendarInput> &inputs,
                                             const QDate &day)
{
    // A linear search in which the earliest of several inputs for a day wins. The pointer refers
    // into the caller's vector and lasts only until that vector is changed or destroyed.
    for (const ProgressCalendarInput &input : inputs)
        if (localDay(input.date) == day)
            return &input;
    return nullptr;
}

double progressMonthCellSize(std::optional<double> maxWidth,
                             std::optional<double> maxHeight,
                             int rows,
                             bool showWeekDayLabels)
{
    const double width = maxWidth.value_or(unboundedMonthSide) - 16;
    // The 12 is six gaps of 2 between seven columns. Unbounded, this gives (304 - 12) / 7, about
    // 41.7.
    double cell = (width - 12) / 7;
    // The height can only shrink the cell; testing `rows` avoids a division by zero.
    if (maxHeight && rows > 0) {
        const double height = *maxHeight - 16;
        cell =
            std::min(cell, (height - 2.0 * (rows - 1) - (showWeekDayLabels ? 18.0 : 0.0)) / rows);
    }
    // Space too small for the gaps gives a negative size, which becomes 1.
    return std::clamp(cell, 1.0, 120.0);
}

LocalDayRange progressVisibleRange(const QDate &currentMonth, bool yearly)
{
    if (yearly)
        return {QDate(currentMonth.year(), 1, 1), QDate(currentMonth.year(), 12, 31)};
    const QDate first(currentMonth.year(), currentMonth.month(), 1);
    return {first, first.addDays(first.daysInMonth() - 1)};
}

std::vector<QDate> yearWeekStarts(int year, bool startOnMonday)
{
    const QDate first(year, 1, 1);
    const QDate last(year, 12, 31);
    std::vector<QDate> starts;
    // Walks back from the week of 31 December while a week's last day still reaches 1 January, so
    // the outer weeks may hold days of neighbouring years. A year touches 53 or 54 weeks.
    for (QDate start = weekStartOf(last, startOnMonday); start.addDays(6) >= first;
         start = start.addDays(-7))
        starts.push_back(start);
    std::reverse(starts.begin(), starts.end());
    return starts;
}

YearGridLayout
yearGridLayout(int weeks, std::optional<double> maxWidth, std::optional<double> maxHeight)
{
    if (weeks <= 0)
        return {};
    // 14 and 6 are the day label column and its gap in YearGridGeometry.
    const double usable = maxWidth.value_or(unboundedYearWidth) - 14 - 6 - 8;
    const auto cellFor = [&](int blocks) {
        return std::min(yearWidthCell(usable, weeks, blocks), yearHeightCell(maxHeight, blocks));
    };
    int blocks = 1;
    if (!maxHeight) {
        // With free height a second block costs nothing, so it is used once one row of weeks gives
        // cells under 9 pixels.
        blocks = yearWidthCell(usable, weeks, 1) >= 9 ? 1 : 2;
    } else {
        // For 53 weeks in 400 by 400, one block gives cells of about 5.0, two give 11.8 and three
        // 12.2. Two win, as 12.2 is not above 1.08 * 11.8.
        double best = cellFor(1);
        for (const int candidate : {2, 3}) {
            const double size = cellFor(candidate);
            if (size > blockSwitchGain * best) {
                blocks = candidate;
                best = size;
            }
        }
    }
    // A width too narrow for the spacing gives a negative cell, which becomes 0; dayAt() then
    // finds no day.
    return {blocks, (weeks + blocks - 1) / blocks, std::clamp(cellFor(blocks), 0.0, maxYearCell)};
}

double YearGridGeometry::blockTop(int block) const
{
    // With cells of 10 a block takes 14 + 84 + 10 = 108 pixels, its trailing gap included, which
    // is why blocksHeight() takes one gap off.
    return block * (monthLabelHeight + 7 * (layout.cell + 2) + blockGap);
}

double YearGridGeometry::blocksHeight() const
{
    return blockTop(layout.blocks) - blockGap;
}

double YearGridGeometry::blocksWidth() const
{
    return dayLabelWidth + labelGap + layout.weeksPerBlock * (layout.cell + 2);
}

std::optional<YearGridGeometry::Place> YearGridGeometry::placeOf(const QDate &day) const
{
    if (day.year() != year || weekStarts.empty() || layout.weeksPerBlock <= 0)
        return std::nullopt;
    // The weeks are consecutive and cover the whole year, so a day of that year always has a valid
    // index. With 27 weeks per block, week 30 lies in block 1, column 3.
    const auto week = static_cast<int>(weekStarts.front().daysTo(day) / 7);
    const auto row = static_cast<int>(weekStarts[static_cast<std::size_t>(week)].daysTo(day));
    return Place{week / layout.weeksPerBlock, week % layout.weeksPerBlock, row};
}

QRectF YearGridGeometry::cellRect(const QDate &day) const
{
    const std::optional<Place> place = placeOf(day);
    if (!place)
        return {};
    const double pitch = layout.cell + 2;
    // The added 1 centres the cell in its pitch, leaving half of the 2-pixel spacing on each side.
    return {dayLabelWidth + labelGap + place->column * pitch + 1,
            blockTop(place->block) + monthLabelHeight + place->row * pitch + 1,
            layout.cell,
            layout.cell};
}

QDate YearGridGeometry::dayAt(QPointF point) const
{
    const double pitch = layout.cell + 2;
    if (pitch <= 2 || weekStarts.empty())
        return {};
    const double blockPitch = blockTop(1);
    // Floor, not truncation, so a point above the grid gets block -1 instead of 0.
    const int block = static_cast<int>(std::floor(point.y() / blockPitch));
    const double x = point.x() - dayLabelWidth - labelGap;
    const double y = point.y() - blockTop(block) - monthLabelHeight;
    // Has to precede the casts below, which would turn -0.5 into column or row 0. A negative y
    // here is the month label row.
    if (block < 0 || block >= layout.blocks || x < 0 || y < 0)
        return {};
    const int column = static_cast<int>(x / pitch);
    const int row = static_cast<int>(y / pitch);
    // With cells of 10 and 27 weeks per block, point (45, 140) is in block 1 with x 25 and y 18,
    // so column 2, row 1, week 29.
    const int week = block * layout.weeksPerBlock + column;
    // Row 7 and beyond is the gap under a block, and the week test covers the unused columns of a
    // shorter last block.
    if (column >= layout.weeksPerBlock || row >= 7 || week >= static_cast<int>(weekStarts.size()))
        return {};
    const QDate day = weekStarts[static_cast<std::size_t>(week)].addDays(row);
    // The outer weeks also contain days of the neighbouring years, which cellRect() does not place
    // either.
    return day.year() == year ? day : QDate();
}

YearGridGeometry yearGridGeometry(int year,
                                  bool startOnMonday,
                                  std::optional<double> maxWidth,
                                  std::optional<double> maxHeight)
{
    YearGridGeometry geometry;
    geometry.year = year;
    geometry.weekStarts = yearWeekStarts(year, startOnMonday);
    geometry.layout =
        yearGridLayout(static_cast<int>(geometry.weekStarts.size()), maxWidth, maxHeight);
    return geometry;
}

} // namespace tavrolo::calendars
