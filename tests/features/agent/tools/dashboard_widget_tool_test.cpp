/*
 * Calls the dashboard widget tool with JSON arguments as a model would and compares its answer
 * with the widgets in the fake repository and those on the home page. The fixture fills two
 * dashboards before the page starts, one of them shown. A test runs startOnShown() first, then
 * call(), which waits for the tool and lets pending work settle, and then takes a snapshot with
 * storedWidgets(). Placement, updates, edit mode, refusals and failing storage are covered.
 */
#include "features/agent/tools/dashboard_widget_tool.h"

#include "features/home/home_controller_fixture.h"
#include "features/training/capacity/uuid_generator.h"
#include "tool_json.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_tools {
namespace {

using dashboard::Dashboard;
using tavrolo::testing::awaitTask;
using testing::json;
using widget_spec::TavroloWidgetSpecV2;
using widget_spec::WidgetLayout;
using namespace std::chrono_literals;

/// A valid chart definition of one metric, as the model writes it.
ToolMap chartMap(const char *id = nullptr)
{
    ToolMap map = json(R"({
        "version": 2, "title": "Weekly distance", "kind": "visualization",
        "layout": {"x": 0, "y": 0, "width": 4, "height": 1},
        "data": {"type": "metricsQuery",
                 "metrics": [{"key": "d", "metric": "training.distance"}]},
        "presentation": {"view": "chart", "series": [{"key": "d", "graphType": "bar"}]}})");
    // A null id leaves the key out, and the tool then creates a widget with a generated id. A
    // given id lets a test aim at a known widget.
    if (id)
        map["id"] = id;
    return map;
}

// The title equals the id, so a changed title shows that an update reached this widget.
TavroloWidgetSpecV2 widgetAt(const char *id, int x, int y, int width, int height = 1)
{
    return TavroloWidgetSpecV2{}.copyWith(
        {.id = QString::fromLatin1(id),
         .title = QString::fromLatin1(id),
         .layout = WidgetLayout{.x = x, .y = y, .width = width, .height = height}});
}

class DashboardWidgetToolTest : public home::testing::HomePageControllerTest
{
protected:
    DashboardWidgetToolTest()
    {
        registry.put(std::make_shared<training::UuidGenerator>());
        Dashboard shown = home::testing::stored("A shown", "a");
        // The first row is full at 12 columns, the second half full.
        shown.widgets = {widgetAt("full", 0, 0, 12), widgetAt("half", 0, 1, 6)};
        Dashboard other = home::testing::stored("B other", "b");
        // Columns 0 to 3 of the first row are taken, so the first free cell is at x 4.
        other.widgets = {widgetAt("o1", 0, 0, 2), widgetAt("o2", 2, 0, 2)};
        repository->rows = {shown, other};
    }

    ~DashboardWidgetToolTest() override
    {
        // The scrolls to added widgets run out on the manual clock.
        for (int i = 0; i < 12; ++i) {
            // Twelve steps of 100 ms move the clock by 1.2 s, and settling after each one lets due
            // work run before the next. It is done in the derived destructor because the base
            // fixture's clock still exists there.
            clock->advance(100ms);
            settle();
        }
    }

    home::HomePageController &startOnShown()
    {
        auto &home = start();
        // EXPECT and not ASSERT: the fatal form returns without a value, which does not compile in
        // a function that returns a reference.
        EXPECT_EQ(home.selectedDashboardName(), QStringLiteral("A shown"));
        return home;
    }

    ToolMap call(ToolMap arguments)
    {
        ToolMap answer =
            awaitTask(createOrUpdateDashbaordWidgetTool(registry, std::move(arguments)));
        // Work set off by the tool may still be pending when its task ends; settling lets the
        // checks see the final state.
        settle();
        return answer;
    }

    // Returns a copy, so it has to be called again after another tool call. An unknown dashboard
    // id gives an empty list, on which back() must not be used.
    std::vector<TavroloWidgetSpecV2> storedWidgets(const char *id) const
    {
        for (const auto &row : repository->rows) {
            if (row.id == QString::fromLatin1(id))
                return row.widgets;
        }
        return {};
    }
};

TEST_F(DashboardWidgetToolTest, ABareDefinitionForAnotherDashboardIsStoredThereAlone)
{
    auto &home = startOnShown();
    ToolMap bare = chartMap("w1");
    // In the bare form the dashboard name sits among the keys of the definition, with no
    // tavrolo_widget wrapper around them.
    bare["dashboard_name"] = "B other";
    const ToolMap answer = call(bare);
    EXPECT_EQ(answer, json(R"({"success": true, "message": "Widget created successfully",
                       "widget_id": "w1", "dashboard_name": "B other", "action": "created",
                       "widget_name": "Weekly distance", "widget_type": "chart"})"));
    const auto widgets = storedWidgets("b");
    ASSERT_EQ(widgets.size(), 3U);
    EXPECT_EQ(widgets.back().id(), QStringLiteral("w1"));
    // The name tells the tool where to store the widget and must not end up in the widget itself.
    EXPECT_FALSE(widgets.back().toMap().contains("dashboard_name"));
    // Placed at the first free cell beside the two widgets of the first row.
    EXPECT_EQ((std::array{widgets.back().layout().x, widgets.back().layout().y}),
              (std::array{4, 0}));
    EXPECT_EQ(home.currentDashboardWidgets().size(), 2U);
    EXPECT_EQ(storedWidgets("a").size(), 2U);
}

