/*
 * Opens the home page at chosen window sizes over dashboards written straight into the
 * repository's rows, and checks which dashboard view it builds, where the AI composer and side
 * panel go, what the card menus offer and when the banners show. A test usually fills the rows,
 * registers the assistant or the chats' views if it needs them, gets the controller from start()
 * and then opens a page. From there it acts through the page, the controller or the composer
 * notifier and reads the outcome from widgets, the repository or the fixture's counters. Much of
 * the work runs on the event loop, so checks on it come after settle(), awaitTask() or a timed
 * wait.
 */
#include "features/home/home_dashboard_layout_notifier.h"
#include "features/home/home_page_controller.h"
#include "home_page_fixture.h"
#include "screens/home/dashboard_widget/widget_data_point_opener.h"
#include "screens/home/page/docked_ai_composer.h"
#include "screens/home/page/home_page_banners.h"
#include "screens/home/page/lane_dashboard_view.h"
#include "screens/home/page/mobile_dashboard_list.h"
#include "screens/home/ui/dashboard_grid_widget.h"
#include "screens/home/ui/home_dashboard_scope.h"
#include "screens/home/ui/mobile_home_edit_actions.h"
#include "support/text_contrast.h"
#include "ui_kit/kit/reorderable_column.h"
#include "ui_kit/lanes/lane_dashboard_view.h"
#include "ui_kit/lanes/lane_dashboard_widget_wrapper.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTest>

#include <limits>

