/*
 * Checks the behaviour of the home page's top bar and of the export and file-location dialogs by
 * finding widgets by object name and clicking them. Bar tests fill the repository, build the bar
 * in a window of a chosen width, switch editing through the controller and then ask which buttons
 * show. Dialog tests start the dialog's task without waiting, run the events and look inside the
 * overlay host. Theme and launcher services go into a process-wide registry, so each must be taken
 * out again when its test ends.
 */
#include "features/dashboard/premade_dashboards.h"
#include "features/home/home_page_views.h"
#include "platform/url_launcher.h"
#include "screens/home/ui/config_location_dialog.h"
#include "screens/home/ui/export_dashboard_dialog.h"
#include "screens/home/ui/home_page_top_actions.h"
#include "screens/home/ui/home_page_views_installer.h"
#include "support/fake_url_launcher.h"
#include "tests/features/home/home_controller_fixture.h"
#include "ui_kit/gallery/themed_gallery_test.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/size_reveal.h"
#include "ui_kit/kit/theme_service.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::home {
namespace {

using dashboard::Dashboard;
using dashboard::DashboardLayoutType;
using tavrolo::testing::awaitTask;

// Sets the flag once the task has finished, which lets a test watch a task it cannot wait for. The
// task is taken by value so that this coroutine's frame keeps it alive; `done` must outlive the
// coroutine. If the task throws, the flag stays false.
QCoro::Task<void> markDone(QCoro::Task<void> task, bool *done)
{
    co_await std::move(task);
    *done = true;
}

class HomeTopActionsTest : public testing::HomePageControllerTest
{
protected:
    HomeTopActionsTest()
    {
        m_theme = std::make_shared<kit::ThemeService>(false);
        runtime::ServiceRegistry::instance().put<kit::ThemeService>(m_theme);
    }

    // The window goes first: members are destroyed after this body, so without the reset its
    // widgets would outlive the theme service's registration.
    ~HomeTopActionsTest() override
    {
        m_window.reset();
        runtime::ServiceRegistry::instance().remove<kit::ThemeService>();
        qApp->setStyleSheet(QString());
    }

    // Calls start() itself, so a test must fill `repository->rows` beforehand. The bar belongs to
    // `m_window`; a second call replaces the window and leaves the earlier reference dangling.
    HomePageTopActions &showBar(int windowWidth, HomePageTopActionsHooks hooks = {})
    {
        auto &home = start();
        (void)home;
        m_window = std::make_unique<QWidget>();
        m_window->resize(windowWidth, 400);
        auto *bar = new HomePageTopActions(
            registry.find<HomePageController>(), std::move(hooks), m_window.get());
        // No layout holds the bar, so resizing the window later does not by itself change this
        // geometry.
        bar->setGeometry(0, 0, windowWidth, 48);
        m_window->show();
        tavrolo::testing::settleEvents();
        return *bar;
    }

    /// Turns the dashboard's editing on or off and lets the edit group's fade end.
    void toggleEditingAndSettle()
    {
        awaitTask(registry.find<HomePageController>()->toggleDashboardEditing());
        gallery::runFor(250);
    }

    [[nodiscard]] QAbstractButton *addWidgetButton() const
    {
        return m_window->findChild<QAbstractButton *>(QStringLiteral("add-widget"));
    }

    // Asks whether the widget would show inside the window, so a hidden parent counts as hidden
    // too. A name that is not found gives false, the same answer as a hidden widget.
    bool shows(const char *name) const
    {
        auto *widget = m_window->findChild<QWidget *>(QString::fromLatin1(name));
        return widget && widget->isVisibleTo(m_window.get());
    }

