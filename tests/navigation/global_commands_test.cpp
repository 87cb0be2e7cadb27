/*
 * Runs the global command list, the command palette and the integration refreshes against fake
 * services and a real window, and checks what a user would see or trigger. Three fixtures build on
 * each other: the first registers screens and syncs, the second adds a shown window with fake
 * connections, the third takes the sync function out so that each test supplies its own. Most
 * services are reached through the process-wide ServiceRegistry, so what a test registers or
 * removes there is visible to the code it calls. Actions are coroutines started with
 * fireAndForget, so a test settles the event loop before it looks at the result. Time that matters
 * to a result comes from a manual clock, except for the palette's entrance animation, which runs
 * in real time.
 */
#include "command_fakes.h"
#include "common/navigation_context.h"
#include "features/integrations/sync_entry.h"
#include "l10n/l10n.h"
#include "navigation/command_palette.h"
#include "navigation/command_palette_view.h"
#include "navigation/command_provider.h"
#include "navigation/global_command_service.h"
#include "navigation/global_menu_action_coordinator.h"
#include "navigation/integration_refresh.h"
#include "navigation_fakes.h"
#include "platform/preferences_store.h"
#include "runtime/tasks.h"
#include "support/event_turns.h"
#include "support/fake_agent.h"
#include "support/log_capture.h"
#include "support/pointer_moves.h"
#include "ui_kit/kit/form/ios_settings_section.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/notice/toaster.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/surface_shadow.h"
#include "ui_kit/kit/text_button_base.h"
#include "ui_kit/kit/time_range/tavrolo_widget_time_range_picker_with_settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>

namespace tavrolo::navigation {
namespace {

using runtime::ServiceRegistry;

// These fourteen names take indexes 0 to 13, so the first "Open dashboard" is at index 14. Tests
// below index the command list directly: 1 is the edit or save entry and 7 the first refresh.
// Inserting a name here shifts those numbers too.
const QStringList globalNamesBeforeDashboards{"Create new dashboard",
                                              "Edit dashboard",
                                              "Add widget",
                                              "Rename dashboard",
                                              "Delete dashboard",
                                              "Import dashboard",
                                              "Export dashboard",
                                              "Refresh Polar integration",
                                              "Refresh Oura integration",
                                              "Refresh Garmin integration",
                                              "Refresh Polar for time range",
                                              "Refresh Oura for time range",
                                              "Refresh Intervals integration",
                                              "Refresh Intervals for time range"};
// The names are the English ones, so a comparison with them needs the English texts active. The
// last entry, "Refresh settings", is also what the first test reaches through commands.back().
const QStringList globalNamesAfterDashboards{"Import training file (.tcx, .fit)",
                                             "Custom metrics",
                                             "Manage tags",
                                             "Race results",
                                             "Open settings",
                                             "Refresh settings"};

// A coroutine of its own, so that the lambda which registers it can stay an ordinary function that
// just returns the task.
QCoro::Task<integrations::SyncOutcome> quietSuccess()
{
    co_return {};
}

/// A provider sync that succeeds at once without a message.
void registerQuietProviderSync(const char *name)
{
    // The provider's name is the tag the sync is stored under. The tests later remove a single
    // provider by that same name, for example "oura".
    integrations::registerProviderSync(ServiceRegistry::instance(),
                                       QString::fromLatin1(name),
                                       [](integrations::SyncRange) { return quietSuccess(); });
}

/// Every screen a global command opens is registered, and the integrations' sync function with
/// every provider's sync.
void registerEveryScreen()
{
    // Each entry point gates the commands that open it. The settings entry gates two, "Open
    // settings" and "Refresh settings", as the table in ACommandWhoseScreenIsAbsentIsNotOffered
    // shows.
    for (const char *entry : {entry_points::addDashboardDialog,
                              entry_points::addWidgetEditor,
                              entry_points::importDashboardDialog,
                              entry_points::exportDashboardDialog,
                              entry_points::manualImportTrainingSession,
                              entry_points::customMetricsListDialog,
                              entry_points::tagListDialog,
                              entry_points::raceResultsDialog,
                              entry_points::settingsNavigation})
        testing::recordEntryPoint(entry);
    // The lambda is itself a coroutine, which is fine here because it captures nothing: a
    // coroutine lambda with captures would read them from the closure object, which may be gone
    // when it resumes.
    ServiceRegistry::instance().put(
        std::make_shared<integrations::SyncFunction>(integrations::SyncFunction{
            [](integrations::Integration, integrations::SyncRange)
                -> QCoro::Task<integrations::SyncOutcome> { co_return {}; }}),
        QString::fromLatin1(integrations::SyncFunction::tag));
    // The refresh commands depend on two registrations: the shared sync function above, whose
    // absence removes all seven of them, and the provider's own sync, whose absence removes just
    // that provider's commands.
    for (const char *name : {"polar", "oura", "garmin", "intervals"})
        registerQuietProviderSync(name);
}

// Gives each test two dashboards, "A" and "B", a window wide enough for the full layout and a log
// capture. The members are constructed before the constructor body runs, so the service fixture is
// in place when the screens are registered.
class GlobalCommandsTest : public ::testing::Test
{
protected:
    GlobalCommandsTest()
    {
        // At 1280 pixels the window is above the 850 pixel limit, so the list has no trailing
        // "Refresh dashboard" unless a test narrows the window.
        m_window.resize(1280, 800);
        registerEveryScreen();
    }

