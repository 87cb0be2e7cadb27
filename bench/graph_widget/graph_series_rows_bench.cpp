/*
 * Measures one host-driven edit in a series list: a fixed set of series is shown once, and each
 * timed pass changes one series and hands the whole vector back through setInputs. Registry,
 * metrics and list are built before the timed loop, so only the update and its layout are counted.
 */
#include "runtime/service_registry.h"
#include "screens/common_components/graph/graph_metric_list/graph_data_selector.h"
#include "screens/common_components/graph/graph_metric_list/graph_variable_list.h"
#include "tests/support/fixed_custom_metrics.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using tavrolo::graph::GraphVariableList;
using tavrolo::graph::GraphVariableListInputs;
using tavrolo::widget_spec::CalculationType;
using tavrolo::widget_spec::TavroloVariable;

constexpr int listSeries = 10;
constexpr int offeredMetrics = 400;

std::vector<TavroloVariable> tenSeries()
{
    std::vector<TavroloVariable> series;
    for (int i = 0; i < listSeries; ++i) {
        TavroloVariable variable;
        variable.key = QStringLiteral("series-%1").arg(i);
        // Steps of seven spread the chosen metrics from 0 to 63, so each one is among the 400
        // names registered below.
        variable.metric = QStringLiteral("custom.metric_%1").arg(i * 7);
        variable.name = QStringLiteral("Series %1").arg(i);
        variable.position = i;
        variable.color = {0xFF3366CCU + static_cast<std::uint32_t>(i)};
        series.push_back(std::move(variable));
    }
    return series;
}

// One edit in a 10-series desktop list (the fifth series' calculation), handed back by the host
// as the editors do: the list re-syncs its rows in place and lays them out. The metric picker
// offers 400 metrics. Target 16 ms.
void BM_OneEditResyncsTenSeriesRows(benchmark::State &state)
{
    tavrolo::runtime::ServiceRegistry registry;
    QStringList names;
    for (int i = 0; i < offeredMetrics; ++i)
        names << QStringLiteral("custom.metric_%1").arg(i);
    tavrolo::testing::registerCustomMetricsNamed(registry, names);

    auto variables = tenSeries();
    GraphVariableList list({.variables = variables}, {}, registry);
    list.resize(1280, 2000);
    list.show();
    // Handles the events of the first showing now, so they don't fall into the first timed pass.
    QCoreApplication::processEvents();
    bool toggle = false;
    for (auto _ : state) {
        // Flipping the value makes each pass differ from the one before; equal inputs could leave
        // nothing to re-sync.
        toggle = !toggle;
        variables[4].calculationType = toggle ? CalculationType::Average : CalculationType::Sum;
        list.setInputs(GraphVariableListInputs{.variables = variables});
        // Delivers posted layout requests at once, since no event loop runs here; without it the
        // layout would stay outside the measured time.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

} // namespace

BENCHMARK(BM_OneEditResyncsTenSeriesRows)->Unit(benchmark::kMillisecond);
