/*
 * Tests the sidebar as real widgets: sizes, highlights, mouse clicks, the popup in its window, the
 * sign-in footer and the animations. The fixture builds sidebars whose actions end in its own
 * counters and whose account and window frame are fakes. Two kinds of time are in play: the manual
 * clock handed to the sidebar, which no test here advances, and real time, in which waitFor
 * watches the animations finish. Tests with a popup put the sidebar into a shown window, since the
 * popup is placed in that window and not inside the sidebar.
 */
#include "authentication/auth_notifier.h"
#include "authentication/fake_auth_repository.h"
#include "navigation/desktop_sidebar_navigation.h"
#include "navigation/sidebar_auth_footer.h"
#include "navigation/sidebar_item_widget.h"
#include "navigation/sub_navigation_popup.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/fake_window_frame.h"
#include "support/loopback_sign_in.h"
#include "support/pointer_moves.h"
#include "support/wait_for.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_shadow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tavrolo::navigation {
namespace {

using namespace std::chrono_literals;
using tavrolo::testing::FakeWindowFrame;
using tavrolo::testing::waitFor;

class DesktopSidebarTest : public ::testing::Test
{
protected:
    // The sidebar gets plain pointers to the notifier and the frame and callbacks into the
    // fixture, so it has to be destroyed before the fixture. That holds as long as a test keeps it
    // in a local variable.
    std::unique_ptr<DesktopSidebarNavigation> make(int page, bool collapsed)
    {
        auto sidebar = std::make_unique<DesktopSidebarNavigation>(DesktopSidebarOptions{
            .selectedPage = page,
            .collapsed = collapsed,
            .actions = {.selectPage = [this](int p) { selected.push_back(p); },
                        .openSettings = [this] { ++settings; },
                        .toggle = [this] { ++toggles; }},
            .authNotifier = &m_notifier,
            .openSignIn = [this](QWidget *) { ++signIns; },
            .windowFrame = &m_frame,
            .clock = m_clock});
        // Changes the height alone; the width is the one the sidebar chose for its form, which the
        // tests then check.
        sidebar->resize(sidebar->width(), 800);
        return sidebar;
    }

    /// Collapsed in a shown 800 × 800 window, where its popup goes.
    std::unique_ptr<DesktopSidebarNavigation> collapsedInWindow(QWidget &window, int page)
    {
        window.resize(800, 800);
        auto sidebar = make(page, true);
        // Set before the window is shown, so that showing the window shows the sidebar with it. A
        // widget put into a window that is already visible stays hidden until its own show.
        sidebar->setParent(&window);
        window.show();
        tavrolo::testing::settleEvents();
        return sidebar;
    }