    // The active language is static state. Resetting it here keeps a test that switched to Finnish
    // from changing the names the next test compares.
    ~GlobalCommandsTest() override { l10n::L10n::setActive(std::nullopt); }

    // Declaration order matters: members are destroyed in reverse, so the log capture ends first,
    // then the window with its child widgets goes, and the services those widgets may use go last.
    testing::CommandServicesFixture m_services{{"A", "B"}};
    QWidget m_window;
    tavrolo::testing::LogCapture m_log;
};

TEST_F(GlobalCommandsTest, TheListHasOneOpenDashboardPerDashboardBetweenRefreshesAndImport)
{
    const auto commands = GlobalCommandService::to()->getGlobalCommands(&m_window);
    QStringList expected = globalNamesBeforeDashboards;
    expected << "Open dashboard"
             << "Open dashboard" << globalNamesAfterDashboards;
    EXPECT_EQ(testing::commandNames(commands), expected);
    // Both entries have the same name, and the secondary text tells them apart. With fourteen
    // names before them, dashboard "A" is at 14 and "B" at 15.
    EXPECT_EQ(commands[14]->secondaryText, QStringLiteral("A"));
    EXPECT_EQ(commands[15]->secondaryText, QStringLiteral("B"));
    EXPECT_EQ(commands[15]->requiredPage, RequiredPage::home);
    EXPECT_EQ(commands[7]->requiredPage, RequiredPage::any);
    EXPECT_EQ(commands.back()->requiredPage, RequiredPage::settings);
}

TEST_F(GlobalCommandsTest, TheListFollowsEditModeTheWidthAndTheLanguage)
{
    // Toggling is asynchronous, so the events are settled and the mode asserted before the list is
    // read. Otherwise entry 1 could still be "Edit dashboard".
    runtime::fireAndForget(m_services.home->toggleDashboardEditing());
    tavrolo::testing::settleEvents();
    ASSERT_TRUE(m_services.home->isEditing());
    l10n::L10n::setActive(l10n::AppLocalizations::finnish());

    struct Case
    {
        int width;
        bool refreshDashboardLast;
    };

    // The two widths sit on either side of the limit: at 849 the list ends with "Refresh
    // dashboard", at 850 it does not.
    for (const Case c : {Case{849, true}, Case{850, false}}) {
        m_window.resize(c.width, 800);
        const auto commands = GlobalCommandService::to()->getGlobalCommands(&m_window);
        EXPECT_EQ(commands[1]->name, QStringLiteral("Save dashboard"));
        // Comparing the truth of the name test with the expected flag covers both directions, so
        // an entry that stays at 850 fails just as one missing at 849 does.
        EXPECT_EQ(commands.back()->name == QLatin1String("Refresh dashboard"),
                  c.refreshDashboardLast)
            << c.width;
        // The race results entry follows the active language, while the "Save dashboard" and
        // "Refresh dashboard" names checked above stay English under Finnish.
        EXPECT_TRUE(testing::commandNames(commands).contains(QStringLiteral("Kilpailutulokset")));
    }
}

TEST_F(GlobalCommandsTest, SaveDashboardSavesAndLeavesEditMode)
{
    runtime::fireAndForget(m_services.home->toggleDashboardEditing());
    tavrolo::testing::settleEvents();
    // The list has to be fetched after the toggle, because entry 1 is the save command only while
    // editing. A list taken earlier would hold the command that starts editing.
    const auto commands = GlobalCommandService::to()->getGlobalCommands(&m_window);
    runtime::fireAndForget(commands[1]->action());
    // Saving goes through several asynchronous steps, and one settle may not carry it to the end,
    // so the loop gives it ten rounds before the mode and the unsaved flag are read.
    for (int i = 0; i < 10; ++i)
        tavrolo::testing::settleEvents();
    EXPECT_FALSE(m_services.home->isEditing());
    EXPECT_FALSE(m_services.home->hasUnsavedChanges());
}

// Their dialogs' callbacks hold the home controller: written inside the awaited call, g++ 12
// destroyed them twice and the controller lost a reference each time.
TEST_F(GlobalCommandsTest, RenameAndDeleteLeaveTheHomeControllersReferencesAsTheyWere)
{
    m_window.show();
    // The baseline is taken once, before either command runs. Both passes compare with it, so a
    // reference lost or gained in the first pass would not become the norm for the second.
    const long held = m_services.home.use_count();
    for (const char *name : {"Rename dashboard", "Delete dashboard"}) {
        SCOPED_TRACE(name);
        {
            // The list lives in an inner block so that it is destroyed before the count is
            // compared. Commands that hold the controller would otherwise raise use_count while
            // they are still in scope.
            const auto commands = GlobalCommandService::to()->getGlobalCommands(&m_window);
            const auto command = std::find_if(commands.begin(), commands.end(), [&](const auto &c) {
                return c->name == QLatin1String(name);
            });
            ASSERT_NE(command, commands.end());
            runtime::fireAndForget((*command)->action());
            tavrolo::testing::settleEvents();
            // Dismissing the dialog lets the action that waits on it run to its end, and the
            // rounds after it let the dialog and its callbacks be destroyed. Counting earlier
            // would include references that are still legitimately held.
            kit::OverlayHost::of(&m_window)->dismissAll();
            for (int i = 0; i < 5; ++i)
                tavrolo::testing::settleEvents();
        }
        EXPECT_EQ(m_services.home.use_count(), held);
    }
}

TEST_F(GlobalCommandsTest, ACommandWhoseScreenIsAbsentIsNotOffered)
{
    // Each row pairs a registration tag with the commands that must disappear when it is removed.
    // The last row is the shared sync function, which takes every integration refresh with it.
    const struct
    {
        const char *absent;
        QStringList gone;
    } cases[] = {
        {entry_points::addDashboardDialog, {"Create new dashboard"}},
        {entry_points::addWidgetEditor, {"Add widget"}},
        {entry_points::importDashboardDialog, {"Import dashboard"}},
        {entry_points::exportDashboardDialog, {"Export dashboard"}},
        {entry_points::manualImportTrainingSession, {"Import training file (.tcx, .fit)"}},
        {entry_points::customMetricsListDialog, {"Custom metrics"}},
        {entry_points::tagListDialog, {"Manage tags"}},
        {entry_points::raceResultsDialog, {"Race results"}},
        {entry_points::settingsNavigation, {"Open settings", "Refresh settings"}},
        {integrations::SyncFunction::tag,
         {"Refresh Polar integration",
          "Refresh Oura integration",
          "Refresh Garmin integration",
          "Refresh Polar for time range",
          "Refresh Oura for time range",
          "Refresh Intervals integration",
          "Refresh Intervals for time range"}},
    };

    auto &registry = ServiceRegistry::instance();
    const QStringList all =
        testing::commandNames(GlobalCommandService::to()->getGlobalCommands(&m_window));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.absent);
        const QString tag = QString::fromLatin1(c.absent);
        // The registry looks services up by type as well as tag. The sync function has a different
        // type from the screens' entry points, so this flag picks the matching find, remove and
        // put for the row.
        const bool sync = tag == QLatin1String(integrations::SyncFunction::tag);
        // Holding the service as shared_ptr<void> lets one variable keep either type alive while
        // it is out of the registry. The static casts back further down are valid because the same
        // flag chooses the type both times.
        const std::shared_ptr<void> kept =
            sync ? std::static_pointer_cast<void>(registry.find<integrations::SyncFunction>(tag))
                 : std::static_pointer_cast<void>(registry.find<CommandEntryPoint>(tag));
        if (sync)
            registry.remove<integrations::SyncFunction>(tag);
        else
            registry.remove<CommandEntryPoint>(tag);
        // Starting from the full list and only removing names means the comparison also proves
        // that the remaining commands keep their order.
        QStringList expected = all;
        for (const QString &name : c.gone)
            expected.removeAll(name);
        EXPECT_EQ(testing::commandNames(GlobalCommandService::to()->getGlobalCommands(&m_window)),
                  expected);
        // The service goes back before the next row, so each row is tested with exactly one
        // registration absent. The check after the loop confirms that the full list has returned.
        if (sync)
            registry.put(std::static_pointer_cast<integrations::SyncFunction>(kept), tag);
        else
            registry.put(std::static_pointer_cast<CommandEntryPoint>(kept), tag);
    }
    EXPECT_EQ(testing::commandNames(GlobalCommandService::to()->getGlobalCommands(&m_window)), all);