TEST_F(DashboardWidgetToolTest, WithoutIdEachCallCreatesANewWidgetOnTheShownDashboard)
{
    auto &home = startOnShown();
    const ToolMap first = call({{"tavrolo_widget", chartMap()}});
    // The same definition as JSON text instead of an object; both forms are accepted.
    const ToolMap second = call({{"tavrolo_widget", chartMap().dump()}});
    ASSERT_EQ(first["success"], true) << first.dump();
    ASSERT_EQ(second["success"], true) << second.dump();
    EXPECT_EQ(first["dashboard_name"], "A shown");
    // A UUID written as text has 32 hex digits and 4 hyphens.
    EXPECT_EQ(first["widget_id"].get<std::string>().size(), 36U);
    EXPECT_NE(first["widget_id"], second["widget_id"]);
    const auto widgets = storedWidgets("a");
    ASSERT_EQ(widgets.size(), 4U);
    EXPECT_EQ(home.currentDashboardWidgets(), widgets);
    // The first free cell of a 12-column grid: beside the half-full second row, then below.
    EXPECT_EQ((std::array{widgets[2].layout().x, widgets[2].layout().y}), (std::array{6, 1}));
    // The first new widget took columns 6 to 9 of row 1, leaving two, so the second, four wide,
    // starts row 2. Both definitions ask for x 0, y 0, a pair that is not kept for a new widget.
    EXPECT_EQ((std::array{widgets[3].layout().x, widgets[3].layout().y}), (std::array{0, 2}));
}

TEST_F(DashboardWidgetToolTest, AnExistingIdIsUpdatedInPlaceOnEitherDashboard)
{
    auto &home = startOnShown();
    ToolMap renamed = chartMap("full");
    renamed["title"] = "Renamed";
    // Repeats the stored layout, since the one from chartMap() would shrink the widget to four
    // columns.
    renamed["layout"] = json(R"({"x": 0, "y": 0, "width": 12, "height": 1})");
    const ToolMap answer = call({{"tavrolo_widget", renamed}});
    EXPECT_EQ(answer["action"], "updated");
    EXPECT_EQ(answer["message"], "Widget updated successfully");
    auto widgets = storedWidgets("a");
    ASSERT_EQ(widgets.size(), 2U);
    EXPECT_EQ(widgets[0].title(), QStringLiteral("Renamed"));
    EXPECT_EQ(home.currentDashboardWidgets()[0].title(), QStringLiteral("Renamed"));
    // A missing widget controller is worth a warning in the log, but the update still succeeds.
    EXPECT_TRUE(
        log.messages(logging::LogLevel::Warning)
            .contains(QStringLiteral("MCP Tool: No controller registered for widget full")));

    ToolMap other = chartMap("o1");
    other["title"] = "Elsewhere";
    EXPECT_EQ(call({{"tavrolo_widget", other}, {"dashboard_name", "B other"}})["action"],
              "updated");
    widgets = storedWidgets("b");
    ASSERT_EQ(widgets.size(), 2U);
    EXPECT_EQ(widgets[0].title(), QStringLiteral("Elsewhere"));
    EXPECT_EQ(widgets[1].id(), QStringLiteral("o2"));
}

