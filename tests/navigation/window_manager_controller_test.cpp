/*
 * Checks the controller that owns the list of open windows: opening, stacking, numbering, hiding,
 * restoring, tabs and closing. The list is ordered from bottom to top, while tabs and title
 * numbers follow the order of opening, so many tests change the stacking and check that the other
 * order stays. The geometry comes from the attached navigator's size, which also decides whether
 * content opens as a window or as a pushed page. Layout changes announce themselves to builders,
 * plain position updates only through the observable list.
 */
#include "navigation/window_manager_controller.h"

#include "navigation/page_with_actions.h"
#include "navigation_fakes.h"
#include "rect_expectations.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tavrolo::navigation {
namespace {

using testing::FakeNavigator;

using navigation::testing::expectRectNear;

// The navigator is declared before the controller, so it is attached before the first opening and
// outlives the controller.
class WindowManagerTest : public ::testing::Test
{
protected:
    // A reference to the live list, not a snapshot: after focusing a window the same index can
    // mean another one.
    const std::vector<TavroloDetailViewWindow> &windows() { return m_manager.windows()(); }

    // The chat property has to be on the content before it is opened, because the record's flag
    // and height are expected right after opening.
    void open(const QString &title, bool agentChat = false)
    {
        auto *content = new QWidget;
        if (agentChat)
            content->setProperty(TavroloWindowManagerController::agentChatProperty, true);
        m_manager.openInDetailView(content, title);
    }

    // Lists the ids from bottom to top, so the last one is the topmost window.
    QStringList ids()
    {
        QStringList result;
        for (const auto &window : windows())
            result << window.id;
        return result;
    }

    FakeNavigator m_navigator{QSizeF(1280, 1000)};
    TavroloWindowManagerController m_manager;
};

TEST_F(WindowManagerTest, OneWindowIsCentredTwoFormColumnsFourCascade)
{
    // Counts one notification per opening: four windows, four signals, even though each opening
    // also moves the earlier windows.
    QSignalSpy notified(&m_manager, &TavroloWindowManagerController::buildersNotified);
    open(QStringLiteral("A"));
    ASSERT_EQ(windows().size(), 1u);
    expectRectNear(windows()[0].rect, {175.78, 86.92, 883.44, 776.16});
    EXPECT_TRUE(windows()[0].animate);
    EXPECT_EQ(m_manager.activeWindowId(), QStringLiteral("window_0"));

    open(QStringLiteral("B"));
    // The first window is laid out again too. Both get (1227 - 8) / 2 = 609.5.
    expectRectNear(windows()[0].rect, {4, 34, 609.5, 882});
    expectRectNear(windows()[1].rect, {621.5, 34, 609.5, 882});

    open(QStringLiteral("C"));
    open(QStringLiteral("D"));
    // Four windows go back to the default size and step by 30 px; from the third on the top is
    // held at 916 - 776.16 = 139.84.
    const QPointF expected[] = {
        {175.78, 86.92}, {205.78, 116.92}, {235.78, 139.84}, {265.78, 139.84}};
    for (int i = 0; i < 4; ++i)
        expectRectNear(windows()[i].rect, {expected[i].x(), expected[i].y(), 883.44, 776.16});
    EXPECT_EQ(ids(), QStringList({"window_0", "window_1", "window_2", "window_3"}));
    EXPECT_EQ(notified.count(), 4);
}

TEST_F(WindowManagerTest, AnAgentChatAloneTakesTheFullWorkspaceHeight)
{
    open(QStringLiteral("Tavrolo AI"), true);
    EXPECT_TRUE(windows()[0].isAgentChat);
    EXPECT_DOUBLE_EQ(windows()[0].rect.top(), 34);
    // The workspace starts at 34 and is 882 high, so the window ends at 916.
    EXPECT_DOUBLE_EQ(windows()[0].rect.bottom(), 916);
}

// 849 px is still too narrow for windows and 850 is enough, so the two navigators sit on either
// side of the limit.
TEST_F(WindowManagerTest, ANarrowWindowPushesAPageAndKeepsTheWindowsAsTheyWere)
{
    // Takes over from the fixture's navigator, as the wide one below takes over from this one.
    FakeNavigator narrow{QSizeF(849, 1000)};
    auto *content = new QWidget;
    m_manager.openInDetailView(content, QStringLiteral("Session"));
    EXPECT_TRUE(windows().empty());
    EXPECT_FALSE(m_manager.hasTabs());
    ASSERT_EQ(narrow.pages.size(), 1u);
    auto *page = qobject_cast<PageWithActions *>(narrow.pages[0].get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), QStringLiteral("Session"));
    // The pushed page holds the very widget that was passed in, not a wrapper around a new one.
    EXPECT_EQ(page->content(), content);

