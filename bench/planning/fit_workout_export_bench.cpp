// A planned session of 30 steps as a FIT workout file: the bytes of the file, and the whole
// export with its write into the folder. Target: 5 ms a file.
#include "bench/planning/track_sets.h"
#include "features/planning/garmin/garmin_fit_workout_exporter.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace tavrolo::planning {
namespace {

// Ten sets of a 400 m effort at a pace range and a 90 s jog, each set repeated twice: 30 step
// messages in all.
TrainingSessionTemplate thirtyStepTemplate()
{
    return {.id = QStringLiteral("track"),
            .title = QStringLiteral("Track 10 x 400 m"),
            .description = QStringLiteral("Pace 4:00/km"),
            .workoutType = WorkoutType::run,
            .structure = trackSets(10)};
}

PlannedTrainingSession session()
{
    return {.id = QStringLiteral("plan-1"),
            .templateId = QStringLiteral("track"),
            .scheduledDate = common::DateTime::local(2025, 3, 5, 7, 30)};
}

void BM_ThirtyStepWorkoutFileBytes(benchmark::State &state)
{
    const auto source = thirtyStepTemplate();
    if (GarminFitWorkoutExporter::_calculateValidSteps(source.structure) != 30)
        state.SkipWithError("the template does not write 30 steps");
    const auto planned = session();
    for (auto _ : state) {
        auto bytes =
            GarminFitWorkoutExporter::_createWorkoutFitFile(planned, source, 1'740'821'400'000);
        if (!bytes)
            state.SkipWithError("the file was not built");
        benchmark::DoNotOptimize(bytes);
    }
}

BENCHMARK(BM_ThirtyStepWorkoutFileBytes)->Unit(benchmark::kMillisecond);

void BM_ExportThirtyStepWorkoutIntoTheFolder(benchmark::State &state)
{
    QTemporaryDir folder;
    const std::vector<TrainingSessionTemplate> templates{thirtyStepTemplate()};
    const std::vector<PlannedTrainingSession> sessions{session()};
    for (auto _ : state) {
        auto written = GarminFitWorkoutExporter::exportPlannedSessions(
            folder.path() + QStringLiteral("/GarminPlannedWorkoutFitFiles"), sessions, templates);
        if (!written || written->size() != 1)
            state.SkipWithError("the file was not written");
        benchmark::DoNotOptimize(written);
    }
}

BENCHMARK(BM_ExportThirtyStepWorkoutIntoTheFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace tavrolo::planning

BENCHMARK_MAIN();
