// The streams answer of a six-hour ride (one value a second in eleven streams, about 2.5 MB
// of JSON) read from its bytes into samples on the worker pool, the way the sync parses it.
#include "bench/support/blocking_wait.h"
#include "bench/support/qt_benchmark_main.h"
#include "features/integrations/intervals/intervals_activity_parser.h"
#include "runtime/worker_pool.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace tavrolo;

// Each list of values below has 21,600 entries, one per second. The position stream carries two
// lists, so the answer holds 259,200 numbers in all.
constexpr int seconds = 6 * 3600;

QByteArray sixHourAnswer()
{
    intervals::IntervalsObject streams = intervals::IntervalsObject::array();
    // The return type of valueAt decides the number form in the JSON: an int generator gives whole
    // numbers and a double one gives decimals, so the parse meets both.
    const auto stream = [](const char *type, auto valueAt) {
        intervals::IntervalsObject data = intervals::IntervalsObject::array();
        for (int i = 0; i < seconds; ++i)
            data.push_back(valueAt(i));
        return intervals::IntervalsObject{{"type", type}, {"data", std::move(data)}};
    };
    streams.push_back(stream("heartrate", [](int i) { return 120 + i % 40; }));
    streams.push_back(stream("watts", [](int i) { return 180 + i % 90; }));
    streams.push_back(stream("power", [](int i) { return 180.5 + i % 90; }));
    streams.push_back(stream("cadence", [](int i) { return 85 + i % 10; }));
    streams.push_back(stream("altitude", [](int i) { return 120.4 + (i % 300) * 0.1; }));
    streams.push_back(stream("velocity_smooth", [](int i) { return 8.1 + (i % 20) * 0.05; }));
    // This value grows through the ride instead of cycling, up to about 179,541 at second 21,599,
    // so its numbers take more text than those of the repeating streams.
    streams.push_back(stream("distance", [](int i) { return i * 8.312471; }));
    // Kinds the sync ignores still cost their parse.
    streams.push_back(stream("time", [](int i) { return i; }));
    streams.push_back(stream("temp", [](int i) { return 18.25 + (i % 50) * 0.01; }));
    streams.push_back(stream("grade_smooth", [](int i) { return -3.125 + (i % 70) * 0.1; }));
    // Latitudes go into "data" and longitudes into "data2" of the same object. Index i of both
    // lists makes one position, so the two must stay equally long.
    intervals::IntervalsObject latlng = stream("latlng", [](int i) { return 60.1 + i * 1e-5; });
    intervals::IntervalsObject longitudes = intervals::IntervalsObject::array();
    for (int i = 0; i < seconds; ++i)
        longitudes.push_back(24.9 + i * 1e-5);
    latlng["data2"] = std::move(longitudes);
    streams.push_back(std::move(latlng));
    return QByteArray::fromStdString(streams.dump());
}

void parseSixHourStreams(benchmark::State &state)
{
    const QByteArray bytes = sixHourAnswer();
    const auto pool = std::make_shared<runtime::WorkerPool>();
    const common::DateTime anchor = common::DateTime::local(2024, 5, 1, 8);
    std::size_t samples = 0;
    for (auto _ : state) {
        // The captured byte array shares its buffer, so the task keeps the bytes alive without
        // copying them. The lambda is not mutable, which makes begin() and end() the const ones
        // that do not detach.
        const auto parse = [bytes, anchor] {
            return intervals::parseIntervalsStreams(
                intervals::IntervalsObject::parse(bytes.begin(), bytes.end()), anchor);
        };
        // Waiting here keeps one parse in flight at a time, and the handover to the pool and back
        // counts in the time.
        const intervals::IntervalsStreams parsed = bench::blockingWait(pool->run(parse));
        // Overwritten each round, so the counter reports the samples of one parse and not a sum.
        samples = parsed.hrSamples.size() + parsed.positionSamples.size();
        benchmark::DoNotOptimize(samples);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["samples"] = static_cast<double>(samples);
}

// The parse runs on a pool thread, so the CPU time of the waiting thread would miss it; wall time
// is reported instead.
BENCHMARK(parseSixHourStreams)
    ->Name("IntervalsStreams/6h/onPool")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