namespace tavrolo::home::testing {
namespace {

using dashboard::DashboardLayoutType;
using tavrolo::testing::awaitTask;
using widget_spec::TavroloWidgetSpecV2;

// Builds the same three specs anew on each call, so a test can call it again to name a widget the
// page already shows: index 0 is the chart, 1 the stat card, 2 the table. The ids and their order
// matter, because tests look cards up by id and read widgets[0] as the chart. The presentations
// differ on purpose of the phone test, where the chart has a resize handle and the stat card has
// none.
std::vector<TavroloWidgetSpecV2> threeWidgets()
{
    return {widgetOf("chart", widget_spec::ChartPresentation{}, 0, 0, 0),
            widgetOf("stat", widget_spec::StatCardPresentation{}, 0, 0, 1),
            widgetOf("table", widget_spec::TablePresentation{}, 1, 0, 0)};
}

TEST_F(HomePageTest, BelowEightHundredFiftyThePhoneListElseTheGridOrTheLanes)
{
    repository->rows = {dashboardWith(DashboardLayoutType::Grid, threeWidgets())};
    start();
    // 849 and 850 sit on the two sides of the threshold: 849 is the last width that gives the
    // phone list, 850 the first that gives the grid.
    const auto phone = open({849, 800});
    EXPECT_EQ(phone->area(), DashboardArea::PhoneList);
    EXPECT_NE(qobject_cast<MobileDashboardList *>(phone->dashboardView()), nullptr);
    // The phone form does not build the save reminder at all, while the desktop form keeps one on
    // the page even when it has nothing to say.
    EXPECT_EQ(named<SaveReminderBanner>(*phone, nullptr), nullptr);

    const auto desktop = open({850, 800});
    EXPECT_NE(qobject_cast<DashboardGridWidget *>(desktop->dashboardView()), nullptr);
    // Narrowing the window past the threshold rebuilds the page in its phone form.
    desktop->resize(849, 800);
    settle();
    EXPECT_EQ(desktop->area(), DashboardArea::PhoneList);

    // The controller already holds the grid row it loaded before, so changing the repository is
    // not enough: the dashboards are loaded again before the next page opens.
    repository->rows = {dashboardWith(DashboardLayoutType::Lane, threeWidgets())};
    awaitTask(registry.find<HomePageController>()->loadDashboards());
    const auto lanes = open({1280, 800});
    EXPECT_NE(qobject_cast<LaneDashboardView *>(lanes->dashboardView()), nullptr);
}

// A window whose layouts bounce across the phone width (a layout's least width on the other
// side of it) resizes the page there and back before the event loop turns: the page is made
// again once it rests in another form, never inside the resize, and not at all when it comes
// back to its own.
TEST_F(HomePageTest, AWidthThatCrossesThePhoneWidthAndBackKeepsThePage)
{
    repository->rows = {dashboardWith(DashboardLayoutType::Grid, threeWidgets())};
    start();
    const auto page = open({1000, 800});
    QWidget *grid = page->dashboardView();
    ASSERT_NE(qobject_cast<DashboardGridWidget *>(grid), nullptr);
    // The QPointer turns null if the grid is destroyed. Together with the comparison below it
    // shows that the very same widget survived, which a plain pointer could not, since a new
    // widget may land on the old address.
    const QPointer<QWidget> kept(grid);
    page->resize(700, 800);
    page->resize(1000, 800);
    settle();
    EXPECT_EQ(page->dashboardView(), kept.data());
    EXPECT_FALSE(kept.isNull());

    // This time the page stays at 700, so the rebuild does come, but only once settle() lets the
    // event loop run. The view compared right after the resize is still the old grid.
    page->resize(700, 800);
    EXPECT_EQ(page->dashboardView(), kept.data()) << "not inside the resize";
    settle();
    EXPECT_EQ(page->area(), DashboardArea::PhoneList);
}

TEST_F(HomePageTest, TheComposerDocksOverADashboardWithWidgetsWhileThePanelIsClosed)
{
    withAssistant(false);
    repository->rows = {dashboardWith(DashboardLayoutType::Grid, threeWidgets())};
    auto &home = start();
    const auto page = open({1280, 800});
    ASSERT_NE(page->dockedComposer(), nullptr);
    EXPECT_GT(page->bottomOverlayHeight(), 0) << "measured after the frame";
    EXPECT_EQ(page->bottomInset(), page->bottomOverlayHeight());
    // The cards scroll above the composer, never under it.
    settle();
    auto *scroll = page->dashboardView()->findChild<QAbstractScrollArea *>(
        QStringLiteral("dashboardGridScroll"));
    ASSERT_NE(scroll, nullptr);
    // Both edges are brought into the page's coordinates. Mapping (0, height) gives the first y
    // below the scroll area, so a value equal to the composer's top means the two touch without
    // overlapping, which is why the check allows equality.
    const int cardsEnd = scroll->mapTo(page.get(), QPoint(0, scroll->height())).y();
    const int composerTop = page->dockedComposer()->mapTo(page.get(), QPoint(0, 0)).y();
    EXPECT_LE(cardsEnd, composerTop)
        << "the composer covers the cards' last " << cardsEnd - composerTop << " px";

    // Either side position takes the docked composer away, and the space kept for it goes too. No
    // settle() stands between the change and the checks: the page has to react to the notifier at
    // once, and likewise when the position goes back to Bottom.
    for (const auto position : {AiComposerPosition::SideSplit, AiComposerPosition::SideOverlay}) {
        page->composer().setPosition(position);
        EXPECT_EQ(page->dockedComposer(), nullptr);
        EXPECT_EQ(page->bottomInset(), 0);
    }
    page->composer().setPosition(AiComposerPosition::Bottom);
    ASSERT_NE(page->dockedComposer(), nullptr);

    // A copy chat takes the composer's place: the dashboard keeps no space for it.
    home.overlayManager.copyState.set(CopyWithAdditionsOverlayState{.widget = threeWidgets()[0]});
    EXPECT_EQ(page->bottomInset(), 0);
    // The copy state is cleared again so that the height checks below run with the composer back
    // in its place.
    home.overlayManager.copyState.set(std::nullopt);

    // Height changes below half a pixel are dropped. With a measured height of 120, a report of
    // 120.4 leaves 120 in place, and 120.5 is taken as it is. The second report is compared with
    // 120, because the first one was never stored.
    const double measured = page->bottomOverlayHeight();
    page->takeComposerHeight(measured + 0.4);
    EXPECT_EQ(page->bottomOverlayHeight(), measured);
    page->takeComposerHeight(measured + 0.5);
    EXPECT_EQ(page->bottomOverlayHeight(), measured + 0.5);

    // The docked composer belongs to a dashboard that has widgets. They are removed one at a time,
    // each removal awaited before the next, and the composer has to be gone after the last.
    for (const auto &widget : threeWidgets())
        awaitTask(home.removeWidget(widget));
    settle();
    EXPECT_EQ(page->dockedComposer(), nullptr) << "an empty dashboard shows its creator instead";
}

// The docked composer is made on one turn of the window's queue and shown (laid out and first
// painted) on a later one: made and painted in one pass, it held the window past a frame.
TEST_F(HomePageTest, TheDockedComposerIsShownOnATurnAfterTheOneThatMadeIt)
{
    withAssistant();
    // The queue is registered before the page is constructed. The page is built by hand here
    // instead of through open(), so that this test turns the event loop itself and can look at the
    // page between two passes.
    registry.put<runtime::TurnQueue>(std::make_shared<runtime::TurnQueue>());
    repository->rows = {dashboardWith(DashboardLayoutType::Grid, threeWidgets())};
    start();
    HomePage page(registry.find<HomePageController>(), hooks(), registry);
    page.resize(1280, 800);
    page.show();
    // Should the page drop the composer during the loop, the QPointer turns null and the loop
    // picks up the next one instead of reading a dead widget.
    QPointer<QWidget> made;
    bool visibleWhenMade = false;
    // Runs until a composer exists and is visible. The limit of 500 passes makes a composer that
    // never appears fail in the assertions below instead of hanging the test.
    for (int pass = 0; pass < 500 && !(made && made->isVisible()); ++pass) {
        QCoreApplication::processEvents();
        // Visibility is sampled once, at the end of the first pass in which the composer exists.
        // If it is false there and true after the loop, at least one more pass lay between making
        // and showing.
        if (!made && page.dockedComposer()) {
            made = page.dockedComposer();
            visibleWhenMade = made->isVisible();
        }
    }
    ASSERT_TRUE(made);
    EXPECT_FALSE(visibleWhenMade);
    EXPECT_TRUE(made->isVisible());
    EXPECT_NE(made->findChild<QWidget *>(QStringLiteral("fakeCreator")), nullptr);
}

TEST_F(HomePageTest, TheDockedComposersCreatorTakesTheComposersLook)
{
    withAssistant();
    repository->rows = {dashboardWith(DashboardLayoutType::Grid, threeWidgets())};
    start();
    const auto page = open({1280, 800});
    ASSERT_NE(page->dockedComposer(), nullptr);
    ASSERT_FALSE(creatorRequests.empty());
    // The look is checked on the request the page handed to the creator's factory, not on pixels.
    // The newest request is the docked composer's, and the reference to it stays good only while
    // no further creator is asked for.
    const AiWidgetCreatorRequest &docked = creatorRequests.back();
    EXPECT_TRUE(docked.useBorderlessStyle);
    EXPECT_EQ(docked.trailingOverlayWidth, 96);
    EXPECT_FALSE(docked.applyInputSafeArea);
    EXPECT_TRUE(docked.inputContainerColor.has_value());
    EXPECT_FALSE(docked.showInDialog);
}

// Scrolled to its end, a dashboard taller than the window shows its last row whole above the
// docked composer, in the grid and in the lanes.
TEST_F(HomePageTest, TheLastRowScrollsClearOfTheDockedComposer)
{
    withAssistant(false);
    std::vector<TavroloWidgetSpecV2> widgets;
    // The eight tables start at y 0, 3, 6 and so on up to 21, each 12 wide, so they stack into a
    // column that has to scroll in an 800 px window.
    for (int row = 0; row < 8; ++row) {
        const std::string id = "w" + std::to_string(row);
        widgets.push_back(
            widgetOf(id.c_str(), widget_spec::TablePresentation{}, 0, row * 3, 0, 12));
    }
    for (const auto type : {DashboardLayoutType::Grid, DashboardLayoutType::Lane}) {
        SCOPED_TRACE(type == DashboardLayoutType::Grid ? "grid" : "lanes");
        repository->rows = {dashboardWith(type, widgets)};
        // Both rounds share one controller and one registry. The awaited load makes sure that the
        // page opens on the row set in this round and not on the previous layout.
        awaitTask(start().loadDashboards());
        const auto page = open({1280, 800});
        QWidget *docked = page->dockedComposer();
        ASSERT_NE(docked, nullptr);
        settle();
        // The grid and the lanes scroll in different widgets, so each scroll area that has
        // somewhere to go is moved to its end, without naming one.
        for (auto *area : page->findChildren<QAbstractScrollArea *>()) {
            if (area->verticalScrollBar()->maximum() > 0)
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        }
        settle();
        // Starting from the smallest int makes the case without a visible title fail at the
        // assertion below. Starting from 0 or skipping that assertion would let an empty page pass
        // the comparison with the composer.
        int lowest = std::numeric_limits<int>::min();
        for (const auto &widget : widgets) {
            for (auto *label : page->findChildren<QLabel *>()) {
                // Tiles are found by their title labels, and the largest bottom edge in page
                // coordinates wins. isVisibleTo() leaves out labels that are hidden on the page.
                if (label->text() == widget.title() && label->isVisibleTo(page.get()))
                    lowest =
                        std::max(lowest, label->mapTo(page.get(), QPoint(0, label->height())).y());
            }
        }
        ASSERT_GT(lowest, 0) << "the last tile is shown";
        const int composerTop = docked->mapTo(page.get(), QPoint(0, 0)).y();
        EXPECT_LE(lowest, composerTop);
    }
}

TEST_F(HomePageTest, TheExpandButtonOpensTheSidePanelBesideANarrowerDashboard)
{
    withAssistant();
    repository->rows = {dashboardWith(DashboardLayoutType::Grid, threeWidgets())};
    start();
    const auto page = open({1280, 800});
    auto *expand = named<QWidget>(*page, "ai_composer_expand_button");
    ASSERT_NE(expand, nullptr);
    QTest::mouseClick(expand, Qt::LeftButton);
    // The panel comes in over time, so the width below is read after a wait and not straight after
    // the click.
    QTest::qWait(250);
    EXPECT_EQ(page->composer().position(), AiComposerPosition::SideSplit);
    ASSERT_NE(named<QWidget>(*page, "ai_side_panel"), nullptr);
    auto *content = named<QWidget>(*page, "homeDashboardContent");
    // In split mode the panel takes 380 px from the dashboard, so the content is left with 900 of
    // 1280.
    EXPECT_EQ(content->width(), 1280 - 380);
}

TEST_F(HomePageTest, AttachingAWidgetOpensTheSplitPanelOrKeepsTheOverlay)
{
    withAssistant();
    repository->rows = {dashboardWith(DashboardLayoutType::Grid, threeWidgets())};
    auto &home = start();
    const auto page = open({1280, 800});
    const auto widget = threeWidgets()[1];
    // The page starts with the composer at the bottom, so attaching has to open a side panel, and
    // split is the one it picks. The widget waits in the notifier by its id until a panel takes
    // it.
    page->attachWidgetToAiChat(widget);
    EXPECT_EQ(page->composer().position(), AiComposerPosition::SideSplit);
    EXPECT_EQ(page->composer().pendingWidgetAttachment(), widget.id());

    // A panel already open as an overlay is good enough for the attachment, so the user's choice
    // of position stays.
    page->composer().setPosition(AiComposerPosition::SideOverlay);
    page->attachWidgetToAiChat(widget);
    EXPECT_EQ(page->composer().position(), AiComposerPosition::SideOverlay);

    // On a page of phone width the attachment goes through the controller's overlay manager, which
    // holds the whole widget and not just its id.
    const auto phone = open({600, 900});
    phone->attachWidgetToAiChat(widget);
    EXPECT_EQ(home.overlayManager.pendingAiChatAttachment.value(), widget);
}

TEST_F(HomePageTest, WithoutTheAssistantNoAiSurfaceIsBuilt)
{
    repository->rows = {dashboardWith(DashboardLayoutType::Grid, threeWidgets())};
    auto &home = start();
    // Even the chats' views registered: without the assistant they are not asked.
    registry.put(std::make_shared<HomeAiChatViews>(
        HomeAiChatViews{.widgetCreator = [](QWidget *parent, AiWidgetCreatorRequest) -> QWidget * {
            return new QWidget(parent);
        }}));
    const auto page = open({1280, 800});
    EXPECT_EQ(page->dockedComposer(), nullptr);
    EXPECT_EQ(page->bottomInset(), 0);
    EXPECT_EQ(named<QWidget>(*page, "ai_composer_expand_button"), nullptr);
    EXPECT_EQ(named<QWidget>(*page, "homeDashboardContent")->width(), 1280);
    // The notifier can still be toggled, but without the assistant the page builds no panel for
    // it.
    page->composer().toggleSidePanel();
    settle();
    EXPECT_EQ(named<QWidget>(*page, "ai_side_panel"), nullptr);
    // Callers that place a creator have to be ready for null, which is the answer whenever the
    // page has no AI surfaces.
    EXPECT_EQ(page->buildAiWidgetCreator(page.get(), 0, 0, HomePage::CreatorPlace::page), nullptr);

    // The toggle above moved the composer, so it is put back first. Otherwise the check below
    // could not tell whether attaching had moved it.
    page->composer().setPosition(AiComposerPosition::Bottom);
    page->attachWidgetToAiChat(threeWidgets()[1]);
    EXPECT_EQ(page->composer().position(), AiComposerPosition::Bottom);
    EXPECT_EQ(page->composer().pendingWidgetAttachment(), std::nullopt);
    EXPECT_EQ(home.overlayManager.pendingAiChatAttachment.value(), std::nullopt);
}

// The application's own page: the assistant is there before the services its surfaces run on.
TEST_F(HomePageTest, WithTheAssistantButNotTheServicesOfItsSurfacesNoAiSurfaceIsBuilt)
{
    withAssistant();
    repository->rows = {dashboardWith(DashboardLayoutType::Lane, threeWidgets())};
    start();
    // hooks() returns a value, so changing this copy touches no other page. The assistant stays
    // registered, and the hook alone tells the page that the services are not there.
    HomePageHooks without = hooks();
    without.aiServicesPresent = [] { return false; };
    const auto page = open({1280, 800}, without);

    EXPECT_EQ(page->dockedComposer(), nullptr);
    page->composer().toggleSidePanel();
    settle();
    EXPECT_EQ(named<QWidget>(*page, "ai_side_panel"), nullptr);
    EXPECT_EQ(page->buildAiWidgetCreator(page.get(), 0, 0, HomePage::CreatorPlace::page), nullptr);
    auto *lanes = qobject_cast<LaneDashboardView *>(page->dashboardView());
    ASSERT_NE(lanes, nullptr);
    // The copy entry leads to a chat, so it has to stay out of the card menu just as the composer
    // and the panel stay off the page.
    for (const auto &item : lanes->menuFor(threeWidgets()[0], false, 0, 0))
        EXPECT_NE(item.id, QStringLiteral("copy-and-describe-changes"));
}

TEST_F(HomePageTest, AnEmptyDashboardOffersAddingWithoutTheAssistantAndItsCreatorWithIt)
{
    // Each case names one widget that must be in the empty state and one that must not. Without
    // the assistant the layout decides which add button is shown; with it both layouts show the
    // creator in the button's place.
    const struct
    {
        DashboardLayoutType layout;
        bool assistant;
        const char *shown;
        const char *notShown;
    } cases[] = {
        {DashboardLayoutType::Grid, false, "addWidgetButton", "fakeCreator"},
        {DashboardLayoutType::Lane, false, "addLaneButton", "fakeCreator"},
        {DashboardLayoutType::Grid, true, "fakeCreator", "addWidgetButton"},
        {DashboardLayoutType::Lane, true, "fakeCreator", "addLaneButton"},
    };

    // Nothing in the loop takes the assistant out of the registry again, so the cases without it
    // have to come before those with it.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.assistant ? "with" : "without") + " the assistant, "
                     + (c.layout == DashboardLayoutType::Grid ? "grid" : "lanes"));
        // The chats' views are there either way: the assistant decides.
        withChatViews();
        if (c.assistant)
            withAssistant();
        repository->rows = {dashboardWith(c.layout, {})};
        awaitTask(start().loadDashboards());
        const auto page = open({1280, 800});
        auto *empty = named<QWidget>(*page, "emptyDashboardState");
        ASSERT_NE(empty, nullptr);
        // The lookup starts at the empty state and not at the page, so a button or creator
        // elsewhere on the page cannot satisfy or spoil the check.
        EXPECT_NE(named<QWidget>(*empty, c.shown), nullptr);
        EXPECT_EQ(named<QWidget>(*empty, c.notShown), nullptr);
    }
}

