/*
 * Tests how the home page controller adds, copies, removes and reorders widgets on lane, grid and
 * phone layouts, and where each one lands. A test stores dashboards in the fake repository, starts
 * the controller, runs an operation and compares two views: currentDashboardWidgets() for what is
 * in memory and storedWidgets() for what was saved. Outside edit mode copying and adding save at
 * once; in edit mode changes stay in memory until editing is toggled off. On lane dashboards x is
 * the lane, y the section and z the place within the section.
 */
#include "features/home/widget_editor_opener.h"
#include "features/home/widget_list_order.h"
#include "home_controller_fixture.h"

#include <gtest/gtest.h>

namespace tavrolo::home {
namespace {

using dashboard::Dashboard;
using dashboard::DashboardLayoutType;
using tavrolo::testing::awaitTask;
using testing::HomePageControllerTest;
using widget_spec::TavroloWidgetSpecV2;
using widget_spec::WidgetLayout;
using namespace std::chrono_literals;

// The id is also the title, and the width is fixed at 2, so on a grid a widget at x 0 leaves
// column 2 as the next free one.
TavroloWidgetSpecV2 widgetAt(const QString &id, int x, int y, int z = 0)
{
    return TavroloWidgetSpecV2{}.copyWith(
        {.id = id, .title = id, .layout = WidgetLayout{.x = x, .y = y, .z = z, .width = 2}});
}

Dashboard
dashboardOf(const char *name, DashboardLayoutType type, std::vector<TavroloWidgetSpecV2> widgets)
{
    Dashboard row = testing::stored(name, name);
    row.layoutType = type;
    row.widgets = std::move(widgets);
    return row;
}

// The pointer goes into the given vector, so that vector must be kept in a local while the result
// is used. Null means no widget has the id.
const TavroloWidgetSpecV2 *find(const std::vector<TavroloWidgetSpecV2> &widgets, const QString &id)
{
    const auto found = std::find_if(
        widgets.begin(), widgets.end(), [&id](const auto &each) { return each.id() == id; });
    return found == widgets.end() ? nullptr : &*found;
}

class HomePageWidgetsTest : public HomePageControllerTest
{
protected:
    // Runs while the clock and the rest of the base fixture still exist, so pending scrolls end
    // before what they use is destroyed.
    ~HomePageWidgetsTest() override { drain(); }

    // Lets the scrolls the operations start run out on the manual clock.
    void drain()
    {
        // Twelve short steps, 1.2 s in all, and not one jump: settling after each lets follow-up
        // work start and be timed from there.
        for (int i = 0; i < 12; ++i) {
            clock->advance(100ms);
            settle();
        }
    }

    // Returns a copy of the first row with this name. An unknown name gives an empty list, just as
    // a dashboard without widgets does.
    std::vector<TavroloWidgetSpecV2> storedWidgets(const char *name) const
    {
        for (const auto &row : repository->rows) {
            if (row.name == QString::fromUtf8(name))
                return row.widgets;
        }
        return {};
    }

