/*
 * Drives a MainNavigationController through its public calls and checks the state it reports:
 * window width, sidebar, page list, selected index and dashboard refresh. The controller looks its
 * collaborators up in the process-wide ServiceRegistry, so tests change its behaviour by
 * registering, replacing or removing services there. Time passes only when a test advances the
 * ManualClock, which makes the debounce exact to the millisecond. The refresh tests add a fake
 * home controller and a fake root navigator, and settle events before they check what a coroutine
 * did.
 */
#include "navigation/main_navigation_controller.h"

#include "navigation_fakes.h"
#include "runtime/clock.h"
#include "support/event_turns.h"
#include "support/log_capture.h"
#include "ui_kit/kit/notice/toaster.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace tavrolo::navigation {
namespace {

using runtime::Milliseconds;
using runtime::ServiceRegistry;
using testing::FakeHomePageController;
using testing::FakeNavigator;

class MainNavigationControllerTest : public ::testing::Test
{
protected:
    // The registry outlives each test, so a settings notifier left in it would change the page
    // count the next test sees. TearDown runs before the fixture's members are destroyed, so
    // m_controller is still alive while the registry is emptied.
    void TearDown() override { ServiceRegistry::instance().deleteAll(); }

    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>();
    // Must stay below m_clock: members are initialized in declaration order and this one takes the
    // clock.
    MainNavigationController m_controller{ServiceRegistry::instance(), m_clock};
};

TEST_F(MainNavigationControllerTest, TheSidebarStartsExpandedFrom1200AndCollapsesAfterTheDebounce)
{
    // The first width decides how the sidebar starts, so the case just under the limit needs a
    // controller of its own.
    MainNavigationController narrow{ServiceRegistry::instance(), m_clock};
    narrow.followWindowWidth(1199);
    EXPECT_FALSE(narrow.isNavigationExpanded());

    // The first width applies at once; the clock has not moved yet.
    m_controller.followWindowWidth(1200);
    EXPECT_TRUE(m_controller.isNavigationExpanded());
    EXPECT_EQ(m_controller.windowWidth(), 1200);
    // A second first width is ignored.
    m_controller.initializeWindowWidth(900);
    EXPECT_EQ(m_controller.windowWidth(), 1200);

    // Each new width restarts the 150 ms wait. 1150 arrives at 0 ms and 1100 at 100 ms, so nothing
    // has changed at 249 ms, and at 250 ms 1100 is applied. Without the restart 1150 would have
    // been applied at 150 ms.
    m_controller.followWindowWidth(1150);
    m_clock->advance(Milliseconds(100));
    m_controller.followWindowWidth(1100);
    m_clock->advance(Milliseconds(149));
    EXPECT_TRUE(m_controller.isNavigationExpanded());
    EXPECT_EQ(m_controller.windowWidth(), 1200);
    m_clock->advance(Milliseconds(1));
    EXPECT_FALSE(m_controller.isNavigationExpanded());
    EXPECT_EQ(m_controller.windowWidth(), 1100);

    // Widening past 1200 again updates the width but leaves the sidebar collapsed, unlike the
    // first width.
    m_controller.followWindowWidth(1400);
    m_clock->advance(Milliseconds(150));
    EXPECT_EQ(m_controller.windowWidth(), 1400);
    EXPECT_FALSE(m_controller.isNavigationExpanded());

    // Only the user expands it again.
    m_controller.toggleNavigationExpanded();
    EXPECT_TRUE(m_controller.isNavigationExpanded());
}

TEST_F(MainNavigationControllerTest, AChangeOfOnePixelStartsNoDebounce)
{
    // Widths are compared with the applied 1300, not with the last one reported: 1299 is two
    // pixels from 1301 but one from 1300, so no timer starts. 1301.5 is 1.5 away and starts one.
    m_controller.followWindowWidth(1300);
    m_controller.followWindowWidth(1301);
    m_controller.followWindowWidth(1299);
    EXPECT_EQ(m_clock->pendingTimers(), 0);
    m_controller.followWindowWidth(1301.5);
    EXPECT_EQ(m_clock->pendingTimers(), 1);
}

TEST_F(MainNavigationControllerTest, ThePagesFollowTheAiFeaturesAndMissingSettingsCountAsOn)
{
    // No settings are registered yet, which gives the full list of 13 with the agent chat last.
    EXPECT_TRUE(m_controller.aiFeaturesEnabled());
    EXPECT_EQ(m_controller.pages().size(), 13u);
    EXPECT_EQ(m_controller.pages().back().page, Page::agentChat);

    // The controller already exists here, so this also shows that pages() reads the settings when
    // it is called.
    testing::registerSettings(false);
    const std::vector<PageEntry> pages = m_controller.pages();
    ASSERT_EQ(pages.size(), 12u);
    EXPECT_EQ(pages[6].page, Page::integrations);
    EXPECT_EQ(pages[4].title, QStringLiteral("My Routes"));
    // A page without its screen is a titled placeholder.
    std::unique_ptr<QWidget> placeholder(pages[4].build());
    EXPECT_EQ(placeholder->accessibleName(), QStringLiteral("My Routes"));

    m_controller.setPageFactory(Page::myRoutes,
                                [] { return new QLabel(QStringLiteral("routes")); });
    // The list is fetched again because the entries in `pages` were taken before the factory was
    // set. The caller owns what build() returns, hence the unique_ptr.
    std::unique_ptr<QWidget> routes(m_controller.pages()[4].build());
    EXPECT_NE(qobject_cast<QLabel *>(routes.get()), nullptr);
}

TEST_F(MainNavigationControllerTest, PageIndicesSelectPagesInEveryLayoutAndTabsAreMappedFirst)
{
    testing::registerSettings(false);
    m_controller.isMobileLayout.set(true);

    struct Case
    {
        int tab;
        int expected;
    };

    // The order of the cases matters. Tabs 3 and -1 have no page without the AI features, so they
    // leave the selection alone, and 7 is expected only because tab 2 selected it just before.
    for (const Case c : {Case{1, 6}, Case{2, 7}, Case{3, 7}, Case{-1, 7}, Case{0, 0}}) {
        SCOPED_TRACE(c.tab);
        m_controller.handleTabChanged(c.tab);
        EXPECT_EQ(m_controller.selectedIndex(), c.expected);
    }

    // A page index from the palette or another screen is a page index in the narrow layout too.
    m_controller.handleScreenChanged(6);
    EXPECT_EQ(m_controller.selectedIndex(), 6);
    // Read as a tab, 3 would be refused here, as the loop above shows; read as a page index it
    // selects page 3.
    m_controller.handleScreenChanged(3);
    EXPECT_EQ(m_controller.selectedIndex(), 3);
    // The agent chat does not exist without the AI features.
    m_controller.handleScreenChanged(12);
    // Twelve pages end at index 11, so 12 is ignored and the previous selection stays.
    EXPECT_EQ(m_controller.selectedIndex(), 3);

    m_controller.isMobileLayout.set(false);
    m_controller.handleScreenChanged(11);
    EXPECT_EQ(m_controller.selectedIndex(), 11);
}

TEST_F(MainNavigationControllerTest, TheAgentChatGoingAwayWhileShownSelectsTheHome)
{
    const auto withAi = testing::registerSettings(true);
    // Has to come before the signal below, which the controller is expected to react to.
    m_controller.onInit();
    m_controller.isMobileLayout.set(true);
    m_controller.handleTabChanged(1);
    ASSERT_EQ(m_controller.selectedIndex(), 12);

    // Swaps the notifier before the signal is sent, so that the controller finds the AI features
    // off when it looks. `withAi` keeps the removed notifier alive to send it. Page 12 no longer
    // exists in the list of 12, and the selection falls back to 0.
    ServiceRegistry::instance().remove<settings::SettingsNotifier>();
    testing::registerSettings(false);
    emit withAi->changed();
    EXPECT_EQ(m_controller.selectedIndex(), 0);
}

// Adds what a refresh needs: a home controller in the registry and a root navigator with a
// context. m_home shares ownership of the fake, so its counters stay readable after a test removes
// it from the registry.
class DashboardRefreshTest : public MainNavigationControllerTest
{
protected:
    void SetUp() override
    {
        m_home = std::make_shared<FakeHomePageController>();
        // Registered under the abstract type, the same key by which a later test removes it.
        ServiceRegistry::instance().put<home::AbstractHomePageController>(m_home);
    }

