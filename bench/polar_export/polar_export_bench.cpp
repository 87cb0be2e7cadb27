// Three years of Polar sleep results against three years of minute-by-minute 24/7 heart rate:
// every night finds its heart rate in the shared sorted list.
#include "bench/support/qt_benchmark_main.h"
#include "features/integrations/polar_export/polar_history_sleep_data_parser.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace tavrolo;
using common::DateTime;
using Json = nlohmann::ordered_json;

// Builds a sleep result text and a matching heart rate list once, then times the parser that joins
// them. Both start from the same first evening, so every night lies inside the heart rate. Reading
// the JSON text is part of each timed iteration, while the heart rate list is shared between
// iterations through a pointer.
constexpr int kNights = 1100;
// One sample a minute makes about 1,111 days, a little more than the 1,100 nights need.
constexpr int kHeartRateSamples = 1'600'000;

const DateTime kFirstEvening = DateTime::local(2021, 1, 1, 23, 0);

QString sleepResultFile()
{
    Json nights = Json::array();
    for (int i = 0; i < kNights; ++i) {
        const DateTime start = kFirstEvening.addCalendarDays(i);
        Json changes = Json::array();
        // A change of state every eight minutes over eight hours.
        for (int k = 0; k < 60; ++k) {
            // The offsets run from PT0M to PT472M, so the last state fills the final eight minutes
            // of the 480. The five states repeat in order and the night ends on WAKE.
            static const char *const kStates[] = {"NONREM1", "NONREM2", "NONREM3", "REM", "WAKE"};
            changes.push_back({{"offsetFromStart", "PT" + std::to_string(k * 8) + "M"},
                               {"state", kStates[k % 5]}});
        }
        // A braced list whose entries are all pairs starting with a string becomes a JSON object,
        // which is how the nested braces form the records.
        nights.push_back(
            {{"night", start.date().toString(QStringLiteral("yyyy-MM-dd")).toStdString()},
             {"evaluation", {{"sleepType", "SLEEP"}, {"sleepSpan", "PT8H"}}},
             {"sleepResult",
              {{"hypnogram",
                {{"sleepStart", start.toIso8601String().toStdString()},
                 {"sleepEnd", start.add(std::chrono::hours(8)).toIso8601String().toStdString()},
                 {"sleepStateChanges", changes}}}}}});
    }
    return QString::fromStdString(nights.dump());
}

std::shared_ptr<const std::vector<samplestore::GenericPeriodEntity>> heartRate()
{
    std::vector<samplestore::GenericPeriodEntity> records;
    records.reserve(kHeartRateSamples);
    // 23 hours before the first evening is midnight, so the samples begin well ahead of the first
    // night.
    const DateTime first = kFirstEvening.subtract(std::chrono::hours(23));
    // Samples are added in rising time order, which keeps the list sorted. The values cycle from
    // 50 to 89.
    for (int i = 0; i < kHeartRateSamples; ++i)
        records.push_back({.timestamp = first.add(std::chrono::minutes(i)),
                           .value = 50.0 + i % 40,
                           .type = samplestore::GenericPeriodType::HeartRate,
                           .integration = 0});
    return std::make_shared<const std::vector<samplestore::GenericPeriodEntity>>(
        std::move(records));
}

void BM_SleepNightsAgainstHeartRate(benchmark::State &state)
{
    const QString text = sleepResultFile();
    polar_export::PolarSleepInputs inputs;
    inputs.hrData = heartRate();
    for (auto _ : state) {
        auto nights = polar_export::parseSleepEntriesWithScoresAndHrFromJsonString(text, inputs);
        // Each night in the text must come back as one entry.
        if (nights.size() != kNights)
            state.SkipWithError("a night went missing");
        benchmark::DoNotOptimize(nights);
    }
}

BENCHMARK(BM_SleepNightsAgainstHeartRate)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
