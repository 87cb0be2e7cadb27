// One Intervals sync of 12 activities, each with a heart-rate and a speed stream of an hour,
// against the Intervals stand-in on 127.0.0.1 without pauses between the stream batches; the
// sessions are saved into a file-backed database and replaced by every next run.
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "config/app_directory.h"
#include "data/database/tavrolo_database.h"
#include "features/integrations/integration_services.h"
#include "features/integrations/intervals/intervals_base_sync.h"
#include "features/integrations/intervals/intervals_config.h"
#include "features/integrations/intervals/intervals_credentials.h"
#include "platform/in_memory_secure_store.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "support/fake_http_server.h"
#include "support/intervals_preset.h"
#include "tests/support/temp_app_folder.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

using namespace tavrolo;

QByteArray activities()
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (int index = 1; index <= 12; ++index) {
        // The day is padded to two digits, so index 3 gives 2024-03-03 and the twelve activities
        // fall on the first twelve days of March.
        const QString day = QStringLiteral("2024-03-%1").arg(index, 2, 10, QLatin1Char('0'));
        list.push_back(
            {{"id", QStringLiteral("i%1").arg(index).toStdString()},
             {"type", "Ride"},
             {"start_date", QString(day + QStringLiteral("T06:00:00Z")).toStdString()},
             {"start_date_local", QString(day + QStringLiteral("T08:00:00")).toStdString()},
             {"elapsed_time", 3600},
             {"distance", 30000},
             {"average_speed", 8.3}});
    }
    return QByteArray::fromStdString(list.dump());
}

// Builds one answer of 3,600 values per stream: heart rates cycle through 120 to 159 and speeds
// through 8.0 to 8.95.
QByteArray streams()
{
    nlohmann::ordered_json hr = nlohmann::ordered_json::array();
    nlohmann::ordered_json speed = nlohmann::ordered_json::array();
    for (int second = 0; second < 3600; ++second) {
        hr.push_back(120 + second % 40);
        speed.push_back(8.0 + (second % 20) * 0.05);
    }
    // The outer braces hold two objects rather than key and value pairs, so the JSON library makes
    // an array of them; each inner list of pairs that start with a string becomes an object.
    const nlohmann::ordered_json answer{{{"type", "heartrate"}, {"data", hr}},
                                        {{"type", "velocity_smooth"}, {"data", speed}}};
    return QByteArray::fromStdString(answer.dump());
}

void syncTwelveActivities(benchmark::State &state)
{
    // The folder and the server are declared before the registry, so they outlive the services
    // registered below.
    const tavrolo::testing::TempAppFolder folder;
    tavrolo::testing::FakeHttpServer server;
    tavrolo::testing::IntervalsPreset preset(server);
    // The list and all twelve stream answers must be in place before the first sync asks for them.
    // The ids i1 to i12 here have to match those made in activities().
    preset.setList(QStringLiteral("/athlete/i12345/activities"), activities());
    const QByteArray answer = streams();
    for (int index = 1; index <= 12; ++index)
        preset.setList(QStringLiteral("/activity/i%1/streams").arg(index), answer);

    runtime::ServiceRegistry registry;
    registry.put(std::make_shared<database::TavroloDatabase>());
    registry.put(std::make_shared<runtime::WorkerPool>());
    // Preferences and credentials live in memory, so a run neither reads nor changes those kept on
    // the machine.
    registry.put(std::make_shared<integrations::SyncLoadingController>(
        registry,
        integrations::SyncLoadingController::Options{
            .preferences = std::make_shared<platform::InMemoryPreferencesStore>(), .now = {}}));
    const auto storage = std::make_shared<intervals::IntervalsCredentialsStorage>(
        std::make_shared<platform::InMemorySecureStore>());
    // Saving is asynchronous; the wait makes sure the key and the athlete id are stored before the
    // timed loop starts. The athlete id belongs to the same preset that serves the activity list.
    bench::blockingWait(storage->saveCredentials(
        QString::fromLatin1(tavrolo::testing::IntervalsPreset::defaultApiKey),
        QString::fromLatin1(tavrolo::testing::IntervalsPreset::defaultAthleteId)));
    registry.put(storage);
    // The configuration is built from the preset's own address, which points the sync at the local
    // server.
    registry.put(std::make_shared<intervals::IntervalsConfig>(
        intervals::IntervalsConfig::forSite(preset.siteUrl()).value()));

    // The range runs from 1 March to 1 April and so covers all twelve activity days.
    const integrations::SyncRange range{common::DateTime::utc(2024, 3, 1),
                                        common::DateTime::utc(2024, 4, 1)};
    QString message;
    for (auto _ : state) {
        const integrations::SyncOutcome outcome = bench::blockingWait(
            intervals::intervalsBaseSync(registry, range, {.batchSize = 5, .pause = {}}));
        // Kept outside the loop so that the text can be compared after the timing has ended.
        message = outcome.message;
    }
    // The comparison is with the exact text of the last run's outcome, so a change in that wording
    // or in the number of activities must be made here too. On a mismatch the benchmark reports
    // the message as an error instead of a time.
    if (message != QLatin1String("Successfully imported 12 activities from Intervals.icu"))
        state.SkipWithError(message.toStdString().c_str());
    // The services are let go while the folder and the server still exist.
    registry.deleteAll();
}

// The sync waits on sockets and other threads, which the CPU time of this thread does not show,
// hence wall time.
BENCHMARK(syncTwelveActivities)
    ->Name("IntervalsSync/12activities/noPauses")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
