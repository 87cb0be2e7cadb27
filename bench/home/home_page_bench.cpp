// The home page switching between two 20-widget grid dashboards whose widget controllers are
// warm (their answers come at once): the first paint after the switch, and the paint once the
// switch's reload of every widget has come back into the tiles. Both are the application's
// roads: the page, its controller and the tiles live over the services of its own start-up;
// only the widgets' answers are the benchmark's.
#include "bench/support/app_composition.h"
#include "bench/support/qt_benchmark_main.h"
#include "common_components/widget_controllers/widget_controller_registry.h"
#include "config/app_directory.h"
#include "features/home/home_page_controller.h"
#include "runtime/tasks.h"
#include "screens/common_components/query_widgets/data_table/data_table_with_data_query_controller.h"
#include "screens/common_components/query_widgets/progress/progress_bar_controller.h"
#include "screens/home/dashboard_widget/tavrolo_widget_widget.h"
#include "screens/home/page/home_page.h"
#include "tests/support/temp_app_folder.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

using tavrolo::metric_query::Row;
using tavrolo::metric_query::Rows;
using tavrolo::widget_spec::TavroloWidgetSpecV2;
namespace home = tavrolo::home;
namespace spec = tavrolo::widget_spec;
namespace qw = tavrolo::query_widgets;

// Takes the rows by value, so the coroutine frame owns them for as long as the task lives. The
// body never awaits anything, so the result is there without a turn of the event loop.
QCoro::Task<Rows> answer(Rows rows)
{
    co_return rows;
}

// Builds a fresh set on each call: s1 to s8, one row a day from 1 to 8 March 2025 at 07:00 local
// time, with distances from 1000 to 8000. The keys match the two columns that widgetOf gives its
// tables.
Rows rows()
{
    Rows out;
    for (int day = 1; day <= 8; ++day)
        out.push_back(
            Row{{"id", QStringLiteral("s%1").arg(day)},
                {"training.start_time", tavrolo::common::DateTime::local(2025, 3, day, 7)},
                {"training.distance", 1000.0 * day}});
    return out;
}

// The prefix keeps ids apart between the dashboards (a0 to a19, b0 to b19). This matters because
// controllers are registered under the widget id, and a shared id would make two tiles share one
// controller.
TavroloWidgetSpecV2 widgetOf(const QString &prefix, int index)
{
    spec::MetricsQueryData data;
    data.dataset = QStringLiteral("training");
    data.metrics = {{.key = QStringLiteral("m"),
                     .metric = QStringLiteral("training.distance"),
                     .name = QStringLiteral("training.distance")}};
    spec::TablePresentation table;
    table.columns = {QStringLiteral("training.start_time"), QStringLiteral("training.distance")};
    // Even indexes become tables and odd ones progress bars, ten of each per dashboard. Both
    // branches are wrapped explicitly because the conditional operator needs one common type.
    const spec::WidgetPresentation presentation =
        index % 2 == 0 ? spec::WidgetPresentation(table)
                       : spec::WidgetPresentation(spec::ProgressBarPresentation{.target = 100});
    return TavroloWidgetSpecV2{}
        .copyWith({.id = prefix + QString::number(index),
                   .title = QStringLiteral("Widget %1").arg(index),
                   .data = data,
                   .presentation = presentation})
        .copyWithLayout([index](spec::WidgetLayout &layout) {
            // Three tiles of width 4 fill a row of 12 columns, and rows are 2 high, so no two
            // tiles overlap. Index 7 lands at x = (7 % 3) * 4 = 4, y = (7 / 3) * 2 = 4; the last,
            // 19, at x = 4, y = 12.
            layout.x = (index % 3) * 4;
            layout.y = (index / 3) * 2;
            layout.width = 4;
            layout.height = 2;
        });
}

/// Two dashboards of 20 widgets each, every controller registered and answering at once, on
/// the home page of the application's composition over a new application folder.
struct TwoDashboards
{
    // The order matters: the application first, then its loaded controller, then a registered
    // controller for each widget, and the page last. Tiles are thus built when the answering
    // controllers are already in the registry.
    TwoDashboards()
    {
        app.emplace();
        controller = registry().find<home::HomePageController>();
        // Its start-up loads the stored dashboards first, as before the application shows one.
        while (controller->isLoading.value())
            QApplication::processEvents();
        for (const char *name : {"a", "b"}) {
            const QString prefix = QString::fromLatin1(name);
            tavrolo::dashboard::Dashboard shown;
            shown.name = prefix;
            shown.id = prefix;
            for (int i = 0; i < 20; ++i) {
                const TavroloWidgetSpecV2 widget = widgetOf(prefix, i);
                shown.widgets.push_back(widget);
                register_(widget);
            }
            dashboards.push_back(shown);
        }
        controller->isLoading.set(false);
        // Selected before the page is built, and in step with shown starting at 0.
        controller->selectedDashboard.set(dashboards[0]);
        // The tile builder captures this and reads the registry at call time, so the page must not
        // outlive the fixture. The side panel is an empty widget, which keeps its content out of
        // the measured paint.
        page = std::make_unique<home::HomePage>(
            controller,
            home::HomePageHooks{
                .tileBuilder = [this](QWidget *parent,
                                      const TavroloWidgetSpecV2 &widget) -> QWidget * {
                    return new home::TavroloWidgetWidget(
                        widget, false, std::nullopt, parent, {.registry = &registry()});
                },
                .sidePanel = [](QWidget *parent,
                                std::function<void()>) { return new QWidget(parent); }},
            registry());
        page->resize(1280, 800);
        page->show();
        settle();
    }

