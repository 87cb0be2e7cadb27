#include "common_components/widget_controllers/widget_controller_registry.h"
#include "runtime/service_registry.h"
#include "screens/common_components/graph/graph_widget_state_notifier.h"
#include "screens/common_components/graph/graph_with_data_query.h"
#include "tests/screens/common_components/graph/daily_chart_rows.h"

#include <QDate>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using tavrolo::chart_core::TavroloVariableWithData;
using tavrolo::graph::GraphWidgetStateNotifier;
using tavrolo::graph::GraphWithDataQuery;
using tavrolo::graph::GraphWithDataQueryController;
using tavrolo::widget_spec::TavroloWidgetSpecV2;

constexpr int cardSeriesCount = 6;
constexpr int cardDays = 3650;

std::vector<TavroloVariableWithData> tenYearSeries()
{
    std::vector<TavroloVariableWithData> list;
    for (int i = 0; i < cardSeriesCount; ++i) {
        TavroloVariableWithData series;
        const std::string metric = "metric" + std::to_string(i);
        series.variable.key = QString::fromStdString(metric);
        series.variable.metric = series.variable.key;
        for (int day = 0; day < cardDays; ++day)
            tavrolo::graph::appendDayRows(series, QDate(2015, 1, 1).addDays(day), day % 97);
        list.push_back(std::move(series));
    }
    return list;
}

/// A graph card showing six series of ten years of days.
struct ShownCard
{
    ShownCard()
    {
        const auto spec = TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("graph")});
        controller =
            tavrolo::widget_controllers::getOrCreateWidgetController<GraphWithDataQueryController>(
                spec.id(),
                [this, spec] {
                    return std::make_shared<GraphWithDataQueryController>(spec, registry);
                },
                registry);
        controller->seriesData.set(tenYearSeries());
        controller->hasData.set(true);
        adapter = std::make_unique<GraphWidgetStateNotifier>(spec, spec.id(), registry);
        view = std::make_unique<GraphWithDataQuery>(
            tavrolo::graph::GraphWithDataQueryInputs{.widgetId = spec.id()},
            adapter.get(),
            registry);
    }

    tavrolo::runtime::ServiceRegistry registry;
    std::shared_ptr<GraphWithDataQueryController> controller;
    std::unique_ptr<GraphWidgetStateNotifier> adapter;
    std::unique_ptr<GraphWithDataQuery> view;
};

// The end of a run that found what the card shows: the controller publishes its eight values
// again and the card's adapter drops each on its unchanged revision, so the chart is left
// alone. Target 1 ms.
void BM_GraphCardResyncAfterUnchangedRun(benchmark::State &state)
{
    ShownCard card;
    GraphWithDataQueryController &c = *card.controller;
    for (auto _ : state) {
        c.isLoading.refresh();
        c.hasData.refresh();
        c.hasError.refresh();
        c.errorMessage.refresh();
        c.graphConfig.refresh();
        c.seriesData.refresh();
        c.dateRange.refresh();
        c.correlationData.refresh();
    }
    if (card.view->chartBuilds() != 1)
        state.SkipWithError("the chart was built again");
}

// For comparison: the same list published as a new revision, which the adapter has to compare
// element by element.
void BM_GraphCardComparesAnEqualNewRevision(benchmark::State &state)
{
    ShownCard card;
    for (auto _ : state)
        card.controller->seriesData.update([](auto & /*unchanged*/) {});
}

} // namespace

BENCHMARK(BM_GraphCardResyncAfterUnchangedRun)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphCardComparesAnEqualNewRevision)->Unit(benchmark::kMillisecond);
