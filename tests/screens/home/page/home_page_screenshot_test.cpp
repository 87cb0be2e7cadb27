/*
 * Renders the home page in the light and dark themes and saves both pictures side by side. shoot()
 * makes the sample widgets, registers controllers with fixed answers for them and uses real tiles.
 * shootWith() then stores the dashboard, starts the controller and builds the page inside the
 * window being shot. The controllers come first, so the tiles have rows to show. A test passes
 * once the picture file exists; its content is not compared with anything.
 */
#include "common_components/widget_controllers/widget_controller_registry.h"
#include "features/dashboard/premade_dashboards.h"
#include "home_page_fixture.h"
#include "l10n/app_localizations.h"
#include "screens/common_components/query_widgets/data_table/data_table_with_data_query_controller.h"
#include "screens/common_components/query_widgets/progress/progress_bar_controller.h"
#include "screens/home/dashboard_widget/tavrolo_widget_widget.h"
#include "support/screenshots.h"
#include "support/window_shots.h"
#include "tests/features/home/fixed_rows.h"

#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::home::testing {
namespace {

using dashboard::DashboardLayoutType;
using widget_spec::TavroloWidgetSpecV2;

// Replaces the title and data that widgetOf() set, so all sample widgets ask for the same single
// metric.
TavroloWidgetSpecV2 queried(TavroloWidgetSpecV2 widget, const char *title)
{
    widget_spec::MetricsQueryData data;
    data.dataset = QStringLiteral("training");
    data.metrics = {{.key = QStringLiteral("pb_metric"),
                     .metric = QStringLiteral("training.distance"),
                     .name = QStringLiteral("training.distance")}};
    return widget.copyWith({.title = QString::fromLatin1(title), .data = data});
}

/// Four query widgets answered by fixed rows: two tables, a bar and a gauge.
std::vector<TavroloWidgetSpecV2> dashboardWidgets(DashboardLayoutType type)
{
    widget_spec::TablePresentation table;
    table.columns = {QStringLiteral("training.start_time"), QStringLiteral("training.distance")};
    const bool lanes = type == DashboardLayoutType::Lane;
    // Takes both placements of a widget and applies the one that fits the dashboard type. The
    // gauge, for example, sits at 7, 2 and is 4 wide in the grid, but becomes the second card of
    // lane 1 with width 2 in lanes. The height gh is used for both.
    auto place = [lanes](TavroloWidgetSpecV2 widget,
                         int gx,
                         int gy,
                         int gw,
                         int gh,
                         int lane,
                         int z,
                         int laneWidth) {
        return widget.copyWithLayout([=](widget_spec::WidgetLayout &l) {
            l.x = lanes ? lane : gx;
            l.y = lanes ? 0 : gy;
            l.z = lanes ? z : 0;
            l.width = lanes ? laneWidth : gw;
            l.height = gh;
        });
    };
    // In the grid the tiles leave no gap: "runs" fills columns 0 to 6 of rows 0 to 3, the bar and
    // the gauge stack in columns 7 to 10 beside it, and "long" spans all eleven columns from row
    // 4.
    return {
        place(queried(widgetOf("runs", table), "Recent runs"), 0, 0, 7, 4, 0, 0, 4),
        place(queried(widgetOf("bar", widget_spec::ProgressBarPresentation{.target = 200}),
                      "March distance"),
              7,
              0,
              4,
              2,
              1,
              0,
              4),
        place(
            queried(widgetOf("gauge",
                             widget_spec::ProgressBarPresentation{.target = 120, .circular = true}),
                    "Weekly goal"),
            7,
            2,
            4,
            2,
            1,
            1,
            2),
        place(queried(widgetOf("long", table), "Long runs"), 0, 4, 11, 3, 1, 2, 4),
    };
}

class HomePageScreenshotTest : public HomePageTest
{
protected:
    // Registers a controller under each widget's id in the fixture's registry, the same registry
    // realTiles() hands to the tiles. This has to happen before the page is built, or the tiles
    // would have no prepared answers to find.
    void answerQueries(const std::vector<TavroloWidgetSpecV2> &widgets)
    {
        for (const auto &widget : widgets) {
            // Everything that is not a table is taken for a progress bar, which holds for the four
            // sample widgets. A new kind of widget needs a branch of its own.
            if (widget.view() == widget_spec::WidgetView::Table)
                widget_controllers::getOrCreateWidgetController<
                    query_widgets::DataTableWithDataQueryController>(
                    widget.id(),
                    [&] {
                        return std::make_shared<query_widgets::DataTableWithDataQueryController>(
                            metric_query::DomainType::Training,
                            widget,
                            registry,
                            answering(dailyRuns({10200, 5400, 21100, 8000, 12600, 7300})));
                    },
                    registry);
            else
                widget_controllers::getOrCreateWidgetController<
                    query_widgets::ProgressBarController>(
                    widget.id(),
                    [&] {
                        return std::make_shared<query_widgets::ProgressBarController>(
                            widget, registry, answering(twoDistanceDays()));
                    },
                    registry);
        }
    }