    // Five widgets, w0 to w4, fill lane 1, section 0 at z 0 to 4. The sixth sits in lane 0 at z 3,
    // a value that is renumbered in lane 1, so a shift that spills into other lanes is noticed.
    std::vector<TavroloWidgetSpecV2> laneSection()
    {
        std::vector<TavroloWidgetSpecV2> widgets;
        for (int z = 0; z < 5; ++z)
            widgets.push_back(widgetAt(QStringLiteral("w%1").arg(z), 1, 0, z));
        widgets.push_back(widgetAt(QStringLiteral("other"), 0, 0, 3));
        return widgets;
    }
};

TEST_F(HomePageWidgetsTest, ACopyInALaneGoesBelowItsSourceAndIsStoredOutsideEditMode)
{
    repository->rows = {dashboardOf("Lanes", DashboardLayoutType::Lane, laneSection())};
    auto &home = start();
    awaitTask(home.copyWidget(widgetAt(QStringLiteral("w2"), 1, 0, 2)));
    const auto widgets = home.currentDashboardWidgets();
    ASSERT_EQ(widgets.size(), 7U);
    // The copy is last in the list although it shows in the middle of its section: z decides the
    // place, not the position in the vector.
    const auto &copy = widgets.back();
    EXPECT_EQ(copy.title(), QStringLiteral("Copy of w2"));
    EXPECT_NE(copy.id(), QStringLiteral("w2"));
    EXPECT_EQ(copy.id().size(), 36);
    EXPECT_EQ((std::array{copy.layout().x, copy.layout().y, copy.layout().z}),
              (std::array{1, 0, 3}));
    // The copy of w2 takes z 3, so w3 and w4 move down by one to 4 and 5. Those above it keep
    // their values, and so does the widget in the other lane.
    const std::pair<const char *, int> expectedZ[] = {
        {"w0", 0}, {"w1", 1}, {"w2", 2}, {"w3", 4}, {"w4", 5}, {"other", 3}};
    for (const auto &[id, z] : expectedZ) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(find(widgets, QString::fromUtf8(id)));
        EXPECT_EQ(find(widgets, QString::fromUtf8(id))->layout().z, z);
    }
    EXPECT_EQ(storedWidgets("Lanes"), widgets);
    EXPECT_FALSE(home.hasUnsavedChanges.value());
}

TEST_F(HomePageWidgetsTest, InEditModeOperationsMarkUnsavedAndStoreNothing)
{
    // One widget becomes two with the copy, three with b, and two again once a is removed, while
    // the stored dashboard still holds its single widget. The copy is then first in memory, at x
    // 2, because its source covered columns 0 and 1.
    repository->rows = {dashboardOf("Grid", DashboardLayoutType::Grid, {widgetAt("a", 0, 0)})};
    auto &home = start();
    awaitTask(home.toggleDashboardEditing());
    awaitTask(home.copyWidget(widgetAt("a", 0, 0)));
    (void)awaitTask(home.addWidget(widgetAt("b", 5, 5)));
    awaitTask(home.removeWidget(widgetAt("a", 0, 0)));
    EXPECT_TRUE(home.hasUnsavedChanges.value());
    EXPECT_EQ(storedWidgets("Grid").size(), 1U);
    ASSERT_EQ(home.currentDashboardWidgets().size(), 2U);
    // The grid copy goes to the first free place beside its source.
    EXPECT_EQ(home.currentDashboardWidgets()[0].layout().x, 2);
    // Leaving edit mode is what saves: only now does the stored dashboard match the one in memory.
    awaitTask(home.toggleDashboardEditing());
    EXPECT_EQ(storedWidgets("Grid"), home.currentDashboardWidgets());
}

TEST_F(HomePageWidgetsTest, AddingAnIdInUseReplacesItInPlace)
{
    repository->rows = {
        dashboardOf("Grid", DashboardLayoutType::Grid, {widgetAt("a", 0, 0), widgetAt("b", 2, 0)})};
    auto &home = start();
    // Same id, new title: the widget count stays at two, the entry keeps its index, and the change
    // is stored at once because the page is not in edit mode.
    auto changed = widgetAt("a", 0, 0).copyWith({.title = QStringLiteral("Renamed")});
    (void)awaitTask(home.addWidget(changed));
    ASSERT_EQ(home.currentDashboardWidgets().size(), 2U);
    EXPECT_EQ(home.currentDashboardWidgets()[0].title(), QStringLiteral("Renamed"));
    EXPECT_EQ(storedWidgets("Grid")[0].title(), QStringLiteral("Renamed"));
}

TEST_F(HomePageWidgetsTest, PlaceholdersComeAndGoWithTheWidgetsPutIntoThem)
{
    repository->rows = {dashboardOf(
        "Lanes", DashboardLayoutType::Lane, {widgetAt("a", 0, 0), widgetAt("b", 2, 0)})};
    auto &home = start();
    // In edit mode: a successful save clears every placeholder.
    awaitTask(home.toggleDashboardEditing());
    // Lanes 0 and 2 hold widgets, so the new lane comes after the highest one, at 3. The unused
    // lane 1 is not filled in.
    home.addEmptyLane();
    EXPECT_EQ(home.emptyLaneIndices.value(), std::set<int>{3});
    // Lane 1 has no widgets, so its two new sections are 0 and 1. Lane 2 already has b in section
    // 0 and gets section 1.
    home.addEmptySection(1);
    home.addEmptySection(1);
    home.addEmptySection(2);
    EXPECT_EQ(home.emptySectionIndices.value(),
              (std::map<int, std::set<int>>{{1, {0, 1}}, {2, {1}}}));
    (void)awaitTask(home.addWidget(widgetAt("c", 1, 1)));
    (void)awaitTask(home.addWidget(widgetAt("d", 1, 0)));
    (void)awaitTask(home.addWidget(widgetAt("e", 3, 0)));
    // The widgets c, d and e each took the place of one placeholder. Lane 1 is gone from the map
    // altogether, not left with an empty set, which the exact comparison would reject.
    EXPECT_EQ(home.emptySectionIndices.value(), (std::map<int, std::set<int>>{{2, {1}}}));
    EXPECT_TRUE(home.emptyLaneIndices.value().empty());
    // Section 0 of lane 1 now holds d at z 0, so the next is 1. Lane 4 has nothing in it and
    // starts at 0.
    EXPECT_EQ(home.findNextZValueForSection(1, 0), 1);
    EXPECT_EQ(home.getNextZValueForLane(4, 0), 0);
}

TEST_F(HomePageWidgetsTest, APhoneGridListNormalisesAddedWidgets)
{
    // Set before start(), so the controller works with a phone's width from the beginning.
    context->width = 400;
    // The only widget sits in phone row 4, so the added one goes to row 5, column 0. Its grid
    // position of 6, 6 plays no part in that.
    auto first = widgetAt("a", 0, 0).copyWithLayout([](WidgetLayout &l) { l.smallScreenY = 4; });
    repository->rows = {dashboardOf("Grid", DashboardLayoutType::Grid, {first})};
    auto &home = start();
    const auto added = awaitTask(home.addWidget(widgetAt("b", 6, 6)));
    EXPECT_EQ(added.layout().smallScreenX, 0);
    EXPECT_EQ(added.layout().smallScreenY, 5);
    EXPECT_EQ(added.layout().smallScreenWidth, 2);
    EXPECT_EQ(added.layout().smallScreenHeight,
              TavroloWidgetSpecV2::getDefaultDimensions(added.view()).smallScreenHeight);
}

TEST(MobileListOrder, ReorderingMovesOneWidgetAndRenumbersTheRows)
{
    // The vector's order, c a d b, differs on purpose from the order on screen, a b c d by y. The
    // indices in the cases below refer to the screen order.
    const std::vector<TavroloWidgetSpecV2> widgets = {
        widgetAt("c", 0, 2), widgetAt("a", 0, 0), widgetAt("d", 0, 3), widgetAt("b", 0, 1)};

    struct Case
    {
        int from, to;
        const char *order;
    };

    // The target index counts before the widget is taken out. Moving a from 0 to 3 puts it before
    // d: b c a d. Moving c from 2 to 0 gives c a b d. A target of 5, past the end, and a source of
    // -1 must leave the order alone, as must moving d to 4, where it already is.
    const Case cases[] = {
        {0, 3, "bcad"}, {2, 0, "cabd"}, {0, 5, "abcd"}, {-1, 2, "abcd"}, {3, 4, "abcd"}};
    for (const auto &[from, to, order] : cases) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(from).arg(to).toStdString());
        const auto reordered = reorderedMobileList(widgets, from, to);
        // An empty result means nothing moved, so the original list is checked in its place.
        const auto shown = mobileListOrdered(reordered.value_or(widgets));
        QString ids;
        for (const auto &each : shown)
            ids += each.id();
        EXPECT_EQ(ids, QString::fromLatin1(order));
        if (!reordered)
            continue;
        ASSERT_EQ(reordered->size(), widgets.size());
        // The vector itself is not reordered. Only the phone rows change, numbered 0 to 3 without
        // gaps, so the grid's own order is kept.
        for (std::size_t i = 0; i < widgets.size(); ++i)
            EXPECT_EQ((*reordered)[i].id(), widgets[i].id()) << "own order kept";
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(shown[static_cast<std::size_t>(row)].layout().smallScreenY, row);
    }
}