    // Plants a session in the fake repository and lets the notifier read it through initialize, so
    // the footer learns of it by the notifier's own route. Without an email the user is still
    // signed in.
    void signIn(std::optional<QString> email)
    {
        m_repository->session = authentication::AuthSession{
            .accessToken = QStringLiteral("t"),
            .user = authentication::AuthUser{QStringLiteral("u1"), std::move(email)}};
        tavrolo::testing::awaitTask(m_notifier.initialize());
        tavrolo::testing::settleEvents();
    }

    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>();
    std::shared_ptr<authentication::testing::FakeAuthRepository> m_repository =
        std::make_shared<authentication::testing::FakeAuthRepository>();
    // Takes the repository when it is built, so it must stay declared after it.
    authentication::AuthNotifier m_notifier{m_repository};
    FakeWindowFrame m_frame;
    std::vector<int> selected;
    int settings = 0;
    int toggles = 0;
    int signIns = 0;
};

TEST_F(DesktopSidebarTest, CollapsedIsNarrowWithoutLabelsOrVersion)
{
    auto sidebar = make(0, true);
    EXPECT_EQ(sidebar->width(), 56);
    EXPECT_EQ(sidebar->item(0)->labelShare(), 0.0);
    EXPECT_TRUE(sidebar->versionText().isEmpty());
    auto *expand = sidebar->findChild<QWidget *>(QStringLiteral("desktop_nav_expand_button"));
    auto *collapse = sidebar->findChild<QWidget *>(QStringLiteral("desktop_nav_collapse_button"));
    // The sidebar is not shown in this test, so isVisible would be false for both buttons.
    // isHidden tells whether a button itself was hidden, which works without a window.
    EXPECT_FALSE(expand->isHidden());
    EXPECT_TRUE(collapse->isHidden());
    EXPECT_TRUE(sidebar->authFooter()->expandedForm()->isHidden());
}

TEST_F(DesktopSidebarTest, ExpandedIsWideWithLabelsAndTheVersion)
{
    auto sidebar = make(0, false);
    EXPECT_EQ(sidebar->width(), 250);
    EXPECT_EQ(sidebar->item(0)->labelShare(), 1.0);
    EXPECT_EQ(sidebar->versionText(), QStringLiteral("v0.1.0"));
    EXPECT_EQ(sidebar->authFooter()->height(), 66);
    // No session has been planted, so the footer offers the sign-in.
    EXPECT_NE(sidebar->findChild<QWidget *>(QStringLiteral("desktop_nav_sign_in_button")), nullptr);
}

TEST_F(DesktopSidebarTest, CreatedOnMetricsTheSubItemIsTheOnlyHighlight)
{
    auto sidebar = make(3, false);
    EXPECT_FALSE(sidebar->item(1)->isSelected());
    EXPECT_TRUE(sidebar->subItem(1, 2)->isSelected());
    // The parent widget of a sub item is the list that holds Explore's sub items; it is hidden as
    // a whole when Explore is closed or the sidebar collapsed.
    EXPECT_FALSE(sidebar->subItem(1, 2)->parentWidget()->isHidden());
    EXPECT_FALSE(sidebar->settingsItem()->isSelected());

    auto collapsed = make(3, true);
    EXPECT_TRUE(collapsed->item(1)->isSelected());
    EXPECT_TRUE(collapsed->subItem(1, 2)->parentWidget()->isHidden());
}

TEST_F(DesktopSidebarTest, ClicksSelectPagesAndSettings)
{
    auto sidebar = make(9, false);
    sidebar->show();
    QTest::mouseClick(sidebar->item(2), Qt::LeftButton);
    QTest::mouseClick(sidebar->item(3), Qt::LeftButton);
    QTest::mouseClick(sidebar->settingsItem(), Qt::LeftButton);
    EXPECT_EQ(selected, (std::vector<int>{5, 6}));
    EXPECT_EQ(settings, 1);
    // The click on settings is reported but leaves no highlight behind.
    EXPECT_FALSE(sidebar->settingsItem()->isSelected());
}

TEST_F(DesktopSidebarTest, PagesWithoutScreensAndSettingsWithoutItsActionAreNotShown)
{
    QWidget window;
    window.resize(800, 800);
    // Built by hand because make always supplies openSettings, and the missing action is what
    // hides the settings item here.
    auto sidebar = std::make_unique<DesktopSidebarNavigation>(
        DesktopSidebarOptions{.isPageShown = [](int page) { return page == 0 || page == 4; },
                              .selectedPage = 0,
                              .collapsed = true,
                              .actions = {.selectPage = [this](int p) { selected.push_back(p); }},
                              .clock = m_clock});
    sidebar->setParent(&window);
    window.show();
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(sidebar->item(0)->isVisible());
    EXPECT_TRUE(sidebar->item(1)->isVisible()) << "Explore holds My Routes";
    EXPECT_FALSE(sidebar->item(2)->isVisible()) << "Planning";
    EXPECT_FALSE(sidebar->item(3)->isVisible()) << "Integrations";
    EXPECT_FALSE(sidebar->settingsItem()->isVisible());

    // The collapsed popup lists My Routes alone, which selects its own page.
    sidebar->controller().hoverItem(1, true);
    SubNavigationPopup *popup = sidebar->popup();
    ASSERT_NE(popup, nullptr);
    // Popup rows are counted over the shown pages. One and a half row heights down would be the
    // middle of a second row, and there is none; My Routes, sub item 3 in the tree, is row 0.
    EXPECT_EQ(
        popup->rowAt(QPointF(40, SubNavigationPopup::listPaddingY + popup->rowHeight() * 1.5)),
        std::nullopt);
    EXPECT_EQ(popup->pageOfRow(0), 4);
    QTest::mouseClick(
        popup,
        Qt::LeftButton,
        {},
        QPoint(40, static_cast<int>(SubNavigationPopup::listPaddingY + popup->rowHeight() * 0.5)));
    EXPECT_EQ(selected, std::vector<int>{4});
    sidebar.reset();
}

TEST_F(DesktopSidebarTest, ThePopupRowForSleepSelectsTwoAndHomeClosesThePopup)
{
    QWidget window;
    auto sidebar = collapsedInWindow(window, 0);
    sidebar->controller().hoverItem(1, true);
    SubNavigationPopup *popup = sidebar->popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(kit::OverlayHost::of(&window)->topSurface(), popup);
    EXPECT_EQ(popup->pageOfRow(1), 2);
    // Padding plus one and a half row heights is the middle of the second row, which is Sleep,
    // page 2.
    const int rowY = static_cast<int>(SubNavigationPopup::listPaddingY + popup->rowHeight() * 1.5);
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(40, rowY));
    EXPECT_EQ(selected, std::vector<int>{2});
    // The popup is asked for anew, since the click closed it and the earlier pointer must not be
    // used again.
    EXPECT_EQ(sidebar->popup(), nullptr);

