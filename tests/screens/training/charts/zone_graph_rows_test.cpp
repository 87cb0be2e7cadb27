/*
 * Tests the rows behind the zone charts: duration texts, zone rows for pace, heart rate and power,
 * and the bars that compare heart rate buckets. Zone data is built per kind from a total, the
 * zones and a map of times by zone name, and then one shared function turns it into labels, shares
 * and hover texts. The bucket rows come from a separate function that scales the bars against the
 * best factor. The tests need no widgets and share just the small builders for pace zones and
 * buckets.
 */
#include "screens/training/charts/zone_graph_rows.h"

#include "screens/training/charts/compact_zone_duration.h"
#include "screens/training/charts/zone_distribution_rows.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tavrolo::training_charts {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

TEST(CompactZoneDurationTest, HoursMinutesOrSeconds)
{
    const struct
    {
        common::Microseconds duration;
        const char *text;
    } cases[] = {
        {seconds(3600), "1:00:00"},
        {seconds(3599), "59:59"},
        {seconds(60), "1:00"},
        {seconds(59), "59s"},
        {seconds(0), "0s"},
        {seconds(-5), "0s"},
        {hours(100), "100:00:00"},
        {seconds(3907), "1:05:07"},
        {std::chrono::milliseconds(59'999), "59s"},
    };

    for (const auto &one : cases) {
        SCOPED_TRACE(one.text);
        EXPECT_EQ(compactZoneDuration(one.duration), QString::fromLatin1(one.text));
    }
}

// Bounds are decimal minutes, so 6.1 is 6:06. The lower bound is the slower pace and thus the
// larger number, and the zones run from fast to slow with small gaps or overlaps between
// neighbours.
std::vector<settings::PaceZone> paceZones()
{
    return {{.name = QStringLiteral("Zone 5"), .lowerBound = 4.18, .upperBound = 3.44},
            {.name = QStringLiteral("Zone 4"), .lowerBound = 5.03, .upperBound = 4.17},
            {.name = QStringLiteral("Zone 3"), .lowerBound = 6.1, .upperBound = 5.0}};
}

TEST(ZoneGraphRowsTest, PaceRangesTouchTheirNeighboursAndTheFastestIsOpen)
{
    const auto data = ZoneGraphData::pace(seconds(3600), false, {}, paceZones());
    const auto rows = zoneGraphRows(data, false);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].label, QStringLiteral("< 4:11 /km\nZone 5"));
    // The zone's own fast bound of 4.17 would read 4:10. It is within 0.01 of the 4.18 where the
    // faster zone ends, so it takes that value, 4:11, and the two labels meet.
    EXPECT_EQ(rows[1].label, QStringLiteral("4:11\u20135:02 /km\nZone 4"));
    // 5.0 is 0.03 from the zone before's 5.03, so it starts where that one ends.
    EXPECT_EQ(rows[2].label, QStringLiteral("5:02\u20136:06 /km\nZone 3"));
    // The hover title keeps the bounds as they were entered, without the clock format or the join
    // to the neighbour.
    EXPECT_EQ(rows[2].hoverTitle, QStringLiteral("Zone 3 (6.1-5.0)"));

    // The flag changes the unit in the label but not the number: 4.18 still reads 4:11.
    const auto miles = zoneGraphRows(ZoneGraphData::pace(seconds(1), true, {}, paceZones()), false);
    EXPECT_EQ(miles[0].label, QStringLiteral("< 4:11 /mi\nZone 5"));
}

TEST(ZoneGraphRowsTest, TwoZonesSharingTheSmallestBoundAreBothFastest)
{
    // The bounds are the other way round here, with the smaller number as the lower one. The label
    // still shows the slower end, 4.0 as 4:00 and 4.5 as 4:30, so the order within a zone does not
    // matter. Both zones hold the smallest bound, so both get the open range.
    const std::vector<settings::PaceZone> zones{
        {.name = QStringLiteral("A"), .lowerBound = 3.5, .upperBound = 4.0},
        {.name = QStringLiteral("B"), .lowerBound = 3.5, .upperBound = 4.5}};
    const auto rows = zoneGraphRows(ZoneGraphData::pace(seconds(1), false, {}, zones), false);
    EXPECT_EQ(rows[0].label, QStringLiteral("< 4:00 /km\nA"));
    EXPECT_EQ(rows[1].label, QStringLiteral("< 4:30 /km\nB"));
}