TEST_F(HomePageTest, TheCardMenusOfferTheAssistantsEntriesOnlyWithIt)
{
    repository->rows = {dashboardWith(DashboardLayoutType::Lane, threeWidgets())};
    start();
    const auto ids = [](const std::vector<dashboard_cards::DashboardActionButtonMenuItem> &items) {
        QStringList shown;
        for (const auto &item : items)
            shown << item.id;
        return shown;
    };
    // false comes first because the assistant, once registered, stays for the next round. Each
    // round opens a new page, which builds its menus with what is registered by then.
    for (const bool assistant : {false, true}) {
        SCOPED_TRACE(assistant ? "with the assistant" : "without");
        withChatViews();
        if (assistant)
            withAssistant();
        const auto page = open({1280, 800});
        auto *lanes = qobject_cast<LaneDashboardView *>(page->dashboardView());
        ASSERT_NE(lanes, nullptr);
        const auto items = lanes->menuFor(threeWidgets()[0], false, 0, 0);
        EXPECT_EQ(ids(items).contains(QStringLiteral("copy-and-describe-changes")), assistant);
        EXPECT_EQ(named<QWidget>(*page, "describeNewWidget") != nullptr, false)
            << "a lane with widgets shows no empty section";
        if (assistant) {
            const auto copy = std::find_if(items.begin(), items.end(), [](const auto &item) {
                return item.id == QLatin1String("copy-and-describe-changes");
            });
            // Running the entry has to reach the chats' views, and the fixture's counter shows
            // that one copy chat was opened.
            copy->onTap();
            EXPECT_EQ(copyChats, 1);
        }
    }
}

