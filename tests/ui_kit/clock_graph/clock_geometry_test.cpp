/*
 * Checks the arithmetic behind the round dial and the linear strip without creating a widget.
 * Clock times go to angles or x positions and pointer positions come back as times, so both
 * directions are pinned against hand-computed values. The tests that read a pointer fix the
 * current time first, because the resulting times carry today's date. Small shared helpers format
 * times and build curves, and the path tests inspect single painter path elements, which ties them
 * to the order in which the paths are built.
 */
#include "support/scoped_time.h"
#include "ui_kit/clock_graph/circular_clock_geometry.h"
#include "ui_kit/clock_graph/clock_angles.h"
#include "ui_kit/clock_graph/linear_clock_geometry.h"

#include <gtest/gtest.h>

namespace tavrolo::clock_graph {
namespace {

using common::DateTime;
using widget_spec::ClockFormat;

// Drops the date and seconds, so comparisons through this helper cover hour and minute; tests that
// care about the day check the date separately.
QString hhmm(const DateTime &time)
{
    return time.toQDateTime().toString(QStringLiteral("HH:mm"));
}

TEST(ClockAnglesTest, TimesOnBothDials)
{
    // A 24-hour dial turns 15 degrees per hour and a 12-hour dial 30. 18:30 on the 12-hour dial
    // folds to 6.5 hours, and 6.5 * 30 = 195.
    const struct
    {
        int hour, minute;
        ClockFormat format;
        double angle;
    } cases[] = {
        {6, 0, ClockFormat::Hour24, 90},
        {6, 0, ClockFormat::Hour12, 180},
        {18, 30, ClockFormat::Hour12, 195},
        {0, 0, ClockFormat::Hour24, 0},
        {23, 0, ClockFormat::Hour24, 345},
    };

    for (const auto &row : cases)
        EXPECT_DOUBLE_EQ(
            angleDegreesForTime(DateTime::local(2025, 3, 1, row.hour, row.minute), row.format),
            row.angle)
            << row.hour << ":" << row.minute;
}

TEST(ClockAnglesTest, DialPointsAndQtArcs)
{
    const QPointF centre(100, 100);
    // Dial angles start at the top and grow clockwise, while y grows downwards: angle 0 at radius
    // 50 gives y = 100 - 50, and angle 90 gives x = 100 + 50.
    const QPointF top = pointOnDial(centre, 50, 0);
    const QPointF right = pointOnDial(centre, 50, 90);
    EXPECT_NEAR(top.x(), 100, 1e-9);
    EXPECT_NEAR(top.y(), 50, 1e-9);
    EXPECT_NEAR(right.x(), 150, 1e-9);
    EXPECT_NEAR(right.y(), 100, 1e-9);
    // Qt measures arcs counter-clockwise from three o'clock, so a dial angle becomes 90 minus
    // itself and a clockwise span turns negative.
    EXPECT_DOUBLE_EQ(qtArcAngle(0), 90);
    EXPECT_DOUBLE_EQ(qtArcAngle(90), 0);
    EXPECT_DOUBLE_EQ(qtArcSpan(30), -30);

    // Crossing the top gives 15 + 360 - 345 = 30. The last case expects the same sweep with the
    // flag false, so an end before its start must not yield a negative sweep.
    EXPECT_DOUBLE_EQ(rangeSweepDegrees(345, 15, true), 30);
    EXPECT_DOUBLE_EQ(rangeSweepDegrees(90, 120, false), 30);
    EXPECT_DOUBLE_EQ(rangeSweepDegrees(345, 15, false), 30);
}

TEST(ClockAnglesTest, PointerOffsetsToTimes)
{
    const testing::ScopedNow now(DateTime::local(2025, 6, 10, 12, 0));
    // Half a degree per minute: 360 degrees over 720 minutes.
    const double perMinute12 = 360.0 / 12 / 60;
    // With the dial centred on the origin, the point on the rim is itself the pointer's offset
    // from the centre.
    const auto offsetAt = [](double angle) {
        const QPointF tip = pointOnDial({0, 0}, 10, angle);
        return std::pair(tip.x(), tip.y());
    };

    // The fractional minutes test rounding: 2 h 59.6 min must read 03:00, not 02:59 or 02:60. At
    // 11 h 59.6 min the rounded value reaches 720 and has to wrap to 00:00.
    const struct
    {
        double angle;
        ClockFormat format;
        QString time;
    } cases[] = {
        {0, ClockFormat::Hour24, QStringLiteral("00:00")},
        {(2 * 60 + 59.6) * perMinute12, ClockFormat::Hour12, QStringLiteral("03:00")},
        {(11 * 60 + 59.6) * perMinute12, ClockFormat::Hour12, QStringLiteral("00:00")},
        {90, ClockFormat::Hour24, QStringLiteral("06:00")},
        {5 * perMinute12, ClockFormat::Hour12, QStringLiteral("00:05")},
    };

    for (const auto &row : cases) {
        const auto [dx, dy] = offsetAt(row.angle);
        const HoverReading reading = hoverAngleAndTime(row.format, dx, dy);
        EXPECT_EQ(hhmm(reading.time), row.time) << row.angle;
        // Rounding up past the last minute wraps the clock time but must not move the reading to
        // the next day.
        EXPECT_EQ(reading.time.date(), QDate(2025, 6, 10));
    }
    // This offset is written out by hand, so the angle has to be exactly 0 with no trigonometric
    // residue from pointOnDial.
    const HoverReading top = hoverAngleAndTime(ClockFormat::Hour24, 0, -10);
    EXPECT_DOUBLE_EQ(top.angleDegrees, 0);
    EXPECT_EQ(hhmm(top.time), QStringLiteral("00:00"));
}

TEST(CircularClockGeometryTest, DialSizesNumbersAndHover)
{
    // The shorter side decides the radius: half of 200 is 100, and 0.8 of that is 80. The dial is
    // still centred on the full canvas.
    const DialGeometry dial = dialGeometry(QSizeF(300, 200));
    EXPECT_EQ(dial.centre, QPointF(150, 100));
    EXPECT_DOUBLE_EQ(dial.radius, 80);
    EXPECT_DOUBLE_EQ(hourTickFraction(3), 0.04);
    EXPECT_DOUBLE_EQ(hourTickFraction(9), 0.06);
    EXPECT_DOUBLE_EQ(hourTickFraction(300), 0.1);
    EXPECT_DOUBLE_EQ(minuteTickFraction(300), 0.05);

    // The step from 400 to 401 pins the threshold: up to 400 every second hour is numbered, above
    // it each hour. The 12-hour dial opens with 12 instead of 0.
    const struct
    {
        double side;
        ClockFormat format;
        std::size_t count;
        QString first;
    } numberCases[] = {
        {400, ClockFormat::Hour24, 12, QStringLiteral("0")},
        {401, ClockFormat::Hour24, 24, QStringLiteral("0")},
        {400, ClockFormat::Hour12, 6, QStringLiteral("12")},
        {401, ClockFormat::Hour12, 12, QStringLiteral("12")},
    };

    for (const auto &row : numberCases) {
        const auto numbers = hourNumbers(QSizeF(row.side, row.side), row.format);
        ASSERT_EQ(numbers.size(), row.count) << row.side;
        EXPECT_EQ(numbers.front().text, row.first);
        // The first number sits straight above the centre at 1.15 times the radius. For a side of
        // 400 the radius is 160, so y = 200 - 184 = 16.
        EXPECT_NEAR(numbers.front().centre.y(), row.side / 2 - 1.15 * row.side / 2 * 0.8, 1e-9);
    }

    // R = 100 on a 250 square centred at 125.
    const QSizeF canvas(250, 250);
    // The dial accepts the pointer slightly outside its radius, up to 1.08 R. An empty canvas has
    // no dial, so even its centre point is rejected.
    EXPECT_TRUE(isOnDial(canvas, QPointF(125 + 108, 125)));
    EXPECT_FALSE(isOnDial(canvas, QPointF(125 + 108.5, 125)));
    EXPECT_FALSE(isOnDial(QSizeF(0, 0), QPointF(0, 0)));

    // Without an emphasised label each series stays opaque; with one, the other series fade to
    // 0.32.
    EXPECT_DOUBLE_EQ(seriesOpacity(std::nullopt, QStringLiteral("a")), 1.0);
    EXPECT_DOUBLE_EQ(seriesOpacity(QStringLiteral("a"), QStringLiteral("a")), 1.0);
    EXPECT_DOUBLE_EQ(seriesOpacity(QStringLiteral("b"), QStringLiteral("a")), 0.32);
}

TEST(CircularClockGeometryTest, LayersAndShapes)
{
    const DateTime six = DateTime::local(2024, 1, 1, 6, 0);
    const ClockGraphPoint point{six, {}, QStringLiteral("a")};
    const ClockGraphCluster cluster{.time = six, .intensity = 1.0};
    const auto curve =
        ClockGraphKDECurve::create(QStringLiteral("a"), {{six, 1.0}}, {}, QStringLiteral("a"));
    // One layer is chosen for mixed data: density curves win over clusters, and clusters win over
    // ranges and points.
    EXPECT_EQ(dialLayerOf({}), DialLayer::Nothing);
    EXPECT_EQ(dialLayerOf({point}), DialLayer::RangesAndPoints);
    EXPECT_EQ(dialLayerOf({point, cluster}), DialLayer::Clusters);
    EXPECT_EQ(dialLayerOf({cluster, curve}), DialLayer::DensityCurves);

    const DialGeometry dial{{100, 100}, 100};
    common::LocalCalendar calendar;
    // 06:00 on the 24-hour dial points right, and intensity 1.0 puts the dot at 0.9 R, so x = 100
    // + 90.
    const QPointF dot = clusterDot(dial, cluster, ClockFormat::Hour24, calendar);
    EXPECT_NEAR(dot.x(), 190, 1e-9);
    EXPECT_NEAR(dot.y(), 100, 1e-9);
    // One cluster cannot form an outline; two are enough, even when they coincide.
    EXPECT_TRUE(clusterOutline(dial, {cluster}, ClockFormat::Hour24, calendar).isEmpty());
    EXPECT_FALSE(clusterOutline(dial, {cluster, cluster}, ClockFormat::Hour24, calendar).isEmpty());

    // A band at 06:00 reaching 0.3 R inward.
    const QPainterPath band = densityBandPath(dial, curve, ClockFormat::Hour24, calendar);
    // The first path element lies on the inner edge: 100 + (1 - 0.3) * 100 = 170.
    EXPECT_NEAR(band.elementAt(0).x, 170, 1e-9);
    EXPECT_TRUE(
        densityBandPath(dial, ClockGraphKDECurve{}, ClockFormat::Hour24, calendar).isEmpty());

    QPainterPath hand(QPointF(0, 0));
    hand.lineTo(20, 0);
    // Each dash adds a move and a line element, so three dashes make six. The last dash is cut at
    // the end of the line, 20, instead of running its full 7 units.
    const QPainterPath dashed = dashedPath(hand, 7, 2);
    // 0-7, 9-16, 18-20.
    ASSERT_EQ(dashed.elementCount(), 6);
    EXPECT_NEAR(dashed.elementAt(2).x, 9, 1e-6);
    EXPECT_NEAR(dashed.elementAt(5).x, 20, 1e-6);
}

// Gives all samples the same density and date, so results depend on clock times alone. The curve
// comes back in a vector because displayRangeOf takes a list.
std::vector<ClockGraphKDECurve> curveOver(const std::vector<std::pair<int, int>> &times)
{
    std::vector<KDESample> samples;
    for (const auto &[hour, minute] : times)
        samples.push_back({DateTime::local(2024, 1, 1, hour, minute), 0.5});
    return {ClockGraphKDECurve::create(QStringLiteral("a"), samples, {}, QStringLiteral("a"))};
}

TEST(LinearClockGeometryTest, DisplayRanges)
{
    // One sample per quarter hour, from 00:00 to 23:45 (i = 95 gives hour 23, minute 45).
    std::vector<std::pair<int, int>> wholeDay;
    for (int i = 0; i < 96; ++i)
        wholeDay.emplace_back(i * 15 / 60, i * 15 % 60);
    const DisplayRange day = displayRangeOf(curveOver(wholeDay));
    // Strip hours run on past 24 into the next day. These limits equal 12 to 36 with 1.2 hours
    // added at each end, a span of 26.4.
    EXPECT_NEAR(day.start, 10.8, 1e-9);
    EXPECT_NEAR(day.end, 37.2, 1e-9);
    EXPECT_EQ(tickValues(day), (std::vector<double>{12, 16, 20, 24, 28, 32, 36}));

    // Samples from 22:00 to 23:30 still get the full 18 to 30 evening window, which is also the
    // fallback for no curves and for a curve without samples.
    EXPECT_EQ(displayRangeOf(curveOver({{22, 0}, {23, 30}})), (DisplayRange{18, 30}));
    EXPECT_EQ(displayRangeOf({}), (DisplayRange{18, 30}));
    EXPECT_EQ(displayRangeOf({ClockGraphKDECurve{}}), (DisplayRange{18, 30}));
    // The tick step grows with the span: 12 hours use a step of 1, which gives 13 ticks with both
    // ends, 14 hours use 2, and the 26.4 hours above use 4. Ticks fall on multiples of the step,
    // so 17 to 31 starts at 18.
    EXPECT_EQ(tickValues({18, 30}).size(), 13U);
    EXPECT_EQ(tickValues({17, 31}), (std::vector<double>{18, 20, 22, 24, 26, 28, 30}));

    // 11:00 sits just right of the start, 10:45 at 34.75 near the end.
    EXPECT_NEAR(timeToX(DateTime::local(2025, 3, 1, 11, 0), day, 0, 26.4), 0.2, 1e-9);
    // The plot is 26.4 wide for 26.4 hours, so x reads as hours past the start. 10.75 lies before
    // 10.8 and moves on a day: 34.75 - 10.8 = 23.95.
    EXPECT_NEAR(timeToX(DateTime::local(2025, 3, 1, 10, 45), day, 0, 26.4), 23.95, 1e-9);
}

TEST(LinearClockGeometryTest, PointerAndLabels)
{
    const testing::ScopedNow now(DateTime::local(2025, 6, 10, 12, 0));
    const DisplayRange range{18, 30};
    // The plot runs from x = 10 to 90, so 0 and 100 lie outside and clamp to its ends. The middle,
    // 50, is hour 24 and reads 00:00.
    EXPECT_EQ(hhmm(xToTime(range, 0, 10, 90)), QStringLiteral("18:00"));
    EXPECT_EQ(hhmm(xToTime(range, 50, 10, 90)), QStringLiteral("00:00"));
    EXPECT_EQ(hhmm(xToTime(range, 100, 10, 90)), QStringLiteral("06:00"));
    // Hour 30 wraps to 06:00 on the pinned day, not on the day after.
    EXPECT_EQ(xToTime(range, 100, 10, 90).date(), QDate(2025, 6, 10));

    // The allowed counts fit one label per 40 units, rounded down and capped at 12: 159 / 40 gives
    // 3. Positions can exceed the allowance by one because both ends of the range count.
    const struct
    {
        double width;
        int allowed;
        std::size_t positions;
    } cases[] = {{159, 3, 3}, {240, 6, 7}, {480, 12, 13}, {2000, 12, 13}};

    for (const auto &row : cases) {
        EXPECT_EQ(allowedLabelCount(row.width), row.allowed) << row.width;
        EXPECT_EQ(labelPositions(range, row.width).size(), row.positions) << row.width;
    }
    // Hours from 24 up wrap, so 25.5 reads 01:30; the fraction becomes minutes, 0.8 * 60 = 48.
    EXPECT_EQ(labelText(25.5), QStringLiteral("01:30"));
    EXPECT_EQ(labelText(18), QStringLiteral("18:00"));
    EXPECT_EQ(labelText(10.8), QStringLiteral("10:48"));

    // The plot keeps a margin of a tenth of the size on each side.
    const StripPlot plot = stripPlot(QSizeF(200, 100));
    EXPECT_DOUBLE_EQ(plot.left, 20);
    EXPECT_DOUBLE_EQ(plot.right, 180);
    EXPECT_DOUBLE_EQ(plot.top, 10);
    EXPECT_DOUBLE_EQ(plot.bottom, 90);
    // The samples are passed in reverse on purpose: element 1 must belong to 22:00, four of the
    // twelve hours into a plot 160 wide.
    const QPainterPath area = areaPath(curveOver({{23, 0}, {22, 0}}).front(), range, plot);
    EXPECT_DOUBLE_EQ(area.elementAt(1).x, plot.left + 160 * 4 / 12.0) << "samples sorted by x";
    // Density 0.5 takes half of the 80-unit plot height: 90 - 40 = 50.
    EXPECT_DOUBLE_EQ(area.elementAt(2).y, 50);
}

} // namespace
} // namespace tavrolo::clock_graph