    HomePageHooks realTiles()
    {
        HomePageHooks with = hooks();
        with.tileBuilder = [this](QWidget *parent, const TavroloWidgetSpecV2 &widget) {
            return new TavroloWidgetWidget(
                widget, false, std::nullopt, parent, TileEnvironment{.registry = &registry});
        };
        return with;
    }

    // For the sample widgets only; other widgets go straight to shootWith() with their own tiles.
    void shoot(DashboardLayoutType type, const QString &name, QSize size, bool editing = false)
    {
        const auto widgets = dashboardWidgets(type);
        answerQueries(widgets);
        shootWith(widgets, type, name, size, editing, realTiles());
    }

    void shootWith(const std::vector<TavroloWidgetSpecV2> &widgets,
                   DashboardLayoutType type,
                   const QString &name,
                   QSize size,
                   bool editing,
                   const HomePageHooks &tiles)
    {
        // The dashboard is stored before start(), so the controller has it from the beginning.
        repository->rows = {dashboardWith(type, widgets)};
        auto &home = start();
        home.enabledIntegrationNames.set({});
        // Marking the empty list as loaded tells "no integrations" apart from "not known yet".
        home.enabledIntegrationNamesLoaded.set(true);
        if (editing)
            tavrolo::testing::awaitTask(home.toggleDashboardEditing());
        const auto [light, dark] = tavrolo::testing::shootWindowInBothThemes(
            *theme,
            size,
            [this, &tiles](QWidget &window) {
                auto *column = new QVBoxLayout(&window);
                column->setContentsMargins(0, 0, 0, 0);
                // The window is the page's parent and owns it. With no margins around it, the page
                // fills the whole picture.
                column->addWidget(
                    new HomePage(registry.find<HomePageController>(), tiles, registry, &window));
            },
            // The rows and the gauge ease in.
            [](QWidget &) {});
        EXPECT_TRUE(QFileInfo::exists(tavrolo::testing::saveSideBySide(light, dark, name)));
    }
};

TEST_F(HomePageScreenshotTest, GridDashboard)
{
    shoot(DashboardLayoutType::Grid, QStringLiteral("home-grid.png"), {1280, 800});
}

// The page beside the open sidebar of a 1280 px window: the cycling dashboard, laid out for
// twelve columns, on nine.
TEST_F(HomePageScreenshotTest, PremadeCyclingDashboardBesideTheSidebar)
{
    const auto premades = dashboard::getPremadeDashboards(
        l10n::AppLocalizations::english(), QStringLiteral("garmin"), QStringLiteral("oura"));
    // Framed titles show where each tile lands.
    HomePageHooks framed = hooks();
    // These labels only print their title and ask for no data, so no query controllers are
    // registered for this picture.
    framed.tileBuilder = [](QWidget *parent, const TavroloWidgetSpecV2 &widget) {
        auto *tile = new QLabel(widget.title(), parent);
        tile->setFrameShape(QFrame::Box);
        tile->setAlignment(Qt::AlignCenter);
        return tile;
    };
    shootWith(premades.at(1).widgets,
              DashboardLayoutType::Grid,
              QStringLiteral("home-premade-cycling.png"),
              {1030, 1000},
              false,
              framed);
}

TEST_F(HomePageScreenshotTest, LaneDashboard)
{
    shoot(DashboardLayoutType::Lane, QStringLiteral("home-lanes.png"), {1280, 800});
}

TEST_F(HomePageScreenshotTest, PhoneDashboardInEditMode)
{
    // Stored as a grid, but at 500 wide the page is meant to take its phone form; the last
    // argument turns on edit mode.
    shoot(DashboardLayoutType::Grid, QStringLiteral("home-phone.png"), {500, 900}, true);
}

} // namespace
} // namespace tavrolo::home::testing