TEST_F(HomePageTest, TheSaveReminderStandsWhileEditsAreUnsavedAndSaveNowSaves)
{
    repository->rows = {dashboardWith(DashboardLayoutType::Grid, threeWidgets())};
    auto &home = start();
    const auto page = open({1280, 800});
    auto *banner = named<SaveReminderBanner>(*page, nullptr);
    ASSERT_NE(banner, nullptr);
    // The banner itself stays on the page. What changes is the widget current() returns, and its
    // object name tells the hidden form from the shown one.
    EXPECT_EQ(banner->current()->objectName(), QLatin1String(SaveReminderBanner::hiddenName));

    awaitTask(home.toggleDashboardEditing());
    EXPECT_EQ(banner->current()->objectName(), QLatin1String(SaveReminderBanner::hiddenName))
        << "editing without changes";
    // Moving the chart to y 5 is a real change, unlike entering edit mode. The id passed along
    // tells the controller which widget the new spec replaces.
    auto moved = threeWidgets()[0].copyWithLayout([](widget_spec::WidgetLayout &l) { l.y = 5; });
    home.updateWidget(moved, moved.id());
    EXPECT_EQ(banner->current()->objectName(), QLatin1String(SaveReminderBanner::shownName));

    // Saving runs asynchronously, so its results are read after settle(). It has to end edit mode,
    // clear the unsaved flag and write the row: the y of 5 must be found in the repository and not
    // just in the controller.
    banner->saveNow();
    settle();
    EXPECT_FALSE(home.isEditing());
    EXPECT_FALSE(home.hasUnsavedChanges());
    EXPECT_EQ(repository->rows[0].widgets[0].layout().y, 5);
    EXPECT_EQ(banner->current()->objectName(), QLatin1String(SaveReminderBanner::hiddenName));
}

