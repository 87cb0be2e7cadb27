/*
 * Draws the query widgets and their editors on fixed sample data and saves pictures of them in
 * light and dark. controllerOf builds a controller on a fake query, registers it under the spec's
 * id and awaits its data; the adapters and clock graphs built afterwards find it there. Theme
 * colours are read while a page is built, so each theme needs a page of its own. The assertions
 * check that the picture files exist, not what they show.
 */
#include "screens/common_components/query_widgets/clock_graph/clock_graph_editor.h"
#include "screens/common_components/query_widgets/clock_graph/clock_graph_with_query.h"
#include "screens/common_components/query_widgets/clock_graph/clock_graph_with_query_controller.h"
#include "screens/common_components/query_widgets/progress/progress_bar_controller.h"
#include "screens/common_components/query_widgets/progress/progress_bar_editor.h"
#include "screens/common_components/query_widgets/progress/progress_bar_widget_state_notifier.h"
#include "screens/common_components/query_widgets/query/query_value_widget_state_notifier.h"
#include "screens/common_components/query_widgets/query/query_value_with_query.h"
#include "screens/common_components/query_widgets/query/text_query_editor.h"
#include "screens/common_components/query_widgets/query/text_query_widget_controller.h"
#include "support/screenshots.h"
#include "tests/screens/common_components/query_widgets/fake_widget_query.h"
#include "tests/support/await_task.h"
#include "tests/support/scoped_time.h"
#include "ui_kit/clock_graph/clock_graph_widget.h"
#include "ui_kit/content_widgets/circular_progress_widget.h"
#include "ui_kit/content_widgets/progress_bar_widget.h"
#include "ui_kit/gallery/themed_gallery_test.h"
#include "ui_kit/kit/theme_service.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::query_widgets {
namespace {

using clock_graph::ClockGraphItem;
using clock_graph::ClockGraphPoint;
using common::DateTime;
using metric_query::Row;
using metric_query::Rows;
using testing::FakeWidgetQuery;
using widget_spec::TavroloWidgetSpecV2;

/// Nights' start and end points, each night a few minutes apart.
class ScreenSleepSource final : public SleepClockItemsSource
{
public:
    // Ignores the view mode and gives both ends of the night. Both columns are dereferenced, so a
    // row needs a start and an end time; screenNights supplies them.
    std::vector<ClockGraphItem> clockItemsOfNight(const Row &row,
                                                  widget_spec::ClockGraphViewMode) const override
    {
        return {ClockGraphPoint{.time = row.find(u"sleep.start_time")->toDateTime(),
                                .color = {0xFF6366F1U},
                                .label = "Sleep Start"},
                ClockGraphPoint{.time = row.find(u"sleep.end_time")->toDateTime(),
                                .color = {0xFFF59E0BU},
                                .label = "Sleep End"}};
    }
};

Rows screenNights()
{
    Rows rows;
    for (int i = 0; i < 28; ++i) {
        // Scatters the minutes over 0 to 94 in the same way on each run, so pictures stay
        // comparable: i = 1 gives 37, i = 3 gives 111 % 95 = 16. No start can pass 22:20 plus 94
        // minutes, 23:54, so it stays on its own day.
        const int late = (i * 37) % 95;
        rows.push_back(
            Row{{"sleep.start_time",
                 DateTime::local(2025, 3, 1 + i % 28, 22, 20).add(std::chrono::minutes(late))},
                {"sleep.end_time",
                 DateTime::local(2025, 3, 2 + i % 27, 6, 30)
                     .add(std::chrono::minutes((late * 3) % 80))}});
    }
    return rows;
}

// One run a day, of 5375, 6750, 8125 and 4000 in turn, so each run is also its day's sum. The nine
// add up to 53875, which lies between the bar's target of 40000 and the gauge's 60000.
Rows screenRuns()
{
    Rows rows;
    for (int day = 1; day <= 9; ++day)
        rows.push_back(Row{{"training.start_time", DateTime::local(2025, 3, day, 7)},
                           {"training.distance", 4000.0 + 1375.0 * (day % 4)}});
    return rows;
}

// With withMetric false the query data is there but lists no metric. The clock graph specs are
// made that way, and so is the one that shows the bar editor before a choice.
TavroloWidgetSpecV2 specOf(const char *id,
                           const char *title,
                           widget_spec::WidgetPresentation presentation,
                           bool withMetric = true)
{
    widget_spec::MetricsQueryData data;
    if (withMetric)
        data.metrics = {{.key = QStringLiteral("m"),
                         .metric = QStringLiteral("training.distance"),
                         .name = QStringLiteral("training.distance")}};
    return TavroloWidgetSpecV2{}.copyWith({.id = QString::fromLatin1(id),
                                           .title = QString::fromLatin1(title),
                                           .data = data,
                                           .presentation = std::move(presentation)});
}

// The colours come from the theme in force at the call, so it must be set before. The layout makes
// label and content children of the box; the caller has to give the box itself a parent.
QWidget *card(const QString &title, QWidget *content)
{
    auto *box = new QWidget;
    // Without this a child widget leaves its background to the parent, and the card colour would
    // not show.
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, kit::ThemeService::current().app.scheme.surfaceContainer);
    palette.setColor(QPalette::WindowText, kit::ThemeService::current().app.scheme.onSurface);
    box->setPalette(palette);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 12);
    auto *label = new QLabel(title);
    label->setFont(kit::ThemeService::current().app.text.titleSmall.font());
    column->addWidget(label);
    column->addWidget(content, 1);
    return box;
}

