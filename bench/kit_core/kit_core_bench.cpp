/*
 * Measures how fast single values are turned into display text when the keys, value types and unit
 * systems are mixed. A small table of key and value pairs is repeated to the requested size before
 * timing starts, and the timed loop then passes each cell to the formatter, alternating between
 * imperial and metric units. The result is reported as time per full pass and as cells per second.
 */
#include "ui_kit/kit_core/format_utils.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <vector>

namespace {

using tavrolo::common::DateTime;
using tavrolo::common::Microseconds;
using tavrolo::kit_core::attemptToFormatVariableData;
using tavrolo::kit_core::VariableValue;

struct Cell
{
    QString key;
    VariableValue value;
};

// Keys of every format and of none, with the kinds of values a query row carries.
std::vector<Cell> mixedCells(int count)
{
    // One time is passed as epoch milliseconds and the other as a DateTime, so both forms of a
    // clock time are formatted.
    const std::int64_t morning = DateTime::local(2024, 5, 5, 7, 5).millisecondsSinceEpoch();
    const std::array<Cell, 12> kinds{{
        {QStringLiteral("training.distance"), 12345.0},
        {QStringLiteral("garmin.training.distance.sum"), std::int64_t{8000}},
        {QStringLiteral("sleep.start_time"), std::int64_t{morning}},
        {QStringLiteral("sleep.end_time"), DateTime::local(2024, 5, 5, 23, 15)},
        {QStringLiteral("sleep.start_time_from_midnight_hours"), 22.5},
        {QStringLiteral("sleep.duration"), std::int64_t{27000}},
        {QStringLiteral("training.hr_zone_3"), 3725.0},
        {QStringLiteral("stress.stress_high"), std::int64_t{90}},
        {QStringLiteral("training.speed_avg"), 3.0},
        {QStringLiteral("training.tss"), 87.456},
        {QStringLiteral("training.type"), QStringLiteral("running")},
        {QStringLiteral("training.moving_time"), Microseconds(std::chrono::seconds(3725))},
    }};
    std::vector<Cell> cells;
    cells.reserve(static_cast<std::size_t>(count));
    // The index wraps at the twelve kinds, so cell 12 is the distance of cell 0 again.
    for (int i = 0; i < count; ++i)
        cells.push_back(kinds[static_cast<std::size_t>(i) % kinds.size()]);
    return cells;
}

void formatMixedKeys(benchmark::State &state)
{
    const std::vector<Cell> cells = mixedCells(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const Cell &cell : cells) {
            // The cell's offset in the vector gives its index, and even ones use imperial units.
            // Twelve is even, so a kind keeps its unit system: cells 0, 12 and 24 are imperial,
            // cells 1, 13 and 25 metric.
            benchmark::DoNotOptimize(attemptToFormatVariableData(
                cell.key, cell.value, {.useImperialUnits = (&cell - cells.data()) % 2 == 0}));
        }
    }
    // Iterations times cells gives the total the library divides by time.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(formatMixedKeys)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
