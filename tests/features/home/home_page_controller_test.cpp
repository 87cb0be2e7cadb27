/*
 * Runs the home page controller through loading, switching, editing, renaming, deleting and
 * signing in. Tests seed the fake repository, start the controller and then check both sides: what
 * it shows through its observable values and error messages, and what ended up in the stored rows.
 * Failures are switched on through the repository's flags. Races and delays are played out on the
 * manual clock, where tasks stay suspended until the test advances it.
 */
#include "features/home/home_page_controller.h"

#include "authentication/auth_notifier.h"
#include "authentication/fake_auth_repository.h"
#include "common/navigation_context.h"
#include "features/dashboard/dashboard_use_cases.h"
#include "home_controller_fixture.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace tavrolo::home {
namespace {

using dashboard::Dashboard;
using tavrolo::testing::awaitTask;
using testing::HomePageControllerTest;
using testing::RecordingNavigationContext;
using testing::stored;
using namespace std::chrono_literals;

TEST_F(HomePageControllerTest, AnEmptyStoreGetsOneStoredSelectedDefaultGrid)
{
    auto &home = start();
    // An empty store is not an error: the default dashboard is created, selected and also written,
    // so the next load finds it. The twelve columns follow from the fixture's width of 1320.
    EXPECT_FALSE(home.isLoading.value());
    EXPECT_EQ(home.dashboardNames.value(), std::vector<QString>{QStringLiteral("default")});
    ASSERT_TRUE(home.selectedDashboard.value());
    EXPECT_EQ(home.selectedDashboard.value()->layoutType, dashboard::DashboardLayoutType::Grid);
    EXPECT_EQ(storedNames(), std::vector<QString>{QStringLiteral("default")});
    EXPECT_EQ(home.getCurrentGridColumnCount(), 12);
}

// Deleting the last dashboard cannot happen; the user is told so instead of nothing happening.
TEST_F(HomePageControllerTest, DeletingTheOnlyDashboardIsRefusedWithTheReason)
{
    repository->rows = {stored("Run", "a")};
    auto &home = start();
    // Asking and deleting both report the refusal, which is why the same reason is expected twice
    // below.
    EXPECT_TRUE(home.refuseRemovingTheOnlyDashboard());
    awaitTask(home.removeDashboard(QStringLiteral("Run")));
    settle();
    EXPECT_EQ(storedNames(), std::vector<QString>{QStringLiteral("Run")});
    const QString reason =
        QStringLiteral("Cannot delete dashboard: \"Run\" is your only dashboard. Create another "
                       "dashboard before deleting this one.");
    EXPECT_EQ(context->shown, (QStringList{reason, reason}));

    repository->rows.push_back(stored("Ride", "b"));
    // The row was added behind the controller's back, so it has to reload before it counts two
    // dashboards.
    awaitTask(home.loadDashboards());
    settle();
    context->shown.clear();
    EXPECT_FALSE(home.refuseRemovingTheOnlyDashboard());
    EXPECT_TRUE(context->shown.isEmpty());
}

TEST_F(HomePageControllerTest, DuplicateNamesAreRenamedAndStored)
{
    // Names are compared with their case, so "run" may stay beside "Run". The load keeps ties in
    // stored order, so the row with id a keeps the name and the one with id c gets the suffix.
    repository->rows = {stored("Run", "a"), stored("run", "b"), stored("Run", "c")};
    auto &home = start();
    EXPECT_EQ(home.dashboardNames.value(),
              (std::vector<QString>{
                  QStringLiteral("Run"), QStringLiteral("run"), QStringLiteral("Run (1)")}));
    // The rename is saved under the same id, which overwrites the row in place instead of adding a
    // fourth.
    EXPECT_EQ(repository->rows[2].name, QStringLiteral("Run (1)"));
    EXPECT_EQ(repository->rows[2].id, QStringLiteral("c"));
    EXPECT_TRUE(
        log.messages(logging::LogLevel::Warning)
            .contains(QStringLiteral("Renamed duplicate dashboard \"Run\" (id c) to \"Run (1)\"")));
}

TEST_F(HomePageControllerTest, AFailedLoadStoresNothingAndShowsAnUnsavedDefault)
{
    repository->failLoads = true;
    auto &home = start();
    // Unlike with an empty store, the default must not be written: after a failed load the
    // controller cannot know which dashboards exist.
    EXPECT_TRUE(repository->rows.empty());
    EXPECT_EQ(home.selectedDashboardName(), QStringLiteral("default"));
    EXPECT_EQ(home.dashboardNames.value(), std::vector<QString>{QStringLiteral("default")});
    EXPECT_EQ(context->shown,
              QStringList{QStringLiteral("Dashboard error: Could not load dashboards.")});
    EXPECT_FALSE(home.isLoading.value());
}

TEST_F(HomePageControllerTest, TheLaterOfTwoQuickSwitchesWinsWhateverOrderTheyEnd)
{
    repository->rows = {stored("A", "a"), stored("B", "b"), stored("C", "c")};
    auto &home = start();
    ASSERT_EQ(home.selectedDashboardName(), QStringLiteral("A"));
    // The first round lets B's lookup end last, the second C's. C was asked for later and has to
    // win both times, so a late result for B must be discarded.
    for (const auto &[slowB, slowC] : {std::pair{100ms, 10ms}, std::pair{10ms, 100ms}}) {
        SCOPED_TRACE(slowB.count());
        repository->lookupDelays = {{QStringLiteral("B"), slowB}, {QStringLiteral("C"), slowC}};
        // Both tasks are held, not awaited, because their lookups sleep until the clock moves.
        // Advancing by 200 ms passes both the 10 ms and the 100 ms delay.
        auto first = home.switchToDashboard(QStringLiteral("B"));
        auto second = home.switchToDashboard(QStringLiteral("C"));
        clock->advance(200ms);
        EXPECT_EQ(home.selectedDashboardName(), QStringLiteral("C"));
        repository->lookupDelays.clear();
        // Back to A without delays, so that the next round again has to look up both B and C.
        awaitTask(home.switchToDashboard(QStringLiteral("A")));
    }
}

TEST_F(HomePageControllerTest, LeavingEditModeWhileTheSaveFailsKeepsTheChanges)
{
    repository->rows = {stored("A", "a"), stored("B", "b")};
    auto &home = start();
    awaitTask(home.toggleDashboardEditing());
    ASSERT_TRUE(home.isEditing.value());
    // The first argument is left empty to keep that field; only the widgets are replaced.
    Dashboard edited = home.selectedDashboard.value()->copyWith(
        std::nullopt, std::vector{widget_spec::TavroloWidgetSpecV2{}});
    home.selectedDashboard.set(edited);
    // The dashboard was set directly, so the test raises the flag itself.
    home.hasUnsavedChanges.set(true);
    // Only saves fail; loads still work, which the reload further down needs.
    repository->failSaves = true;

    // This toggle would leave edit mode. It saves first, and when that fails the mode and the
    // edited dashboard stay as they are, so the user can try again.
    awaitTask(home.toggleDashboardEditing());
    EXPECT_TRUE(home.isEditing.value());
    EXPECT_EQ(home.selectedDashboard.value(), edited);
    const QString saveFailed = QStringLiteral("Save failed: Could not save the dashboard. Your "
                                              "changes are still here. Please try again.");
    EXPECT_EQ(context->shown, QStringList{saveFailed});

    // A switch away saves first, and stays when that fails too.
    awaitTask(home.switchToDashboard(QStringLiteral("B")));
    EXPECT_EQ(home.selectedDashboardName(), QStringLiteral("A"));
    EXPECT_TRUE(home.hasUnsavedChanges.value());

    // A reload that keeps edit mode keeps the edited dashboard.
    awaitTask(home.loadDashboards({.preserveEditMode = true}));
    EXPECT_EQ(home.selectedDashboard.value(), edited);

    // With saving possible again the same toggle goes through: the flag is cleared and the widget
    // reaches the row of A, which kept index 0 because it is matched by id.
    repository->failSaves = false;
    awaitTask(home.toggleDashboardEditing());
    EXPECT_FALSE(home.isEditing.value());
    EXPECT_FALSE(home.hasUnsavedChanges.value());
    EXPECT_EQ(repository->rows[0].widgets.size(), 1U);
}

TEST_F(HomePageControllerTest, ARenameKeepsTheUnsavedWidgets)
{
    repository->rows = {stored("A", "a"), stored("B", "b")};
    auto &home = start();
    awaitTask(home.toggleDashboardEditing());
    // The stored row has no widgets, so the one counted after the rename can only come from the
    // edited dashboard in memory.
    home.selectedDashboard.set(home.selectedDashboard.value()->copyWith(
        std::nullopt, std::vector{widget_spec::TavroloWidgetSpecV2{}}));
    awaitTask(home.renameDashboard(QStringLiteral("A"), QStringLiteral("Z")));
    EXPECT_EQ(home.selectedDashboardName(), QStringLiteral("Z"));
    EXPECT_EQ(home.currentDashboardWidgets().size(), 1U);
    // The new name takes A's position. Sorting by name, as the repository's load does, would put B
    // first.
    EXPECT_EQ(home.dashboardNames.value(),
              (std::vector<QString>{QStringLiteral("Z"), QStringLiteral("B")}));
}

TEST_F(HomePageControllerTest, ASignInReloadsAfter300MsUnlessASignedInNoticeFollows)
{
    auto auth = std::make_shared<authentication::testing::FakeAuthRepository>();
    auto notifier = std::make_shared<authentication::AuthNotifier>(auth);
    awaitTask(notifier->initialize());
    // The notifier is registered before start(), because the controller is created there.
    registry.put(notifier);
    repository->rows = {stored("A", "a")};
    auto &home = start();

    auto signIn = [&] {
        // The session is set before the event goes out, so code that reacts to the event already
        // finds it.
        auth->session = authentication::testing::sessionWithToken(QStringLiteral("t"));
        auth->announce({authentication::AuthChangeEvent::SignedIn, auth->session});
        settle();
    };
    signIn();
    // Added after the sign-in but before the delay ends, so this row shows exactly when the reload
    // runs: not at 299 ms, but at 300 ms.
    repository->rows.push_back(stored("B", "b"));
    clock->advance(299ms);
    settle();
    EXPECT_EQ(home.dashboardNames.value().size(), 1U);
    clock->advance(1ms);
    settle();
    EXPECT_EQ(home.dashboardNames.value().size(), 2U);

    auth->announce({authentication::AuthChangeEvent::SignedOut, std::nullopt});
    settle();
    repository->rows.push_back(stored("C", "c"));
    signIn();
    // The refreshed token arrives while the reload is still waiting and calls it off. After a full
    // second the list still has two names, although three rows are stored.
    auth->announce({authentication::AuthChangeEvent::TokenRefreshed, auth->session});
    settle();
    clock->advance(1s);
    settle();
    EXPECT_EQ(home.dashboardNames.value().size(), 2U);
}

} // namespace
} // namespace tavrolo::home