    sidebar->controller().hoverItem(1, true);
    ASSERT_NE(sidebar->popup(), nullptr);
    sidebar->controller().hoverItem(0, true);
    EXPECT_EQ(sidebar->popup(), nullptr);
    sidebar.reset();
}

TEST_F(DesktopSidebarTest, ThePopupGrowsInOverItsShadowAndRowFillsFade)
{
    QWidget window;
    auto sidebar = collapsedInWindow(window, 2);
    sidebar->controller().hoverItem(1, true);
    SubNavigationPopup *popup = sidebar->popup();
    ASSERT_NE(popup, nullptr);
    // Read straight after the hover with no event handling in between, so the entrance is still at
    // its beginning. Settling events here could let it move on.
    EXPECT_LT(popup->entrance().opacity, 1.0);
    EXPECT_LT(popup->entrance().scale, 1.0);
    auto *shadow = window.findChild<kit::SurfaceShadow *>();
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->geometry().contains(popup->geometry()));
    // The shadow lets the pointer through to the sidebar beside the popup.
    EXPECT_TRUE(shadow->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The entrance runs in real time, so this polls for up to two seconds instead of moving the
    // manual clock.
    ASSERT_TRUE(waitFor([popup] { return popup->entrance().opacity == 1.0; }, 2s))
        << popup->entrance().opacity;
    EXPECT_EQ(popup->entrance().scale, 1.0);

    // Sleep is the selected page; hovering Sessions fades its fill in.
    EXPECT_DOUBLE_EQ(popup->rowFill(1), 0.10);
    EXPECT_DOUBLE_EQ(popup->rowFill(0), 0.0);
    const QPointF onSessions(40, SubNavigationPopup::listPaddingY + popup->rowHeight() * 0.5);
    tavrolo::testing::movePointerOver(*popup, onSessions);
    EXPECT_LT(popup->rowFill(0), 0.05);
    EXPECT_TRUE(waitFor([popup] { return qFuzzyCompare(popup->rowFill(0), 0.05); }, 2s))
        << popup->rowFill(0);
    EXPECT_DOUBLE_EQ(popup->rowFill(1), 0.10);
    sidebar.reset();
}

TEST_F(DesktopSidebarTest, ThePopupFollowsItsItemAndLetsThePointerThroughBesideIt)
{
    QWidget window;
    // Fills the whole window beneath the sidebar, so a point that the popup does not cover is
    // answered by this page and not by the window itself.
    auto *page = new QWidget(&window);
    page->setGeometry(0, 0, 800, 800);
    auto sidebar = collapsedInWindow(window, 0);
    sidebar->raise();
    sidebar->controller().hoverItem(1, true);
    SubNavigationPopup *popup = sidebar->popup();
    ASSERT_NE(popup, nullptr);
    const QWidget *item = sidebar->item(1);
    const QPoint itemTopRight = item->mapTo(&window, QPoint(item->width(), 0));
    // The popup starts level with the top of its item, 8 pixels to the right of the item's edge.
    EXPECT_EQ(popup->mapTo(&window, QPoint(0, 0)), itemTopRight + QPoint(8, 0));
    // The page beside and below the popup still gets the pointer; the popup gets its own rows.
    const QPoint onPopup = popup->mapTo(&window, QPoint(20, 20));
    EXPECT_EQ(window.childAt(onPopup), popup);
    // The point is 20 pixels inside the popup's corner, so adding the popup's full width or height
    // lands 20 pixels past its right or lower edge.
    EXPECT_EQ(window.childAt(onPopup + QPoint(popup->width(), 0)), page);
    EXPECT_EQ(window.childAt(onPopup + QPoint(0, popup->height())), page);

    // The sidebar moving takes the popup along.
    sidebar->move(40, 30);
    // The corner was measured with the sidebar at 0, 0. Moving it to 40, 30 gives 8 + 40 = 48
    // across and 30 down, and no events are settled first, so the popup has to follow within the
    // move.
    EXPECT_EQ(popup->mapTo(&window, QPoint(0, 0)), itemTopRight + QPoint(48, 30));

    // Hidden with its sidebar, the popup goes and the sidebar forgets it.
    sidebar->hide();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(sidebar->popup(), nullptr);
    EXPECT_FALSE(sidebar->controller().isPopupShown());
    sidebar.reset();
}

