// Opening a version-4 file of 10,000 sessions and 100,000 laps: the copy made aside and all
// forty upgrade steps.
#include "bench/support/qt_benchmark_main.h"
#include "config/app_directory.h"
#include "data/database/tavrolo_database.h"
#include "tests/data/database/old_schema_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace tavrolo::database {
namespace {

constexpr int sessionCount = 10'000;
constexpr int lapsPerSession = 10;

// The first query makes the database open its file, and with it run the upgrade; SELECT 1 depends
// on no table of either schema.
QCoro::Task<void> openDatabase(TavroloDatabase &database, bool &done)
{
    // An exception would leave `done` false and the benchmark waiting forever, so a failed upgrade
    // ends the process with its message.
    try {
        co_await database.customSelect(QStringLiteral("SELECT 1"));
    } catch (const std::exception &error) {
        qFatal("The upgrade failed: %s", error.what());
    }
    done = true;
}

// Fills the file through a raw connection, because TavroloDatabase would upgrade it on opening.
// One transaction spans all 110,000 inserts, which spares a commit for each.
void fillVersionFour(const QString &path)
{
    testing::buildFileAt(path, 4);
    testing::RawFile file(path);
    file.exec(QStringLiteral("BEGIN"));
    for (int session = 0; session < sessionCount; ++session) {
        const QString id = QStringLiteral("s%1").arg(session);
        // Sessions start a day apart: session 2 starts at 1,700,172,800.
        file.rows(
            QStringLiteral("INSERT INTO training_sessions (id, type, integration, start_time, "
                           "duration_seconds, total_distance, device_id) VALUES (?, 'run', "
                           "'fit', ?, 3600, 10000.0, 1)"),
            {id, std::int64_t{1'700'000'000} + session * 86'400});
        for (int lap = 0; lap < lapsPerSession; ++lap) {
            // Ten laps of 360 seconds and 1000.0 fill the session's 3600 seconds and 10000.0. Lap
            // 3 of session 2 is "s2-l3" and starts 1,080 seconds in.
            file.rows(QStringLiteral("INSERT INTO training_session_laps (id, session_id, "
                                     "sub_session_id, start_time, total_distance, hr_samples) "
                                     "VALUES (?, ?, ?, ?, 1000.0, '[120,121,122]')"),
                      {QStringLiteral("%1-l%2").arg(id).arg(lap),
                       id,
                       id,
                       std::int64_t{1'700'000'000} + session * 86'400 + lap * 360});
        }
    }
    file.exec(QStringLiteral("COMMIT"));
}

void BM_UpgradeFromVersionFour(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString original = folder.filePath(QStringLiteral("v4.sqlite"));
    fillVersionFour(original);
    // Points the application directory at this folder, so the default-constructed database below
    // opens `path`.
    config::setTavroloAppDirectoryOverride(folder.path());
    const QString path = folder.filePath(TavroloDatabase::databaseFileName());
    for (auto _ : state) {
        state.PauseTiming();
        // QFile::copy does not overwrite, so the upgraded file has to go first. SQLite's -wal and
        // -shm files belong to that old file and must not meet the fresh copy; the backup from the
        // last round goes too.
        const QStringList leftovers{path,
                                    path + QStringLiteral("-wal"),
                                    path + QStringLiteral("-shm"),
                                    path + QStringLiteral(".pre-v4.bak")};
        for (const QString &leftover : leftovers)
            QFile::remove(leftover);
        QFile::copy(original, path);
        state.ResumeTiming();
        TavroloDatabase database;
        bool done = false;
        auto opening = openDatabase(database, done);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // Closing falls inside the timed part, and it comes before the next round deletes the
        // files.
        database.close();
    }
    // Reset before the temporary folder is deleted, so that no later code is pointed at it.
    config::setTavroloAppDirectoryOverride({});
}

BENCHMARK(BM_UpgradeFromVersionFour)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
} // namespace tavrolo::database

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