TEST_F(DashboardWidgetToolTest, SizesBelowOneCellAreRaisedAndAGivenPlaceIsKept)
{
    startOnShown();

    struct Case
    {
        const char *layout;
        std::array<int, 4> stored;
    };

    // In the first case width 0 and height -3 both become 1, while x 0 and y 3 stay. In the second
    // the height alone goes from 0 to 1. The places here have a non-zero x or y, unlike the 0, 0
    // of chartMap().
    const Case cases[] = {
        {R"({"x": 0, "y": 3, "width": 0, "height": -3})", {0, 3, 1, 1}},
        {R"({"x": 5, "y": 0, "width": 4, "height": 0})", {5, 0, 4, 1}},
        // Over the full first row: a place the model chose is not moved.
        {R"({"x": 2, "y": 0, "width": 2, "height": 2})", {2, 0, 2, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        ToolMap spec = chartMap();
        spec["layout"] = json(c.layout);
        ASSERT_EQ(call({{"tavrolo_widget", spec}})["success"], true);
        // No id is sent, so each round appends and back() is the widget just made. The layout is
        // copied because the list is a temporary.
        const WidgetLayout layout = storedWidgets("a").back().layout();
        EXPECT_EQ((std::array{layout.x, layout.y, layout.width, layout.height}), c.stored);
    }
}

TEST_F(DashboardWidgetToolTest, InEditModeTheWidgetIsSavedAtOnce)
{
    auto &home = startOnShown();
    awaitTask(home.toggleDashboardEditing());
    // Fails here if edit mode was not reached, so the test cannot pass on an ordinary save.
    ASSERT_TRUE(home.isEditing.value());
    ASSERT_EQ(call({{"tavrolo_widget", chartMap("new")}})["success"], true);
    EXPECT_EQ(storedWidgets("a").size(), 3U);
    EXPECT_EQ(storedWidgets("a").back().id(), QStringLiteral("new"));
}

TEST_F(DashboardWidgetToolTest, RefusalsAnswerWhyAndChangeNothing)
{
    auto &home = startOnShown();
    // With the version as text the object is not taken for a bare definition, so the tool asks for
    // the wrapper key instead of complaining about the version.
    ToolMap textVersion = chartMap();
    textVersion["version"] = "2";
    ToolMap noKind = chartMap();
    noKind.erase("kind");
    // Fails while the definition is being read, whereas the one without a kind is turned down as
    // invalid and marked as retryable.
    ToolMap badLayout = chartMap();
    badLayout["layout"]["width"] = "wide";

    struct Case
    {
        const char *name;
        ToolMap arguments;
        std::string error;
        std::string messageStart;
    };

    const Case cases[] = {
        {"a text version is no bare widget",
         textVersion,
         "tavrolo_widget parameter is required",
         "tavrolo_widget parameter is required"},
        {"null widget",
         {{"tavrolo_widget", nullptr}},
         "tavrolo_widget parameter is required",
         "tavrolo_widget parameter is required"},
        {"an unknown dashboard",
         {{"tavrolo_widget", chartMap()}, {"dashboard_name", "Nope"}},
         "Dashboard 'Nope' does not exist",
         "Failed to create/update widget: Dashboard 'Nope' does not exist. Available dashboards: "
         "A shown, B other"},
        {"a definition that cannot be read",
         {{"tavrolo_widget", badLayout}},
         "Failed to parse widget: layout.width",
         "Invalid widget configuration: layout.width"},
        {"a dashboard name that is no text",
         {{"tavrolo_widget", chartMap()}, {"dashboard_name", 5}},
         "\"dashboard_name\" must be a text",
         "Failed to create/update widget due to an internal error: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ToolMap answer = call(c.arguments);
        EXPECT_EQ(answer["success"], false);
        EXPECT_TRUE(answer["error"].get<std::string>().starts_with(c.error)) << answer.dump();
        EXPECT_TRUE(answer["message"].get<std::string>().starts_with(c.messageStart))
            << answer.dump();
        EXPECT_FALSE(answer.contains("retryable"));
    }

    const ToolMap rejected = call({{"tavrolo_widget", noKind}});
    EXPECT_EQ(rejected["retryable"], true);
    EXPECT_TRUE(rejected["error"].get<std::string>().starts_with(
        "Invalid TavroloWidgetSpecV2: missing or empty \"kind\"."));
    EXPECT_EQ(rejected["message"], rejected["error"]);

    // With no dashboard selected and none named in the call, the tool looks up an empty name and
    // answers with the names that do exist.
    home.selectedDashboard.set(std::nullopt);
    const ToolMap unnamed = call({{"tavrolo_widget", chartMap()}});
    EXPECT_EQ(unnamed["error"], "Dashboard '' does not exist");
    EXPECT_EQ(unnamed["message"],
              "Failed to create/update widget: Dashboard '' does not exist. Available dashboards: "
              "A shown, B other");

    // Counted after the whole series, so a widget stored by any of the refused calls would show.
    EXPECT_EQ(storedWidgets("a").size(), 2U);
    EXPECT_EQ(storedWidgets("b").size(), 2U);
}

TEST_F(DashboardWidgetToolTest, WithoutTheHomePageOrAWorkingStoreTheCallFailsWithTheReason)
{
    startOnShown();
    repository->failSaves = true;
    const ToolMap unsaved =
        call({{"tavrolo_widget", chartMap("x")}, {"dashboard_name", "B other"}});
    EXPECT_EQ(unsaved["error"], "Failed to created widget: disk full");
    EXPECT_EQ(unsaved["message"], "Failed to created widget on dashboard: disk full");

    // Saving works again before loading is made to fail, so the next reason can come from loading
    // alone.
    repository->failSaves = false;
    repository->failLoads = true;
    const ToolMap unloaded = call({{"tavrolo_widget", chartMap("x")}});
    EXPECT_EQ(unloaded["error"], "disk gone");
    EXPECT_EQ(unloaded["message"],
              "Failed to create/update widget due to an internal error: disk gone");

    // Done last, because the calls before it need the controller.
    registry.remove<home::HomePageController>();
    const ToolMap noHome = call({{"tavrolo_widget", chartMap("x")}});
    EXPECT_TRUE(
        noHome["error"].get<std::string>().starts_with("Failed to access dashboard controller: "))
        << noHome.dump();
    EXPECT_EQ(noHome["message"],
              "Unable to access dashboard system. Please ensure the app is initialized.");
}

} // namespace
} // namespace tavrolo::agent_tools