TEST_F(HomePageWidgetsTest, TheControllerReordersItsPhoneList)
{
    repository->rows = {dashboardOf(
        "Grid",
        DashboardLayoutType::Grid,
        {widgetAt("a", 0, 0), widgetAt("b", 0, 1), widgetAt("c", 0, 2), widgetAt("d", 0, 3)})};
    auto &home = start();
    // The widgets have no phone rows yet, so their order starts out from y. The move changes the
    // list in memory only: the stored widget still has no phone row afterwards.
    home.reorderMobileListWidgets(2, 0);
    QString ids;
    for (const auto &each : home.getMobileListOrderedWidgets())
        ids += each.id();
    EXPECT_EQ(ids, QStringLiteral("cabd"));
    EXPECT_EQ(storedWidgets("Grid")[0].layout().smallScreenY, std::nullopt) << "not committed";
}

// The version is taken as JSON and not as an int, so a test can pass 1, 2 or the floating-point
// 2.0.
nlohmann::ordered_json chartPayload(nlohmann::ordered_json version)
{
    auto map = widgetAt("json", 0, 0).toMap();
    map["version"] = std::move(version);
    return map;
}

TEST_F(HomePageWidgetsTest, AWidgetGivenAsJsonIsCheckedUnwrappedAndPlacedBelowAll)
{
    // The first dashboard becomes the shown one and the second is only stored, which lets the test
    // cover adding to either. The three refused payloads come first and add nothing, so the sizes
    // checked later count only the successful adds.
    repository->rows = {dashboardOf("Shown", DashboardLayoutType::Grid, {widgetAt("a", 0, 0)}),
                        dashboardOf("Stored", DashboardLayoutType::Grid, {widgetAt("s", 3, 4)})};
    auto &home = start();
    ASSERT_EQ(home.selectedDashboardName(), QStringLiteral("Shown"));

    const auto wrongVersion =
        awaitTask(home.addWidgetToDashboardFromJson(chartPayload(1), "Shown"));
    ASSERT_FALSE(wrongVersion);
    EXPECT_EQ(wrongVersion.error().message,
              QStringLiteral("Unsupported widget schema version. Expected TavroloWidgetSpecV2 "
                             "with version: 2."));
    const auto notAMap =
        awaitTask(home.addWidgetToDashboardFromJson(nlohmann::ordered_json::array(), "Shown"));
    ASSERT_FALSE(notAMap);
    EXPECT_EQ(notAMap.error().message, QStringLiteral("Invalid widget payload"));
    const auto missing = awaitTask(home.addWidgetToDashboardFromJson(chartPayload(2), "Nope"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, QStringLiteral("Dashboard Nope not found"));

    // The widget may come wrapped in an "answer" object, which is taken off first. It lands at y
    // 1, one row below the widget at y 0.
    const auto shown = awaitTask(home.addWidgetToDashboardFromJson(
        nlohmann::ordered_json{{"answer", chartPayload(2)}}, "Shown"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->layout().y, 1);
    EXPECT_EQ(storedWidgets("Shown").size(), 2U);

    // A version of 2.0 counts as 2. On the dashboard that is not shown, the lowest widget is at y
    // 4, so the new one goes to x 0, y 5 and is saved there without touching the widgets in
    // memory.
    const auto other = awaitTask(home.addWidgetToDashboardFromJson(chartPayload(2.0), "Stored"));
    ASSERT_TRUE(other);
    EXPECT_EQ(storedWidgets("Stored").size(), 2U);
    EXPECT_EQ(storedWidgets("Stored").back().layout().y, 5);
    EXPECT_EQ(storedWidgets("Stored").back().layout().x, 0);
    EXPECT_EQ(home.currentDashboardWidgets().size(), 2U) << "the shown dashboard is untouched";
}

TEST_F(HomePageWidgetsTest, AChartGivenAsJsonTakesItsQuerysOwnRange)
{
    repository->rows = {dashboardOf("Shown", DashboardLayoutType::Grid, {widgetAt("a", 0, 0)})};
    auto &home = start();
    const widget_spec::TavroloTimeRange year{
        .type = widget_spec::TavroloTimeRangeQuickSelection::CurrentCalendarYear};
    widget_spec::MetricsQueryData query;
    // The query asks for the calendar year and the widget itself for the past seven days. The
    // query's range must win, both in the returned widget and in the stored one.
    query.timeRange = year;
    const TavroloWidgetSpecV2 chart =
        widgetAt("chart", 0, 0)
            .copyWith({.data = query,
                       .presentation = widget_spec::ChartPresentation{},
                       .timeRange = widget_spec::TavroloTimeRange{
                           .type = widget_spec::TavroloTimeRangeQuickSelection::PastRolling7Days}});
    const auto added = awaitTask(home.addWidgetToDashboardFromJson(chart.toMap(), "Shown"));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->timeRange(), year);
    ASSERT_EQ(storedWidgets("Shown").size(), 2U);
    EXPECT_EQ(storedWidgets("Shown").back().timeRange(), year);
}

// Keeps each request and never creates a widget by itself. The test plays the user's part by
// calling the stored onCreated later.
class FakeWidgetEditor final : public WidgetEditorOpener
{
public:
    QCoro::Task<void> openAddWidgetEditor(AddWidgetEditorRequest request) override
    {
        requests.push_back(request);
        co_return;
    }

    std::vector<AddWidgetEditorRequest> requests;
};

TEST_F(HomePageWidgetsTest, TheAddWidgetEditorsWidgetGoesToTheTopOfItsLaneSection)
{
    repository->rows = {dashboardOf("Lanes", DashboardLayoutType::Lane, laneSection())};
    auto &home = start();
    // With no editor registered the call must end normally and leave only a log line. The opener
    // is registered after that while the same controller runs on, so it has to be looked up at
    // each call and not once at the start.
    awaitTask(home.openAddWidgetDialog({}, {.laneIndex = 1, .sectionIndex = 0, .addAtTop = true}));
    EXPECT_TRUE(log.messages(logging::LogLevel::Info)
                    .join(u'\n')
                    .contains(QStringLiteral("no widget editor")));

    const auto editor = std::make_shared<FakeWidgetEditor>();
    registry.put<WidgetEditorOpener>(editor);
    awaitTask(home.openAddWidgetDialog({}, {.laneIndex = 1, .sectionIndex = 0, .addAtTop = true}));
    ASSERT_EQ(editor->requests.size(), 1U);
    EXPECT_FALSE(editor->requests[0].phoneForm);
    // The widget arrives with the position 9, 9, 9, which is replaced by the place asked for when
    // the dialog was opened: lane 1, section 0, top. So it gets z 0 and w0 moves to 1, while the
    // widget in lane 0 keeps its z.
    awaitTask(editor->requests[0].onCreated(widgetAt("new", 9, 9, 9)));
    const auto widgets = home.currentDashboardWidgets();
    const auto *added = find(widgets, QStringLiteral("new"));
    ASSERT_TRUE(added);
    EXPECT_EQ((std::array{added->layout().x, added->layout().y, added->layout().z}),
              (std::array{1, 0, 0}));
    EXPECT_EQ(find(widgets, QStringLiteral("w0"))->layout().z, 1);
    EXPECT_EQ(find(widgets, QStringLiteral("other"))->layout().z, 3);
}

} // namespace
} // namespace tavrolo::home
