/*
 * Pins down how recorded efforts and planned sessions become one load projection around a fixed
 * day. A test hands efforts to a stub loader, passes sessions and templates to the service, runs
 * the returned coroutine to its end and reads days and snapshots from the result. The loader also
 * notes the ranges it was asked for, so the window can be checked apart from the sums. Expected
 * days are offsets from one constant date.
 */
#include "features/planning/state/load_projection_service.h"

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace tavrolo::planning {
namespace {

using common::DateTime;

// A fixed afternoon, so that "today" does not move under the test.
const DateTime now = DateTime::local(2026, 3, 10, 15, 30);
// Local midnight of the same date, written out by hand, so both constants must change together. 23
// hours after it is later than now but still the same day.
const DateTime today = DateTime::local(2026, 3, 10);

TrainingSessionTemplate plannedTss(QString id, double tss)
{
    TrainingSessionTemplate shown;
    shown.id = std::move(id);
    shown.tssPlanned = tss;
    return shown;
}

PlannedTrainingSession session(QString id,
                               DateTime day,
                               QString templateId = QStringLiteral("t"),
                               PlannedSessionStatus status = PlannedSessionStatus::scheduled)
{
    PlannedTrainingSession planned;
    planned.id = std::move(id);
    planned.templateId = std::move(templateId);
    planned.scheduledDate = day;
    planned.status = status;
    return planned;
}

// Answers from a fixed set of efforts and notes each range asked for. The notes sit behind a
// shared pointer because the service gets a copy of the loader; the test reads the same list
// through its own member.
struct RecordingLoader
{
    load::DatedValues efforts{};
    std::shared_ptr<std::vector<std::pair<DateTime, DateTime>>> asked =
        std::make_shared<std::vector<std::pair<DateTime, DateTime>>>();

    DailyEffortLoader loader() const
    {
        return [efforts = efforts, asked = asked](DateTime start, DateTime end) {
            asked->emplace_back(start, end);
            // Both bounds inclusive, as the sample store's query has them.
            load::DatedValues inRange;
            for (const auto &[at, effort] : efforts) {
                if (!at.isBefore(start) && !at.isAfter(end))
                    inRange.emplace(at, effort);
            }
            return answer(std::move(inRange));
        };
    }

    // A separate coroutine with a by-value parameter, so the values move into its frame. Were the
    // lambda above a coroutine, it would read its captures through the lambda object, which could
    // be gone on resuming.
    static QCoro::Task<load::DatedValues> answer(load::DatedValues efforts) { co_return efforts; }
};

PlanningLoadProjection projectWith(const load::DatedValues &efforts,
                                   std::vector<PlannedTrainingSession> sessions,
                                   std::vector<TrainingSessionTemplate> templates)
{
    RecordingLoader recording{efforts};
    const PlanningLoadProjectionService service(recording.loader(), [] { return now; });
    return QCoro::waitFor(service.project(std::move(sessions), std::move(templates)));
}

TEST(PlanningLoadProjection, CountsSessionsFromTodayToThirtyDaysAhead)
{
    const std::vector templates{plannedTss(QStringLiteral("t"), 40)};

    struct Case
    {
        const char *what;
        PlannedTrainingSession planned;
        double counted;
    };

    // The window runs by calendar day with both ends included. Case c at 20:00 on 9 April is more
    // than thirty full days after 15:30 on 10 March, yet it counts; one day later counts nothing.
    const Case cases[] = {
        {"yesterday", session("a", today.addCalendarDays(-1)), 0},
        {"today late in the evening", session("b", today.add(std::chrono::hours(23))), 40},
        {"thirty days ahead",
         session("c", today.addCalendarDays(30).add(std::chrono::hours(20))),
         40},
        {"thirty-one days ahead", session("d", today.addCalendarDays(31)), 0},
        {"completed",
         session("e", today.addCalendarDays(2), "t", PlannedSessionStatus::completed),
         0},
        {"skipped", session("f", today.addCalendarDays(2), "t", PlannedSessionStatus::skipped), 0},
        {"rescheduled",
         session("g", today.addCalendarDays(2), "t", PlannedSessionStatus::rescheduled),
         40},
        {"missing template", session("h", today.addCalendarDays(2), "gone"), 0},
    };
    for (const auto &c : cases) {
        const auto projection = projectWith({}, {c.planned}, templates);
        EXPECT_EQ(projection.plannedTotalLoad(), c.counted) << c.what;
    }
}

TEST(PlanningLoadProjection, SessionsOfOneDayAddUpAndTheTemplatesPlanWins)
{
    auto steps = plannedTss(QStringLiteral("steps"), 0);
    // With a planned load of 0 the steps are what is left to derive a load from: one step of 3600
    // seconds comes out at 49.
    steps.structure = {
        std::make_shared<const WorkoutStep>(WorkoutStep{.length = {LengthUnit::second, 3600}})};
    const auto projection =
        projectWith({},
                    {session("a", today.addCalendarDays(3), "fifty"),
                     session("b", today.addCalendarDays(3).add(std::chrono::hours(18)), "thirty"),
                     session("c", today.addCalendarDays(4), "steps"),
                     session("d", today.addCalendarDays(5), "empty")},
                    {plannedTss(QStringLiteral("fifty"), 10),
                     plannedTss(QStringLiteral("fifty"), 50),
                     plannedTss(QStringLiteral("thirty"), 30),
                     steps,
                     plannedTss(QStringLiteral("empty"), 0)});
    // The later of two templates with one id wins; a template without load adds no day.
    const auto &byDay = projection.plannedLoadByDay();
    // Day 3 holds 50 + 30 = 80, day 4 holds the 49 derived from the steps, and day 5 has no entry
    // at all, hence two.
    ASSERT_EQ(byDay.size(), 2U);
    EXPECT_DOUBLE_EQ(byDay.at(today.addCalendarDays(3)), 80.0);
    EXPECT_NEAR(byDay.at(today.addCalendarDays(4)), 49.0, 1e-9);
    // Asked at 09:00, the snapshot is still that of the whole day, including the session at 18:00.
    EXPECT_DOUBLE_EQ(
        projection.snapshotFor(today.addCalendarDays(3).add(std::chrono::hours(9))).dailyEffort,
        80.0);
}

TEST(PlanningLoadProjection, AsksForEffortsUpToTheEndOfToday)
{
    RecordingLoader recording{
        {{today.add(std::chrono::hours(10)), 60.0}, {today.add(std::chrono::hours(6)), 5.0}}};
    const PlanningLoadProjectionService service(recording.loader(), [] { return now; });
    const auto projection = QCoro::waitFor(service.project({}, {}));
    ASSERT_EQ(recording.asked->size(), 1U);
    EXPECT_EQ(recording.asked->front().first, today.addCalendarDays(-90));
    // Today's recorded load (a session at 10:00) is inside the asked range.
    EXPECT_TRUE(recording.asked->front().second.isAfter(today.add(std::chrono::hours(23))));
    // The end lies past 23:00 but before the next midnight: with an inclusive end, midnight itself
    // would take in an effort dated at the very start of tomorrow.
    EXPECT_TRUE(recording.asked->front().second.isBefore(today.addCalendarDays(1)));
    EXPECT_DOUBLE_EQ(projection.todaySnapshot().dailyEffort, 65.0);
}

TEST(PlanningLoadProjection, WindowAndSnapshots)
{
    const auto empty = projectWith({}, {}, {});
    EXPECT_EQ(empty.today(), today);
    EXPECT_EQ(empty.futureDate(), today.addCalendarDays(30));
    // 90 days back, today and 30 days ahead: 90 + 1 + 30 = 121 entries, present even with no load
    // in them.
    EXPECT_EQ(empty.trainingLoad().dailyEfforts.size(), 121U);
    EXPECT_EQ(empty.futureSnapshot(),
              (load::TrainingLoadSnapshot{.date = today.addCalendarDays(30)}));
    EXPECT_EQ(empty.plannedTotalLoad(), 0.0);

    // A day outside the window reads as zeros.
    const auto recorded = projectWith({{today.addCalendarDays(-5), 70.0}}, {}, {});
    EXPECT_GT(recorded.todaySnapshot().ctl, 0.0);
    EXPECT_EQ(recorded.snapshotFor(today.addCalendarDays(-200)).ctl, 0.0);

    // Planned load on the last day alone: fatigue jumps above fitness, so form goes negative.
    const auto lastDay = projectWith(
        {}, {session("z", today.addCalendarDays(30))}, {plannedTss(QStringLiteral("t"), 100)});
    // The days before carry nothing, so a tsb taken from the previous day's averages would be 0
    // here. Being negative, it must include the load of the day itself.
    EXPECT_LT(lastDay.futureSnapshot().tsb, 0.0);
    EXPECT_GT(lastDay.futureSnapshot().atl, lastDay.futureSnapshot().ctl);
}

TEST(PlanningLoadProjection, ALoaderFailureFailsTheProjection)
{
    const PlanningLoadProjectionService service(
        [](DateTime, DateTime) -> QCoro::Task<load::DatedValues> {
            throw std::runtime_error("DuckDB is not initialized");
            // Never reached, but it makes the lambda a coroutine: the exception is then kept in
            // the task and surfaces at co_await, not at the call.
            co_return load::DatedValues{};
        },
        [] { return now; });
    // Named rather than called in place, because the coroutine reads service through this lambda's
    // capture while it runs.
    const auto failed = [&service]() -> QCoro::Task<bool> {
        try {
            co_await service.project({}, {});
        } catch (const std::runtime_error &) {
            co_return true;
        }
        co_return false;
    };
    EXPECT_TRUE(QCoro::waitFor(failed()));
}

TEST(PlanningLoadProjection, WithoutASampleStoreNothingIsRecorded)
{
    // A null store is accepted: the projection still completes, with no recorded load, and ctl
    // stays 0.
    const auto service =
        PlanningLoadProjectionService::fromSampleStore(nullptr, [] { return now; });
    const auto projection = QCoro::waitFor(service.project({}, {}));
    EXPECT_EQ(projection.todaySnapshot().ctl, 0.0);
}

} // namespace
} // namespace tavrolo::planning