    std::shared_ptr<kit::ThemeService> m_theme;
    std::unique_ptr<QWidget> m_window;
};

Dashboard laneDashboard()
{
    Dashboard lanes = testing::stored("Lanes", "lanes");
    lanes.layoutType = DashboardLayoutType::Lane;
    return lanes;
}

// The titles are built at run time, so a destructor run twice on them frees text still in use.
TEST_F(HomeTopActionsTest, TheExportDialogsCloseOnDesktopAndPhone)
{
    const auto widgets = dashboard::getPremadeDashboards(l10n::AppLocalizations::english(),
                                                         QStringLiteral("polar"),
                                                         QStringLiteral("oura"))[2]
                             .widgets;
    ASSERT_FALSE(widgets.empty());
    // One signature for both dialogs lets the loop below run four cases: each dialog at 900 and at
    // 420.
    const std::function<QCoro::Task<void>(QWidget *)> opens[] = {
        [&widgets](QWidget *at) { return showExportDashboardDialog(at, "Recovery", widgets); },
        [&widgets](QWidget *at) { return showExportWidgetDialog(at, widgets.front()); },
    };
    for (const int width : {900, 420}) {
        for (const auto &open : opens) {
            SCOPED_TRACE(width);
            // A fresh window for each case, declared before `done` and the task, so that the
            // dialog's parent is there for the whole round.
            QWidget window;
            window.resize(width, 700);
            window.show();
            bool done = false;
            runtime::fireAndForget(markDone(open(&window), &done));
            tavrolo::testing::settleEvents();
            // Proves that the task really waits for the dialog; without it, one that returned at
            // once would pass the final check as well.
            EXPECT_FALSE(done);
            kit::OverlayHost::of(&window)->dismissAll();
            // Objects given to deleteLater() are not reliably freed by ordinary event processing
            // outside a running loop, so their delete events are sent explicitly. The rounds
            // repeat because freeing one object can queue more work.
            for (int i = 0; i < 4; ++i) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                tavrolo::testing::settleEvents();
            }
            EXPECT_TRUE(done);
        }
    }
}

TEST_F(HomeTopActionsTest, ALaneDashboardInEditModeOffersRenameAndMoreButNoAddWidget)
{
    repository->rows = {laneDashboard()};
    auto &bar = showBar(1200);
    // The starting state, without which the check after the toggle would prove nothing.
    EXPECT_FALSE(bar.editGroup()->isRevealed());
    toggleEditingAndSettle();
    EXPECT_TRUE(bar.editGroup()->isRevealed());
    EXPECT_TRUE(shows("rename-dashboard"));
    EXPECT_TRUE(shows("more-dashboard-options"));
    EXPECT_FALSE(shows("add-widget"));
    // Save and edit trade places: in edit mode the first shows and the second does not.
    EXPECT_TRUE(shows("save-dashboard"));
    EXPECT_FALSE(shows("edit-dashboard"));
}

TEST_F(HomeTopActionsTest, CreateAndAddWidgetShowOnlyWithTheShellsActions)
{
    repository->rows = {testing::stored("Grid", "grid")};
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given ? "with the actions" : "without");
        HomePageTopActionsHooks hooks;
        // The actions do nothing, as what counts is whether they are present.
        if (given)
            hooks = {.addDashboard = [] {}, .addWidget = [] {}};
        showBar(1200, hooks);
        toggleEditingAndSettle();
        EXPECT_EQ(shows("create-dashboard"), given);
        EXPECT_EQ(shows("add-widget"), given);
        // Leaves edit mode again, so that the next round's toggle cannot turn editing off instead
        // of on.
        awaitTask(registry.find<HomePageController>()->toggleDashboardEditing());
    }
}

TEST_F(HomeTopActionsTest, BelowPhoneWidthOnlyTheSelectorShows)
{
    repository->rows = {testing::stored("Grid", "grid")};
    showBar(849);
    // Editing is on for the rest of the test, so the missing rename button below comes from the
    // width and not from the mode.
    awaitTask(registry.find<HomePageController>()->toggleDashboardEditing());
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(shows("dashboard-title-switcher-compact"));
    EXPECT_EQ(
        m_window->findChild<QWidget *>(QStringLiteral("dashboard-title-switcher-compact"))->width(),
        240);
    EXPECT_FALSE(shows("dashboard-title-switcher"));
    EXPECT_FALSE(shows("rename-dashboard"));
    EXPECT_FALSE(shows("create-dashboard"));
    // Only the window is resized; the test never touches the bar's own geometry. With 849 compact
    // and 900 full, the switch lies somewhere between the two.
    m_window->resize(900, 400);
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(shows("dashboard-title-switcher"));
    EXPECT_FALSE(shows("dashboard-title-switcher-compact"));
}

TEST_F(HomeTopActionsTest, AClickWhileTheEditGroupFadesOutDoesNothing)
{
    repository->rows = {testing::stored("Grid", "grid")};
    int addWidgetPresses = 0;
    showBar(1200, {.addWidget = [&addWidgetPresses] { ++addWidgetPresses; }});
    auto &home = *registry.find<HomePageController>();
    toggleEditingAndSettle();
    auto *addWidget = addWidgetButton();
    ASSERT_TRUE(addWidget);
    // The control click: it shows that the button works while the group is revealed, so the
    // unchanged count at the end means the press was ignored.
    QTest::mouseClick(addWidget, Qt::LeftButton);
    EXPECT_EQ(addWidgetPresses, 1);
    // Left at once, as a successful save leaves it: the fade-out has only begun.
    auto *group = m_window->findChild<kit::SizeReveal *>(QStringLiteral("dashboard-edit-group"));
    EXPECT_EQ(group->progress(), 1.0);
    // Set directly instead of through toggleEditingAndSettle(), which would run the fade to its
    // end. No events are run before the next click, so it meets a group that is still partly
    // visible.
    home.isEditing.set(false);
    EXPECT_GT(group->progress(), 0.0) << "still fading out";
    QTest::mouseClick(addWidget, Qt::LeftButton);
    EXPECT_EQ(addWidgetPresses, 1);
}

