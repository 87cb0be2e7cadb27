// Reading stored training sessions: session models of a range and the flat metric maps of ten
// years. Both are the application's roads: the sessions are stored in the stores of its own
// start-up and read through the services it registers (the athlete's settings from their
// repository, the sample store, which holds no samples of these sessions).
#include "bench/support/app_composition.h"
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "bench/support/shared_fixture.h"
#include "bench/support/timed_answers.h"
#include "config/app_directory.h"
#include "data/database/devices_table.h"
#include "data/database/session.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_session_laps_table.h"
#include "data/database/training_session_sessions_table.h"
#include "data/database/training_sessions_table.h"
#include "features/training/data/queries/get_sessions.h"
#include "features/training/metric_source/get_sessions_for_range_map.h"
#include "runtime/service_registry.h"
#include "tests/support/temp_app_folder.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

using namespace tavrolo;
using common::DateTime;

constexpr int sessionCount = 5'000;
// Ten years of sessions: one every 17.5 hours.
constexpr std::int64_t spacingSeconds = 63'000;
const DateTime firstStart = DateTime::utc(2015, 1, 1, 8);

/// One sub-session with two laps per session.
struct InsertSessions
{
    int operator()(database::Session &session) const
    {
        for (int i = 0; i < sessionCount; ++i) {
            const QString id = QStringLiteral("session-%1").arg(i);
            const DateTime start = firstStart.add(std::chrono::seconds(i * spacingSeconds));
            const DateTime end = start.add(std::chrono::hours(1));
            database::TrainingSessionEntity row;
            row.id = id;
            row.type = QStringLiteral("running");
            row.integration = i % 2 ? QStringLiteral("polar") : QStringLiteral("garmin");
            row.startTime = start;
            row.endTime = end;
            row.durationSeconds = 3600;
            row.totalDistance = 10'000.0 + i;
            row.hrAverage = 140;
            row.speedAvg = 2.8;
            row.caloriesTotal = 700;
            row.deviceId = -1;
            session.insert(row);
            database::TrainingSessionSessionEntity sub;
            sub.id = id + QStringLiteral("-sub");
            sub.sessionId = id;
            sub.type = QStringLiteral("running");
            sub.startTime = start;
            sub.endTime = end;
            session.insert(sub);
            for (int lap = 0; lap < 2; ++lap) {
                database::SessionLap lapRow;
                lapRow.id = id + QStringLiteral("-lap-%1").arg(lap);
                lapRow.sessionId = id;
                lapRow.subSessionId = sub.id;
                lapRow.startTime = start.add(std::chrono::minutes(30 * lap));
                lapRow.endTime = start.add(std::chrono::minutes(30 * lap + 30));
                session.insert(lapRow);
            }
        }
        return sessionCount;
    }
};

/// The application's composition over a new application folder, the sessions in its
/// relational store.
struct Store
{
    Store()
    {
        app = std::make_unique<bench::AppComposition>();
        // The reserved row that "device_id" -1 refers to.
        database::DeviceEntity none;
        none.id = -1;
        bench::blockingWait(database().insert(none));
        const InsertSessions body;
        bench::blockingWait(database().transaction(body));
    }

    ~Store()
    {
        // The stores close before their folder goes.
        app.reset();
    }

    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    [[nodiscard]] database::TavroloDatabase &database() const { return app->database(); }

    [[nodiscard]] runtime::ServiceRegistry &registry() const { return app->registry(); }

    tavrolo::testing::TempAppFolder folder;
    std::unique_ptr<bench::AppComposition> app;
};

Store &store()
{
    return bench::sharedFixture<Store>();
}

void sessionsOfRange(benchmark::State &state)
{
    Store &s = store();
    // 1,000 sessions: 1,000 × 17.5 h from the first start.
    const DateTime start = firstStart.startOfDay();
    const DateTime end =
        firstStart.add(std::chrono::seconds(999 * spacingSeconds)).startOfDay().addCalendarDays(-1);
    bench::timeAnswers(state, "sessions", [&s, &start, &end] {
        return training::getTrainingSessionsForRange({s.database(), s.registry()}, start, end);
    });
}

BENCHMARK(sessionsOfRange)
    ->Name("SessionModelsOfRange/1000")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void rangeMapsOfTenYears(benchmark::State &state)
{
    Store &s = store();
    const DateTime start = firstStart.startOfDay();
    const DateTime end = firstStart.add(std::chrono::seconds(sessionCount * spacingSeconds));
    // As the metric query engine's training source asks: the athlete's settings come from
    // their repository.
    training::RangeMapOptions options;
    options.variables = {QStringLiteral("training.distance"),
                         QStringLiteral("training.duration"),
                         QStringLiteral("training.hr_average"),
                         QStringLiteral("training.speed_average"),
                         QStringLiteral("training.calories"),
                         QStringLiteral("training.cardio_load")};
    bench::timeAnswers(state, "sessions", [&s, &start, &end, &options] {
        return training::getTrainingSessionsForRangeMap(
            s.database(), s.registry(), start, end, options);
    });
}

BENCHMARK(rangeMapsOfTenYears)
    ->Name("RangeMaps/10years/5000x6")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(
        argc, argv, [] { tavrolo::bench::dropSharedFixture<Store>(); });
}
