/*
 * Drives a real tab bar through a real window manager and checks the bar's height, rebuilds,
 * titles, widths and clicks. The tests open, move, hide or focus windows on the manager and then
 * read the result from the bar, which follows the manager without being told directly. In the
 * other direction, a mouse click on the bar must change the manager's state. Windows are addressed
 * as window_0 and so on, in the order of opening.
 */
#include "navigation/window_tab_bar_widget.h"

#include "navigation/window_manager_controller.h"
#include "navigation/window_tab_bar_rules.h"
#include "navigation_fakes.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::navigation {
namespace {

class WindowTabBarWidgetTest : public ::testing::Test
{
protected:
    WindowTabBarWidgetTest() { m_bar.resize(1280, 28); }

    void open(const QString &title) { m_manager.openInDetailView(new QWidget, title); }

    testing::FakeNavigator m_navigator{QSizeF(1280, 1000)};
    // Must be declared before m_bar, which takes it in its initializer and is destroyed before it.
    TavroloWindowManagerController m_manager;
    WindowTabBarWidget m_bar{m_manager};
};

TEST_F(WindowTabBarWidgetTest, NoWindowNoHeightAndBelow850Hidden)
{
    m_bar.show();
    EXPECT_EQ(m_bar.height(), 0);
    open(QStringLiteral("Run"));
    EXPECT_EQ(m_bar.height(), 28);
    // The height asked for stays 28 in both resizes; the bar itself overrides it to 0 below 850
    // and gives it back at 1000.
    m_bar.resize(849, 28);
    EXPECT_EQ(m_bar.height(), 0);
    m_bar.resize(1000, 28);
    EXPECT_EQ(m_bar.height(), 28);
}

TEST_F(WindowTabBarWidgetTest, RebuildsOnNotificationsOnlyNotOnMoves)
{
    open(QStringLiteral("Run"));
    const int rebuilds = m_bar.rebuildCount();
    // Moving a window changes neither the tabs nor their order, so the count has to stay as it
    // was.
    m_manager.updateDetailViewPositionById(QStringLiteral("window_0"), {10, 40, 300, 300});
    EXPECT_EQ(m_bar.rebuildCount(), rebuilds);
    open(QStringLiteral("Ride"));
    EXPECT_EQ(m_bar.rebuildCount(), rebuilds + 1);
}

TEST_F(WindowTabBarWidgetTest, ALongTitleIsCutAt220AndEqualTitlesAreNumbered)
{
    open(QString(80, QLatin1Char('W')));
    open(QStringLiteral("Run"));
    open(QStringLiteral("Run"));
    ASSERT_EQ(m_bar.tabWidths().size(), 3u);
    EXPECT_EQ(m_bar.tabWidths()[0], 220.0);
    // The short title falls under the minimum width, so the tab is 100 whatever the font makes of
    // it.
    EXPECT_EQ(m_bar.tabWidths()[1], 100.0);
    EXPECT_EQ(m_bar.tabs()[2].title, QStringLiteral("Run 2"));
}

// A tab is as wide as its title as drawn, in the active tab's heavier weight too: a short
// title is never cut.
TEST_F(WindowTabBarWidgetTest, ShortTitlesShowWholeAndOnlyTheWidestTabCutsItsTitle)
{
    m_bar.show();
    const QStringList titles{QStringLiteral("Route Editor"),
                             QStringLiteral("Quick Trim - cycling"),
                             QStringLiteral("Training session"),
                             QStringLiteral("Morning ride with the club around the lake")};
    for (const QString &title : titles)
        open(title);
    // Only the last and longest title is expected to reach the 220 limit and end in an ellipsis
    // (0x2026); the ones before it must be shown unchanged.
    const auto last = static_cast<std::size_t>(titles.size() - 1);
    for (std::size_t i = 0; i < last; ++i)
        EXPECT_EQ(m_bar.shownTitle(i), titles[static_cast<qsizetype>(i)]);
    EXPECT_EQ(m_bar.tabWidths().back(), 220.0);
    EXPECT_TRUE(m_bar.shownTitle(last).endsWith(QChar(0x2026)));
    // The first one again as the active tab.
    m_manager.focusWindow(QStringLiteral("window_0"));
    EXPECT_EQ(m_bar.shownTitle(0), titles[0]);
}

TEST_F(WindowTabBarWidgetTest, HidingTheLastVisibleWindowLeavesItHiddenAndLastActive)
{
    open(QStringLiteral("Run"));
    m_manager.hideDetailViewWindowById(QStringLiteral("window_0"));
    ASSERT_EQ(m_bar.tabs().size(), 1u);
    EXPECT_EQ(window_tab_bar::tabLook(m_bar.tabs()[0], m_manager.activeWindowId()),
              window_tab_bar::TabLook::hiddenLastActive);
}

TEST_F(WindowTabBarWidgetTest, AClickRestoresTheTabsWindow)
{
    open(QStringLiteral("Run"));
    open(QStringLiteral("Ride"));
    m_manager.hideDetailViewWindowById(QStringLiteral("window_0"));
    m_bar.show();
    // Tabs are at least 100 wide, so x = 20 lies in the first tab, and y = 14 is the middle of the
    // 28 high bar.
    QTest::mouseClick(&m_bar, Qt::LeftButton, {}, QPoint(20, 14));
    // The restored window is expected at the back of the list, although it was opened first.
    EXPECT_TRUE(m_manager.windows()().back().isVisible);
    EXPECT_EQ(m_manager.activeWindowId(), QStringLiteral("window_0"));
}

} // namespace
} // namespace tavrolo::navigation