TEST_F(HomeTopActionsTest, TheInstalledViewsGiveTheShellTheseActionsWithItsOwnAddWidget)
{
    repository->rows = {testing::stored("Grid", "grid")};
    start();
    installHomePageViews(registry);
    int addWidgetPresses = 0;
    // Goes through the installed views as the shell does, passing a counted add-widget action. The
    // last press count shows that this very action reached the button.
    QWidget *actions = registry.find<HomePageViews>()->topActions(
        registry.find<HomePageController>(), [&addWidgetPresses] { ++addWidgetPresses; }, [] {});
    ASSERT_NE(qobject_cast<HomePageTopActions *>(actions), nullptr);
    m_window = std::make_unique<QWidget>();
    m_window->resize(1200, 400);
    // The window takes ownership here. This has to happen before show(), because changing a
    // widget's parent hides it until it is shown again.
    actions->setParent(m_window.get());
    actions->setGeometry(0, 0, 1200, 48);
    m_window->show();
    toggleEditingAndSettle();
    auto *addWidget = addWidgetButton();
    ASSERT_TRUE(addWidget);
    QTest::mouseClick(addWidget, Qt::LeftButton);
    EXPECT_EQ(addWidgetPresses, 1);
}

// The dialog names the file that really holds the dashboards, and its open button opens that
// file's folder, says when the start failed, and is absent where nothing can open folders.
TEST_F(HomeTopActionsTest, OpenInExplorerOpensTheFolderOfTheStoredDashboardsOrIsNotOffered)
{
    const auto launcher = std::make_shared<tavrolo::testing::FakeUrlLauncher>();
    runtime::ServiceRegistry::instance().put<platform::UrlLauncher>(launcher);
    QTemporaryDir folder;
    // Nothing creates this file; the dialog is handed its path alone.
    const QString storedFile = folder.filePath(QStringLiteral("tavrolo.sqlite"));
    m_window = std::make_unique<QWidget>();
    m_window->resize(900, 600);
    m_window->show();
    auto *host = kit::OverlayHost::of(m_window.get());
    // The old dialog is dismissed and its events are run first, so that the lookups by name find
    // the new dialog's widgets. Pointers taken from the earlier dialog must not be used after a
    // call.
    const auto openDialog = [&] {
        host->dismissAll();
        tavrolo::testing::settleEvents();
        tavrolo::runtime::fireAndForget(showConfigLocationDialog(m_window.get(), storedFile));
        tavrolo::testing::settleEvents();
    };

    openDialog();
    auto *path = host->findChild<QLabel *>(QStringLiteral("config-location-path"));
    ASSERT_TRUE(path);
    EXPECT_EQ(path->text(), QDir::toNativeSeparators(storedFile));
    EXPECT_FALSE(path->text().contains(QStringLiteral("dashboard.json")));
    auto *open = host->findChild<QAbstractButton *>(QStringLiteral("config-location-open"));
    ASSERT_TRUE(open);
    QTest::mouseClick(open, Qt::LeftButton);
    ASSERT_EQ(launcher->launched.size(), 1U);
    // The folder is opened and not the file: for a path like folder/tavrolo.sqlite the launcher
    // receives folder.
    EXPECT_EQ(launcher->launched[0], QUrl::fromLocalFile(folder.path()));
    auto *failed = host->findChild<QLabel *>(QStringLiteral("config-location-open-failed"));
    // The label exists from the start and is merely hidden, so the same pointer serves for the
    // failing click below.
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->isVisible());

    launcher->launchFails = true;
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_TRUE(failed->isVisible()) << "a start that failed says so";

    // Changed before the dialog is opened anew, since the check is on what a fresh dialog offers.
    launcher->canOpen = false;
    openDialog();
    EXPECT_FALSE(host->findChild<QAbstractButton *>(QStringLiteral("config-location-open")))
        << "not offered where nothing opens folders";
    runtime::ServiceRegistry::instance().remove<platform::UrlLauncher>();
    host->dismissAll();
    tavrolo::testing::settleEvents();
}

} // namespace
} // namespace tavrolo::home
