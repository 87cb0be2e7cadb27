/*
 * Exercises the frame that surrounds a widget the agent rendered in a chat: which buttons it
 * offers, how they look at two widths, and what the JSON toggle, the explorer action and the
 * dashboard action do. The two actions reach the rest of the app through controllers in the
 * process-wide service registry, so a test registers the page it needs before it triggers one.
 * Results are then read back from those controllers, from the fake repository and from the toast
 * in the window.
 */
#include "screens/agent_chat/page/rendered_widget_container.h"

#include "chat_widget_fixtures.h"
#include "features/home/home_page_controller.h"
#include "navigation/main_navigation_controller.h"
#include "platform/preferences_store.h"
#include "screens/agent_chat/page/open_in_explorer.h"
#include "screens/metrics_page/add_widget_to_dashboard_content.h"
#include "screens/metrics_page/metrics_page_controller.h"
#include "support/event_turns.h"
#include "support/themed_test.h"
#include "tests/features/home/fake_dashboard_repository.h"
#include "tests/screens/metrics_page/fake_metric_engine.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tavrolo::agent_chat {
namespace {

using widget_spec::Json;

class RenderedWidgetContainerTest : public tavrolo::testing::ThemedTest
{
protected:
    void TearDown() override
    {
        // The controllers sit in the process-wide registry but were built over the fixture's own
        // registries and clock. They are removed first, while those members still exist, and only
        // then is the home registry emptied.
        auto &registry = runtime::ServiceRegistry::instance();
        registry.remove<metrics_page::MetricsPageController>();
        registry.remove<navigation::MainNavigationController>();
        registry.remove<home::HomePageController>();
        m_homeRegistry.deleteAll();
        ThemedTest::TearDown();
    }

    // Without a parent the caller owns the returned frame, by a smart pointer or by adding it to a
    // layout, which reparents it. The body's object name is what lets a test find it again inside
    // the window.
    static RenderedWidgetContainer *
    frame(Json config, RenderedWidgetActionsConfig actions = {}, QWidget *parent = nullptr)
    {
        auto *body = new QLabel(QStringLiteral("chart"));
        body->setObjectName(QStringLiteral("widget_body"));
        return new RenderedWidgetContainer(
            {.widgetId = QStringLiteral("w1"), .widgetConfig = std::move(config)},
            body,
            std::move(actions),
            {},
            parent);
    }

    // A metrics page with graphs at the given positions, and the main navigation, registered.
    std::shared_ptr<metrics_page::MetricsPageController> metricsPage(std::vector<int> positions)
    {
        metrics_page::MetricsPageController::Dependencies dependencies;
        dependencies.query = m_engine.query();
        dependencies.dashboards = std::make_shared<home::testing::FakeDashboardRepository>();
        dependencies.preferences = std::make_shared<platform::InMemoryPreferencesStore>();
        dependencies.processInBackground = false;
        auto &registry = runtime::ServiceRegistry::instance();
        auto page =
            std::make_shared<metrics_page::MetricsPageController>(m_pageRegistry, dependencies);
        std::vector<chart_core::GraphConfiguration> graphs;
        for (const int position : positions) {
            chart_core::GraphConfiguration graph = metrics_page::newPageGraph(position);
            // The ids follow the positions, so positions 0 and 4 give "g0" and "g4", and a test
            // can tell a newly added graph from these.
            graph.id = QStringLiteral("g%1").arg(position);
            graphs.push_back(graph);
        }
        page->graphConfigurations.set(graphs);
        registry.put<metrics_page::MetricsPageController>(page);
        registry.put<navigation::MainNavigationController>(
            std::make_shared<navigation::MainNavigationController>(registry));
        return page;
    }

    // The search starts at the top-level window, so it works from a nested widget too. With no
    // toast the result is an empty string, which makes a comparison fail instead of crashing.
    static QString toastText(QWidget &window)
    {
        const auto *label = window.window()->findChild<QLabel *>(QStringLiteral("toast-message"));
        return label ? label->text() : QString();
    }