TEST_F(HomePageTest, TheNoIntegrationsBannerWaitsForTheNamesToLoad)
{
    repository->rows = {dashboardWith(DashboardLayoutType::Grid, threeWidgets())};
    auto &home = start();
    // The flag is set back by hand, so that the page opens in the state before the names have
    // arrived, whatever start() has loaded.
    home.enabledIntegrationNamesLoaded.set(false);
    const auto page = open({1280, 800});
    auto *banner = named<NoIntegrationsBanner>(*page, "noIntegrationsBanner");
    ASSERT_NE(banner, nullptr);
    // An empty set means "none enabled" only once the names are loaded. Before that it may just be
    // the starting value, and a banner shown on it would flash up for users who do have
    // integrations.
    home.enabledIntegrationNames.set({});
    EXPECT_FALSE(banner->isVisible()) << "not loaded yet";
    home.enabledIntegrationNamesLoaded.set(true);
    EXPECT_TRUE(banner->isVisible());
    QTest::mouseClick(named<QWidget>(*banner, "connectIntegrationsButton"), Qt::LeftButton);
    EXPECT_EQ(integrationPagesOpened, 1);
    // A single enabled name is enough to hide the banner again.
    home.enabledIntegrationNames.set({QStringLiteral("garmin")});
    EXPECT_FALSE(banner->isVisible());
}

