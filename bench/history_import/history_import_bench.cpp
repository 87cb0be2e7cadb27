// The two export imports over the application's own stores, each run once on a generated
// export in a temporary folder:
//   - a Garmin Connect export of 2,500 FIT activity files (copies of a recorded ride under
//     their own ids), the whole import;
//   - a Polar export of three years: 1,100 days of 24/7 heart rate with 1.6 M samples in 36
//     monthly files, a nightly-recovery file and the 1,100 nights. "hr247" stores the samples
//     alone; "sleep" reads them again for the nights and stores both. Each reports the peak
//     resident memory of the process (run them apart: the peak only grows).
#include "bench/support/app_composition.h"
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "config/app_directory.h"
#include "features/integrations/garmin_export/garmin_history_import.h"
#include "features/integrations/polar_export/polar_history_import.h"
#include "runtime/service_registry.h"
#include "tests/support/build_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

namespace {

using namespace tavrolo;
using common::DateTime;

constexpr int garminFiles = 2'500;
constexpr int polarDays = 1'100;
constexpr int polarSamples = 1'600'000;

/// A line of the process's status ("VmHWM:" the peak resident set, "VmRSS:" the current one),
/// in MiB.
double statusMiB(const std::string &key)
{
    // The file gives one "key: value kB" line per entry. A prefix match finds the entry, stod
    // skips the blanks before the number and stops at the unit, and dividing by 1024 turns kB into
    // MiB: 204800 kB gives 200. A missing file or key gives 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size())) / 1024.0;
    }
    return 0;
}

double peakRssMiB()
{
    return statusMiB("VmHWM:");
}

