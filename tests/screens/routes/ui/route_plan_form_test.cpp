/*
 * Checks the state behind the route plan dialog without any widget. A form starts either from a
 * route and the current time or from a route and an existing plan; steppers and direct field
 * changes alter it, the preview rows are worked out again from its present values, and
 * `planToSave` returns a plan or nothing. The time is passed in by the caller, which keeps dates
 * and timestamps predictable.
 */
#include "screens/routes/ui/route_plan_form.h"

#include <gtest/gtest.h>

namespace tavrolo::routes {
namespace {

using common::DateTime;

database::SavedRoute coastPath()
{
    database::SavedRoute route;
    route.id = QStringLiteral("route-1");
    route.name = QStringLiteral("Coast path");
    return route;
}

// A fixed time stands in for the clock. Its 9:15 shows that the form keeps the time of day, while
// the preview prints only the date.
const DateTime now = DateTime::local(2024, 10, 26, 9, 15);

TEST(RoutePlanForm, ANewPlanStartsWithTheDefaults)
{
    const RoutePlanForm form(coastPath(), now);
    EXPECT_EQ(form.title, QStringLiteral("Coast path plan"));
    EXPECT_EQ(form.startDate, now);
    EXPECT_EQ(form.value(RoutePlanCount::DurationDays), 7);
    EXPECT_EQ(form.value(RoutePlanCount::SessionsPerDay), 1);
    EXPECT_EQ(form.value(RoutePlanCount::RestDayEvery), 0);
    EXPECT_EQ(form.focus, RoutePlanFocus::Exploration);
    const auto rows = form.previewRows(now);
    ASSERT_EQ(rows.size(), 7U);
    EXPECT_EQ(rows[0], (RoutePlanPreviewRow{"Day 1: 2024-10-26", "1 route sessions"}));
    // Day 7 is six days after 26 October, which crosses into November.
    EXPECT_EQ(rows[6].title, QStringLiteral("Day 7: 2024-11-01"));
}

TEST(RoutePlanForm, AnEditedPlanShowsItsOwnValues)
{
    RoutePlan plan;
    plan.id = QStringLiteral("p");
    plan.title = QStringLiteral("Autumn block");
    plan.startDate = DateTime::local(2024, 9, 1);
    plan.durationDays = 5;
    plan.sessionsPerDay = 2;
    plan.restDayEvery = 3;
    plan.focus = RoutePlanFocus::Practice;
    plan.createdAt = DateTime::local(2024, 8, 1);
    const RoutePlanForm form(coastPath(), plan);
    EXPECT_EQ(form.title, plan.title);
    EXPECT_EQ(form.value(RoutePlanCount::RestDayEvery), 3);
    EXPECT_EQ(form.value(RoutePlanCount::SessionsPerDay), 2);
    EXPECT_EQ(form.focus, RoutePlanFocus::Practice);

    // Saving an edited plan moves only the update time to `now`; id and creation time stay. The
    // route name was never set on the plan, so it has to come from the route.
    const auto saved = form.planToSave(now);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->id, QStringLiteral("p"));
    EXPECT_EQ(saved->createdAt, plan.createdAt);
    EXPECT_EQ(saved->updatedAt, now);
    EXPECT_EQ(saved->routeName, QStringLiteral("Coast path"));
}

TEST(RoutePlanForm, SteppersStayWithinTheirBounds)
{
    // Runs over the table of ranges itself, so a count added there is covered too.
    for (const auto &range : routePlanCountRanges) {
        RoutePlanForm form(coastPath(), now);
        // 200 steps must be more than the widest range needs, since the value is expected to rest
        // on its bound afterwards.
        for (int i = 0; i < 200; ++i)
            form.decrease(range.count);
        EXPECT_EQ(form.value(range.count), range.min) << range.label;
        EXPECT_FALSE(form.canDecrease(range.count)) << range.label;
        EXPECT_TRUE(form.canIncrease(range.count)) << range.label;
        for (int i = 0; i < 200; ++i)
            form.increase(range.count);
        EXPECT_EQ(form.value(range.count), range.max) << range.label;
        EXPECT_FALSE(form.canIncrease(range.count)) << range.label;
    }
}

TEST(RoutePlanForm, ThePreviewFollowsEveryChange)
{
    RoutePlanForm form(coastPath(), now);
    // The interval goes from 0, no rest days, to 3, so days 3 and 6 of the seven become rest days.
    for (int i = 0; i < 3; ++i)
        form.increase(RoutePlanCount::RestDayEvery);
    form.increase(RoutePlanCount::SessionsPerDay);
    const auto rows = form.previewRows(now);
    QStringList subtitles;
    for (const auto &row : rows)
        subtitles << row.subtitle;
    EXPECT_EQ(subtitles,
              (QStringList{"2 route sessions",
                           "2 route sessions",
                           "Rest day",
                           "2 route sessions",
                           "2 route sessions",
                           "Rest day",
                           "2 route sessions"}));
    // One day less leaves six rows, and the new start date moves the first title; nothing has to
    // be refreshed in between.
    form.decrease(RoutePlanCount::DurationDays);
    form.startDate = DateTime::local(2025, 1, 1);
    EXPECT_EQ(form.previewRows(now).size(), 6U);
    EXPECT_EQ(form.previewRows(now)[0].title, QStringLiteral("Day 1: 2025-01-01"));
}

TEST(RoutePlanForm, ABlankTitleIsRefusedAndANewPlanHasNoId)
{
    RoutePlanForm form(coastPath(), now);
    form.title = QStringLiteral("   ");
    EXPECT_FALSE(form.planToSave(now));
    // Outer spaces are cut off before the check and in the saved title, which is why three spaces
    // alone count as blank.
    form.title = QStringLiteral("  Week out  ");
    const auto plan = form.planToSave(now);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->id, QString());
    EXPECT_EQ(plan->title, QStringLiteral("Week out"));
    EXPECT_EQ(plan->routeId, QStringLiteral("route-1"));
    EXPECT_EQ(plan->createdAt, now);
}

} // namespace
} // namespace tavrolo::routes