// The banners' texts stand out in either theme, also after a switch from the other one.
TEST_F(HomePageTest, TheBannersAreReadableInBothThemes)
{
    repository->rows = {dashboardWith(DashboardLayoutType::Grid, threeWidgets())};
    auto &home = start();
    // Each round builds the page in one theme, checks it there and then switches to the other. The
    // two rounds cover the four pairs of built and shown theme, so a colour fixed at construction
    // shows up as a faint label.
    for (const bool darkFirst : {true, false}) {
        SCOPED_TRACE(darkFirst ? "built dark" : "built light");
        theme->setDarkMode(darkFirst);
        const auto page = open({1280, 800});
        home.enabledIntegrationNames.set({});
        home.enabledIntegrationNamesLoaded.set(true);
        auto *integrations = named<NoIntegrationsBanner>(*page, "noIntegrationsBanner");
        ASSERT_NE(integrations, nullptr);
        ASSERT_TRUE(integrations->isVisible());
        // Edit mode lives in the controller and outlasts the first page. In the second round it is
        // already on, and toggling without this check would switch it off and take the reminder
        // away.
        if (!home.isEditing())
            awaitTask(home.toggleDashboardEditing());
        auto moved =
            threeWidgets()[0].copyWithLayout([](widget_spec::WidgetLayout &l) { l.y = 5; });
        home.updateWidget(moved, moved.id());
        auto *reminder = named<SaveReminderBanner>(*page, nullptr);
        ASSERT_NE(reminder, nullptr);
        ASSERT_EQ(reminder->current()->objectName(), QLatin1String(SaveReminderBanner::shownName));
        QTest::qWait(300); // the reminder's fade in
        for (const bool dark : {darkFirst, !darkFirst}) {
            theme->setDarkMode(dark);
            settle();
            // The reminder's current widget is asked for again after each theme switch, in case
            // the switch has replaced it.
            for (QWidget *banner : {static_cast<QWidget *>(integrations), reminder->current()}) {
                // The labels whose contrast is below 4.5 come back as a list, which is joined into
                // the failure text so that the message names them.
                const QStringList faint = tavrolo::testing::lowContrastLabels(banner, 4.5);
                EXPECT_TRUE(faint.isEmpty())
                    << (dark ? "dark: " : "light: ") << faint.join(u'\n').toStdString();
            }
        }
    }
}

