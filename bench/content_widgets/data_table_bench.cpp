// The data table at its largest: 10,000 rows of sessions, sorted by a data column and by date,
// and scrolled a page per frame with a route sketch of 600 points in every row.
#include "bench/support/qt_benchmark_main.h"
#include "bench/support/scrolled_frames.h"
#include "ui_kit/content_widgets/data_table_sort.h"
#include "ui_kit/content_widgets/tavrolo_data_table.h"

#include <QApplication>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

using tavrolo::metric_query::Row;
using tavrolo::metric_query::Rows;
using tavrolo::metric_query::Value;
using tavrolo::metric_query::ValueList;

constexpr int rowCount = 10000;
// With 10,000 rows this makes six million trail points, all built before the scrolling is timed.
constexpr int trailPoints = 600;

/// A wandering run of a few kilometres, as the range reader writes it.
ValueList makeTrail(std::mt19937 &random)
{
    // Headings are in radians. The first draw is scaled by 30, a spread of 2.4, so trails set off
    // in widely different directions; later draws bend them by about 0.08 per step.
    std::normal_distribution<double> turn(0.0, 0.08);
    ValueList trail;
    double latitude = 60.17;
    double longitude = 24.94;
    double heading = turn(random) * 30;
    for (int i = 0; i < trailPoints; ++i) {
        heading += turn(random);
        // Near 60 degrees north a degree of longitude is about half as long as one of latitude, so
        // the longitude step is twice as large to keep the strides even.
        latitude += 0.00005 * std::sin(heading);
        longitude += 0.0001 * std::cos(heading);
        trail.emplace_back(Row{{QStringLiteral("latitude"), latitude},
                               {QStringLiteral("longitude"), longitude},
                               {QStringLiteral("time"), std::int64_t{i}}});
    }
    return trail;
}

/// Sessions with distances (some missing, some texts), start times and trails.
Rows makeRows(bool withTrails)
{
    // The fixed seed makes repeated runs of the same build sort and draw the same data.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> distance(1000, 42000);
    Rows rows;
    rows.reserve(rowCount);
    const auto start = tavrolo::common::DateTime::local(2020, 1, 1, 7);
    for (int i = 0; i < rowCount; ++i) {
        Value value = distance(random);
        // Out of 10,000 rows 200 become null and 101 become text. The null test comes first, so
        // row 4850, a multiple of both 50 and 97, is null.
        if (i % 50 == 0)
            value = nullptr;
        else if (i % 97 == 0)
            value = QStringLiteral("n/a");
        // Start dates repeat after 2,000 rows, so five rows share each one and the date sort has
        // to deal with ties.
        Row row{{QStringLiteral("training.id"), QStringLiteral("s%1").arg(i)},
                {QStringLiteral("training.start_time"), start.addCalendarDays(i % 2000)},
                {QStringLiteral("training.distance"), value}};
        if (withTrails)
            row.set(QStringLiteral("crumbTrailLocations"), makeTrail(random));
        rows.push_back(std::move(row));
    }
    return rows;
}

void BM_SortTenThousandRowsByValue(benchmark::State &state)
{
    const Rows source = makeRows(false);
    bool ascending = true;
    for (auto _ : state) {
        // Sorting works in place, so each iteration needs a fresh unsorted copy; otherwise later
        // rounds would start from sorted rows. The pause keeps the copying out of the result.
        state.PauseTiming();
        Rows rows = source;
        state.ResumeTiming();
        tavrolo::content_widgets::sortRowsByCellValue(
            rows, QStringLiteral("training.distance"), ascending);
        // Directions alternate between iterations, so the reported time is a mix of ascending and
        // descending sorts.
        ascending = !ascending;
        benchmark::DoNotOptimize(rows.data());
    }
}

BENCHMARK(BM_SortTenThousandRowsByValue)->Unit(benchmark::kMillisecond);

void BM_SortTenThousandRowsByDate(benchmark::State &state)
{
    const Rows source = makeRows(false);
    // Taken once, so all iterations sort against the same moment.
    const auto now = tavrolo::common::DateTime::now();
    for (auto _ : state) {
        state.PauseTiming();
        Rows rows = source;
        state.ResumeTiming();
        tavrolo::content_widgets::sortRowsByDate(rows, false, now);
        benchmark::DoNotOptimize(rows.data());
    }
}

BENCHMARK(BM_SortTenThousandRowsByDate)->Unit(benchmark::kMillisecond);

/// One frame: the view scrolled on by a page and its viewport painted.
void BM_ScrollTenThousandRowsWithRouteSketches(benchmark::State &state)
{
    tavrolo::content_widgets::TavroloDataTableInputs inputs;
    *inputs.rows = makeRows(true);
    inputs.columns = {QStringLiteral("training.distance"),
                      QStringLiteral("position_samples"),
                      QStringLiteral("tags")};
    tavrolo::content_widgets::TavroloDataTable table(inputs);
    table.resize(1000, 800);
    // Showing the table and draining the event queue gets the first layout and pending events out
    // of the way before frames are timed.
    table.show();
    QApplication::processEvents();
    QTableView *view = table.view();
    tavrolo::bench::scrollAPageEach(state, *view);
}

BENCHMARK(BM_ScrollTenThousandRowsWithRouteSketches)->Unit(benchmark::kMillisecond);

} // namespace

// The table is a widget, so this needs a QApplication rather than a QGuiApplication.
int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