    std::shared_ptr<FakeHomePageController> m_home;
    FakeNavigator m_navigator{QSizeF(1280, 1000)};
    tavrolo::testing::LogCapture m_log;
};

TEST_F(DashboardRefreshTest, RefreshesTheShownHomeDashboardsOnceAtATime)
{
    // The unresolved gate suspends refreshIntegrations after it has counted the call, which keeps
    // the first run open while the second is asked for. The count stays at 1 because the second is
    // dropped, not queued.
    m_home->gate = std::make_shared<kit::SurfaceOutcome>();
    m_controller.runDashboardRefreshAction();
    EXPECT_TRUE(m_controller.isDashboardRefreshRunning());
    m_controller.runDashboardRefreshAction();
    EXPECT_EQ(m_home->integrationRefreshes, 1);

    // Resolving the gate resumes the first run, which then reloads the widget queries once with
    // the cache bypassed.
    m_home->gate->resolve();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(m_home->reloads, std::vector<bool>{true});
    EXPECT_FALSE(m_controller.isDashboardRefreshRunning());
    EXPECT_TRUE(m_log.messages(logging::LogLevel::Error).isEmpty());
}

TEST_F(DashboardRefreshTest, CtrlRRefreshesEvenFromAFocusedFieldUntilTheControllerCloses)
{
    QWidget window;
    QLineEdit field(&window);
    window.show();
    field.setFocus();
    const auto registered =
        std::make_shared<MainNavigationController>(ServiceRegistry::instance(), m_clock);
    ServiceRegistry::instance().put(registered);
    const auto pressCtrlR = [&field] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_R, Qt::ControlModifier);
        QApplication::sendEvent(&field, &key);
        tavrolo::testing::settleEvents();
    };
    pressCtrlR();
    EXPECT_EQ(m_home->integrationRefreshes, 1);
    EXPECT_TRUE(field.text().isEmpty());

    registered->onClose();
    pressCtrlR();
    EXPECT_EQ(m_home->integrationRefreshes, 1);
}