    // A home page over a stored dashboard "Rides", registered.
    std::shared_ptr<home::testing::FakeDashboardRepository> homePage()
    {
        auto repository = std::make_shared<home::testing::FakeDashboardRepository>();
        // The row is stored before the controller is built, so that the controller's first load
        // can already find it.
        repository->rows.push_back({.name = QStringLiteral("Rides"), .id = QStringLiteral("d1")});
        home::testing::putDashboardUseCases(m_homeRegistry, repository);
        auto home = std::make_shared<home::HomePageController>(m_homeRegistry, m_clock);
        runtime::ServiceRegistry::instance().put<home::HomePageController>(home);
        // Gives pending event-loop work a fixed twenty turns, so the dashboard names can be in
        // place when the caller asserts on them.
        for (int turn = 0; turn < 20; ++turn)
            tavrolo::testing::settleEvents();
        return repository;
    }

    // Two private registries keep the services behind the page and the home controller apart from
    // the process-wide one.
    runtime::ServiceRegistry m_pageRegistry;
    runtime::ServiceRegistry m_homeRegistry;
    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>();
    metrics_page::testing::FakeMetricEngine m_engine;
};

// Only the id matters to the button row test; the label repeats it and the callback does nothing.
RenderedWidgetAction action(const char *id, int order = 0)
{
    return {.id = QString::fromLatin1(id),
            .icon = QStringLiteral("check"),
            .label = QString::fromLatin1(id),
            .action = [](const AgentRenderedWidget &) {},
            .order = order};
}

TEST_F(RenderedWidgetContainerTest, TheButtonRowFollowsTheChatsSettings)
{
    Json graph = testing::chartWidgetConfig();
    // The top-level "type" is the sole difference from the plain chart, and it is what brings in
    // the explorer button.
    graph["type"] = "graph";
    // An override takes the place of the default action with the same id, its visibility test
    // included. One that answers false therefore removes the button from the row.
    RenderedWidgetAction hiddenOpen = action("open_in_explorer");
    hiddenOpen.isVisible = [](const AgentRenderedWidget &) { return false; };
    // Turning the default actions off drops both the dashboard and the explorer button, while the
    // custom action appears and the configuration toggle stays.
    RenderedWidgetActionsConfig editor{.customActions = {action("accept_change")},
                                       .defaultActions = false,
                                       .hideEmbeddedWidgets = true};

    // The ids are compared as a vector, so each row fixes the order of the buttons as well as
    // their presence.
    const struct
    {
        const char *name;
        Json config;
        RenderedWidgetActionsConfig actions;
        std::vector<QString> ids;
    } cases[] = {
        {"a version-2 chart",
         testing::chartWidgetConfig(),
         {},
         {"add_to_dashboard", "toggle_config"}},
        {"a top-level graph", graph, {}, {"add_to_dashboard", "open_in_explorer", "toggle_config"}},
        {"a refusing override",
         graph,
         {.actionOverrides = {{QStringLiteral("open_in_explorer"), hiddenOpen}}},
         {"add_to_dashboard", "toggle_config"}},
        {"the widget editor", graph, editor, {"accept_change", "toggle_config"}},
    };

    for (const auto &row : cases) {
        // These frames have no parent, so the smart pointer deletes each one at the end of its
        // round.
        std::unique_ptr<RenderedWidgetContainer> shown(frame(row.config, row.actions));
        EXPECT_EQ(shown->actionIds(), row.ids) << row.name;
    }
}

TEST_F(RenderedWidgetContainerTest, BelowTheMobileWidthTheButtonsGoWithoutTheirBorder)
{
    // The switch lies somewhere between the two widths: 600 counts as mobile here and 1000 does
    // not.
    for (const auto &[width, expected] : {std::pair{600, kit::IconButtonFrame::Borderless},
                                          std::pair{1000, kit::IconButtonFrame::Bordered}}) {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        column->addWidget(frame(testing::chartWidgetConfig()));
        window.resize(width, 500);
        window.show();
        QCoreApplication::processEvents();
        // Processing events does not by itself deliver deferred deletions outside a running event
        // loop. Flushing them keeps buttons that were replaced during the resize from being found
        // and counted below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto buttons = window.findChildren<kit::TavroloIconButton *>();
        // A plain chart offers two buttons, add to dashboard and the toggle. The fixed count also
        // keeps the loop below from passing over an empty list.
        ASSERT_EQ(buttons.size(), 2) << width;
        for (const auto *button : buttons)
            EXPECT_EQ(button->frame(), expected) << width;
    }
}

TEST_F(RenderedWidgetContainerTest, TheToggleShowsTheJsonInPlaceOfTheWidgetWithinFourHundredPixels)
{
    Json config = testing::chartWidgetConfig();
    // Two hundred extra keys make the text far taller than 400 pixels, so the height limit is
    // really put to work.
    for (int key = 0; key < 200; ++key)
        config["note" + std::to_string(key)] = "a long line of configuration";
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    column->addWidget(frame(config));
    column->addStretch(1);
    window.resize(600, 1200);
    window.show();
    auto *shown = window.findChild<RenderedWidgetContainer *>();
    auto *body = window.findChild<QWidget *>(QStringLiteral("widget_body"));
    // The configuration is laid out only once it is asked for.
    EXPECT_EQ(window.findChild<QWidget *>(QStringLiteral("rendered_widget_config")), nullptr);
    EXPECT_TRUE(body->isVisible());

    shown->toggleWidgetConfig();
    // Lets the event loop lay out the newly created configuration view before its height is read.
    tavrolo::testing::runFor(20);
    auto *json = window.findChild<QWidget *>(QStringLiteral("rendered_widget_config"));
    ASSERT_NE(json, nullptr);
    EXPECT_FALSE(body->isVisible());
    EXPECT_TRUE(json->isVisible());
    // The upper bound is the cap itself; the lower one rules out a view that was squeezed to
    // almost nothing and would satisfy the cap trivially.
    EXPECT_LE(json->height(), 400);
    EXPECT_GT(json->height(), 100);
    const auto *text = window.findChild<QLabel *>(QStringLiteral("rendered_widget_config_text"));
    // The line break and two spaces before the key show that the JSON is indented and not printed
    // on one line.
    EXPECT_TRUE(text->text().contains(QStringLiteral("\n  \"kind\": \"visualization\"")));

    shown->toggleWidgetConfig();
    EXPECT_TRUE(body->isVisible());
    // The second toggle hides the configuration view and does not delete it, so the pointer taken
    // earlier is still good here.
    EXPECT_FALSE(json->isVisible());
}

TEST_F(RenderedWidgetContainerTest, OpenInExplorerAddsTheChartAfterThePagesGraphsAndGoesThere)
{
    // The gap between 0 and 4 matters: the new graph must land at 5, one past the highest
    // position, and not at 2, the number of graphs.
    const auto page = metricsPage({0, 4});
    Json graph = testing::chartWidgetConfig();
    graph["type"] = "graph";
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    RenderedWidgetContainer *shown = frame(graph, {}, &window);
    column->addWidget(shown);
    window.resize(800, 600);
    window.show();

    shown->openInExplorer();
    const auto &graphs = page->graphConfigurations.value();
    ASSERT_EQ(graphs.size(), 3U);
    // Looks the graph up by its position and not by its index, so the test does not depend on
    // where in the list it was inserted.
    const auto added = std::ranges::find(graphs, 5, &chart_core::GraphConfiguration::position);
    ASSERT_NE(added, graphs.end());
    EXPECT_FALSE(added->id.isEmpty());
    EXPECT_NE(added->id, QStringLiteral("g0"));
    ASSERT_EQ(added->metrics.size(), 1U);
    const auto navigation =
        runtime::ServiceRegistry::instance().find<navigation::MainNavigationController>();
    // The selected index starts at 0, as the refusal test below shows, so 3 proves that the action
    // moved the navigation.
    EXPECT_EQ(navigation->selectedIndex.value(), 3);
    EXPECT_EQ(toastText(window), QStringLiteral("Graph opened in Metrics Explorer"));

    // A second press adds another graph under a new id.
    shown->openInExplorer();
    // The count goes from three to four, so a repeated press neither replaces the earlier copy nor
    // is ignored.
    ASSERT_EQ(page->graphConfigurations.value().size(), 4U);
}

TEST_F(RenderedWidgetContainerTest, OpenInExplorerOfAnotherVersionTellsWhyAndChangesNothing)
{
    const auto page = metricsPage({0});
    Json old = testing::chartWidgetConfig();
    old["type"] = "graph";
    // Only the version differs from the configuration that the previous test opens successfully,
    // so the refusal can be put down to it.
    old["version"] = 1;
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    RenderedWidgetContainer *shown = frame(old, {}, &window);
    column->addWidget(shown);
    window.resize(800, 600);
    window.show();

    shown->openInExplorer();
    // Page and navigation must both be as before: the check comes ahead of any change, so a
    // refusal leaves no half-done move to an unchanged page.
    EXPECT_EQ(page->graphConfigurations.value().size(), 1U);
    const auto navigation =
        runtime::ServiceRegistry::instance().find<navigation::MainNavigationController>();
    EXPECT_EQ(navigation->selectedIndex.value(), 0);
    EXPECT_EQ(toastText(window),
              QStringLiteral("Failed to open widget in Explorer: Unsupported widget schema "
                             "version. Expected TavroloWidgetSpecV2 with version: 2."));

    // A stat card has an accepted version but no graph to show, so it fails with a different
    // message. The conversion is called directly, since the error it returns is all that is of
    // interest.
    Json stat = testing::chartWidgetConfig();
    stat["presentation"] = Json::parse(R"({"view":"statCard"})");
    const auto refused = explorerGraphForWidget(stat, {});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(),
              QStringLiteral("Widget does not contain a valid graph configuration"));
}