void write(const QString &path, const QByteArray &bytes)
{
    // QFile creates the file but not its folders, so the parent path has to exist before the open.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

bool writeGarminExport(const QString &root)
{
    QFile ride(QString::fromUtf8(testing::build_paths::carriedFixtures)
               + QStringLiteral("/python-fitparse/Edge810-Vector-2013-08-16-15-35-10.fit"));
    if (!ride.open(QIODevice::ReadOnly))
        return false;
    // The ride is read once and its bytes are reused for each copy; only the file names differ,
    // from user_100000.fit to user_102499.fit.
    const QByteArray bytes = ride.readAll();
    const QString folder = root + QStringLiteral("/DI_CONNECT/DI-Connect-Uploaded-Files/");
    for (int i = 0; i < garminFiles; ++i)
        write(folder + QStringLiteral("user_%1.fit").arg(100000 + i), bytes);
    return true;
}

/// Written as text, day by day, so that the generator's own memory stays out of the peak.
void writePolarExport(const QString &root)
{
    const QString folder = root + QStringLiteral("/polar-user/");
    const DateTime first = DateTime::local(2021, 1, 1);
    // The division truncates, so one is added to fit all samples in: 1,600,000 / 1,100 gives
    // 1,454, hence 1,455 a day. 1,099 full days hold 1,599,045 samples and the last day takes the
    // remaining 955. The total in "written" is what stops that last day.
    const int perDay = polarSamples / polarDays + 1;
    int written = 0;
    int monthIndex = 0;
    int daysInMonth = 0;
    QByteArray month;
    QByteArray nights = "[";
    QByteArray recovery = "[";
    for (int day = 0; day < polarDays; ++day) {
        const DateTime date = first.addCalendarDays(day);
        const QByteArray iso = date.date().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        // An empty month opens a new JSON object; later days only add a separator. The object
        // stays open until the month is flushed below.
        month += daysInMonth == 0 ? "{\"deviceDays\":[" : ",";
        month += "{\"date\":\"" + iso + "\",\"samples\":[";
        for (int k = 0; k < perDay && written < polarSamples; ++k, ++written) {
            if (k > 0)
                month += ',';
            // Rates cycle through 50 to 109. Samples lie 59 seconds apart, so the last of a full
            // day (k = 1,454) falls on second 85,786, still inside the day's 86,400. For example,
            // k = 61 gives a rate of 51 at second 3,599.
            month += "{\"heartRate\":" + QByteArray::number(50 + k % 60)
                     + ",\"secondsFromDayStart\":" + QByteArray::number(k * 59) + "}";
        }
        month += "]}";
        // A "month" is a run of 31 days, not a calendar month. 35 full files cover 1,085 days, and
        // the check for the last day flushes the remaining 15 into a 36th file; without it they
        // would be lost. Clearing the buffer keeps at most one month of text in memory.
        if (++daysInMonth == 31 || day == polarDays - 1) {
            write(folder + QStringLiteral("247ohr_%1.json").arg(monthIndex++), month + "]}");
            month.clear();
            daysInMonth = 0;
        }
        // Each night is filed under the date of its evening and lasts eight hours from there,
        // which agrees with the PT8H span written below. The sleep state changes once, three hours
        // in.
        const DateTime evening = date.add(std::chrono::hours(23));
        if (day > 0) {
            nights += ',';
            recovery += ',';
        }
        nights += "{\"night\":\"" + iso
                  + "\",\"evaluation\":{\"sleepType\":\"SLEEP\",\"sleepSpan\":\"PT8H\"},"
                    "\"sleepResult\":{\"hypnogram\":{\"sleepStart\":\""
                  + evening.toIso8601String().toUtf8() + "\",\"sleepEnd\":\""
                  + evening.add(std::chrono::hours(8)).toIso8601String().toUtf8()
                  + "\",\"sleepStateChanges\":[{\"offsetFromStart\":\"PT0S\",\"state\":"
                    "\"NONREM2\"},{\"offsetFromStart\":\"PT3H\",\"state\":\"REM\"}]}}}";
        recovery += "{\"night\":\"" + iso
                    + "\",\"ansStatus\":1,\"ansRate\":3,\"meanNightlyRecoveryRmssd\":40}";
    }
    // The closing brackets are added only here, after the last night, so both arrays are complete
    // JSON.
    write(folder + QStringLiteral("sleep_result_1.json"), nights + "]");
    write(folder + QStringLiteral("nightly_recovery_1.json"), recovery + "]");
}

// The export is generated once, outside the timed part. Each pass then composes the application
// over an empty folder and times the import alone, up to the point where the blocking wait
// returns.
void BM_GarminExportOf2500FitFiles(benchmark::State &state)
{
    QTemporaryDir exported;
    if (!writeGarminExport(exported.path())) {
        state.SkipWithError("the recorded ride is missing");
        return;
    }
    for (auto _ : state) {
        // Declared before the application, so it is destroyed after it: the folder is removed only
        // once the application object is gone. The directory override likewise comes before the
        // composition, so that whatever the application opens while being composed can already use
        // this folder.
        QTemporaryDir folder;
        config::setTavroloAppDirectoryOverride(folder.path());
        bench::AppComposition app;
        const auto started = std::chrono::steady_clock::now();
        garmin_export::GarminHistoryDataParseAndSave::Request request{
            .fileTypes = {export_archive::GarminHistoryFileType::trainingSession},
            .shouldOverride = false,
            .path = exported.path()};
        const auto counts = bench::blockingWait(
            garmin_export::GarminHistoryDataParseAndSave::parseAndSaveHistoryData(
                &runtime::ServiceRegistry::instance(), request, [](double, const QString &) {}));
        // With manual timing, the library reports this value instead of its own clock, which keeps
        // the composition and teardown of the application out of the result.
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        // A fast but incomplete import must not pass as a good time, so the stored sessions have
        // to match the generated files.
        if (counts.value("trainingSession", 0) != garminFiles)
            state.SkipWithError("a session was not stored");
    }
    // Read after the application is gone, which is fine for a peak: the kernel's high-water mark
    // doesn't fall when memory is released.
    state.counters["peak_rss_MiB"] = peakRssMiB();
}

// Shared body of both Polar benchmarks; the key selects which file types of the same generated
// export are imported.
void polarImport(benchmark::State &state, const QString &key)
{
    QTemporaryDir exported;
    writePolarExport(exported.path());
    for (auto _ : state) {
        QTemporaryDir folder;
        config::setTavroloAppDirectoryOverride(folder.path());
        bench::AppComposition app;
        // What the started application holds before the import.
        state.counters["rss_before_MiB"] = statusMiB("VmRSS:");
        const auto started = std::chrono::steady_clock::now();
        polar_export::PolarHistoryDataParseAndSave::Request request{
            .fileTypes = polar_export::polarFileTypesForKeys({key}),
            .shouldOverride = false,
            .path = exported.path()};
        const auto counts =
            bench::blockingWait(polar_export::PolarHistoryDataParseAndSave::parseAndSaveHistoryData(
                &runtime::ServiceRegistry::instance(), request, [](double, const QString &) {}));
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        // Checked for both keys, since the sleep import stores the heart rate too. The count is in
        // days, not samples, so 1,100 is expected.
        if (counts.value("hr247", 0) != polarDays)
            state.SkipWithError("a day of heart rate was not stored");
    }
    state.counters["peak_rss_MiB"] = peakRssMiB();
}

void BM_PolarThreeYearsHeartRate(benchmark::State &state)
{
    polarImport(state, QStringLiteral("hr247"));
}

void BM_PolarThreeYearsSleep(benchmark::State &state)
{
    polarImport(state, QStringLiteral("sleep"));
}

// One iteration is fixed because a whole import is long enough to time by itself; otherwise the
// library would choose the count. UseManualTime is what makes the SetIterationTime calls count.
BENCHMARK(BM_GarminExportOf2500FitFiles)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_PolarThreeYearsHeartRate)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();
BENCHMARK(BM_PolarThreeYearsSleep)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
