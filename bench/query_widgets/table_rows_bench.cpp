// The table widget's in-memory work on 5,000 sessions: ordering, tag extraction and the row limit
// after a fetch, and the adapter's comparison of a refetch with the rows it holds.
#include "screens/common_components/query_widgets/data_table/list_widget_state_notifier.h"
#include "screens/common_components/query_widgets/data_table/table_rows.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using tavrolo::common::DateTime;
using tavrolo::metric_query::Row;
using tavrolo::metric_query::Rows;
using tavrolo::metric_query::ValueList;

// Every third index from 0 carries tag objects, which makes 1,667 tagged sessions out of 5,000.
constexpr int rowCount = 5000;

/// Ten keys a row, shuffled start times and two tag objects on every third session.
Rows sessions()
{
    // The fixed seed makes repeated calls in one build return the same rows, so the three
    // benchmarks work on equal data.
    std::mt19937 random(7);
    // The offsets span 1,095 days from 1 January 2022, so the latest start falls on 31 December
    // 2024, before the `now` used below. Two sessions may draw the same minute.
    std::uniform_int_distribution<int> minutes(0, 60 * 24 * 365 * 3);
    const DateTime base = DateTime::local(2022, 1, 1);
    Rows rows;
    rows.reserve(rowCount);
    for (int i = 0; i < rowCount; ++i) {
        Row row{{"id", QStringLiteral("session-%1").arg(i)},
                {"training.start_time", base.add(std::chrono::minutes(minutes(random)))},
                {"training.type", i % 3 == 0 ? "Running" : "Cycling"},
                {"training.distance", 5000.0 + i},
                {"training.duration", 1800 + i},
                {"training.hr_average", 120 + i % 40},
                {"training.hr_max", 160 + i % 30},
                {"training.calories", 400 + i % 300},
                {"training.ascent", 50.0 + i % 200},
                {"tags", i % 3 == 0 ? "easy, hills" : ""}};
        // Untagged rows lack the _tagObjects key altogether rather than holding an empty list. The
        // ids contain the row index, so no tag is shared between sessions, and each tag object
        // leaves out a key that the other one has.
        if (i % 3 == 0) {
            row.set(QStringLiteral("_tagObjects"),
                    ValueList{Row{{"id", QStringLiteral("t%1").arg(i)}, {"tagTypeCode", "easy"}},
                              Row{{"id", QStringLiteral("u%1").arg(i)}, {"color", "#ff0000"}}});
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void BM_ShapeTableRows(benchmark::State &state)
{
    const Rows fetched = sessions();
    // A fixed time keeps the input the same whatever day the benchmark is run.
    const DateTime now = DateTime::local(2025, 3, 1);
    // The limit keeps 50 of the 5,000 rows, and the ordering key holds shuffled times, so the
    // input doesn't arrive already sorted.
    const tavrolo::query_widgets::TableRowShape shape{
        .orderBy = QStringLiteral("training.start_time"), .maxItems = 50, .collectTags = true};
    for (auto _ : state) {
        // shapeTableRows is handed its rows by move, so each iteration needs a new copy. That copy
        // is part of the measured time.
        Rows rows = fetched;
        auto shaped = tavrolo::query_widgets::shapeTableRows(std::move(rows), shape, now);
        benchmark::DoNotOptimize(shaped);
    }
}

BENCHMARK(BM_ShapeTableRows)->Unit(benchmark::kMillisecond);

void BM_ExtractTags(benchmark::State &state)
{
    // The rows are passed as they are, without the per-iteration copy that BM_ShapeTableRows
    // makes, so the two times don't differ by the shaping alone.
    const Rows fetched = sessions();
    const DateTime now = DateTime::local(2025, 3, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(tavrolo::query_widgets::extractTagModelsFromResults(fetched, now));
}

BENCHMARK(BM_ExtractTags)->Unit(benchmark::kMillisecond);

void BM_CompareRefetchedRows(benchmark::State &state)
{
    const Rows held = sessions();
    // Equal entry by entry, but separate copies: every value is compared.
    Rows fresh;
    fresh.reserve(held.size());
    for (const Row &row : held) {
        Row copy;
        // Entries are appended in the order they are read, so key order matches as well as the
        // values.
        for (const auto &entry : row)
            copy.append(entry.key, entry.value);
        fresh.push_back(std::move(copy));
    }
    // The two sets are equal, so no early mismatch can cut the comparison short: this is its
    // longest path.
    for (auto _ : state)
        benchmark::DoNotOptimize(tavrolo::query_widgets::rowsEqualEntryByEntry(held, fresh));
}

BENCHMARK(BM_CompareRefetchedRows)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