TEST_F(RenderedWidgetContainerTest, AddToDashboardAddsTheWidgetToTheChosenDashboard)
{
    const auto repository = homePage();
    // The precondition for the dialog: with "Rides" as the one known dashboard, the chooser below
    // can be expected to have it chosen already.
    ASSERT_EQ(runtime::ServiceRegistry::instance()
                  .find<home::HomePageController>()
                  ->dashboardNames.value(),
              std::vector<QString>{QStringLiteral("Rides")});
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    RenderedWidgetContainer *shown = frame(testing::chartWidgetConfig(), {}, &window);
    column->addWidget(shown);
    window.resize(900, 700);
    window.show();

    shown->showAddToDashboardDialog();
    tavrolo::testing::settleEvents();
    auto *chooser = window.window()->findChild<metrics_page::AddWidgetToDashboardContent *>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->chosenDashboard(), QStringLiteral("Rides"));
    chooser->add();
    // Adding finishes through the event loop, so the repository and the toast are read only after
    // these turns.
    for (int turn = 0; turn < 20; ++turn)
        tavrolo::testing::settleEvents();
    // Still one row: the widget went into the stored dashboard, and no second dashboard was
    // created for it.
    ASSERT_EQ(repository->rows.size(), 1U);
    ASSERT_EQ(repository->rows.front().widgets.size(), 1U);
    EXPECT_EQ(repository->rows.front().widgets.front().title(), QStringLiteral("Weekly distance"));
    EXPECT_EQ(toastText(window), QStringLiteral("Widget added to dashboard successfully"));
}

} // namespace
} // namespace tavrolo::agent_chat