    FakeNavigator wide{QSizeF(850, 1000)};
    open(QStringLiteral("Session"));
    // The counter did not advance for the pushed page.
    EXPECT_EQ(ids(), QStringList{QStringLiteral("window_0")});
}

// Among equal titles the first opened keeps the plain one and the next gets " 2". Hidden windows
// count as well: window_0 is hidden and still holds "T".
TEST_F(WindowManagerTest, EqualTitlesAreNumberedInOpeningOrderAndCloseUp)
{
    open(QStringLiteral("T"));
    open(QStringLiteral("T"));
    open(QStringLiteral("U"));
    m_manager.hideDetailViewWindow(0);
    EXPECT_EQ(m_manager.getUniqueWindowTitle(0), QStringLiteral("T"));
    EXPECT_EQ(m_manager.getUniqueWindowTitle(1), QStringLiteral("T 2"));
    EXPECT_EQ(m_manager.getUniqueWindowTitle(2), QStringLiteral("U"));
    // An index outside the list, above or below, gives a fallback title instead of failing.
    EXPECT_EQ(m_manager.getUniqueWindowTitle(3), QStringLiteral("Detail View"));
    EXPECT_EQ(m_manager.getUniqueWindowTitle(-1), QStringLiteral("Detail View"));

    // Focus changes the z-order, not the numbers.
    m_manager.focusWindow(QStringLiteral("window_0"));
    EXPECT_EQ(ids(), QStringList({"window_1", "window_2", "window_0"}));
    // Index 0 is now window_1, which was opened second and so keeps "T 2" although it lies at the
    // bottom.
    EXPECT_EQ(m_manager.getUniqueWindowTitle(0), QStringLiteral("T 2"));

    m_manager.removeDetailViewWindowById(QStringLiteral("window_0"));
    // With window_0 gone, window_1 is the first of its title and loses the number.
    EXPECT_EQ(m_manager.getUniqueWindowTitle(0), QStringLiteral("T"));
}

// The stacking is window_1, window_2, window_0 after the focus, yet the tabs stay in opening
// order.
TEST_F(WindowManagerTest, TabsListEveryWindowInOpeningOrderWithTheTopVisibleOneActive)
{
    open(QStringLiteral("A"));
    open(QStringLiteral("B"));
    open(QStringLiteral("A"));
    m_manager.focusWindow(QStringLiteral("window_0"));
    m_manager.hideDetailViewWindowById(QStringLiteral("window_1"));

    const std::vector<WindowTab> tabs = m_manager.tabs();
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_EQ(tabs[0].id, QStringLiteral("window_0"));
    EXPECT_TRUE(tabs[0].isActive);
    EXPECT_EQ(tabs[1].type, WindowTabType::hidden);
    EXPECT_FALSE(tabs[1].isActive);
    EXPECT_EQ(tabs[2].title, QStringLiteral("A 2"));
    // The type says whether a window is shown, while isActive marks the topmost shown one. This
    // window is visible but lies under window_0, so the two differ.
    EXPECT_EQ(tabs[2].type, WindowTabType::active);
    EXPECT_FALSE(tabs[2].isActive);
    EXPECT_TRUE(m_manager.hasTabs());
}

TEST_F(WindowManagerTest, HidingAndRestoringKeepPlacesInTheZOrderAndRetile)
{
    open(QStringLiteral("A"));
    m_manager.hideDetailViewWindow(0);
    // The only visible window hidden: it stays active and nothing moves.
    EXPECT_EQ(m_manager.activeWindowId(), QStringLiteral("window_0"));
    expectRectNear(windows()[0].rect, {175.78, 86.92, 883.44, 776.16});
    // activeWindowId() keeps naming the hidden window, but isWindowActive() requires a visible
    // one.
    EXPECT_FALSE(m_manager.isWindowActive(0));

    // Opened above the hidden window, so the list is window_0, window_1, window_2 from here on.
    open(QStringLiteral("B"));
    open(QStringLiteral("C"));
    // Two visible windows form columns; the hidden one keeps its place.
    expectRectNear(windows()[1].rect, {4, 34, 609.5, 882});
    EXPECT_EQ(m_manager.activeWindowId(), QStringLiteral("window_2"));

    m_manager.restoreTab(QStringLiteral("window_0"));
    EXPECT_TRUE(windows()[0].isVisible);
    EXPECT_EQ(ids(), QStringList({"window_0", "window_1", "window_2"}));
    // Three windows are visible again, so the width becomes (1227 - 16) / 3 = 403.67.
    expectRectNear(windows()[0].rect, {4, 34, 403.67, 882});
    // Restoring makes window_0 the active id without raising it, while isWindowActive() still
    // answers for the topmost visible window at index 2. The two can therefore disagree.
    EXPECT_EQ(m_manager.activeWindowId(), QStringLiteral("window_0"));
    EXPECT_TRUE(m_manager.isWindowActive(2));

    // The tab of a visible window focuses it.
    m_manager.restoreTab(QStringLiteral("window_1"));
    EXPECT_EQ(ids(), QStringList({"window_0", "window_2", "window_1"}));
    EXPECT_TRUE(m_manager.isWindowActive(2));

    // Index 2 is window_1 by now. With it hidden, the active id passes to window_2, the next
    // visible one below.
    m_manager.hideDetailViewWindow(2);
    EXPECT_EQ(m_manager.activeWindowId(), QStringLiteral("window_2"));
}