    // An integration whose provider sync this build lacks offers no refresh.
    registry.remove<integrations::ProviderSyncFunction>(QStringLiteral("oura"));
    QStringList withoutOura = all;
    withoutOura.removeAll(QStringLiteral("Refresh Oura integration"));
    withoutOura.removeAll(QStringLiteral("Refresh Oura for time range"));
    EXPECT_EQ(testing::commandNames(GlobalCommandService::to()->getGlobalCommands(&m_window)),
              withoutOura);
    registerQuietProviderSync("oura");
}

TEST_F(GlobalCommandsTest, WithoutAHomeControllerTheListFailsAndThePaletteLogsIt)
{
    // This only takes the controller out of the registry; the fixture still holds its own
    // reference. Asking for the list then throws to the caller, while showCommandDialog below
    // turns the same failure into one logged error and opens nothing.
    ServiceRegistry::instance().remove<home::HomePageController>();
    EXPECT_THROW((void)GlobalCommandService::to()->getGlobalCommands(&m_window),
                 runtime::ServiceNotFound);
    m_window.show();
    showCommandDialog(&m_window);
    tavrolo::testing::settleEvents();
    EXPECT_FALSE(isCommandPaletteOpen());
    EXPECT_EQ(m_log.messages(logging::LogLevel::Error),
              QStringList{"Failed to open command dialog"});
}