TEST_F(HomePageTest, WithoutAnIntegrationsPageThereIsNoBannerToConnect)
{
    repository->rows = {dashboardWith(DashboardLayoutType::Grid, threeWidgets())};
    auto &home = start();
    HomePageHooks without = hooks();
    // An empty hook means there is no page to open. The banner is still built, but it stays hidden
    // under the same conditions that show it elsewhere: names loaded and none enabled.
    without.openIntegrationsPage = {};
    const auto page = open({1280, 800}, without);
    home.enabledIntegrationNames.set({});
    home.enabledIntegrationNamesLoaded.set(true);
    auto *banner = named<NoIntegrationsBanner>(*page, "noIntegrationsBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->isVisible());
}

TEST_F(HomePageTest, ThePhoneListShowsHandlesInEditModeAndStoresTheChosenHeight)
{
    repository->rows = {dashboardWith(DashboardLayoutType::Grid, threeWidgets())};
    auto &home = start();
    const auto page = open({500, 900});
    auto *list = qobject_cast<MobileDashboardList *>(page->dashboardView());
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->column()->isReorderEnabled());
    EXPECT_TRUE(list->findChildren<QWidget *>(QStringLiteral("mobileReorderHandle")).isEmpty());

    awaitTask(home.toggleDashboardEditing());
    // Changing the edit mode may give the page a new view, so the list is fetched again. The
    // lambda below copies this pointer and therefore has to come after it.
    list = qobject_cast<MobileDashboardList *>(page->dashboardView());
    EXPECT_TRUE(list->column()->isReorderEnabled());
    const auto itemOf = [list](const char *id) {
        return list->findChild<QWidget *>(QStringLiteral("mobileListItem-") + QLatin1String(id));
    };
    QWidget *stat = itemOf("stat");
    ASSERT_NE(stat, nullptr);
    EXPECT_NE(stat->findChild<QWidget *>(QStringLiteral("mobileReorderHandle")), nullptr);
    // Reordering is open to the stat card as well, but the choice of height is not.
    EXPECT_EQ(stat->findChild<MobileResizeHandle *>(), nullptr);

    auto *resize = itemOf("chart")->findChild<MobileResizeHandle *>();
    ASSERT_NE(resize, nullptr);
    EXPECT_EQ(resize->preset(), MobileResizePreset::Normal);
    // Choosing the preset already in force must not count as an edit, or the save reminder would
    // ask to save nothing.
    resize->choose(MobileResizePreset::Normal);
    settle();
    EXPECT_FALSE(home.hasUnsavedChanges()) << "the shown preset changes nothing";
    resize->choose(MobileResizePreset::Tall);
    settle();
    // The Tall preset is stored on the widget as a small-screen height of 6, in the controller's
    // working copy, where it waits to be saved.
    EXPECT_EQ(home.currentDashboardWidgets()[0].layout().smallScreenHeight, 6);
    EXPECT_TRUE(home.hasUnsavedChanges());
}

TEST_F(HomePageTest, ThePhoneEditButtonsFollowTheChangesAndTheLayout)
{
    repository->rows = {dashboardWith(DashboardLayoutType::Grid, threeWidgets())};
    auto &home = start();
    // No page is opened here: the builders need just a parent widget and the controller. Outside
    // edit mode both return null, so a caller has to check before placing a button.
    QWidget context;
    EXPECT_EQ(MobileHomeDashboardEditActions::buildDoneButton(&context, home), nullptr);
    EXPECT_EQ(MobileHomeDashboardEditActions::buildAddWidgetButton(&context, home), nullptr);

    awaitTask(home.toggleDashboardEditing());
    auto *done = qobject_cast<MobileDashboardDoneButton *>(
        MobileHomeDashboardEditActions::buildDoneButton(&context, home));
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->objectName(), QStringLiteral("mobile_dashboard_edit_done"));
    EXPECT_EQ(done->text(), QStringLiteral("Done"));
    home.updateWidget(threeWidgets()[0], QStringLiteral("chart"));
    // The flag is set by hand because the update above passes an unchanged widget. The existing
    // button has to change its text by following the flag, without being built again.
    home.hasUnsavedChanges.set(true);
    EXPECT_EQ(done->text(), QStringLiteral("Save now"));
    QWidget *add = MobileHomeDashboardEditActions::buildAddWidgetButton(&context, home);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->objectName(), QStringLiteral("mobile_dashboard_add_widget"));

    // The selected dashboard is copied, changed and set back, since setting the value is what
    // publishes it. On a lane dashboard the add button is not offered, even in edit mode.
    auto lanes = *home.selectedDashboard.value();
    lanes.layoutType = DashboardLayoutType::Lane;
    home.selectedDashboard.set(lanes);
    EXPECT_EQ(MobileHomeDashboardEditActions::buildAddWidgetButton(&context, home), nullptr);
}

