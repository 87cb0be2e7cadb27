/*
 * Tests the sidebar's rules for clicks, highlights and the hover popup without any widgets. The
 * controller reports through callbacks, which the fixture turns into lists and counters, and a
 * manual clock stands in for the popup's delay. Items are addressed by position in the tree, while
 * selectPage receives page numbers; the two differ from Explore on, because its sub items have
 * pages of their own.
 */
#include "navigation/desktop_sidebar_controller.h"

#include <gtest/gtest.h>

namespace tavrolo::navigation {
namespace {

using runtime::Milliseconds;

/// The desktop tree: Home 0, Explore 1, Planning 2, Integrations 3.
class DesktopSidebarControllerTest : public ::testing::Test
{
protected:
    // The callbacks and hooks write into this fixture, so the controller must not outlive the test
    // body. The show hook reads itemsLaidOut when it is called, so a test can change the answer
    // after the controller is made.
    std::unique_ptr<DesktopSidebarController> make(int page, bool collapsed)
    {
        auto controller = std::make_unique<DesktopSidebarController>(
            desktopDestinations(),
            page,
            collapsed,
            DesktopSidebarActions{.selectPage = [this](int p) { selected.push_back(p); },
                                  .openSettings = [this] { ++settingsOpened; },
                                  .toggle = [this] { ++toggles; }},
            clock);
        controller->setPopupHooks(
            [this](int position) {
                popups.push_back(position);
                return itemsLaidOut;
            },
            [this] { ++popupRemovals; });
        return controller;
    }

    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    std::vector<int> selected;
    std::vector<int> popups;
    int popupRemovals = 0;
    int settingsOpened = 0;
    int toggles = 0;
    // The show hook's answer: false plays an item that has no rectangle yet, so no popup can be
    // placed.
    bool itemsLaidOut = true;
};

// Positions 2, 3 and 0 give pages 5, 6 and 0, and sub item 1 of Explore gives page 2. Settings has
// its own callback and adds nothing to the selected pages.
TEST_F(DesktopSidebarControllerTest, ClicksSelectThePagesOfTheirLabels)
{
    auto sidebar = make(0, false);
    sidebar->clickItem(2);
    sidebar->clickItem(3);
    sidebar->clickItem(0);
    sidebar->clickSubItem(1, 1);
    sidebar->clickSettings();
    EXPECT_EQ(selected, (std::vector<int>{5, 6, 0, 2}));
    EXPECT_EQ(settingsOpened, 1);
}

TEST_F(DesktopSidebarControllerTest, OnlyDestinationsWithScreensAreShownAndClickable)
{
    auto sidebar = make(0, false);
    // Home, My Routes and Integrations have their screens.
    sidebar->setPageFilter([](int page) { return page == 0 || page == 4 || page == 6; });
    EXPECT_TRUE(sidebar->isItemShown(0));
    EXPECT_TRUE(sidebar->isItemShown(1)) << "Explore holds My Routes";
    EXPECT_FALSE(sidebar->isItemShown(2)) << "Planning";
    EXPECT_TRUE(sidebar->isItemShown(3));
    // Sub items keep their place in the full tree when others are filtered out: My Routes is still
    // 3, not 0, and is clicked as 3 below.
    EXPECT_EQ(sidebar->shownSubItems(1), std::vector<int>{3});
    EXPECT_FALSE(sidebar->isSubItemShown(1, 0)) << "Sessions";
    // Clicks on the two hidden entries are ignored, which leaves page 4 as the sole selection.
    sidebar->clickItem(2);
    sidebar->clickSubItem(1, 0);
    sidebar->clickSubItem(1, 3);
    EXPECT_EQ(selected, std::vector<int>{4});

    // A parent without any shown sub page is not shown either.
    sidebar->setPageFilter([](int page) { return page == 0; });
    EXPECT_FALSE(sidebar->isItemShown(1));
    EXPECT_TRUE(sidebar->shownSubItems(1).empty());
}

// Metrics is page 3, sub item 2 of Explore. Expanded, the sub item carries the highlight and its
// parent is just open; collapsed, no sub item can be seen, so the parent carries it.
TEST_F(DesktopSidebarControllerTest, CreatedOnMetricsExploreIsOpenOrHighlighted)
{
    auto expanded = make(3, false);
    EXPECT_TRUE(expanded->isItemOpen(1));
    EXPECT_FALSE(expanded->isItemSelected(1));
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(expanded->isSubItemSelected(1, j), j == 2) << j;
    for (int i : {0, 2, 3})
        EXPECT_FALSE(expanded->isItemSelected(i)) << i;

    auto collapsed = make(3, true);
    EXPECT_TRUE(collapsed->isItemSelected(1));
    EXPECT_FALSE(collapsed->isItemOpen(1));
}

TEST_F(DesktopSidebarControllerTest, ExploreTogglesWhenExpandedAndDoesNothingWhenCollapsed)
{
    auto sidebar = make(0, false);
    EXPECT_FALSE(sidebar->isItemOpen(1));
    sidebar->clickItem(1);
    EXPECT_TRUE(sidebar->isItemOpen(1));
    sidebar->clickItem(1);
    EXPECT_FALSE(sidebar->isItemOpen(1));
    // A later selection does not open the parent.
    sidebar->setSelectedPage(2);
    EXPECT_FALSE(sidebar->isItemOpen(1));
    EXPECT_TRUE(selected.empty());

    auto collapsed = make(0, true);
    collapsed->clickItem(1);
    EXPECT_TRUE(selected.empty());
    EXPECT_FALSE(collapsed->isItemOpen(1));
}

TEST_F(DesktopSidebarControllerTest, HoveringExploreCollapsedShowsThePopupAndHomeClosesIt)
{
    auto sidebar = make(0, true);
    sidebar->hoverItem(1, true);
    EXPECT_EQ(popups, std::vector<int>{1});
    EXPECT_TRUE(sidebar->isPopupShown());
    // Entering again while shown does not rebuild it.
    sidebar->hoverItem(1, true);
    EXPECT_EQ(popups.size(), 1u);

    sidebar->hoverItem(1, false);
    // Entering another item closes the popup at once; the clock is not moved here.
    sidebar->hoverItem(0, true);
    EXPECT_FALSE(sidebar->isPopupShown());
    EXPECT_EQ(popupRemovals, 1);
    EXPECT_FALSE(sidebar->activePopup());
}

// Leaving the popup starts the delay. The hide is due at exactly 800 ms: after 799 it is still
// shown, and one more closes it.
TEST_F(DesktopSidebarControllerTest, ThePopupHidesAfterEightHundredMillisecondsUnlessHovered)
{
    auto sidebar = make(0, true);
    sidebar->hoverItem(1, true);
    sidebar->hoverItem(1, false);
    sidebar->hoverPopup(true);
    clock->advance(Milliseconds(2000));
    EXPECT_TRUE(sidebar->isPopupShown());

    sidebar->hoverPopup(false);
    clock->advance(Milliseconds(799));
    EXPECT_TRUE(sidebar->isPopupShown());
    clock->advance(Milliseconds(1));
    EXPECT_FALSE(sidebar->isPopupShown());
    EXPECT_FALSE(sidebar->activePopup());
}

// Neither resting on the parent nor leaving it starts the hide delay, which gives the pointer time
// to cross over to the popup.
TEST_F(DesktopSidebarControllerTest, ThePopupStaysWhileThePointerRestsOnItsParent)
{
    auto sidebar = make(0, true);
    sidebar->hoverItem(1, true);
    clock->advance(Milliseconds(1000));
    EXPECT_TRUE(sidebar->isPopupShown());
    sidebar->hoverItem(1, false);
    clock->advance(Milliseconds(1000));
    EXPECT_TRUE(sidebar->isPopupShown());
}

TEST_F(DesktopSidebarControllerTest, ChoosingAPopupRowSelectsItsPageAndClosesIt)
{
    auto sidebar = make(0, true);
    sidebar->hoverItem(1, true);
    sidebar->choosePopupPage(2);
    EXPECT_EQ(selected, std::vector<int>{2});
    EXPECT_FALSE(sidebar->isPopupShown());
}

// The active position and the shown state are separate. A refused show keeps position 1 but counts
// as not shown, so the next hover asks the hook again.
TEST_F(DesktopSidebarControllerTest, WithoutAnItemRectangleThePositionIsStillSet)
{
    itemsLaidOut = false;
    auto sidebar = make(0, true);
    sidebar->hoverItem(1, true);
    EXPECT_FALSE(sidebar->isPopupShown());
    EXPECT_EQ(sidebar->activePopup(), 1);
    itemsLaidOut = true;
    sidebar->hoverItem(1, true);
    EXPECT_TRUE(sidebar->isPopupShown());
}

TEST_F(DesktopSidebarControllerTest, ExpandingRemovesThePopupAndCollapsedClicksToggle)
{
    auto sidebar = make(0, true);
    // The click asks for a toggle but does not change the form itself: the sidebar is still
    // collapsed, and the hover below still opens a popup.
    sidebar->clickBackground();
    EXPECT_EQ(toggles, 1);
    sidebar->hoverItem(1, true);
    sidebar->setCollapsed(false);
    EXPECT_FALSE(sidebar->isPopupShown());
    EXPECT_FALSE(sidebar->activePopup());
    sidebar->clickBackground();
    EXPECT_EQ(toggles, 1);
    // In the expanded form hovering a parent shows no popup.
    sidebar->setValue(1.0);
    sidebar->hoverItem(1, true);
    // The one entry is from the hover while collapsed; the expanded hover added none.
    EXPECT_EQ(popups.size(), 1u);
}

} // namespace
} // namespace tavrolo::navigation
