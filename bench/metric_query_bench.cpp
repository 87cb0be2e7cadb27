// Hot paths of metric query post-processing: row filters, tag enrichment and the whole
// post-processing of expanded sample rows on a background worker.
#include "bench/support/qt_benchmark_main.h"
#include "core/metric_query/apply_filter.h"
#include "core/metric_query/post_process.h"
#include "core/metric_query/tag_enrichment.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <benchmark/benchmark.h>

namespace {

using namespace tavrolo;
using namespace tavrolo::metric_query;
using common::DateTime;
using Json = nlohmann::ordered_json;

/// Session-like rows over a year, each with a handful of keys. Like the range queries, the
/// rows share their key texts (one column name list) instead of allocating them per row.
Rows sessionRows(int count)
{
    const QString keys[] = {QStringLiteral("id"),
                            QStringLiteral("integration"),
                            QStringLiteral("domainType"),
                            QStringLiteral("training.type"),
                            QStringLiteral("training.distance"),
                            QStringLiteral("training.duration"),
                            QStringLiteral("training.hr_average"),
                            QStringLiteral("training.date")};
    // Sport and integration both follow i % 4, so a given sport always comes with the same
    // integration.
    const Value sports[] = {"running", "cycling", "swimming", "walking"};
    const Value integrations[] = {"garmin", "polar", "oura", "apple_health"};
    const Value training("training");
    Rows rows;
    rows.reserve(static_cast<std::size_t>(count));
    const DateTime start = DateTime::local(2024, 1, 1, 7);
    for (int i = 0; i < count; ++i) {
        Row row;
        row.reserve(8);
        row.append(keys[0], QStringLiteral("s%1").arg(i));
        row.append(keys[1], integrations[i % 4]);
        row.append(keys[2], training);
        row.append(keys[3], sports[i % 4]);
        // Distances run from 1,000 to 20,402.5 and repeat every 200 rows.
        row.append(keys[4], 1000.0 + (i % 200) * 97.5);
        row.append(keys[5], 600 + i % 7200);
        row.append(keys[6], 110 + i % 60);
        // Rows are five minutes apart and in rising order. 100,000 of them span about 347 days, so
        // they stay within 2024.
        row.append(keys[7], start.add(std::chrono::minutes(5 * i)));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Each iteration hands `step` its own copy of the rows; the copying and the freeing of the
// former result stay out of the time.
template<typename Step>
void timeOnFreshCopies(benchmark::State &state, const Rows &rows, Step step)
{
    // Declared outside the loop so that a round's result survives until the next pause, where it
    // is freed untimed.
    Rows result;
    for (auto _ : state) {
        state.PauseTiming();
        Rows input = rows;
        // Emptied before the clock resumes; otherwise the assignment below would free the former
        // rows within the measured time.
        result = {};
        state.ResumeTiming();
        // The step receives the rows by move and may change them in place, which is why each round
        // needs a new copy.
        result = step(std::move(input));
        benchmark::DoNotOptimize(result);
    }
}

// Makes a filter with a single value, passed as JSON text even where the metric is a number or a
// date. All filters share one id.
widget_spec::TavroloFilter
filter(const char *metric, widget_spec::QuerableItemFilterComparison comparison, const char *value)
{
    return {.metric = QString::fromUtf8(metric),
            .comparison = comparison,
            .values = {Json(value)},
            .id = QStringLiteral("f")};
}

void filtersOver100kRows(benchmark::State &state)
{
    using C = widget_spec::QuerableItemFilterComparison;
    const Rows rows = sessionRows(100'000);
    // The distance filter alone keeps 158 of every 200 rows: step 41 gives 4,997.5 and fails, step
    // 42 gives 5,095 and passes.
    const std::vector<widget_spec::TavroloFilter> filters = {
        filter("training.distance", C::MoreThan, "5000"),
        filter("type", C::NotEqual, "Swimming"),
        filter("training.date", C::MoreThanOrEqual, "1.2.2024")};
    // The filters are captured by reference, which holds because timeOnFreshCopies runs the step
    // only while this function is active.
    timeOnFreshCopies(state, rows, [&filters](Rows input) {
        return applyFiltersToMaps(std::move(input), filters);
    });
}

void tagEnrichment100kRows500Tags(benchmark::State &state)
{
    const Rows rows = sessionRows(100'000);
    std::vector<RowTag> sessionTags;
    std::vector<RowTag> rangeTags;
    for (int i = 0; i < 500; ++i) {
        RowTag tag{.id = QStringLiteral("t%1").arg(i),
                   .customName = QStringLiteral("Tag %1").arg(i),
                   .tagTypeCode = QStringLiteral("custom"),
                   .color = std::nullopt,
                   .sessionId = std::nullopt,
                   .startDay = std::nullopt,
                   .endDay = std::nullopt,
                   .abstractTagId = std::nullopt};
        // Even tags are tied to a session and odd ones to a range of days, 250 of each, and a tag
        // fills only the fields of its own kind.
        if (i % 2 == 0) {
            // The ids must exist among the rows to find a match. The highest even i, 498, gives
            // s74700, which is below 100,000; neighbouring tags are 300 rows apart.
            tag.sessionId = QStringLiteral("s%1").arg(i * 150);
            sessionTags.push_back(tag);
        } else {
            // Ranges cover one to seven calendar days, counting both ends. For i = 9 the range
            // starts on 10 January and ends on 12 January, and for i = 7 it starts and ends on 8
            // January.
            tag.startDay = DateTime::local(2024, 1, 1).addCalendarDays(i % 365);
            tag.endDay = tag.startDay->addCalendarDays(i % 7);
            rangeTags.push_back(tag);
        }
    }
    timeOnFreshCopies(state, rows, [&sessionTags, &rangeTags](Rows input) {
        return assignTags(std::move(input), sessionTags, rangeTags);
    });
}

/// 200 activity days, each with 1000 heart-rate samples: 200,000 sample rows once expanded.
Rows activityRowsWithSamples()
{
    Rows rows;
    const DateTime start = DateTime::local(2024, 3, 1);
    for (int day = 0; day < 200; ++day) {
        const DateTime midnight = start.addCalendarDays(day);
        ValueList samples;
        samples.reserve(1000);
        // Samples are one minute apart, so the last lies 999 minutes, or 16 hours 39 minutes,
        // after midnight. A day's samples thus stay inside that day and touch 17 different hours
        // when rolled up.
        for (int i = 0; i < 1000; ++i)
            samples.emplace_back(Row{{"time", midnight.add(std::chrono::seconds(60 * i))},
                                     {"activity.hr", 55 + i % 90}});
        // The samples are nested as a list of rows in one cell next to the day's step count, the
        // shape that expandSamples is meant to unfold. The list is moved in, as it is rebuilt for
        // the next day.
        rows.push_back(Row{{"activity.day", midnight},
                           {"activity.steps", 8000 + day},
                           {"activity.hr_samples", std::move(samples)}});
    }
    return rows;
}

void postProcess200kSampleRowsOnAWorker(benchmark::State &state)
{
    const Rows rows = activityRowsWithSamples();
    QThreadPool pool;
    pool.setMaxThreadCount(4);
    // Argument 0 runs without a rollup and argument 1 with hourly averages; timeframe and type are
    // set or left empty together.
    const auto rollup = state.range(0) != 0;
    for (auto _ : state) {
        // The rows are copied into the input inside the timed part, unlike in timeOnFreshCopies,
        // because the same rows serve every round.
        PostProcessNoTagsInput input{
            .expandSamples = true,
            .mappedValues = rows,
            .metrics = {QStringLiteral("activity.hr_samples"), QStringLiteral("activity.steps")},
            .orderBy = QStringLiteral("date"),
            .orderDirection = OrderType::Ascending,
            .performDateCombining = true,
            .regularFilters = std::nullopt,
            .rollupTimeframe = rollup ? std::optional(RollupTimeframe::Hour) : std::nullopt,
            .rollupType = rollup ? std::optional(RollupType::Avg) : std::nullopt};
        // The input is moved into the task, so the worker owns its rows. result() then blocks
        // until the task is done, so a single task is in flight although the pool allows four
        // threads.
        auto future = QtConcurrent::run(&pool, metricQueryPostProcessNoTags, std::move(input));
        benchmark::DoNotOptimize(future.result());
    }
}

} // namespace

BENCHMARK(filtersOver100kRows)->Unit(benchmark::kMillisecond);
BENCHMARK(tagEnrichment100kRows500Tags)->Unit(benchmark::kMillisecond);
// The work happens on a pool thread, so wall time is measured; the CPU time of the waiting thread
// would leave it out.
BENCHMARK(postProcess200kSampleRowsOnAWorker)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication(argc, argv);
}
