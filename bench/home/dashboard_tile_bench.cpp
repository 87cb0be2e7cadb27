// Dashboard tiles: a dashboard's worth of tiles built at once (their controllers included;
// building runs no query), and a 5,000-row table widget scrolled a page per frame. The build
// is the application's road: the tiles are built over the services of its own start-up, which
// decide the controls they carry, under its home page controller. The scroll is the table's
// own paint, its rows handed over by the benchmark.
#include "bench/support/app_composition.h"
#include "bench/support/qt_benchmark_main.h"
#include "bench/support/scrolled_frames.h"
#include "common_components/widget_controllers/widget_controller_registry.h"
#include "config/app_directory.h"
#include "features/home/home_page_controller.h"
#include "screens/common_components/query_widgets/data_table/data_table_with_data_query_controller.h"
#include "screens/home/dashboard_widget/list_widget_content.h"
#include "screens/home/dashboard_widget/tavrolo_widget_widget.h"
#include "screens/home/ui/home_dashboard_scope.h"
#include "tests/support/temp_app_folder.h"
#include "ui_kit/content_widgets/tavrolo_data_table.h"

#include <QApplication>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

using tavrolo::metric_query::Row;
using tavrolo::metric_query::Rows;
using tavrolo::widget_spec::TavroloWidgetSpecV2;
namespace home = tavrolo::home;
namespace spec = tavrolo::widget_spec;

QCoro::Task<Rows> answer(Rows rows)
{
    co_return rows;
}

TavroloWidgetSpecV2 widgetOf(int index)
{
    const spec::WidgetPresentation presentations[] = {
        spec::TablePresentation{},
        spec::ProgressBarPresentation{.target = 100},
        spec::StatCardPresentation{},
        spec::ChartPresentation{},
        spec::ClockGraphPresentation{},
        spec::NotePresentation{},
    };
    spec::MetricsQueryData data;
    data.dataset = QStringLiteral("training");
    data.metrics = {{.key = QStringLiteral("m"),
                     .metric = QStringLiteral("training.distance"),
                     .name = QStringLiteral("training.distance")}};
    return TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("w%1").arg(index),
                                           .title = QStringLiteral("Widget %1").arg(index),
                                           .data = data,
                                           .presentation = presentations[index % 6]});
}

void BM_BuildThirtyTiles(benchmark::State &state)
{
    const tavrolo::testing::TempAppFolder folder;
    std::optional<tavrolo::bench::AppComposition> app;
    app.emplace();
    tavrolo::runtime::ServiceRegistry &registry = app->registry();
    // Its start-up loads the dashboards, as before the application shows a grid.
    const auto homePage = registry.find<home::HomePageController>();
    while (homePage->isLoading.value())
        QApplication::processEvents();
    std::vector<TavroloWidgetSpecV2> specs;
    for (int i = 0; i < 30; ++i)
        specs.push_back(widgetOf(i));
    const int registered = registry.size();
    std::size_t built = 0;
    for (auto _ : state) {
        auto *grid = new QWidget;
        home::HomeDashboardScope scope(homePage, {}, grid);
        for (const TavroloWidgetSpecV2 &widget : specs)
            new home::TavroloWidgetWidget(
                widget, false, std::nullopt, grid, home::TileEnvironment{.registry = &registry});
        state.PauseTiming();
        built = static_cast<std::size_t>(grid->findChildren<QWidget *>().size());
        // Deleted before the loop turns: the controllers' first fetches never start.
        delete grid;
        for (const TavroloWidgetSpecV2 &widget : specs)
            registry.remove<tavrolo::widget_controllers::AbstractTavroloWidgetController>(
                widget.id());
        const bool cleared = registry.size() == registered;
        state.ResumeTiming();
        if (!cleared) {
            state.SkipWithError("the tiles left registrations behind");
            break;
        }
    }
    // What the tiles hold: their controls follow the services found.
    state.counters["widgets"] = static_cast<double>(built);
    app.reset();
}

BENCHMARK(BM_BuildThirtyTiles)->Unit(benchmark::kMillisecond);

/// One frame: the table scrolled on by a page and its viewport painted. The table's paint: only
/// its controller is registered.
void BM_ScrollFiveThousandRowTable(benchmark::State &state)
{
    tavrolo::runtime::ServiceRegistry registry;
    spec::TablePresentation table;
    table.columns = {QStringLiteral("training.start_time"), QStringLiteral("training.distance")};
    const TavroloWidgetSpecV2 widget = widgetOf(0).copyWith({.presentation = table});
    Rows rows;
    for (int i = 0; i < 5000; ++i)
        rows.push_back(Row{{"id", QStringLiteral("s%1").arg(i)},
                           {"training.start_time",
                            tavrolo::common::DateTime::local(2020, 1, 1, 7).addCalendarDays(i)},
                           {"training.distance", 1000.0 + i}});
    tavrolo::widget_controllers::getOrCreateWidgetController<
        tavrolo::query_widgets::DataTableWithDataQueryController>(
        widget.id(),
        [&] {
            return std::make_shared<tavrolo::query_widgets::DataTableWithDataQueryController>(
                tavrolo::metric_query::DomainType::Training,
                widget,
                registry,
                [rows](tavrolo::metric_query::MetricQueryParameters) { return answer(rows); });
        },
        registry);
    home::ListWidgetContent content(widget, std::nullopt, false, {}, registry);
    content.resize(900, 700);
    content.show();
    for (int i = 0; i < 50 && !content.findChild<tavrolo::content_widgets::TavroloDataTable *>();
         ++i)
        QApplication::processEvents();
    auto *shown = content.findChild<tavrolo::content_widgets::TavroloDataTable *>();
    if (!shown) {
        state.SkipWithError("the table was not shown");
        return;
    }
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    QTableView *view = shown->view();
    if (view->viewport()->size().isEmpty()) {
        state.SkipWithError("the table was not laid out");
        return;
    }
    tavrolo::bench::scrollAPageEach(state, *view);
    state.counters["rows"] = static_cast<double>(view->model()->rowCount());
    registry.deleteAll();
}

BENCHMARK(BM_ScrollFiveThousandRowTable)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
