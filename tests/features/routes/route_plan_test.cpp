/*
 * Checks how a route plan unfolds into days and how it converts to and from a JSON map. The day
 * tests build a plan from three numbers, generate its days and compare session counts, rest flags
 * and dates. The map tests cover defaults, the round trip, number handling and refused input.
 * Nothing here touches a database, and each test builds its own plans.
 */
#include "features/routes/route_plan.h"

#include <gtest/gtest.h>

namespace tavrolo::routes {
namespace {

using common::DateTime;

RoutePlan planOf(int days, int perDay, int restEvery)
{
    RoutePlan plan;
    plan.startDate = DateTime::local(2024, 5, 6, 15, 30);
    plan.durationDays = days;
    plan.sessionsPerDay = perDay;
    plan.restDayEvery = restEvery;
    return plan;
}

// Reduces the generated days to their session counts, so a whole plan can be compared with a plain
// list.
std::vector<int> sessionCounts(const RoutePlan &plan)
{
    std::vector<int> counts;
    for (const auto &day : generateRoutePlanDays(plan))
        counts.push_back(day.sessionCount);
    return counts;
}

TEST(RoutePlanDays, SessionCountsFollowTheRestRhythm)
{
    struct Case
    {
        int days, perDay, restEvery;
        std::vector<int> counts;
    };

    // With a rest every 3 days, days 3 and 6 of 7 get no sessions. A rest every 1 day makes each
    // day a rest day, while zero or a negative value means no rest at all. A duration of zero or
    // less gives an empty list.
    const Case cases[] = {
        {7, 2, 3, {2, 2, 0, 2, 2, 0, 2}},
        {3, 1, 1, {0, 0, 0}},
        {3, 4, 0, {4, 4, 4}},
        {3, 1, -2, {1, 1, 1}},
        {0, 1, 0, {}},
        {-1, 1, 0, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sessionCounts(planOf(c.days, c.perDay, c.restEvery)), c.counts)
            << c.days << " days, rest every " << c.restEvery;
    // The rest flag is checked apart from the count; index 2 is the third day.
    const auto days = generateRoutePlanDays(planOf(3, 1, 3));
    EXPECT_FALSE(days[1].isRestDay);
    EXPECT_TRUE(days[2].isRestDay);
}

TEST(RoutePlanDays, EveryDayIsALocalMidnightAcrossTheClockChange)
{
    RoutePlan plan = planOf(5, 1, 0);
    // Where European summer time applies, 27 October 2024 lasts 25 hours, so adding 24 hours to
    // its midnight would give 23:00 on the same date. Days must therefore advance by calendar
    // date. The 18:00 start also shows that the time of day is dropped.
    plan.startDate = DateTime::local(2024, 10, 26, 18, 0);
    const auto days = generateRoutePlanDays(plan);
    ASSERT_EQ(days.size(), 5U);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(days[i].date.date(), QDate(2024, 10, 26 + i)) << i;
        EXPECT_EQ(days[i].date.hour(), 0) << i;
    }
}

TEST(RoutePlanMap, AMapHoldingOnlyTheStartDateTakesTheDefaults)
{
    // Taken before the call, because missing stamps default to the current time and can then be no
    // earlier than this.
    const DateTime before = DateTime::now();
    const auto plan = RoutePlan::fromMap({{"startDate", 1'700'000'000'000}});
    EXPECT_EQ(plan.id, QString());
    EXPECT_EQ(plan.routeId, QString());
    EXPECT_EQ(plan.routeName, QString());
    EXPECT_EQ(plan.title, QString());
    EXPECT_EQ(plan.startDate.millisecondsSinceEpoch(), 1'700'000'000'000);
    EXPECT_EQ(plan.durationDays, 1);
    EXPECT_EQ(plan.sessionsPerDay, 1);
    EXPECT_EQ(plan.restDayEvery, 0);
    EXPECT_EQ(plan.focus, RoutePlanFocus::Exploration);
    EXPECT_FALSE(plan.createdAt.isBefore(before));
    EXPECT_FALSE(plan.updatedAt.isBefore(before));
}

TEST(RoutePlanMap, FocusNamesMatchExactly)
{
    // Matching is case sensitive, so "Endurance" counts as unknown, and an unknown name falls back
    // to exploration instead of throwing.
    const std::pair<const char *, RoutePlanFocus> cases[] = {
        {"exploration", RoutePlanFocus::Exploration},
        {"endurance", RoutePlanFocus::Endurance},
        {"practice", RoutePlanFocus::Practice},
        {"Endurance", RoutePlanFocus::Exploration},
        {"unknown", RoutePlanFocus::Exploration},
    };
    for (const auto &[name, focus] : cases)
        EXPECT_EQ(RoutePlan::fromMap({{"startDate", 0}, {"focus", name}}).focus, focus) << name;
}

TEST(RoutePlanMap, RoundTripsEveryField)
{
    // The numbers and texts all differ, so two swapped fields would break the equality, and the
    // odd milliseconds show that times keep that precision.
    RoutePlan plan{QStringLiteral("p1"),
                   QStringLiteral("r1"),
                   QStringLiteral("Coast path"),
                   QStringLiteral("Week on the coast"),
                   DateTime::fromMillisecondsSinceEpoch(1'700'000'000'123),
                   10,
                   2,
                   4,
                   RoutePlanFocus::Practice,
                   DateTime::fromMillisecondsSinceEpoch(1'690'000'000'001),
                   DateTime::fromMillisecondsSinceEpoch(1'695'000'000'999)};
    EXPECT_EQ(RoutePlan::fromMap(plan.toMap()), plan);
    EXPECT_EQ(RoutePlan::fromMap(nlohmann::ordered_json::parse(plan.toJson().toStdString())), plan);
    // The map holds one entry per field; a field added to the plan changes this count.
    EXPECT_EQ(plan.toMap().size(), 11U);
    EXPECT_EQ(plan.toMap()["focus"], "practice");
}

TEST(RoutePlanMap, NumbersTakeTheirIntegerPart)
{
    // Fractions are cut off, not rounded: 1000.9 becomes 1000 and 3.7 becomes 3.
    const auto plan = RoutePlan::fromMap({{"startDate", 1000.9}, {"durationDays", 3.7}});
    EXPECT_EQ(plan.startDate.millisecondsSinceEpoch(), 1000);
    EXPECT_EQ(plan.durationDays, 3);
}

TEST(RoutePlanMap, RefusesMapsThatAreNotPlans)
{
    // In order: no start date, a start date given as text, a number as title, a boolean as route
    // id, and an array instead of an object. Unlike an unknown focus name, a value of the wrong
    // type is refused.
    const nlohmann::ordered_json cases[] = {
        nlohmann::ordered_json::object(),
        {{"startDate", "2024-01-01"}},
        {{"startDate", 0}, {"title", 5}},
        {{"startDate", 0}, {"routeId", true}},
        nlohmann::ordered_json::array(),
    };
    for (const auto &map : cases)
        EXPECT_THROW((void)RoutePlan::fromMap(map), RoutePlanFormatError) << map.dump();
}

TEST(RoutePlanMap, CopyWithReplacesOnlyTheGivenFields)
{
    RoutePlan plan = planOf(4, 2, 2);
    plan.id = QStringLiteral("a");
    const DateTime later = DateTime::local(2025, 1, 1);
    // An empty optional leaves the field as it was, and so does an argument left out at the end.
    const RoutePlan copy = plan.copyWith(std::nullopt, later);
    EXPECT_EQ(copy.id, QStringLiteral("a"));
    EXPECT_EQ(copy.startDate, later);
    EXPECT_EQ(copy.durationDays, 4);
    EXPECT_EQ(plan.copyWith(QStringLiteral("b")).id, QStringLiteral("b"));
}

} // namespace
} // namespace tavrolo::routes
