/*
 * Times one load projection from recorded efforts, planned sessions and their templates. All input
 * is built in memory before the loop and dated from a fixed moment, so every iteration projects
 * the same data whatever the day of the run.
 */
#include "features/planning/state/load_projection_service.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tavrolo::planning;
using tavrolo::common::DateTime;

// 90 recorded days and 30 planned sessions over 8 templates: the projection once the efforts
// are loaded (121 days through the load model).
void BM_ProjectionOverTheWindow(benchmark::State &state)
{
    const DateTime now = DateTime::local(2026, 3, 10, 12, 0);
    const DateTime today = now.startOfDay();
    tavrolo::load::DatedValues efforts;
    // Both ends count, which gives 91 efforts, today's included. The remainder of a negative day
    // is zero or negative, so values lie between 32 and 40: day -90 gives 40, day -89 gives 40 - 8
    // = 32.
    for (int day = -90; day <= 0; ++day)
        efforts[today.addCalendarDays(day).add(std::chrono::hours(7))] = 40.0 + day % 9;
    std::vector<TrainingSessionTemplate> templates;
    for (int i = 0; i < 8; ++i) {
        TrainingSessionTemplate shown;
        shown.id = QStringLiteral("t%1").arg(i);
        shown.workoutType = WorkoutType::run;
        // Lengths grow from 1,800 seconds for t0 to 3,900 for t7.
        shown.structure = {std::make_shared<const WorkoutStep>(
            WorkoutStep{.length = {LengthUnit::second, 1800.0 + 300 * i},
                        .intensityTarget = IntensityTarget{IntensityUnit::heartRateZone, 2}})};
        templates.push_back(shown);
    }
    std::vector<PlannedTrainingSession> sessions;
    for (int day = 0; day < 30; ++day) {
        PlannedTrainingSession planned;
        planned.id = QStringLiteral("p%1").arg(day);
        // The remainder keeps the id within t0 to t7, so each session names an existing template:
        // day 9 uses t1.
        planned.templateId = QStringLiteral("t%1").arg(day % 8);
        planned.scheduledDate = today.addCalendarDays(day).add(std::chrono::hours(18));
        sessions.push_back(planned);
    }
    for (auto _ : state) {
        auto projection =
            PlanningLoadProjectionService::projectOnto(efforts, sessions, templates, now);
        benchmark::DoNotOptimize(projection);
    }
}

BENCHMARK(BM_ProjectionOverTheWindow)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
