/*
 * Checks the plain functions behind the route detail page: section statistics and summaries,
 * colours and bands, the nearest point for a distance, section edits, and header and plan texts.
 * They need no store or controller, so the tests build small values with the two helpers and
 * compare results directly. Many cases sit on a boundary, such as a tie, a missing value or an
 * index just past the end.
 */
#include "screens/routes/ui/route_detail_rules.h"

#include <gtest/gtest.h>

namespace tavrolo::routes {
namespace {

using database::SectionEffort;
using samplestore::RoutePoint;

// Sets the duration and leaves the rest at its defaults; null means an effort without a time.
SectionEffort timed(std::optional<std::int64_t> seconds)
{
    SectionEffort effort;
    effort.durationSeconds = seconds;
    return effort;
}

// Takes distance before elevation, the reverse of the order in RoutePoint, so the return statement
// swaps them. Mind this when adding calls with bare numbers.
RoutePoint point(std::int64_t sequence,
                 std::optional<double> distance,
                 std::optional<double> elevation = std::nullopt)
{
    return {sequence, 60.0 + sequence * 0.001, 24.0, elevation, distance};
}

TEST(RouteDetailRules, SectionStatsAndSummaries)
{
    EXPECT_EQ(sectionStats({}), SectionStats{});
    const auto three = sectionStats({timed(463), timed(495), timed(500)});
    EXPECT_EQ(three, (SectionStats{QStringLiteral("7:43"), QStringLiteral("8:06"), 3}));
    // 485.5 s rounds half away from zero.
    EXPECT_EQ(sectionStats({timed(485), timed(486)}).average, QStringLiteral("8:06"));
    // An effort without a time counts as an attempt but adds nothing to the average.
    EXPECT_EQ(sectionStats({timed(300), timed(std::nullopt)}),
              (SectionStats{QStringLiteral("5:00"), QStringLiteral("5:00"), 2}));
    // With no timed effort there is no best and no average, yet the attempt is still counted.
    EXPECT_EQ(sectionStats({timed(std::nullopt)}),
              (SectionStats{QStringLiteral("-"), std::nullopt, 1}));

    database::RouteSection section;
    section.distance = 2400;
    section.elevationGain = 86;
    // The average comes from (463 + 495 + 500) / 3 = 486 s.
    EXPECT_EQ(sectionSummary(section, three),
              QStringLiteral("2.40 km · ↑86 m · Best: 7:43 · Avg: 8:06 · 3 runs"));
    section.distance = 999.6;
    section.elevationGain = 0;
    // The unit is chosen before rounding: 999.6 is below 1000, so it stays in metres and prints as
    // "1000 m", while exactly 1000 switches to kilometres. A zero gain and empty statistics leave
    // no trace in the text.
    EXPECT_EQ(sectionSummary(section, {}), QStringLiteral("1000 m"));
    section.distance = 1000;
    EXPECT_EQ(sectionSummary(section, {}), QStringLiteral("1.00 km"));
}

TEST(RouteDetailRules, PaletteOverlaysAndBands)
{
    EXPECT_EQ(sectionPaletteColor(0), QColor::fromRgba(0xFFF97316));
    // The colours repeat after six, so index 6 has the colour of index 0.
    EXPECT_EQ(sectionPaletteColor(6), QColor::fromRgba(0xFFF97316));
    EXPECT_EQ(sectionPalette(7).back(), QColor::fromRgba(0xFFF97316));
    database::RouteSection inside;
    inside.startIndex = 1;
    inside.endIndex = 2;
    database::RouteSection beyond;
    beyond.startIndex = 0;
    beyond.endIndex = 9;
    const std::vector<RoutePoint> points{point(0, 0), point(1, 500), point(2, std::nullopt)};
    // Point 1 lies at 500 m, giving 0.5 km, and point 2 has no distance, so that end becomes 0.
    // The second section ends at index 9 of a three-point route, which also gives 0 instead of
    // reading past the list.
    EXPECT_EQ(sectionElevationBands({inside, beyond}, points),
              (std::vector<ElevationSectionBand>{{0.5, 0, sectionPaletteColor(0)},
                                                 {0, 0, sectionPaletteColor(1)}}));
    EXPECT_EQ(sectionOverlays({inside}),
              (std::vector<SectionOverlay>{{sectionPaletteColor(0), 1, 2}}));
}

TEST(RouteDetailRules, NearestPointForADistance)
{
    const std::vector<RoutePoint> known{point(0, 0), point(1, 100), point(2, 200), point(3, 300)};

    struct Case
    {
        double km;
        int index;
    };

    // 0.15 km is exactly between points 1 and 2 and goes to the lower index; 0.151 tips over to 2.
    // Values before the start or past the end go to the first or last point.
    for (const auto &[km, index] : std::initializer_list<Case>{
             {0.0, 0}, {0.149, 1}, {0.15, 1}, {0.151, 2}, {5.0, 3}, {-1.0, 0}}) {
        EXPECT_EQ(nearestPointIndexForDistanceKm(known, km), index) << km;
    }
    // Some distances missing: a scan where the first of equally near points wins.
    const std::vector<RoutePoint> gaps{point(0, std::nullopt), point(1, 100), point(2, 200)};
    EXPECT_EQ(nearestPointIndexForDistanceKm(gaps, 0.15), 1);
    EXPECT_EQ(nearestPointIndexForDistanceKm({point(0, std::nullopt)}, 1), 0);
    // An empty list also answers 0, which is not a valid index there, so callers must check for
    // points first.
    EXPECT_EQ(nearestPointIndexForDistanceKm({}, 1), 0);
}

TEST(RouteDetailRules, EditedSections)
{
    const std::vector<RoutePoint> points{
        point(0, 0, 10), point(1, 100, 15), point(2, 200, 12), point(3, 300, 20)};
    database::RouteSection section;
    section.id = QStringLiteral("s");
    section.sortOrder = 4;
    // In turn: equal ends, an end past the last index 3, a negative start, a fraction, an empty
    // text, and reversed ends. Unlike picked points, reversed ends are refused here, not swapped.
    for (const auto &[start, end] : std::initializer_list<std::pair<const char *, const char *>>{
             {"2", "2"}, {"0", "4"}, {"-1", "2"}, {"3.5", "4"}, {"", "2"}, {"2", "1"}}) {
        EXPECT_FALSE(editedSection(section,
                                   QStringLiteral("Hill"),
                                   QString::fromLatin1(start),
                                   QString::fromLatin1(end),
                                   points))
            << start << " " << end;
    }
    EXPECT_FALSE(editedSection(section, QStringLiteral("  "), "0", "1", points));
    // Spaces around the name and both numbers are trimmed before they are judged.
    const auto edited = editedSection(section, QStringLiteral(" Hill "), " 0", "3 ", points);
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->name, QStringLiteral("Hill"));
    EXPECT_EQ(edited->sortOrder, 4);
    EXPECT_EQ(edited->distance, 300.0);
    // The steps are +5, -3 and +8 m; adding the rises alone gives 13, not the net 10.
    EXPECT_EQ(edited->elevationGain, 13.0);
    EXPECT_EQ(edited->endLat, points[3].latitude);
    // A falling range has no gain.
    EXPECT_FALSE(editedSection(section, QStringLiteral("Down"), "1", "2", points)->elevationGain);
}

TEST(RouteDetailRules, HeaderAndPlanTexts)
{
    EXPECT_EQ(routeElevationGainText(0.0), QStringLiteral("-"));
    EXPECT_EQ(routeElevationGainText(245.4), QStringLiteral("245 m"));
    RoutePlan plan;
    plan.startDate = common::DateTime::local(2024, 5, 1, 9);
    plan.durationDays = 1;
    // The end date includes the start day: one day ends on the date it starts, and seven days from
    // 1 May end on 7 May.
    EXPECT_EQ(routePlanSubtitle(plan),
              QStringLiteral("2024-05-01 - 2024-05-01 · 1d · 1/day · Exploration"));
    plan.durationDays = 7;
    plan.focus = RoutePlanFocus::Endurance;
    EXPECT_EQ(routePlanSubtitle(plan),
              QStringLiteral("2024-05-01 - 2024-05-07 · 7d · 1/day · Endurance"));
    EXPECT_TRUE(hasElevationProfile({point(0, 0, 10)}));
    // One point has only an elevation and the other only a distance. A profile needs both on the
    // same point.
    EXPECT_FALSE(hasElevationProfile({point(0, std::nullopt, 10), point(1, 5)}));
}

} // namespace
} // namespace tavrolo::routes