// Adds what the palette needs beyond the global commands: a visible window, a navigator,
// integration connections, the assistant and an integrations page. The tests find open palettes by
// searching the window's widget tree.
class CommandPaletteOpeningTest : public GlobalCommandsTest
{
protected:
    CommandPaletteOpeningTest()
    {
        m_window.show();
        m_navigator.context()->setParent(&m_window);
        // The explicit template argument registers the fake under its interface, which is the type
        // the connections are looked up by. Deduction would use the fake's own type instead.
        ServiceRegistry::instance().put<integrations::IntegrationConnections>(m_connections);
        // The assistant with its chat, and the integrations page "Refresh integrations" runs on.
        tavrolo::testing::registerFakeAgent(ServiceRegistry::instance());
        testing::recordEntryPoint(entry_points::agentChat);
        // The "Refresh integrations" command is offered only once this page has a factory. Several
        // tests rely on it being the palette's last entry.
        m_services.navigation->setPageFactory(Page::integrations, [] { return new QWidget; });
    }

    [[nodiscard]] std::vector<CommandPaletteView *> palettes() const
    {
        auto found = m_window.findChildren<CommandPaletteView *>();
        return {found.begin(), found.end()};
    }

    testing::FakeNavigator m_navigator{QSizeF(1280, 800)};
    // Only "oura" counts as connected, so the palette hides the refreshes of the other three
    // providers unless a caller passes them in as further commands.
    std::shared_ptr<testing::FakeIntegrationConnections> m_connections =
        std::make_shared<testing::FakeIntegrationConnections>(QSet<QString>{"oura"});
};

TEST_F(CommandPaletteOpeningTest, TheShortcutOpensOnePaletteWithOnlyConnectedRefreshes)
{
    m_services.navigation->onInit();
    QLineEdit field(&m_window);
    field.setFocus();
    // Both presses are sent before any events are settled, so the second arrives while the first
    // palette is still being opened. It must not start another.
    for (int press = 0; press < 2; ++press) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QApplication::sendEvent(&field, &key);
    }
    tavrolo::testing::settleEvents();
    ASSERT_EQ(palettes().size(), 1u);
    const auto shown = palettes().front()->controller().shown();
    const QStringList names = testing::commandNames(shown);
    EXPECT_EQ(names.front(), QStringLiteral("Ask Tavrolo AI"));
    EXPECT_EQ(names.back(), QStringLiteral("Refresh integrations"));
    EXPECT_EQ(shown.back()->secondaryText, QStringLiteral("Past month"));
    EXPECT_FALSE(names.contains(QStringLiteral("Refresh Polar integration")));
    EXPECT_TRUE(names.contains(QStringLiteral("Refresh Oura for time range")));
    // Seven refresh commands cover four integrations. Four checks in total mean that each
    // integration is asked about once, not once per command, and that the second press asked
    // nothing again.
    EXPECT_EQ(m_connections->checks.size(), 4u);
    EXPECT_TRUE(field.text().isEmpty());

    // Once closed, the next press opens a new one.
    kit::OverlayHost::finish(palettes().front());
    tavrolo::testing::settleEvents();
    EXPECT_FALSE(isCommandPaletteOpen());
    QKeyEvent again(QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(&field, &again);
    tavrolo::testing::settleEvents();
    EXPECT_EQ(palettes().size(), 1u);
    EXPECT_TRUE(isCommandPaletteOpen());
    // isCommandPaletteOpen takes no window, so its answer is shared state. Closing the palette and
    // settling leaves it false for the next test.
    kit::OverlayHost::finish(palettes().front());
    tavrolo::testing::settleEvents();
}

TEST_F(CommandPaletteOpeningTest, AButtonsFurtherCommandsBringTheFilteredRefreshesBack)
{
    showCommandDialog(&m_window, GlobalCommandService::to()->getGlobalCommands(&m_window));
    tavrolo::testing::settleEvents();
    ASSERT_EQ(palettes().size(), 1u);
    const QStringList names = testing::commandNames(palettes().front()->controller().shown());
    EXPECT_TRUE(names.contains(QStringLiteral("Refresh Polar integration")));
    // The further list repeats the global one: only the removed refreshes are added.
    EXPECT_EQ(names.count(QStringLiteral("Open dashboard")), 2);
    EXPECT_EQ(names.last(), QStringLiteral("Refresh integrations"));
    kit::OverlayHost::finish(palettes().front());
    tavrolo::testing::settleEvents();
}

