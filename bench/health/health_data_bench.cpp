// Ten years of stored days: the "activity.steps" rows with their day samples, and the
// readiness of every day (without a sample store, so without the training-load computation).
// File-backed stores. The rows read reports its peak resident memory above the loaded stores.
#include "bench/support/blocking_wait.h"
#include "bench/support/file_stores.h"
#include "bench/support/qt_benchmark_main.h"
#include "config/app_directory.h"
#include "data/database/oura_activity_summary_table.h"
#include "data/database/oura_sleeps_table.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/activity/activity_samples_writer.h"
#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "features/activity/activity_rows.h"
#include "features/wellness/readiness_service.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

using namespace tavrolo;
using common::DateTime;

constexpr int tenYears = 3650;
const DateTime firstDay = DateTime::local(2015, 1, 1);

QCoro::Task<void> storeDays(std::shared_ptr<database::TavroloDatabase> database)
{
    const auto write = [](database::Session &session) {
        for (int i = 0; i < tenYears; ++i) {
            const DateTime day = firstDay.addCalendarDays(i);
            database::OuraActivity activity;
            activity.id = QStringLiteral("oura-activity-") + QString::number(i);
            activity.day = day;
            activity.metSampleTimeStamp = day;
            activity.steps = 8000 + i % 900;
            activity.totalCalories = 2400;
            session.insert(activity);

            database::OuraSleep night;
            night.id = QStringLiteral("oura-") + QString::number(i);
            night.day = day.date().toString(Qt::ISODate);
            night.type = QStringLiteral("long_sleep");
            night.bedtimeEnd = day.add(std::chrono::hours(7));
            night.bedtimeStart = night.bedtimeEnd.subtract(std::chrono::hours(8));
            night.averageHeartRate = 50 + i % 7;
            night.averageHrv = 40 + i % 25;
            night.totalSleepDuration = 24000 + 60 * (i % 60);
            night.sleepScore = 70 + i % 25;
            session.insert(night);
        }
    };
    co_await database->transaction(write);
}

// Every day's MET minutes and five-minute classes: the first day through the store's own
// write, the others copied from it a day apart (the many writes would take minutes).
QCoro::Task<void> storeActivitySamples(std::shared_ptr<samplestore::DuckDBService> store)
{
    QString met = QStringLiteral("[");
    for (int minute = 0; minute < 1440; ++minute)
        met += (minute ? QStringLiteral(",") : QString()) + QString::number(1.0 + minute % 5);
    met += u']';
    QString classes;
    for (int slot = 0; slot < 288; ++slot)
        classes += QChar(u'0' + slot % 5);
    samplestore::OuraActivitySeries series{.id = QStringLiteral("oura-activity-0"),
                                           .met = met,
                                           .activityClasses = classes,
                                           .start = firstDay};
    co_await samplestore::saveOuraActivitySamples(store, std::move(series));
    const auto copy = [](samplestore::Connection &connection) {
        connection.execute("INSERT INTO activity_mapping SELECT m.duckdb_activity_id + i, m.source,"
                           " 'oura-activity-' || i FROM activity_mapping m, range(1, 3650) r(i)"
                           " WHERE m.sqlite_activity_id = 'oura-activity-0'");
        connection.execute(
            "INSERT INTO activity_samples (duckdb_activity_id, timestamp, met, activity_class)"
            " SELECT c.duckdb_activity_id, s.timestamp"
            " + to_days(CAST(substr(c.sqlite_activity_id, 15) AS INTEGER)), s.met,"
            " s.activity_class FROM activity_mapping f JOIN activity_samples s"
            " ON s.duckdb_activity_id = f.duckdb_activity_id, activity_mapping c"
            " WHERE f.sqlite_activity_id = 'oura-activity-0'"
            " AND c.sqlite_activity_id <> 'oura-activity-0'");
    };
    co_await store->executeInTransaction(copy);
}

struct StoredDays : bench::FileStores
{
    StoredDays()
    {
        bench::blockingWait(storeDays(database));
        bench::blockingWait(storeActivitySamples(store));
        // Read from a freshly opened store, as the application does after a start, not from the
        // buffers the writes left behind.
        bench::blockingWait(store->close());
        store = std::make_shared<samplestore::DuckDBService>();
        bench::blockingWait(store->initialize());
    }
};

std::unique_ptr<StoredDays> stored;

const DateTime rangeEnd = firstDay.addCalendarDays(tenYears);

// Resident megabytes from /proc/self/status: "VmRSS" now, "VmHWM" the peak since the last
// resetPeak(). The stores' set-up writes peak far above any read, so the read's own peak is
// measured from a reset.
double statusMegabytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(static_cast<int>(std::strlen(field)))
                       .trimmed()
                       .split(' ')
                       .value(0)
                       .toDouble()
                   / 1024.0;
    }
    return -1;
}

void resetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

void stepsRowsWithSamples(benchmark::State &state)
{
    std::size_t rows = 0;
    std::size_t withSamples = 0;
    const double before = statusMegabytes("VmRSS:");
    resetPeak();
    for (auto _ : state) {
        activity::ActivityRowsOptions options{.getSamples = true,
                                              .variables = QStringList{"activity.steps"}};
        const auto read = bench::blockingWait(activity::getActivitySummariesForRangeMap(
            {.database = stored->database, .sampleStore = stored->store},
            firstDay,
            rangeEnd,
            std::move(options)));
        rows = read.size();
        withSamples = 0;
        for (const auto &row : read)
            withSamples += row.contains(u"activity.duckdb_samples") ? 1 : 0;
        benchmark::DoNotOptimize(read.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["rowsWithSamples"] = static_cast<double>(withSamples);
    // The process's peak while reading, and how far it rose above the loaded stores.
    state.counters["peakMB"] = statusMegabytes("VmHWM:");
    state.counters["readPeakMB"] = statusMegabytes("VmHWM:") - before;
}

BENCHMARK(stepsRowsWithSamples)
    ->Name("ActivityRows/steps+samples/10years")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void readinessOfTenYears(benchmark::State &state)
{
    std::size_t scores = 0;
    for (auto _ : state) {
        const auto read = bench::blockingWait(wellness::calculateReadinessRange(
            {.database = stored->database}, {firstDay.addCalendarDays(30), rangeEnd}));
        scores = read.size();
        benchmark::DoNotOptimize(read.data());
    }
    state.counters["days"] = static_cast<double>(scores);
}

BENCHMARK(readinessOfTenYears)
    ->Name("Readiness/nights+scores/10years")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksOver(argc, argv, stored);
}