class QueryWidgetScreensTest : public gallery::ThemedGalleryTest
{
protected:
    QueryWidgetScreensTest()
    {
        m_registry.put<SleepClockItemsSource>(std::make_shared<ScreenSleepSource>());
    }

    // Fits a controller type that takes spec, registry and query and has updateWidget. Since the
    // update is awaited here, widgets built next find finished data. makeWidgetsPage drops the
    // returned pointer and relies on the registry entry.
    template<typename Controller>
    std::shared_ptr<Controller> controllerOf(const TavroloWidgetSpecV2 &spec, Rows rows)
    {
        auto fake = std::make_shared<FakeWidgetQuery>(FakeWidgetQuery{{}, std::move(rows)});
        auto controller = std::make_shared<Controller>(spec, m_registry, FakeWidgetQuery::of(fake));
        m_registry.put<widget_controllers::AbstractTavroloWidgetController>(controller, spec.id());
        tavrolo::testing::awaitTask(controller->updateWidget(spec));
        return controller;
    }

    /// The single value, the bar and gauge over their adapter, and the clock graph with its
    /// empty state, on one page.
    std::unique_ptr<QWidget> makeWidgetsPage()
    {
        auto page = std::make_unique<QWidget>();
        page->setAutoFillBackground(true);
        page->setPalette(kit::ThemeService::registered()->palette());
        // The left column holds the value card and, over two rows, the clock graph; the right one
        // the bar, the gauge and the empty graph.
        auto *grid = new QGridLayout(page.get());
        grid->setContentsMargins(16, 16, 16, 16);
        grid->setSpacing(16);

        const auto valueSpec =
            specOf("value",
                   "Daily average distance",
                   widget_spec::StatCardPresentation{.calculationType =
                                                         widget_spec::CalculationType::Average});
        controllerOf<TextQueryWidgetController>(valueSpec, screenRuns());
        // Parented to the page, so the adapter goes when the page does. It must follow the line
        // above, which registers the controller it mirrors.
        auto *valueAdapter = new QueryValueWidgetStateNotifier(valueSpec, m_registry, page.get());
        grid->addWidget(
            card(valueSpec.title(), new QueryValueWithQuery(valueSpec, valueAdapter, m_registry)),
            0,
            0);

        for (const bool circular : {false, true}) {
            const auto barSpec =
                specOf(circular ? "gauge" : "bar",
                       circular ? "March distance (gauge)" : "March distance",
                       widget_spec::ProgressBarPresentation{.target = circular ? 60000.0 : 40000.0,
                                                            .circular = circular});
            controllerOf<ProgressBarController>(barSpec, screenRuns());
            auto *adapter = new ProgressBarWidgetStateNotifier(barSpec, m_registry, page.get());
            // Read once: the bar or gauge is a still picture of these values and does not follow
            // the adapter afterwards. The values are there because controllerOf has already
            // awaited the update.
            const auto data = adapter->progressBarData();
            QWidget *drawn = nullptr;
            if (circular)
                drawn = new content_widgets::CircularProgressWidget(
                    {.currentValue = data->currentValue, .targetValue = data->targetValue});
            else
                drawn = new content_widgets::ProgressBarWidget(
                    {.currentValue = data->currentValue, .targetValue = data->targetValue});
            drawn->setMinimumHeight(circular ? 150 : 60);
            grid->addWidget(card(barSpec.title(), drawn), circular ? 1 : 0, 1);
        }

        const auto clockSpec =
            specOf("clock",
                   "Sleep times",
                   widget_spec::ClockGraphPresentation{
                       .viewMode = widget_spec::ClockGraphViewMode::SleepStartAndEnd},
                   false);
        controllerOf<ClockGraphWithQueryController>(clockSpec, screenNights());
        // Takes an id and a builder instead of a controller: it looks the controller up and hands
        // it to the builder, which fills a new graph with configuration, legend and points.
        auto *clock = new ClockGraphWithQuery(
            clockSpec.id(),
            [](ClockGraphWithQueryController &controller) {
                auto *graph = new clock_graph::ClockGraphWidget;
                graph->setConfiguration(controller.config());
                graph->setLegendItems(controller.legendItems());
                graph->setData(controller.data());
                return graph;
            },
            m_registry);
        clock->setMinimumSize(380, 330);
        grid->addWidget(card(clockSpec.title(), clock), 1, 0, 2, 1);

        const auto emptySpec =
            specOf("empty-clock", "Sleep phases", widget_spec::WidgetPresentation(), false);
        controllerOf<ClockGraphWithQueryController>(emptySpec, {});
        // Has neither rows nor a builder, so the empty state has to come from the widget alone.
        auto *empty = new ClockGraphWithQuery(emptySpec.id(), {}, m_registry);
        empty->setMinimumHeight(90);
        grid->addWidget(card(emptySpec.title(), empty), 2, 1);
        // 400 + 340 plus two margins and one gap of 16 make 788, which fits the page width of 800;
        // the height follows from the content.
        grid->setColumnMinimumWidth(0, 400);
        grid->setColumnMinimumWidth(1, 340);
        page->resize(800, page->sizeHint().height());
        return page;
    }

