/*
 * Checks the path from a sparse timeline of activity classes to a finished bar chart.
 * activityClassPointsFromTimeline spreads the entries into one point per minute,
 * activityClassCanvasData turns each point into a bar, and activityClassTooltip describes the
 * point at a bar's index. All of them share the same point list, so an index means the same minute
 * in the bars, the axis labels and the tooltip.
 */
#include "ui_kit/chart_core/activity_class_chart_data.h"

#include <gtest/gtest.h>

namespace tavrolo::chart_core {
namespace {

using common::DateTime;

// Fixes the date, so tests state times of day and those times can be compared and subtracted.
DateTime at(int hour, int minute, int second = 0)
{
    return DateTime::local(2024, 3, 1, hour, minute, second);
}

std::vector<int> classesOf(const std::vector<ActivityClassDataPoint> &points)
{
    std::vector<int> classes;
    for (const auto &point : points)
        classes.push_back(point.activityClass);
    return classes;
}

TEST(ActivityClassChartDataTest, ClassesChangeOnlyAtEntriesOnTheMinute)
{
    // Both ends count: 10:00 to 10:04 gives five points, and a class holds until the next entry's
    // minute.
    EXPECT_EQ(classesOf(activityClassPointsFromTimeline(
                  {{at(10, 0), 1}, {at(10, 2), 3}, {at(10, 4), 5}})),
              (std::vector{1, 1, 3, 3, 5}));
    // The entries are out of order and must be sorted first. The one at 10:01:30 falls between two
    // points, so its class 5 does not appear, not even at 10:02.
    EXPECT_EQ(classesOf(activityClassPointsFromTimeline(
                  {{at(10, 3), 2}, {at(10, 1, 30), 5}, {at(10, 0), 1}})),
              (std::vector{1, 1, 1, 2}));
    EXPECT_EQ(activityClassPointsFromTimeline({{at(10, 0), 4}}).size(), 1u);
    EXPECT_TRUE(activityClassPointsFromTimeline({}).empty());
}

TEST(ActivityClassChartDataTest, AStrayFarEntryIsCutAt48Hours)
{
    const auto points =
        activityClassPointsFromTimeline({{at(0, 0), 1}, {DateTime::local(2030, 1, 1), 5}});
    // 48 hours of minutes plus the starting point make 2881. The cut comes before the far entry,
    // so the last point still has class 1.
    ASSERT_EQ(points.size(), 48u * 60 + 1);
    EXPECT_EQ(points.back().activityClass, 1);
}

TEST(ActivityClassChartDataTest, ClassesHaveNamesAndColours)
{
    // Codes outside 0 to 5 are accepted on both sides; they are named "Unknown" and share the
    // colour of class 1.
    const std::tuple<int, const char *, std::uint32_t> cases[] = {
        {0, "Non-wear", 0xFF475569U},
        {1, "Resting", 0xFF64748BU},
        {2, "Sedentary", 0xFF0284C7U},
        {3, "Low", 0xFFB45309U},
        {4, "Medium", 0xFFC2410CU},
        {5, "High", 0xFFDC2626U},
        {7, "Unknown", 0xFF64748BU},
        {-1, "Unknown", 0xFF64748BU},
    };
    for (const auto &[code, label, color] : cases) {
        EXPECT_EQ(activityClassLabel(code), QString::fromLatin1(label));
        EXPECT_EQ(activityClassColor(code).argb, color);
    }
}

TEST(ActivityClassChartDataTest, ElapsedTimeIsNotLimitedToADay)
{
    const DateTime start = at(0, 0);
    const std::pair<DateTime, const char *> cases[] = {
        {at(2, 30), "02:30:00"},
        {start.add(std::chrono::hours(30)), "30:00:00"},
        {start.add(std::chrono::hours(26) + std::chrono::minutes(5)), "26:05:00"},
        {at(0, 0, 7), "00:00:07"},
    };
    for (const auto &[time, text] : cases)
        EXPECT_EQ(formatActivityClassDuration(start, time), QString::fromLatin1(text));
}

TEST(ActivityClassChartDataTest, ChartAndCard)
{
    // The interval is a sixth of the number of points, so 60 points give a label every 10, and it
    // does not drop below 1.
    EXPECT_EQ(activityClassLabelInterval(6), 1.0);
    EXPECT_EQ(activityClassLabelInterval(60), 10.0);
    EXPECT_EQ(activityClassLabelInterval(1), 1.0);

    const auto points = activityClassPointsFromTimeline({{at(2, 28), 1}, {at(2, 30), 7}});
    const ChartCanvasData data = activityClassCanvasData(points, 600);
    ASSERT_EQ(data.barGroups.size(), 3u);
    // Each bar is a band reaching 0.4 either side of its class: 7 - 0.4 = 6.6 to 7 + 0.4 = 7.4. It
    // does not start at zero.
    EXPECT_DOUBLE_EQ(data.barGroups[2].rods[0].fromY, 6.6);
    EXPECT_DOUBLE_EQ(data.barGroups[2].rods[0].toY, 7.4);
    EXPECT_EQ(data.titles.bottom.labelBuilder(2, {}).text, QStringLiteral("02:30"));
    // Index 3 is one past the last of three points; the axis may ask for it and gets empty text.
    EXPECT_EQ(data.titles.bottom.labelBuilder(3, {}).text, QString());
    EXPECT_EQ(data.titles.bottom.labelBuilder(2, {}).angle, 0.0);
    EXPECT_EQ(data.barGroups[0].rods[0].topRadius, 3.0);
    // A whole day's bars overlap on 600 pixels and are drawn square.
    const auto day = activityClassPointsFromTimeline(
        {{at(0, 0), 1}, {at(0, 0).add(std::chrono::minutes(1439)), 2}});
    EXPECT_EQ(activityClassCanvasData(day, 600).barGroups[0].rods[0].topRadius, 0.0);
    EXPECT_EQ(data.titles.left.labelBuilder(1.2, {}).text, QStringLiteral("Resting"));

    const auto tooltip = activityClassTooltip(points, at(0, 0), 2);
    ASSERT_TRUE(tooltip);
    // Elapsed time counts from the start passed in, here midnight, and not from the first point at
    // 02:28.
    EXPECT_EQ(tooltip->title, QStringLiteral("02:30:00"));
    ASSERT_EQ(tooltip->entries.size(), 2u);
    EXPECT_EQ(tooltip->entries[0].label, QStringLiteral("Activity"));
    EXPECT_EQ(tooltip->entries[0].value, QStringLiteral("Unknown"));
    EXPECT_EQ(tooltip->entries[1].label, QStringLiteral("Elapsed"));
    EXPECT_EQ(tooltip->entries[1].value, QStringLiteral("02:30:00"));
    // An index past the end and an absent one both give no tooltip, so the point list is not read
    // out of range.
    EXPECT_FALSE(activityClassTooltip(points, at(0, 0), 3));
    EXPECT_FALSE(activityClassTooltip(points, at(0, 0), std::nullopt));
}

} // namespace
} // namespace tavrolo::chart_core