TEST_F(DashboardRefreshTest, RefusesOffTheHomeWhileTheDashboardsLoadOrWithoutAContext)
{
    // Each condition is undone before the next is set, so one at a time causes the refusal. Losing
    // the context comes last because the fake cannot get it back.
    m_controller.handleScreenChanged(1);
    m_controller.runDashboardRefreshAction();
    m_controller.handleScreenChanged(0);
    m_home->loading = true;
    m_controller.runDashboardRefreshAction();
    m_home->loading = false;
    m_navigator.loseContext();
    m_controller.runDashboardRefreshAction();
    EXPECT_EQ(m_home->integrationRefreshes, 0);
    EXPECT_FALSE(m_controller.isDashboardRefreshRunning());

    ServiceRegistry::instance().remove<home::AbstractHomePageController>();
    m_controller.runDashboardRefreshAction();
    EXPECT_FALSE(m_controller.isDashboardRefreshRunning());
}

TEST_F(DashboardRefreshTest, AFailedRefreshIsLoggedAndShownAndEnds)
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    m_home->failIntegrations = true;
    // Attached after m_navigator, so its context is the one in use, and that context sits in
    // `window`, where the toast is looked for. It must be declared after `window`: its unique_ptr
    // then deletes the context first, which takes it out of the window's children. In the other
    // order both would delete it.
    FakeNavigator navigator{QSizeF(1280, 1000)};
    navigator.context()->setParent(&window);

    m_controller.runDashboardRefreshAction();
    tavrolo::testing::settleEvents();

    EXPECT_FALSE(m_controller.isDashboardRefreshRunning());
    // The exception ends the run before the second step, so no query is reloaded.
    EXPECT_TRUE(m_home->reloads.empty());
    EXPECT_EQ(m_log.messages(logging::LogLevel::Error),
              QStringList{QStringLiteral("Dashboard refresh shortcut failed")});
    QWidget *toast = kit::Toaster::of(&window)->currentToast();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->findChild<QLabel *>(QStringLiteral("toast-message"))->text(),
              QStringLiteral("Dashboard: Could not refresh dashboard data."));
}

} // namespace
} // namespace tavrolo::navigation
