/*
 * Times the parser on an activity that is already decoded, so reading the FIT bytes is left out of
 * the figure. tenHourRide writes a synthetic ride with the test builder, adds its laps and one
 * session, and decodes it once before the loop. The parser then works on that same file in each
 * iteration.
 */
#include "features/training/fit_parser/fit_parser.h"
#include "tests/features/training/fit_parser/fit_activity_builder.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tavrolo;
using namespace tavrolo::fit_parser::testing;

constexpr std::int64_t kStart = 1714557600000;
constexpr int kSeconds = 10 * 3600;

// A ten-hour ride recorded every second, cut into `laps` equal laps.
fit::FitFile tenHourRide(int laps)
{
    FitTestFile file;
    file.fileId(kActivityFile, kGarmin, 3906, kStart);
    for (int second = 0; second < kSeconds; ++second) {
        addRecord(file,
                  {.millis = kStart + second * 1000LL,
                   .heartRate = 120 + static_cast<std::uint64_t>(second % 40),
                   .speed = 8.0 + (second % 10) * 0.1,
                   .altitude = 100.0 + (second % 300) * 0.2,
                   .latitude = 60.0 + second * 1e-5,
                   .longitude = 24.9,
                   .power = 200 + static_cast<std::uint64_t>(second % 50)});
    }
    // Whole seconds: 100 laps last 360 s and 200 last 180 s. A count that doesn't divide 36,000
    // would leave the last seconds outside every lap.
    const int lapSeconds = kSeconds / laps;
    for (int lap = 0; lap < laps; ++lap) {
        addLap(file,
               {.startMillis = kStart + lap * lapSeconds * 1000LL,
                .elapsedSeconds = lapSeconds,
                .sport = 2,
                .avgSpeed = 8.5});
    }
    addSession(file,
               {.startMillis = kStart,
                .elapsedSeconds = kSeconds,
                .sport = 2,
                .profileName = "Road",
                .avgSpeed = 8.5});
    return *fit::FitFile::fromBytes(file.bytes());
}

// Parsing after decoding: sharing records out to laps, samples, statistics and totals.
void BM_ParseDecodedTenHourRide(benchmark::State &state)
{
    const fit::FitFile file = tenHourRide(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto session = fit_parser::parseFitFile(file);
        benchmark::DoNotOptimize(session);
    }
}

// The argument is the lap count. The number of records stays the same, so the two runs show how
// the cost grows with laps alone.
BENCHMARK(BM_ParseDecodedTenHourRide)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