TEST_F(HomePageTest, ALaneCardWhoseWidgetLeftTheDashboardSaysSo)
{
    withAssistant();
    repository->rows = {dashboardWith(DashboardLayoutType::Lane, threeWidgets())};
    start();
    const auto page = open({1280, 800});
    auto *lanes = qobject_cast<LaneDashboardView *>(page->dashboardView());
    ASSERT_NE(lanes, nullptr);
    // w9 is added to the lane view's state alone, so the controller has no such widget. That is
    // the state a card is in when its widget has just left the dashboard.
    auto state = lanes->view().state();
    state.widgets.push_back(widgetOf("w9", widget_spec::TablePresentation{}, 0, 1, 0));
    lanes->setState(state);
    settle();
    auto *missing = lanes->findChild<QWidget *>(QStringLiteral("dashboardWidgetNotFound"));
    ASSERT_NE(missing, nullptr);
    auto *text = missing->findChild<QLabel *>();
    EXPECT_EQ(text->text(), QStringLiteral("Widget not found: w9"));
    // A widget the controller knows gets its full menu, eight entries with the assistant
    // registered. The one it does not know gets none, as there is nothing left for an entry to act
    // on.
    EXPECT_EQ(lanes->menuFor(threeWidgets()[0], true, 0, 0).size(), 8U);
    EXPECT_TRUE(lanes->menuFor(state.widgets.back(), true, 0, 1).empty());
}

TEST_F(HomePageTest, ALaneTileShowsTheControllersCurrentCopy)
{
    repository->rows = {dashboardWith(DashboardLayoutType::Lane, threeWidgets())};
    auto &home = start();
    const auto page = open({1280, 800});
    auto *lanes = qobject_cast<LaneDashboardView *>(page->dashboardView());
    ASSERT_NE(lanes, nullptr);
    // Gives an empty string when the card or its label is missing, so the comparison fails with a
    // readable message instead of a crash.
    const auto titleOf = [lanes](const char *id) {
        auto *card = lanes->view().cardFor(QString::fromLatin1(id));
        auto *label = card ? card->findChild<QLabel *>() : nullptr;
        return label ? label->text() : QString();
    };
    // The lane view still holds the old copy; the tile follows the controller's.
    auto stale = lanes->view().state();
    awaitTask(home.modifyWidget(threeWidgets()[2].copyWith({.title = QStringLiteral("Renamed")})));
    lanes->setState(stale);
    settle();
    EXPECT_EQ(titleOf("table"), QStringLiteral("Renamed"));
    EXPECT_EQ(titleOf("chart"), QStringLiteral("Widget chart"));
}

TEST_F(HomePageTest, ASleepTableRowOpensTheNightAndOtherTablesTheSession)
{
    // Answers any id with the same night, which starts on 3 March 2025 at 22:00 local time,
    // together with a factory for its view. The start date is what the window title is checked
    // against.
    class Nights final : public SleepDetailsSource
    {
    public:
        QCoro::Task<std::optional<Night>> loadNight(QString) override
        {
            co_return Night{common::DateTime::local(2025, 3, 3, 22), [] { return new QWidget; }};
        }
    };

    registry.put<SleepDetailsSource>(std::make_shared<Nights>());
    const auto sleep = widgetOf("sleep", widget_spec::TablePresentation{}, 0, 0, 0, 4, "Sleep");
    const auto runs = widgetOf("runs", widget_spec::TablePresentation{}, 4, 0, 0, 4, "training");
    repository->rows = {dashboardWith(DashboardLayoutType::Grid, {sleep, runs})};
    start();
    QStringList windows, sessions;
    HomePageHooks with = hooks();
    // The width is fixed at 1280 so that the opener does not depend on the real window.
    with.opening = {.windowWidth = [](QWidget *) { return 1280.0; },
                    .openInDetailView =
                        [&windows](QWidget *view, const QString &title) {
                            windows << title;
                            // The hook receives a view without another owner here, so it deletes
                            // the view after noting the title.
                            delete view;
                        },
                    .openSession = [&sessions](const QString &id) { sessions << id; }};
    const auto page = open({1280, 800}, with);
    // The actions are reached through the scope around the dashboard view, the way a tile inside
    // it would find them.
    const HomeDashboardActions *actions = HomeDashboardScope::actionsOf(page->dashboardView());
    ASSERT_NE(actions, nullptr);
    actions->onOpenSubDataPoint(sleep, {{"id", "n1"}});
    actions->onOpenSubDataPoint(runs, {{"id", "s1"}});
    // The night is loaded by a coroutine, so its window opens on a later turn. The two lists then
    // show that each row took its own way: n1 opened a window and s1 a session, with no overlap.
    settle();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows[0].startsWith(QStringLiteral("Sleep 2025-03-03")));
    EXPECT_EQ(sessions, QStringList{QStringLiteral("s1")});
}

} // namespace
} // namespace tavrolo::home::testing
