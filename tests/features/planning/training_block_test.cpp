/*
 * Checks how a training block, a start date plus a repeating schedule, is laid out into dated days
 * and then into import drafts with a session count and a template. Generated days mark the rest
 * days; the drafts leave these empty or fill them, depending on keepRestDays. A route plan gets
 * the same keep-or-fill choice. The functions take values and return new lists, so the tests
 * depend on no order of calls, but local dates depend on the time zone, which one test pins.
 */
#include "features/planning/training_block.h"

#include "features/routes/route_plan.h"
#include "support/scoped_time.h"

#include <gtest/gtest.h>

namespace tavrolo::planning {
namespace {

using common::DateTime;

const QString A = QStringLiteral("A");
const QString B = QStringLiteral("B");

// 1 October 2025 is a Wednesday.
TrainingBlock oneWeekFromWednesday()
{
    // The time of day does not reach the generated days, which are dated at local midnight. With
    // an interval of 3, days 3 and 6 of the seven rest.
    return {.startDate = DateTime::local(2025, 10, 1, 15, 45),
            .weeks = 1,
            .sessionsPerDay = 1,
            .restEveryNDays = 3,
            .templateIds = {A, B}};
}

std::vector<std::optional<QString>> templatesOf(const std::vector<TrainingBlockImportDraft> &drafts)
{
    std::vector<std::optional<QString>> ids;
    // A draft without sessions is reported as having no template, whatever its templateId holds.
    for (const auto &draft : drafts)
        ids.push_back(draft.sessionCount > 0 ? draft.templateId : std::nullopt);
    return ids;
}

int totalCount(const std::vector<TrainingBlockImportDraft> &drafts)
{
    int total = 0;
    for (const auto &draft : drafts)
        total += draft.sessionCount;
    return total;
}

TEST(TrainingBlockTest, RestDaysEitherStayEmptyOrContinueTheCycle)
{
    TrainingBlock block = oneWeekFromWednesday();
    const auto none = std::optional<QString>{};

    block.keepRestDays = true;
    const auto kept = buildTrainingBlockImportDrafts(block);
    ASSERT_EQ(kept.size(), 7u);
    // A rest day uses up no place in the cycle: day 4 continues with A after the B of day 2.
    EXPECT_EQ(templatesOf(kept), (std::vector<std::optional<QString>>{A, B, none, A, B, none, A}));
    EXPECT_EQ(totalCount(kept), 5);

    block.keepRestDays = false;
    // Filling does not renumber the training days. They keep positions 0 to 4, so the result
    // differs from the kept list only on days 3 and 6.
    const auto filled = buildTrainingBlockImportDrafts(block);
    // Friday takes position 5 (B) and Monday position 6 (A) of the cycle.
    EXPECT_EQ(templatesOf(filled), (std::vector<std::optional<QString>>{A, B, B, A, B, A, A}));
    EXPECT_EQ(totalCount(filled), 7);
    for (std::size_t i = 0; i < filled.size(); ++i)
        EXPECT_EQ(filled[i].date, kept[i].date);
}

TEST(TrainingBlockTest, PatternsAndRestIntervalsPickTheTrainingDays)
{
    struct Case
    {
        const char *name;
        BlockSchedulePattern pattern;
        int restEvery;
        std::set<int> custom;
        // Day numbers 1..14 of a block started on Wednesday 1 October 2025 that train.
        std::vector<int> trainingDays;
    };

    // The rest interval counts calendar days of the block, not training days: every other day with
    // rest 3 loses days 3 and 9, while 6 and 12 were off already. With rest 2 the even days drop
    // out, which the pattern skips anyway. An interval of 0 adds no rest, and 1 rests all days.
    // Custom weekdays count Monday as 1, so {1, 3} trains on days 1, 6, 8 and 13.
    const std::vector<Case> cases{
        {"every other day", BlockSchedulePattern::everyOtherDay, 0, {}, {1, 3, 5, 7, 9, 11, 13}},
        {"every other, rest 2",
         BlockSchedulePattern::everyOtherDay,
         2,
         {},
         {1, 3, 5, 7, 9, 11, 13}},
        {"every other, rest 3", BlockSchedulePattern::everyOtherDay, 3, {}, {1, 5, 7, 11, 13}},
        // Days 1-3 are Wednesday to Friday, 6-10 Monday to Friday, 13-14 Monday and Tuesday.
        {"weekdays", BlockSchedulePattern::weekdaysOnly, 0, {}, {1, 2, 3, 6, 7, 8, 9, 10, 13, 14}},
        {"weekends", BlockSchedulePattern::weekendsOnly, 0, {}, {4, 5, 11, 12}},
        {"custom Mon/Wed", BlockSchedulePattern::custom, 0, {1, 3}, {1, 6, 8, 13}},
        {"custom empty", BlockSchedulePattern::custom, 0, {}, {}},
        {"rest every day", BlockSchedulePattern::everyDay, 1, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TrainingBlock block{.startDate = DateTime::local(2025, 10, 1),
                            .weeks = 2,
                            .sessionsPerDay = 2,
                            .restEveryNDays = c.restEvery,
                            .schedulePattern = c.pattern,
                            .customWeekdays = c.custom,
                            .templateIds = {A}};
        std::vector<int> training;
        const auto days = generateTrainingBlockDays(block);
        ASSERT_EQ(days.size(), 14u);
        for (std::size_t i = 0; i < days.size(); ++i) {
            // Session count and template must both agree with isRestDay, so a rest day carries
            // neither.
            EXPECT_EQ(days[i].sessionCount, days[i].isRestDay ? 0 : 2);
            EXPECT_EQ(days[i].templateId.has_value(), !days[i].isRestDay);
            if (!days[i].isRestDay)
                training.push_back(int(i) + 1);
        }
        EXPECT_EQ(training, c.trainingDays);
    }
}

TEST(TrainingBlockTest, TheCycleStartsOnTheFirstTrainingDay)
{
    // 5 October 2025 is a Sunday: day 1 rests, Monday takes the first template.
    const TrainingBlock block{.startDate = DateTime::local(2025, 10, 5),
                              .weeks = 1,
                              .schedulePattern = BlockSchedulePattern::weekdaysOnly,
                              .templateIds = {A, B}};
    const auto days = generateTrainingBlockDays(block);
    ASSERT_EQ(days.size(), 7u);
    EXPECT_TRUE(days[0].isRestDay);
    // Counted by calendar day, Monday would be position 1 and get B; counting training days gives
    // it A.
    EXPECT_EQ(days[1].templateId, A);
    EXPECT_EQ(days[2].templateId, B);
    EXPECT_EQ(days[3].templateId, A);
}

TEST(TrainingBlockTest, DegenerateBlocksAskForNothingThatCouldBeStored)
{
    // Zero or negative weeks give an empty list, not an error.
    EXPECT_TRUE(generateTrainingBlockDays({.weeks = 0}).empty());
    EXPECT_TRUE(buildTrainingBlockImportDrafts({.weeks = -1}).empty());

    // Without templates the training days still ask (the planning state skips them); filled
    // rest days ask for nothing.
    TrainingBlock noTemplates = oneWeekFromWednesday();
    noTemplates.templateIds.clear();
    noTemplates.keepRestDays = false;
    // Day 1 keeps its count of 1 with an empty templateId, whereas rest day 3 stays at 0 although
    // filling is on, because there is no template to continue with.
    const auto drafts = buildTrainingBlockImportDrafts(noTemplates);
    ASSERT_EQ(drafts.size(), 7u);
    EXPECT_EQ(drafts[0].sessionCount, 1);
    EXPECT_FALSE(drafts[0].templateId);
    EXPECT_EQ(drafts[2].sessionCount, 0);

    TrainingBlock zero = oneWeekFromWednesday();
    zero.sessionsPerDay = 0;
    zero.keepRestDays = false;
    // Filled rest days take the block's own sessions per day, so a count of zero stays zero on
    // them too.
    EXPECT_EQ(totalCount(buildTrainingBlockImportDrafts(zero)), 0);
}

TEST(TrainingBlockTest, DaysAreConsecutiveLocalMidnightsAcrossAClockChange)
{
    // Set before the first local date is built, because local dates are resolved in the zone in
    // force at that moment.
    const testing::ScopedTimeZone zone("Europe/Helsinki");
    // Clocks go back in the night to Sunday 26 October 2025.
    const TrainingBlock block{.startDate = DateTime::local(2025, 10, 20, 23, 30), .weeks = 2};
    const auto days = generateTrainingBlockDays(block);
    ASSERT_EQ(days.size(), 14u);
    for (std::size_t i = 0; i < days.size(); ++i) {
        SCOPED_TRACE(i);
        // Day numbers past 31 roll over, so 20 + 13 means 2 November. Sunday 26 October lasts 25
        // hours here; stepping by 24 hours from its midnight would land on 23:00 the same day, so
        // the days must advance by calendar date.
        EXPECT_EQ(days[i].date, DateTime::local(2025, 10, 20 + int(i)));
    }
}

TEST(TrainingBlockTest, RoutePlanRestDaysAreFilledWithThePlansCountUnlessKept)
{
    routes::RoutePlan plan;
    // Differs from the start passed to the builder; the drafts must be dated from the argument,
    // not from the plan.
    plan.startDate = DateTime::local(2025, 1, 1);
    plan.durationDays = 4;
    plan.sessionsPerDay = 2;
    // Days 2 and 4 of the four rest, which gives the zeros in the kept counts.
    plan.restDayEvery = 2;
    const DateTime start = DateTime::local(2025, 3, 3);

    const auto kept = buildRoutePlanImportDrafts(start, true, plan);
    const auto filled = buildRoutePlanImportDrafts(start, false, plan);
    ASSERT_EQ(kept.size(), 4u);
    ASSERT_EQ(filled.size(), 4u);
    std::vector<int> keptCounts, filledCounts;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(kept[i].date, DateTime::local(2025, 3, 3 + int(i)));
        keptCounts.push_back(kept[i].sessionCount);
        filledCounts.push_back(filled[i].sessionCount);
    }
    EXPECT_EQ(keptCounts, (std::vector<int>{2, 0, 2, 0}));
    EXPECT_EQ(filledCounts, (std::vector<int>{2, 2, 2, 2}));
}

} // namespace
} // namespace tavrolo::planning