TEST_F(WindowManagerTest, PositionUpdatesMoveOnlyKnownWindowsAndNotifyNoBuilders)
{
    open(QStringLiteral("A"));
    // Both spies start after the opening, so its signals are not counted.
    QSignalSpy notified(&m_manager, &TavroloWindowManagerController::buildersNotified);
    QSignalSpy changed(&m_manager.windows(), &runtime::RxNotifier::changed);
    m_manager.updateDetailViewPositionById(QStringLiteral("window_0"), {10, 40, 300, 300});
    EXPECT_EQ(m_manager.getDetailViewPositionById(QStringLiteral("window_0")),
              QRectF(10, 40, 300, 300));
    // An update without the animate argument turns the animation off, which opening had turned on.
    EXPECT_FALSE(windows()[0].animate);
    m_manager.updateDetailViewPosition(5, {0, 0, 1, 1}, true);
    m_manager.updateDetailViewPositionById(QStringLiteral("window_9"), {0, 0, 1, 1});
    EXPECT_EQ(m_manager.getDetailViewPositionById(QStringLiteral("window_9")), std::nullopt);
    // One signal for the known window; the update by index 5 and the one for window_9 leave the
    // list untouched.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(notified.count(), 0);

    // Unknown ids and indexes are ignored everywhere.
    m_manager.focusWindow(QStringLiteral("nope"));
    m_manager.restoreDetailViewWindow(QStringLiteral("nope"));
    m_manager.hideDetailViewWindow(3);
    m_manager.removeDetailViewWindow(-1);
    m_manager.restoreTab(QStringLiteral("nope"));
    m_manager.setActiveTab(QStringLiteral("nope"));
    EXPECT_EQ(notified.count(), 0);
    EXPECT_EQ(windows().size(), 1u);
}

// The last record in the list is closed, whether or not it is shown: window_0 was raised to index
// 1 and then hidden, and it is the one to go.
TEST_F(WindowManagerTest, CtrlWClosesTheLastRecordEvenWhenItIsHidden)
{
    // Turns the key handling on; it stays on until onClose().
    m_manager.onInit();
    open(QStringLiteral("A"));
    open(QStringLiteral("B"));
    m_manager.focusWindow(QStringLiteral("window_0"));
    m_manager.hideDetailViewWindow(1);
    // A QPointer turns null when its widget is deleted, which shows that closing also frees the
    // content.
    QPointer<QWidget> closedContent = windows()[1].child;

    // Has no tie to the controller, so the shortcut must work wherever the key event is delivered.
    QWidget focused;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier);
    QApplication::sendEvent(&focused, &press);
    EXPECT_EQ(ids(), QStringList{QStringLiteral("window_1")});
    // No event loop runs here, so the deferred deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closedContent.isNull());

    m_manager.onClose();
    // After onClose() the same key press closes nothing.
    QApplication::sendEvent(&focused, &press);
    EXPECT_EQ(windows().size(), 1u);
    m_manager.closeTopDetailView();
    // The first call removes the last window, and the second finds an empty list and does nothing.
    m_manager.closeTopDetailView();
    EXPECT_TRUE(windows().empty());
}

// With no navigator there is no size to lay out by. Two windows that would otherwise stand side by
// side keep equal rectangles.
TEST_F(WindowManagerTest, WithoutANavigatorWindowsKeepTheirOpeningPlaces)
{
    RootNavigatorKey::detach(&m_navigator);
    open(QStringLiteral("A"));
    open(QStringLiteral("B"));
    ASSERT_EQ(windows().size(), 2u);
    // No retile: both sit at the default place of the primary screen.
    EXPECT_EQ(windows()[0].rect, windows()[1].rect);
}

} // namespace
} // namespace tavrolo::navigation
