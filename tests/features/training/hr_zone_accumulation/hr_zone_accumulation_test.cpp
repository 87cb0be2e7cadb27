/*
 * Checks the series that createHrZoneAccumulationVariable builds for a brightness and a zone
 * count: a parent with one child for each zone. The parameterized test walks the parent and its
 * children for identity, colour and position. The settings tests then check that parent and
 * children carry the same chart settings, and that two calls give equal series that share no
 * state. The last test covers the text form of a single cumulative time point.
 */
#include "features/training/hr_zone_accumulation/cumulative_zone_time_point.h"
#include "features/training/hr_zone_accumulation/hr_zone_accumulation_factory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tavrolo::hr_zone_accumulation {
namespace {

using widget_spec::TavroloVariable;

// The length of colors is also the expected number of children, so a zoneCount of -1 with no
// colours expects a parent without any. Entry i is the colour of zone i + 1.
struct ZoneCase
{
    const char *name;
    Brightness brightness;
    int zoneCount;
    std::vector<std::uint32_t> colors;
};

class HrZoneAccumulationTest : public ::testing::TestWithParam<ZoneCase>
{};

TEST_P(HrZoneAccumulationTest, OneChildPerZoneInItsColour)
{
    const ZoneCase &c = GetParam();
    const TavroloVariable parent = createHrZoneAccumulationVariable(c.brightness, c.zoneCount);

    EXPECT_EQ(parent.key, "training.tavrolo_hr_zone_accumulation");
    EXPECT_EQ(parent.metric, "training.tavrolo_hr_zone_accumulation");
    EXPECT_EQ(parent.name, "HR Zone Accumulation");
    // The alpha byte is 00, so the parent itself is fully transparent; the visible colours sit on
    // the children.
    EXPECT_EQ(parent.color.argb, 0x00000000U);
    EXPECT_EQ(parent.position, 0);
    // Has to stop the test on a mismatch, because the loop indexes children by the positions of
    // colors.
    ASSERT_EQ(parent.children.size(), c.colors.size());
    for (std::size_t i = 0; i < c.colors.size(); ++i) {
        SCOPED_TRACE(i);
        const TavroloVariable &child = parent.children[i];
        // Keys, metrics and names count from one while position counts from zero: the first child
        // is "Zone 1" at position 0.
        const QString n = QString::number(i + 1);
        EXPECT_EQ(child.key, "hr_zone_accumulation_zone_" + n);
        EXPECT_EQ(child.metric, "training.hr_zone_" + n);
        EXPECT_EQ(child.name, "Zone " + n);
        EXPECT_EQ(child.color.argb, c.colors[i]);
        EXPECT_EQ(child.position, static_cast<int>(i));
        EXPECT_TRUE(child.children.empty());
    }
}

// Zones 1 to 5 expect the same colours in light and dark. Zones 6 and 7 expect a translucent
// fallback that follows the brightness, white on dark and black on light.
INSTANTIATE_TEST_SUITE_P(
    Zones,
    HrZoneAccumulationTest,
    ::testing::Values(ZoneCase{"none", Brightness::Light, 0, {}},
                      ZoneCase{"five",
                               Brightness::Light,
                               5,
                               {0xFF9AA5B1U, 0xFF4A90C2U, 0xFF4CAF7AU, 0xFFF0A040U, 0xFFE0524DU}},
                      ZoneCase{"sevenDark",
                               Brightness::Dark,
                               7,
                               {0xFF9AA5B1U,
                                0xFF4A90C2U,
                                0xFF4CAF7AU,
                                0xFFF0A040U,
                                0xFFE0524DU,
                                0x8AFFFFFFU,
                                0x8AFFFFFFU}},
                      ZoneCase{"sevenLight",
                               Brightness::Light,
                               7,
                               {0xFF9AA5B1U,
                                0xFF4A90C2U,
                                0xFF4CAF7AU,
                                0xFFF0A040U,
                                0xFFE0524DU,
                                0x8A000000U,
                                0x8A000000U}},
                      ZoneCase{"negativeCountIsNone", Brightness::Dark, -1, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HrZoneAccumulationSettings, ParentAndChildrenShareTheCumulativeStackedAreaSettings)
{
    const TavroloVariable parent = createHrZoneAccumulationVariable(Brightness::Dark, 2);
    // A copy of the two children with the parent added, so that three series go through the same
    // checks.
    std::vector<TavroloVariable> all = parent.children;
    all.push_back(parent);
    for (const TavroloVariable &series : all) {
        SCOPED_TRACE(series.key.toStdString());
        const auto map = series.toMap();
        EXPECT_EQ(map.at("type"), "stackedArea");
        EXPECT_EQ(map.at("calculationType"), "cumulative");
        // The key has to be present even without limits, since at() does not accept a missing one.
        EXPECT_EQ(map.at("limits"), nlohmann::ordered_json::array());
        EXPECT_EQ(map.at("filters"), nlohmann::ordered_json::array());
        EXPECT_EQ(map.at("stackedColumn"), "");
        EXPECT_EQ(map.at("valueLabelMode"), "off");
        EXPECT_EQ(map.at("yAxisSide"), "left");
        EXPECT_EQ(map.at("xAxisSide"), "bottom");
        EXPECT_TRUE(series.showAverage);
        EXPECT_TRUE(series.showMin);
        EXPECT_TRUE(series.showMax);
        EXPECT_FALSE(series.showLinearTrend);
        EXPECT_FALSE(series.showMovingAverage);
        EXPECT_FALSE(series.showLabel);
        EXPECT_FALSE(series.overrideThemeColor);
        EXPECT_FALSE(series.timeRange.has_value());
    }
}

TEST(HrZoneAccumulationSettings, EveryCallBuildsEqualButIndependentSeries)
{
    TavroloVariable first = createHrZoneAccumulationVariable(Brightness::Light, 5);
    const TavroloVariable second = createHrZoneAccumulationVariable(Brightness::Light, 5);
    EXPECT_EQ(first, second);
    // Changing a child of one result must not show in the other, which it would if calls handed
    // out shared children.
    first.children[0].name = QStringLiteral("changed");
    EXPECT_EQ(second.children[0].name, "Zone 1");
}

TEST(CumulativeZoneTimePointText, NamesTimestampAndMinutes)
{
    const CumulativeZoneTimePoint point{common::DateTime::utc(2024, 5, 1, 10, 0, 30), 12.0};
    EXPECT_EQ(point.toString(),
              "CumulativeZoneTimePoint(timestamp: 2024-05-01 10:00:30.000Z, cumulativeMinutes: "
              "12.0)");
}

} // namespace
} // namespace tavrolo::hr_zone_accumulation