TEST_F(DesktopSidebarTest, ExploresSubItemsUnfoldAndFoldOnClicks)
{
    auto sidebar = make(0, false);
    sidebar->show();
    tavrolo::testing::settleEvents();
    // Sub item 0 is used just to reach the list; its parent, the holder below, is what grows and
    // shrinks around it.
    QWidget *subList = sidebar->subItem(1, 0)->parentWidget();
    EXPECT_TRUE(subList->isHidden());
    QTest::mouseClick(sidebar->item(1), Qt::LeftButton);
    EXPECT_TRUE(selected.empty());
    // Not open at once: the run unfolds them.
    QWidget *holder = subList->parentWidget();
    // Size hints are compared because the holder's hint is the part that runs: it starts below the
    // list's full height and ends equal to it.
    EXPECT_LT(holder->sizeHint().height(), subList->sizeHint().height());
    EXPECT_TRUE(
        waitFor([&] { return holder->sizeHint().height() == subList->sizeHint().height(); }, 2s))
        << holder->sizeHint().height() << " of " << subList->sizeHint().height();

    QTest::mouseClick(sidebar->item(1), Qt::LeftButton);
    // Folding away, not gone at once.
    EXPECT_FALSE(subList->isHidden());
    // The list is hidden at the end of the folding, so a check right after the click would still
    // find it there.
    EXPECT_TRUE(waitFor([subList] { return subList->isHidden(); }, 2s));
}

TEST_F(DesktopSidebarTest, TheFooterFollowsTheSignInState)
{
    auto sidebar = make(0, false);
    signIn(std::nullopt);
    EXPECT_NE(sidebar->findChild<QWidget *>(QStringLiteral("desktop_nav_sign_out_button")),
              nullptr);
    EXPECT_EQ(sidebar->authFooter()->collapsedTooltip(), QStringLiteral("Signed in as user"));

    tavrolo::testing::awaitTask(m_notifier.signOut());
    tavrolo::testing::settleEvents();
    // A widget given to deleteLater is still found by findChild until its delete event runs, and
    // ordinary event processing can leave that event waiting. Sending it here makes sure the old
    // sign-out button is gone before the search.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(sidebar->findChild<QWidget *>(QStringLiteral("desktop_nav_sign_in_button")), nullptr);
    EXPECT_EQ(sidebar->findChild<QWidget *>(QStringLiteral("desktop_nav_sign_out_button")),
              nullptr);
    EXPECT_EQ(sidebar->authFooter()->collapsedTooltip(), QStringLiteral("Not signed in"));
}

// A build without a sign-in server offers no sign-in; the footer still says who is signed in.
TEST_F(DesktopSidebarTest, WithoutASignInServerTheFooterOffersNoSignIn)
{
    // Needs a name: a nameless object would end with this statement. It also comes before the
    // sidebar, so it is in force while the footer is built and until the sidebar is gone.
    const tavrolo::testing::WithoutSignInServer noServer;
    auto sidebar = make(0, false);
    EXPECT_EQ(sidebar->findChild<QWidget *>(QStringLiteral("desktop_nav_sign_in_button")), nullptr);
    EXPECT_EQ(sidebar->authFooter()->collapsedTooltip(), QStringLiteral("Not signed in"));
}

TEST_F(DesktopSidebarTest, TheHeaderDragsTheWindowAndCollapsedClicksExpand)
{
    auto sidebar = make(0, false);
    sidebar->show();
    auto *header = sidebar->findChild<QWidget *>(QStringLiteral("desktop_nav_header"));
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(120, 20));
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(120, 20));
    QTest::mouseDClick(header, Qt::LeftButton, {}, QPoint(120, 20));
    // At least one, because the double click sends ordinary presses as well, and each may start a
    // move.
    EXPECT_GE(m_frame.moves, 1);
    EXPECT_EQ(m_frame.toggles, 1);

    auto collapsed = make(0, true);
    collapsed->show();
    // x 28 is the middle of the 56 pixel wide sidebar, and y 500 lies within its height of 800.
    QTest::mouseClick(collapsed.get(), Qt::LeftButton, {}, QPoint(28, 500));
    EXPECT_EQ(toggles, 1);
}

TEST_F(DesktopSidebarTest, TheShellsNewFormAnimatesTheWidth)
{
    auto sidebar = make(0, true);
    sidebar->setCollapsed(false);
    // Not there at once: the width runs from the collapsed 56 through the widths between.
    EXPECT_EQ(sidebar->width(), 56);
    std::set<int> widths;
    // The width is whole pixels and reaches 250 a frame before the labels' share reaches 1.
    EXPECT_TRUE(waitFor(
        [&] {
            // Each poll records the width before testing it, so the set ends with 250 in it. The
            // check after the wait therefore asks for a width strictly between 56 and 250, which a
            // sudden jump would not produce.
            widths.insert(sidebar->width());
            return sidebar->width() == 250;
        },
        2s))
        << sidebar->width();
    EXPECT_TRUE(std::any_of(widths.begin(), widths.end(), [](int w) { return w > 56 && w < 250; }))
        << "no width between collapsed and expanded was shown";
    EXPECT_TRUE(waitFor([&] { return sidebar->item(0)->labelShare() == 1.0; }, 2s))
        << sidebar->item(0)->labelShare();
    EXPECT_EQ(sidebar->width(), 250);
}

} // namespace
} // namespace tavrolo::navigation