TEST(ZoneGraphRowsTest, SharesTimesAndLabelsOfHeartRateZones)
{
    const std::vector<settings::HeartRateZone> zones{
        {.name = QStringLiteral("Zone 1"), .lowerBound = 100, .upperBound = 118},
        {.name = QStringLiteral("Zone 2"), .lowerBound = 118, .upperBound = 135},
        {.name = QStringLiteral("   "), .lowerBound = 135, .upperBound = 150}};
    // The third zone has no entry on purpose. The two times add up to the total of 3016 s, and 754
    // of that is exactly a quarter.
    training::ZoneMap<common::Microseconds> times{{QStringLiteral("Zone 1"), seconds(754)},
                                                  {QStringLiteral("Zone 2"), seconds(2262)}};
    const auto rows =
        zoneGraphRows(ZoneGraphData::heartRate(seconds(3016), std::move(times), zones), true);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].label, QStringLiteral("100-118\nZone 1"));
    EXPECT_EQ(rows[0].value, QStringLiteral("12:34"));
    EXPECT_EQ(rows[0].valueSuffix, QStringLiteral("25%"));
    EXPECT_DOUBLE_EQ(rows[0].fraction, 0.25);
    EXPECT_EQ(rows[0].hoverTitle, QStringLiteral("Zone 1 (100-118)"));
    EXPECT_EQ(rows[0].hoverDetail, QStringLiteral("12:34 \u00b7 25%"));
    // The last argument of the row function decides this colour: white for true, and a translucent
    // black for false in the next test.
    EXPECT_EQ(rows[0].color, QColor(Qt::white));
    EXPECT_FALSE(rows[0].highlight);
    // A name of blanks leaves the range alone; a zone missing from the map has no time.
    EXPECT_EQ(rows[2].label, QStringLiteral("135-150"));
    EXPECT_EQ(rows[2].value, QStringLiteral("0s"));
    EXPECT_EQ(rows[2].valueSuffix, QStringLiteral("0%"));
}

TEST(ZoneGraphRowsTest, ANoughtTotalShowsTheTimesWithNoShare)
{
    const std::vector<settings::HeartRateZone> zones{
        {.name = QStringLiteral("Zone 1"), .lowerBound = 100, .upperBound = 118}};
    const auto rows = zoneGraphRows(
        ZoneGraphData::heartRate({}, {{QStringLiteral("Zone 1"), seconds(300)}}, zones), false);
    EXPECT_EQ(rows[0].value, QStringLiteral("5:00"));
    EXPECT_EQ(rows[0].valueSuffix, QStringLiteral("0%"));
    EXPECT_EQ(rows[0].fraction, 0.0);
    EXPECT_EQ(rows[0].color, QColor(0, 0, 0, 221));
}

TEST(ZoneGraphRowsTest, LongNamesAreCut)
{
    // The limit is 16 characters. This name has 17, so it is cut to 15 plus the ellipsis, which
    // counts towards the limit.
    EXPECT_EQ(truncateZoneAxisName(QStringLiteral("Seventeen chars!!")),
              QStringLiteral("Seventeen chars\u2026"));
    // Blanks are trimmed before the length is checked: 17 characters with them, 15 without, so
    // nothing is cut.
    EXPECT_EQ(truncateZoneAxisName(QStringLiteral(" Sixteen chars!! ")),
              QStringLiteral("Sixteen chars!!"));
    EXPECT_EQ(truncateZoneAxisName(QStringLiteral("Exactly sixteen!")),
              QStringLiteral("Exactly sixteen!"));
    EXPECT_EQ(truncateZoneAxisName(QStringLiteral("  ")), QString());
}

TEST(ZoneGraphRowsTest, PowerZonesTakeTheirTimesFromTheCalculatorsSeconds)
{
    const std::vector<settings::PowerZone> zones{
        {.name = QStringLiteral("Z1"), .lowerBound = 0, .upperBound = 55.4},
        {.name = QStringLiteral("Z2"), .lowerBound = 55.6, .upperBound = 75}};
    const std::vector<std::int64_t> secondsPerZone{600, 1800};
    // The seconds are matched to the zones by position, so both lists must be in the same order:
    // 1800 belongs to Z2, which is 75% of 2400.
    const auto data =
        ZoneGraphData::power(seconds(2400), zones, powerZoneTimeMap(zones, secondsPerZone));
    const auto rows = zoneGraphRows(data, false);
    // Bounds are rounded for display, 55.6 to 56 and 55.4 to 55. The percent sign appears in the
    // hover title but not in the axis label.
    EXPECT_EQ(rows[1].label, QStringLiteral("56-75\nZ2"));
    EXPECT_EQ(rows[1].hoverTitle, QStringLiteral("Z2 (56-75%)"));
    EXPECT_EQ(rows[1].value, QStringLiteral("30:00"));
    EXPECT_EQ(rows[1].valueSuffix, QStringLiteral("75%"));
    EXPECT_EQ(rows[0].label, QStringLiteral("0-55\nZ1"));
}

