/*
 * Renders four dashboard tiles, two tables and two progress displays, once in light and once in
 * dark mode, and saves both pictures side by side. Controllers with canned answers are registered
 * under each widget's id before the tiles are built, so the tiles show fixed rows. The theme
 * service is shared through the application-wide registry and has to be switched before a page is
 * created, because the page copies its palette.
 */
#include "common_components/widget_controllers/widget_controller_registry.h"
#include "screens/common_components/query_widgets/data_table/data_table_with_data_query_controller.h"
#include "screens/common_components/query_widgets/progress/progress_bar_controller.h"
#include "screens/home/dashboard_widget/tavrolo_widget_widget.h"
#include "support/screenshots.h"
#include "support/themed_test.h"
#include "tests/features/home/fixed_rows.h"
#include "tests/features/home/home_controller_fixture.h"
#include "ui_kit/kit/theme_service.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QTest>

namespace tavrolo::home::testing {
namespace {

using widget_controllers::getOrCreateWidgetController;
using widget_spec::TavroloWidgetSpecV2;

// All specs ask for the same single metric. They differ in id, title, dataset and presentation,
// and the id is also the key under which the controller is stored.
TavroloWidgetSpecV2 widget(const char *id,
                           const char *title,
                           widget_spec::WidgetPresentation presentation,
                           const char *dataset = "training")
{
    widget_spec::MetricsQueryData data;
    data.dataset = QString::fromLatin1(dataset);
    data.metrics = {{.key = QStringLiteral("pb_metric"),
                     .metric = QStringLiteral("training.distance"),
                     .name = QStringLiteral("training.distance")}};
    return TavroloWidgetSpecV2{}.copyWith({.id = QString::fromLatin1(id),
                                           .title = QString::fromLatin1(title),
                                           .data = data,
                                           .presentation = std::move(presentation)});
}

class DashboardTileScreenshotTest : public HomePageControllerTest
{
protected:
    DashboardTileScreenshotTest()
    {
        // This registry belongs to the whole process rather than to the test, so the destructor
        // has to take the service out again.
        runtime::ServiceRegistry::instance().put<kit::ThemeService>(m_theme);
    }

    ~DashboardTileScreenshotTest() override
    {
        runtime::ServiceRegistry::instance().remove<kit::ThemeService>();
        // The style sheet is set on the application and would otherwise carry over into tests that
        // run later in the same process.
        qApp->setStyleSheet(QString());
    }

    template<typename T, typename... Args>
    void controller(const TavroloWidgetSpecV2 &spec, Args &&...args)
    {
        // The factory captures the arguments by reference and forwards them, so it may run only
        // during this call and only once: a second run could find them already moved from.
        getOrCreateWidgetController<T>(
            spec.id(), [&] { return std::make_shared<T>(std::forward<Args>(args)...); }, registry);
    }

    // The returned widget owns the grid and the tiles, so destroying it removes the whole page.
    // The specs are locals and end with this call.
    std::unique_ptr<QWidget> page()
    {
        widget_spec::TablePresentation table;
        table.columns = {QStringLiteral("training.start_time"),
                         QStringLiteral("training.distance")};
        const auto recent = widget("runs", "Recent runs", table);
        // No columns are chosen and its controller is given an empty answer, so this tile shows
        // the table without data.
        const auto sleep = widget("sleep", "Sleep", widget_spec::TablePresentation{}, "sleep");
        const auto bar =
            widget("bar", "March distance", widget_spec::ProgressBarPresentation{.target = 200});
        // Same kind of presentation as the bar, with the circular flag switching its form. Both
        // are fed the same two days and differ in their targets, 200 and 120.
        const auto gauge =
            widget("gauge",
                   "Weekly goal",
                   widget_spec::ProgressBarPresentation{.target = 120, .circular = true});
        controller<query_widgets::DataTableWithDataQueryController>(
            recent,
            metric_query::DomainType::Training,
            recent,
            registry,
            answering(dailyRuns({10.2, 5.4, 21.1, 8.0, 12.6})));
        controller<query_widgets::DataTableWithDataQueryController>(
            sleep, metric_query::DomainType::Sleep, sleep, registry, answering({}));
        controller<query_widgets::ProgressBarController>(
            bar, bar, registry, answering(twoDistanceDays()));
        controller<query_widgets::ProgressBarController>(
            gauge, gauge, registry, answering(twoDistanceDays()));

        auto shown = std::make_unique<QWidget>();
        shown->setAutoFillBackground(true);
        // Takes the palette as it is now. A later theme change would not reach this copy, which is
        // why each mode gets a page of its own.
        shown->setPalette(m_theme->palette());
        auto *grid = new QGridLayout(shown.get());
        grid->setSpacing(16);
        grid->setColumnStretch(0, 3);
        grid->setColumnStretch(1, 2);
        const TavroloWidgetSpecV2 *specs[] = {&recent, &sleep, &bar, &gauge};
        // Fills the grid row by row: i / 2 is the row and i % 2 the column, so i = 2, the bar,
        // lands in row 1, column 0.
        for (int i = 0; i < 4; ++i)
            grid->addWidget(new TavroloWidgetWidget(*specs[i],
                                                    false,
                                                    std::nullopt,
                                                    shown.get(),
                                                    TileEnvironment{.registry = &registry}),
                            i / 2,
                            i % 2);
        // A fixed size gives both pictures the same dimensions for the side-by-side image.
        shown->resize(900, 620);
        return shown;
    }

    // Initialised before the constructor body runs, which registers this very pointer.
    std::shared_ptr<kit::ThemeService> m_theme = std::make_shared<kit::ThemeService>(false);
};

TEST_F(DashboardTileScreenshotTest, QueryWidgetTilesInLightAndDark)
{
    start();
    QImage shots[2];
    // Light comes first and goes to index 0, dark to index 1, matching the order in which they are
    // saved.
    for (const bool dark : {false, true}) {
        m_theme->setDarkMode(dark);
        std::unique_ptr<QWidget> shown = page();
        shown->show();
        settle();
        // Keeps handling events for 600 ms, so that timed changes in the tiles have time to finish
        // before the picture is taken.
        QTest::qWait(600);
        shots[dark ? 1 : 0] = shown->grab().toImage();
        // The page is destroyed before the theme changes for the next pass, so no tile of the old
        // page has to react to the switch.
        shown.reset();
        settle();
    }
    EXPECT_TRUE(QFileInfo::exists(tavrolo::testing::saveSideBySide(
        shots[0], shots[1], QStringLiteral("dashboard_tiles.png"))));
}

} // namespace
} // namespace tavrolo::home::testing