TEST_F(CommandPaletteOpeningTest, TheWidePanelComesInFromAboveWithItsShadowAndAPressBesideItCloses)
{
    showCommandDialog(&m_window);
    // Read the first frame before events run: on a loaded machine a settle can outlast most of
    // the 300 ms entrance, and the last frames round to the final place.
    QElapsedTimer opening;
    opening.start();
    while (palettes().empty() && opening.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    ASSERT_EQ(palettes().size(), 1u);
    CommandPaletteView *view = palettes().front();
    // The resting place is computed from the size of the overlay that holds the panel, not from
    // the view's current geometry, which is still moving at this point.
    const QRect place = commandPalettePanelRect(view->parentWidget()->size());
    EXPECT_TRUE(view->isEntering());
    EXPECT_LT(view->geometry().top(), place.top());
    EXPECT_NE(view->graphicsEffect(), nullptr);
    tavrolo::testing::settleEvents();
    auto *shadow = view->parentWidget()->findChild<kit::SurfaceShadow *>();
    ASSERT_NE(shadow, nullptr);

    // The animation runs in real time, so the loop processes events until it ends. The two second
    // limit turns a stuck animation into failed expectations rather than a hang.
    QElapsedTimer clock;
    clock.start();
    while (view->isEntering() && clock.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(view->geometry(), place);
    // The graphics effect belongs to the entrance only and must be gone once the panel rests.
    EXPECT_EQ(view->graphicsEffect(), nullptr);
    EXPECT_TRUE(shadow->geometry().contains(place));

    // The shadow lets the press through to the barrier.
    const QPoint beside =
        view->parentWidget()->mapTo(&m_window, place.bottomLeft() + QPoint(-4, 4));
    // childAt skips widgets that are transparent for mouse events, so it returns the widget a real
    // press would reach. The point lies just outside the panel's lower left corner, where the
    // shadow also extends, and the press alone, without a release, has to close the palette.
    QWidget *target = m_window.childAt(beside);
    ASSERT_NE(target, nullptr);
    const QPoint local = target->mapFrom(&m_window, beside);
    tavrolo::testing::sendMouseEvent(
        *target, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(palettes().empty());
    EXPECT_FALSE(isCommandPaletteOpen());
}

TEST_F(CommandPaletteOpeningTest, KeysMoveTheSelectionAndEnterRunsAndClosesIgnoringRepeats)
{
    showCommandDialog(&m_window);
    tavrolo::testing::settleEvents();
    ASSERT_EQ(palettes().size(), 1u);
    CommandPaletteView *view = palettes().front();
    const int count = static_cast<int>(view->controller().shown().size());
    // One Up in a freshly opened palette lands on the last entry, so with ten commands the index
    // would be 9. The keys go to the search field, which keeps the focus while the selection
    // moves.
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(view->searchField(), &up);
    EXPECT_EQ(view->controller().selectedIndex(), count - 1);
    // The last argument marks the event as an auto-repeat. The selection must stay where it is, so
    // a held key does not run on past the end of the list.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, {}, true);
    QApplication::sendEvent(view->searchField(), &held);
    EXPECT_EQ(view->controller().selectedIndex(), count - 1);

    // The number of syncs is remembered because the check below is for exactly one more, whatever
    // the fake recorded while the palette opened.
    const auto syncsBefore = m_connections->syncs.size();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(view->searchField(), &enter);
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(palettes().empty());
    EXPECT_FALSE(isCommandPaletteOpen());
    // "Refresh integrations" switched to the integrations page and syncs 100 ms later.
    EXPECT_EQ(m_services.navigation->selectedIndex(), 6);
    // The delay is measured on the manual clock, so advancing it by 100 ms makes the sync due
    // without any real waiting.
    m_services.clock->advance(runtime::Milliseconds(100));
    tavrolo::testing::settleEvents();
    ASSERT_EQ(m_connections->syncs.size(), syncsBefore + 1);
    const integrations::SyncRange range = m_connections->syncs.back().second;
    EXPECT_EQ(range.end.addCalendarDays(-28), range.start);
}

// Tests the refreshes themselves and the notices they leave. The helpers either register a bare
// sync function or put the application's sync entry in between, run a refresh and return the text
// of the toast on screen.
class IntegrationRefreshTest : public CommandPaletteOpeningTest
{
protected:
    // Each test registers the sync function it needs.
    IntegrationRefreshTest()
    {
        // The base fixture has registered a sync function that succeeds. Taking it out here means
        // that a test which registers none sees the case of a missing function.
        ServiceRegistry::instance().remove<integrations::SyncFunction>(
            QString::fromLatin1(integrations::SyncFunction::tag));
    }

    /// A sync function that succeeds and keeps the range of each sync in `m_synced`.
    void recordSyncedRanges()
    {
        // The lambda captures the fixture, so the function may only be called while the test is
        // alive. It stores the range before it hands over the task from outcome().
        ServiceRegistry::instance().put(
            std::make_shared<integrations::SyncFunction>(integrations::SyncFunction{
                [this](integrations::Integration, integrations::SyncRange range) {
                    m_synced.push_back(range);
                    return outcome(false, {});
                }}),
            QString::fromLatin1(integrations::SyncFunction::tag));
    }

    QString refreshPolarWith(std::function<QCoro::Task<integrations::SyncOutcome>()> sync)
    {
        // The callback is captured by value because the registry keeps the function beyond this
        // call. The refresh calls it directly, without the sync entry, so no snackbar from the
        // entry can appear.
        ServiceRegistry::instance().put(
            std::make_shared<integrations::SyncFunction>(integrations::SyncFunction{
                [sync](integrations::Integration, integrations::SyncRange) { return sync(); }}),
            QString::fromLatin1(integrations::SyncFunction::tag));
        return refreshPolar();
    }

    /// The refresh through the application's sync entry, whose Polar sync is `polarSync`.
    QString
    refreshPolarThroughTheEntry(std::function<QCoro::Task<integrations::SyncOutcome>()> polarSync)
    {
        auto &registry = ServiceRegistry::instance();
        registry.put(
            std::make_shared<integrations::SyncFunction>(integrations::statefulBaseSync(registry)),
            QString::fromLatin1(integrations::SyncFunction::tag));
        // The fixture has already registered a quiet sync under "polar". It is removed first so
        // that the entry finds the test's callback under that name.
        registry.remove<integrations::ProviderSyncFunction>(QStringLiteral("polar"));
        integrations::registerProviderSync(
            registry, QStringLiteral("polar"), [polarSync](integrations::SyncRange) {
                return polarSync();
            });
        return refreshPolar();
    }

    // Starts the refresh, settles, then removes the sync function so that the next helper call can
    // register its own. It returns the message of the toast showing at the end, or an empty string
    // when there is none, so a start notice replaced in the meantime is not seen.
    QString refreshPolar()
    {
        runtime::fireAndForget(refreshIntegration(
            &m_window, integrations::Integration::polar(), "Polar", &ServiceRegistry::instance()));
        tavrolo::testing::settleEvents();
        ServiceRegistry::instance().remove<integrations::SyncFunction>(
            QString::fromLatin1(integrations::SyncFunction::tag));
        QWidget *toast = kit::Toaster::of(&m_window)->currentToast();
        return toast ? toast->findChild<QLabel *>(QStringLiteral("toast-message"))->text()
                     : QString();
    }

    // The message is taken by value so that the coroutine's frame owns its copy and does not
    // depend on the caller's string.
    static QCoro::Task<integrations::SyncOutcome> outcome(bool failed, QString message)
    {
        co_return integrations::SyncOutcome{failed, message};
    }

    static QCoro::Task<integrations::SyncOutcome> raising()
    {
        // The co_return after the throw is never reached, but its presence makes this function a
        // coroutine. The exception therefore travels inside the task to whoever awaits it instead
        // of leaving at the call.
        throw std::runtime_error("Polar sync failed");
        co_return integrations::SyncOutcome{};
    }

    /// The window's snackbars as the sync entry shows them, recorded as they are shown.
    class WindowSnackbars final : public common::NavigationContext
    {
    public:
        explicit WindowSnackbars(QWidget *window)
            : m_window(window)
        {}

        [[nodiscard]] bool isMounted() const override { return true; }

        [[nodiscard]] double logicalWidth() const override { return m_window->width(); }

        QCoro::Task<void> showErrorSnackbar(QString title, QString message) override
        {
            // Each method records the text with its kind in front and shows it without. A failure
            // is thus recorded as "error: Polar sync failed", while the toast reads "Polar sync
            // failed".
            const QString text = kit::formatTavroloSnackbarMessage(title, message);
            shown << QStringLiteral("error: ") + text;
            kit::showTavroloErrorSnackbar(m_window, text);
            co_return;
        }

        QCoro::Task<void> showSuccessSnackbar(QString title, QString message) override
        {
            const QString text = kit::formatTavroloSnackbarMessage(title, message);
            shown << QStringLiteral("success: ") + text;
            kit::showTavroloSuccessSnackbar(m_window, text);
            co_return;
        }

        QCoro::Task<void> showInfoSnackbar(QString title, QString message) override
        {
            const QString text = kit::formatTavroloSnackbarMessage(title, message);
            shown << QStringLiteral("info: ") + text;
            kit::showTavroloInfoSnackbar(m_window, text);
            co_return;
        }

        QStringList shown;

    private:
        QWidget *m_window;
    };

    std::vector<integrations::SyncRange> m_synced;
};

TEST_F(IntegrationRefreshTest, TheEntryShowsAReturnedOutcomeAndTheRefreshOnlyWhatTheEntryDoesNot)
{
    // A sync that raises never came through the entry: the refresh reports it.
    EXPECT_EQ(refreshPolarWith([] { return raising(); }),
              QStringLiteral("Sync Failed: Failed to sync Polar data: Polar sync failed"));
    EXPECT_TRUE(refreshPolarWith([] {
                    return outcome(false, {});
                }).contains(QStringLiteral("Successfully synced Polar data")));

    // The snackbars are registered only now, since the two refreshes above bypass the entry. The
    // test keeps its own pointer to read what was recorded.
    const auto snackbars = std::make_shared<WindowSnackbars>(&m_window);
    ServiceRegistry::instance().put<common::NavigationContext>(snackbars);
    // The in-memory preferences keep the controller's stored state out of the user's settings and
    // out of other tests.
    ServiceRegistry::instance().put(std::make_shared<integrations::SyncLoadingController>(
        ServiceRegistry::instance(),
        integrations::SyncLoadingController::Options{
            .preferences = std::make_shared<platform::InMemoryPreferencesStore>()}));
    // A returned failure: the entry's one error snackbar, after the refresh's start notice.
    EXPECT_EQ(refreshPolarThroughTheEntry([] { return outcome(true, "Polar sync failed"); }),
              QStringLiteral("Polar sync failed"));
    EXPECT_EQ(snackbars->shown, QStringList{QStringLiteral("error: Polar sync failed")});
    // A success with a message is the entry's to show too.
    EXPECT_EQ(refreshPolarThroughTheEntry([] { return outcome(false, "Imported 2 activities"); }),
              QStringLiteral("Polar Flow sync complete: Imported 2 activities"));
    // Without one, the refresh says it is complete.
    EXPECT_TRUE(refreshPolarThroughTheEntry([] {
                    return outcome(false, {});
                }).contains(QStringLiteral("Successfully synced Polar data")));
    // Still two after four refreshes: the failure and the success with a message were recorded,
    // and the silent success added nothing because its notice came from the refresh itself.
    EXPECT_EQ(snackbars->shown.size(), 2);
}

// The controller empties an integration's progress when its sync finishes; the refresh
// still names the data types the sync reported.
TEST_F(IntegrationRefreshTest, ASuccessNamesTheDataTypesTheSyncReported)
{
    const auto loading = std::make_shared<integrations::SyncLoadingController>(
        ServiceRegistry::instance(),
        integrations::SyncLoadingController::Options{
            .preferences = std::make_shared<platform::InMemoryPreferencesStore>()});
    ServiceRegistry::instance().put(loading);
    ServiceRegistry::instance().put<common::NavigationContext>(
        std::make_shared<WindowSnackbars>(&m_window));
    // The sync reports 12 of 40 training records before it returns, which gives "12/40 training
    // records synced". The progress is empty by the end, so the refresh must have taken the
    // numbers before the controller cleared them.
    const QString shown = refreshPolarThroughTheEntry([loading] {
        loading->updateSyncProgress(QStringLiteral("polar"),
                                    integrations::SyncDataType::training,
                                    12,
                                    integrations::SyncDataTypeStatus::completed,
                                    {},
                                    40);
        return outcome(false, {});
    });
    EXPECT_EQ(shown, QStringLiteral("Sync Complete: 12/40 training records synced"));
    EXPECT_TRUE(loading->getAllSyncProgress().empty());
}

TEST_F(IntegrationRefreshTest, WithoutTheSyncFunctionTheNoticeIsASentenceNotTheRegistrysText)
{
    for (const bool finnish : {false, true}) {
        SCOPED_TRACE(finnish ? "Finnish" : "English");
        l10n::L10n::setActive(finnish ? l10n::AppLocalizations::finnish()
                                      : l10n::AppLocalizations::english());
        // The two passes enter at different points: the English one through refreshIntegration,
        // the Finnish one straight through performSync with a range made for it. Both must end in
        // the same translated sentence.
        if (finnish)
            runtime::fireAndForget(performSync(integrations::Integration::polar(),
                                               "Polar",
                                               plainRefreshRange(common::DateTime::now()),
                                               &ServiceRegistry::instance()));
        else
            runtime::fireAndForget(refreshIntegration(&m_window,
                                                      integrations::Integration::polar(),
                                                      "Polar",
                                                      &ServiceRegistry::instance()));
        tavrolo::testing::settleEvents();
        QWidget *toast = kit::Toaster::of(&m_window)->currentToast();
        ASSERT_NE(toast, nullptr);
        const QString shown = toast->findChild<QLabel *>(QStringLiteral("toast-message"))->text();
        EXPECT_FALSE(shown.contains(QStringLiteral("No service registered")));
        EXPECT_FALSE(shown.contains(QStringLiteral("SyncFunction")));
        EXPECT_TRUE(shown.contains(finnish
                                       ? QStringLiteral("Tämä toiminto ei ole vielä käytettävissä.")
                                       : QStringLiteral("This feature is not available yet.")))
            << shown.toStdString();
        // The toast is hidden so that the second pass cannot read the first one's text through
        // currentToast().
        kit::Toaster::of(&m_window)->hideToast();
        tavrolo::testing::settleEvents();
    }
    // The detail is in the log.
    EXPECT_TRUE(
        m_log.messages(logging::LogLevel::Error).contains(QStringLiteral("Sync of Polar failed")));
}

TEST_F(IntegrationRefreshTest, TheTimeRangeRefreshAsksWithAPickerAndSyncsTheRangeOnStart)
{
    recordSyncedRanges();
    runtime::fireAndForget(refreshIntegrationWithTimeRange(
        &m_window, integrations::Integration::polar(), "Polar", &ServiceRegistry::instance()));
    tavrolo::testing::settleEvents();
    auto *body = m_window.findChild<QWidget *>(QStringLiteral("manual_sync_body"));
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->findChild<kit::TavroloWidgetTimeRangePickerWithSettings *>(), nullptr);
    EXPECT_TRUE(m_synced.empty());
    // Finishing the overlay with true stands for the start button. Until then m_synced is empty,
    // so opening the picker alone does not sync.
    kit::OverlayHost::finish(body, true);
    tavrolo::testing::settleEvents();
    ASSERT_EQ(m_synced.size(), 1u);
    // The expected time comes from the manual clock, converted to local time as the refresh uses
    // it. The clock does not move by itself, so the end of the range can be compared exactly.
    const common::DateTime now =
        common::DateTime::fromQDateTime(m_services.clock->now().toLocalTime());
    EXPECT_EQ(m_synced.front().end, now);
    EXPECT_EQ(m_synced.front().start, manualSyncRange({}, now).start);
}

TEST_F(IntegrationRefreshTest, OnAPhoneThePickerIsGroupedAndTheBodysOwnButtonsDecide)
{
    recordSyncedRanges();
    m_window.resize(390, 800);
    m_window.show();
    // Cancel comes first because m_synced keeps growing during the test: the count must be 0 after
    // cancelling and 1 after starting. In the other order the cancel pass would see the earlier
    // sync.
    for (const bool start : {false, true}) {
        SCOPED_TRACE(start ? "Start sync" : "Cancel");
        runtime::fireAndForget(refreshIntegrationWithTimeRange(
            &m_window, integrations::Integration::polar(), "Polar", &ServiceRegistry::instance()));
        tavrolo::testing::settleEvents();
        auto *body = m_window.findChild<QWidget *>(QStringLiteral("manual_sync_body"));
        ASSERT_NE(body, nullptr);
        auto *section = body->findChild<kit::IosSettingsSection *>();
        ASSERT_NE(section, nullptr);
        EXPECT_NE(section->findChild<kit::TavroloWidgetTimeRangePickerWithSettings *>(), nullptr);
        auto *cancel = body->findChild<kit::TextButtonBase *>(QStringLiteral("manual_sync_cancel"));
        auto *confirm = body->findChild<kit::TextButtonBase *>(QStringLiteral("manual_sync_start"));
        ASSERT_NE(cancel, nullptr);
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->text(), QStringLiteral("Start sync"));
        EXPECT_EQ(cancel->width(), confirm->width());
        // The gap runs from the right edge of the cancel button to the left edge of the start
        // button. With a cancel button at x 16 and 100 wide, the start button would be at 128.
        EXPECT_EQ(confirm->x() - (cancel->x() + cancel->width()), 12);
        // The sheet has no action row of its own.
        EXPECT_EQ(m_window.findChild<QWidget *>(QStringLiteral("dialog-confirm")), nullptr);
        (start ? confirm : cancel)->click();
        tavrolo::testing::settleEvents();
        EXPECT_EQ(m_synced.size(), start ? 1u : 0u);
    }
}

TEST(ManualSyncRangeTest, AChoiceWithoutStartOrEndTakesTwentyEightDaysBeforeNowOrNow)
{
    const common::DateTime now = common::DateTime::utc(2025, 3, 31, 12, 0);
    const common::DateTime start = common::DateTime::utc(2025, 1, 1, 0, 0);
    const common::DateTime end = common::DateTime::utc(2025, 2, 1, 0, 0);
    // 31 March minus 28 days is 3 March, at the same time of day. It is written out rather than
    // computed, so the test does not repeat the calculation it checks.
    const common::DateTime twentyEightBefore = common::DateTime::utc(2025, 3, 3, 12, 0);

    const struct
    {
        widget_spec::TavroloTimeRange chosen;
        common::DateTime start, end;
    } cases[] = {
        {{.start = start, .end = end}, start, end},
        {{.end = end}, twentyEightBefore, end},
        {{.start = start}, start, now},
        {{}, twentyEightBefore, now},
    };

    for (const auto &c : cases) {
        const integrations::SyncRange range = manualSyncRange(c.chosen, now);
        EXPECT_EQ(range.start, c.start);
        EXPECT_EQ(range.end, c.end);
    }
}

TEST(RefreshIntegrationsCommandTest, OfferedOnlyWithTheConnectionsAndTheIntegrationsPage)
{
    // A local registry makes the preconditions visible one at a time: nothing registered, then
    // connections with a navigation that has no integrations page, then the page as well. The set
    // of connected integrations is empty, so the command is offered even when none is connected.
    runtime::ServiceRegistry registry;
    EXPECT_EQ(makeRefreshIntegrationsCommand(registry), nullptr);
    registry.put<integrations::IntegrationConnections>(
        std::make_shared<testing::FakeIntegrationConnections>(QSet<QString>{}));
    const auto navigation = std::make_shared<MainNavigationController>(
        registry, std::make_shared<runtime::ManualClock>());
    registry.put(navigation);
    EXPECT_EQ(makeRefreshIntegrationsCommand(registry), nullptr);
    navigation->setPageFactory(Page::integrations, [] { return new QWidget; });
    const CommandRef refresh = makeRefreshIntegrationsCommand(registry);
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(refresh->name, QStringLiteral("Refresh integrations"));
    // Without it the palette's list ends with the further commands.
    EXPECT_EQ(testing::commandNames(paletteCommands({}, {}, std::nullopt, nullptr)), QStringList{});
    registry.deleteAll();
}

TEST(GlobalMenuActionCoordinatorTest, WithoutItsPreconditionsNothingHappens)
{
    // There is no fixture here, so no home controller or window has been set up. Both calls must
    // return quietly, and emptying the registry at the end keeps leftovers from the tests that
    // follow.
    auto coordinator = GlobalMenuActionCoordinator::to();
    coordinator->refreshDashboard();
    coordinator->openCommandPalette();
    EXPECT_FALSE(isCommandPaletteOpen());
    ServiceRegistry::instance().deleteAll();
}

TEST(CommandProviderTest, OnlyADifferentListObjectNotifies)
{
    CommandProvider provider;
    int changes = 0;
    QObject::connect(&provider, &CommandProvider::changed, [&changes] { ++changes; });
    // The list is const and shared, so the provider can compare the pointer instead of the
    // contents. Setting the same object twice counts once, while a second list that is just as
    // empty but a new object brings the count to 2.
    const auto list = std::make_shared<const std::vector<CommandRef>>();
    provider.setCommands(list);
    provider.setCommands(list);
    EXPECT_EQ(changes, 1);
    provider.setCommands(std::make_shared<const std::vector<CommandRef>>());
    EXPECT_EQ(changes, 2);
}

} // namespace
} // namespace tavrolo::navigation