// Builds a bucket 10 bpm wide with a fixed 7 sessions. Pace and power factors are optional because
// the choice between them is what the tests below vary.
optimal_zone::ZoneDataPoint
bucket(int low, std::optional<double> pace, std::optional<double> power, bool optimal = false)
{
    return {.zoneMinBpm = low,
            .zoneMaxBpm = low + 10,
            .avgPaceFactor = pace,
            .avgPowerFactor = power,
            .dataPointCount = 7,
            .isOptimal = optimal};
}

TEST(ZoneDistributionRowsTest, BarsAgainstTheBestBucket)
{
    const QColor bar(10, 20, 30, 140);

    // For pace the bar is best divided by own, 1.2 / 1.5 = 0.8; for power it is own divided by
    // best, 1.5 / 2.0 = 0.75. One bucket with a pace factor switches the whole chart to pace, so a
    // bucket with power alone gets an empty bar instead of a value on another scale.
    const struct
    {
        const char *name;
        std::vector<optimal_zone::ZoneDataPoint> points;
        std::vector<double> fractions;
    } cases[] = {
        {"pace: lower is better", {bucket(140, 1.2, 9.0), bucket(150, 1.5, 1.0)}, {1.0, 0.8}},
        {"power: higher is better",
         {bucket(140, std::nullopt, 2.0), bucket(150, std::nullopt, 1.5)},
         {1.0, 0.75}},
        {"pace wins when any bucket has it",
         {bucket(140, std::nullopt, 2.0), bucket(150, 1.5, 1.0)},
         {0.0, 1.0}},
        {"a best of 0 fills nothing", {bucket(140, 0.0, 0.0), bucket(150, 1.5, 0.0)}, {0.0, 0.0}},
    };

    for (const auto &one : cases) {
        SCOPED_TRACE(one.name);
        const auto rows = zoneDistributionRows(one.points, QStringLiteral("HR-Pace Factor"), bar);
        ASSERT_EQ(rows.size(), one.fractions.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_DOUBLE_EQ(rows[i].fraction, one.fractions[i]) << i;
        }
    }
}

TEST(ZoneDistributionRowsTest, TextsOfTheOptimalAndOfABucketWithoutFactor)
{
    const QColor bar(10, 20, 30, 140);
    // The first bucket has a power factor, but the others have pace, so it counts as having no
    // factor and shows a dash without hover detail.
    const std::vector points{bucket(130, std::nullopt, 3.0),
                             bucket(140, 1.234, std::nullopt, true),
                             bucket(150, 1.5, std::nullopt)};
    const auto rows = zoneDistributionRows(points, QStringLiteral("HR-Pace Factor"), bar);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].label, QStringLiteral("130-140"));
    EXPECT_EQ(rows[0].value, QStringLiteral("\u2013"));
    EXPECT_EQ(rows[0].hoverTitle, QStringLiteral("130-140 bpm \u00b7 HR-Pace Factor"));
    EXPECT_FALSE(rows[0].hoverDetail);
    EXPECT_EQ(rows[0].color, bar);

    EXPECT_TRUE(rows[1].value.startsWith(QStringLiteral("\u2605 ")));
    EXPECT_EQ(rows[1].value, QStringLiteral("\u2605 1.23"));
    // The optimal bucket replaces the passed bar colour with its own green; the others keep the
    // one they were given.
    EXPECT_EQ(rows[1].color.rgba(), 0xFF22C55EU);
    EXPECT_TRUE(rows[1].highlight);
    EXPECT_EQ(rows[1].hoverDetail, QStringLiteral("1.23 HR-Pace Factor\n7 sessions\noptimal zone"));
    EXPECT_EQ(rows[2].hoverDetail, QStringLiteral("1.50 HR-Pace Factor\n7 sessions"));

    EXPECT_TRUE(zoneDistributionRows({}, QStringLiteral("x"), bar).empty());
    // Buckets that have neither factor give nothing to compare, so the result is empty, just as it
    // is for no buckets at all.
    const std::vector none{bucket(130, std::nullopt, std::nullopt)};
    EXPECT_TRUE(zoneDistributionRows(none, QStringLiteral("x"), bar).empty());
}

TEST(ZoneDistributionRowsTest, BarColourByScheme)
{
    // The tolerance leaves room for alpha being rounded to 8 bits, which can shift it by about
    // 0.002.
    EXPECT_NEAR(zoneDistributionBarColor(Qt::blue, true).alphaF(), 0.7, 0.003);
    EXPECT_NEAR(zoneDistributionBarColor(Qt::blue, false).alphaF(), 0.55, 0.003);
}

} // namespace
} // namespace tavrolo::training_charts