    ~TwoDashboards()
    {
        // The page goes first because it and its tiles were built on the registry reached through
        // app.
        page.reset();
        app.reset();
    }

    // The page's tile builder holds the address of this object, so a copy would leave it pointing
    // at the wrong fixture. Declaring these also rules out an implicit move.
    TwoDashboards(const TwoDashboards &) = delete;
    TwoDashboards &operator=(const TwoDashboards &) = delete;

    // Valid only between app.emplace() and app.reset(), since it dereferences the optional.
    [[nodiscard]] tavrolo::runtime::ServiceRegistry &registry() const { return app->registry(); }

    // The controller type follows the widget's view, so a new presentation in widgetOf needs its
    // own branch here: whatever is not a table gets a progress bar controller.
    void register_(const TavroloWidgetSpecV2 &widget)
    {
        // Ignores the query parameters: every widget receives the same eight rows, whatever it
        // asks for.
        const auto answering = [](tavrolo::metric_query::MetricQueryParameters) {
            return answer(rows());
        };
        if (widget.view() == spec::WidgetView::Table)
            tavrolo::widget_controllers::getOrCreateWidgetController<
                qw::DataTableWithDataQueryController>(
                widget.id(),
                [&] {
                    return std::make_shared<qw::DataTableWithDataQueryController>(
                        tavrolo::metric_query::DomainType::Training, widget, registry(), answering);
                },
                registry());
        else
            tavrolo::widget_controllers::getOrCreateWidgetController<qw::ProgressBarController>(
                widget.id(),
                [&] {
                    return std::make_shared<qw::ProgressBarController>(
                        widget, registry(), answering);
                },
                registry());
    }

    static void settle()
    {
        // One event may post another, so the queue gets a fixed 20 passes. Nothing here checks
        // that it has run empty.
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
    }

    /// Shows the other dashboard.
    void flip()
    {
        // Alternates 0, 1, 0, so each call selects a dashboard other than the current one.
        shown = 1 - shown;
        controller->selectedDashboard.set(dashboards[static_cast<std::size_t>(shown)]);
    }

    // Declared first so that it exists before the application starts and is destroyed after every
    // other member.
    tavrolo::testing::TempAppFolder folder;
    std::optional<tavrolo::bench::AppComposition> app;
    std::shared_ptr<home::HomePageController> controller;
    std::vector<tavrolo::dashboard::Dashboard> dashboards;
    std::unique_ptr<home::HomePage> page;
    int shown = 0;
};

void BM_SwitchDashboardAndPaint(benchmark::State &state)
{
    TwoDashboards fixture;
    // The constructor showed "a"; this shows "b" once before timing, so the first timed switch
    // goes back to a dashboard that has already been on screen.
    fixture.flip();
    TwoDashboards::settle();
    for (auto _ : state) {
        fixture.flip();
        // grab() paints into a pixmap at once, without turning the event loop, so work the switch
        // has only queued is not part of this time.
        benchmark::DoNotOptimize(fixture.page->grab());
        state.PauseTiming();
        // Runs the queued work off the clock, so that it does not spill into the next iteration's
        // switch.
        TwoDashboards::settle();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_SwitchDashboardAndPaint)->Unit(benchmark::kMillisecond);

void BM_SwitchDashboardAndFillEveryTile(benchmark::State &state)
{
    TwoDashboards fixture;
    fixture.flip();
    TwoDashboards::settle();
    for (auto _ : state) {
        fixture.flip();
        // What the controller's switch starts: every widget fetches again.
        bool done = false;
        // The controller and the flag are passed as arguments, not captured: the lambda is a
        // temporary that is gone after this statement, while the coroutine may still be suspended.
        // Arguments are kept in the coroutine frame, and the references stay valid because the
        // loop below holds this scope open until the flag is set.
        tavrolo::runtime::fireAndForget(
            [](home::HomePageController &controller, bool &finished) -> QCoro::Task<void> {
                co_await controller.reloadWidgetQueries();
                finished = true;
            }(*fixture.controller, done),
            QStringLiteral("reload"));
        while (!done)
            QApplication::processEvents();
        // Timed here, unlike in the benchmark above: the tiles take in their new data during these
        // passes, before the grab.
        TwoDashboards::settle();
        benchmark::DoNotOptimize(fixture.page->grab());
    }
}

BENCHMARK(BM_SwitchDashboardAndFillEveryTile)->Unit(benchmark::kMillisecond);

} // namespace

// Pages and tiles are widgets, which need a QApplication to exist before they are constructed.
int main(int argc, char **argv)
{
    return tavrolo::bench::runBenchmarksInApplication<QApplication>(argc, argv);
}