    // make is called inside the callback, so the page is built anew for each theme and the colours
    // read during construction are those of the theme being shot.
    void shootBoth(const QString &name, const std::function<std::unique_ptr<QWidget>()> &make)
    {
        const QString path = shootInBothThemes(name, [&](QImage &shot) {
            std::unique_ptr<QWidget> page = make();
            page->show();
            // Runs the event loop so that layout, painting and running animations can get on
            // before the grab.
            QTest::qWait(900);
            shot = page->grab().toImage();
        });
        EXPECT_TRUE(QFileInfo::exists(path));
    }

    // A fixed moment in the month of the sample rows keeps ranges counted from the present, and
    // with them the pictures, the same from run to run.
    tavrolo::testing::ScopedNow m_now{DateTime::local(2025, 3, 31, 12)};
    runtime::ServiceRegistry m_registry;
};

std::unique_ptr<QWidget> editorPage(QWidget *editor)
{
    auto page = std::make_unique<QWidget>();
    page->setAutoFillBackground(true);
    page->setPalette(kit::ThemeService::registered()->palette());
    auto *column = new QVBoxLayout(page.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(editor, 1);
    page->resize(440, 760);
    return page;
}

TEST_F(QueryWidgetScreensTest, TheWidgetsInLightAndDark)
{
    QImage shots[2];
    for (const bool dark : {false, true}) {
        m_theme->setDarkMode(dark);
        std::unique_ptr<QWidget> page = makeWidgetsPage();
        page->show();
        QTest::qWait(900);
        shots[dark ? 1 : 0] = page->grab().toImage();
        // The next pass registers fresh controllers under these ids, so the list must match the
        // ones used in makeWidgetsPage. The sleep source stays, as the constructor registers it
        // just once.
        for (const char *id : {"value", "bar", "gauge", "clock", "empty-clock"})
            m_registry.remove<widget_controllers::AbstractTavroloWidgetController>(
                QString::fromLatin1(id));
    }
    EXPECT_TRUE(QFileInfo::exists(tavrolo::testing::saveStacked(
        shots[0], shots[1], QStringLiteral("query_value_widgets.png"))));
}

// The editors get empty callbacks since nothing is edited, and no controller is registered in this
// test, so they have to come up without one. The lambdas refer to the specs, which live until the
// end of the test.
TEST_F(QueryWidgetScreensTest, TheEditorsInLightAndDark)
{
    const auto valueSpec =
        specOf("value", "Daily average distance", widget_spec::StatCardPresentation{});
    shootBoth(QStringLiteral("text_query_editor.png"),
              [&] { return editorPage(new TextQueryEditor(valueSpec, {}, m_registry)); });
    // Without a metric: the picker is framed in red.
    const auto barSpec =
        specOf("bar", "March distance", widget_spec::ProgressBarPresentation{.target = 200}, false);
    shootBoth(QStringLiteral("progress_bar_editor.png"),
              [&] { return editorPage(new ProgressBarEditor(barSpec, {})); });
    const auto clockSpec =
        specOf("clock", "Sleep times", widget_spec::ClockGraphPresentation{}, false);
    shootBoth(QStringLiteral("clock_graph_editor.png"), [&] {
        return editorPage(new ClockGraphEditor(clockSpec.id(), clockSpec, {}, m_registry));
    });
}

} // namespace
} // namespace tavrolo::query_widgets
