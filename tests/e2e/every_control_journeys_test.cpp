// The walk over every control a user is offered: each one is pressed as a user presses it and
// passes only when the effect it names shows (a page, a dialog, a menu, a stored change, a
// file dialog), with no error notice unless its row expects one. A table of rows drives the
// walk, so a new control is one more row.
#include "data/database/tavrolo_database.h"
#include "features/home/home_page_controller.h"
#include "features/planning/planning_repositories.h"
#include "features/planning/state/calendar_state.h"
#include "logging/log_manager.h"
#include "navigation/session_openers.h"
#include "navigation/window_manager_controller.h"
#include "runtime/rx.h"
#include "runtime/service_registry.h"
#include "screens/planning/ui/month_calendar_view.h"
#include "screens/planning/ui/planning_page.h"
#include "shell/theme_controller.h"
#include "support/await_task.h"
#include "support/fake_url_launcher.h"
#include "support/file_dialogs.h"
#include "support/fixtures.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/control_walk.h"
#include "tests/e2e/control_walk_days_nights_templates.h"
#include "tests/e2e/e2e_environment.h"
#include "tests/e2e/recorded_files.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

namespace tavrolo::e2e::every_control {
namespace {

// A ride with GPS, heart rate and power.
const QString recordedRide =
    QStringLiteral("python-fitparse/Edge810-Vector-2013-08-16-15-35-10.fit");

// ---- What the walk starts from ----------------------------------------------------------------

// A ride stored within the last weeks, which the sessions page lists and whose page the walk
// opens: the recorded one, moved to two days ago and imported through the palette unless a
// copy of it is stored.
bool ensureRecentRide()
{
    if (!recentRideId().isEmpty())
        return true;
    const QString ride = recordedFitMovedTo(recordedRide,
                                            QDate::currentDate().addDays(-2),
                                            homeFolder() + QStringLiteral("/walk-ride.fit"));
    const NoticeRecorder notices;
    if (ride.isEmpty()
        || !runPaletteCommand(QStringLiteral("Import training file (.tcx, .fit)"),
                              QStringLiteral("Import training"))
        || !testing::typeIntoFileDialog(ride))
        return false;
    const bool imported = notices.waitFor(QStringLiteral("Session imported successfully"));
    dismissOverlays();
    return imported;
}

// A dashboard of the walk's own, made by hand, shown on the home page.
const QString walkDashboard = QStringLiteral("Walk");

bool showWalkDashboard()
{
    if (QWidget *home = sidebarEntry(QStringLiteral("Home")))
        click(home);
    const auto names = homeController()->dashboardNames();
    if (std::find(names.begin(), names.end(), walkDashboard) == names.end()) {
        clickWhenShown(QStringLiteral("create-dashboard"));
        if (!waitForWidget(QStringLiteral("add-dashboard-content")))
            return false;
        typeInto(waitForWidget(QStringLiteral("add-dashboard-name")), walkDashboard);
        clickWhenShown(QStringLiteral("add-dashboard-add"));
        if (!waitUntil([] { return !visibleWidget(QStringLiteral("add-dashboard-content")); }))
            return false;
    }
    if (!switchToDashboard(walkDashboard))
        return false;
    return waitUntil([] { return !homeController()->isLoading(); }, 20s);
}

// A plan stored for today at seven, of a template of the walk's own.
const QString walkTemplateId = QStringLiteral("walk-template");
const QString walkPlanId = QStringLiteral("walk-plan-today");

void storeTodaysPlan()
{
    auto &registry = runtime::ServiceRegistry::instance();
    const QDate today = QDate::currentDate();
    testing::awaitTask(
        registry.find<planning::AbstractTrainingSessionTemplateRepository>()->saveTemplate(
            {.id = walkTemplateId,
             .title = QStringLiteral("Walk tempo"),
             .workoutType = planning::WorkoutType::run,
             .createdDate = common::DateTime::now()}));
    planning::PlannedTrainingSession planned;
    planned.id = walkPlanId;
    planned.templateId = walkTemplateId;
    planned.scheduledDate = common::DateTime::local(today.year(), today.month(), today.day(), 7);
    planned.createdDate = common::DateTime::now();
    testing::awaitTask(
        registry.find<planning::AbstractPlannedTrainingSessionRepository>()->savePlannedSession(
            planned));
}

void removeTodaysPlan()
{
    auto &registry = runtime::ServiceRegistry::instance();
    testing::awaitTask(
        registry.find<planning::AbstractPlannedTrainingSessionRepository>()->deletePlannedSession(
            walkPlanId));
    testing::awaitTask(
        registry.find<planning::AbstractTrainingSessionTemplateRepository>()->deleteTemplate(
            walkTemplateId));
}

// ---- Where a control stands ------------------------------------------------------------------

// The stored ride's page, opened from the palette's search.
bool openRidePage()
{
    if (visibleWidget(QStringLiteral("session_title")))
        return true;
    const QString id = recentRideId();
    if (id.isEmpty())
        return false;
    const bool settingsIn = athleteSettingsLoaded();
    navigation::openTrainingSessionDetailsById(runtime::ServiceRegistry::instance(), id);
    if (!waitForWidget(QStringLiteral("session_title"))
        || !waitForWidget(QStringLiteral("laps_table")))
        return false;
    letSessionPageSettle(settingsIn);
    return visibleWidget(QStringLiteral("session_title")) != nullptr;
}

// The walk's dashboard in edit mode, where the bar's edit group stands.
bool editWalkDashboard()
{
    if (!showWalkDashboard())
        return false;
    if (!homeController()->isEditing()) {
        clickWhenShown(QStringLiteral("edit-dashboard"));
        if (!waitForWidget(QStringLiteral("more-dashboard-options"), 5s))
            return false;
        waitForStillScreen();
    }
    return true;
}

// Today's cell of the month view, with the stored plan in it, right-clicked.
bool openTodaysDayMenu()
{
    if (!openPlanning(QStringLiteral("month")))
        return false;
    const QString cellName =
        QStringLiteral("planning-month-day-") + QDate::currentDate().toString(Qt::ISODate);
    QWidget *cell = nullptr;
    if (!waitUntil([&] {
            cell = visibleWidget(cellName);
            auto *day = qobject_cast<planning::MonthDayCell *>(cell);
            return day && std::any_of(day->strips().begin(), day->strips().end(), [](auto &strip) {
                       return strip.planned;
                   });
        }))
        return false;
    QTest::mouseClick(cell, Qt::RightButton, {}, QPoint(8, cell->height() - 8));
    return waitUntil([] { return visibleMenuEntry(QStringLiteral("Plan Session")); }, 5s);
}

// The stored plan's card in the week view, right-clicked.
bool openPlannedSessionMenu()
{
    if (!openPlanning(QStringLiteral("week")))
        return false;
    QWidget *card = nullptr;
    if (!waitUntil([&card] {
            return (card = visibleWidget(QStringLiteral("hoverableSessionWidget"))) != nullptr;
        }))
        return false;
    QTest::mouseClick(card, Qt::RightButton, {}, QPoint(6, 6));
    return waitUntil([] { return visibleMenuEntry(QStringLiteral("Link Session")); }, 5s);
}

// The walk's dashboard with a card on it: the widget editor's first widget, saved as offered.
bool showWalkCard()
{
    if (!showWalkDashboard())
        return false;
    if (!visibleWidget(QStringLiteral("dashboardCard"))) {
        if (!editWalkDashboard())
            return false;
        clickWhenShown(QStringLiteral("add-widget"));
        if (!waitForWidget(QStringLiteral("widgetEditorSave")))
            return false;
        waitForStillScreen();
        clickWhenShown(QStringLiteral("widgetEditorSave"));
        if (!waitUntil([] { return !visibleWidget(QStringLiteral("widgetEditorSave")); }))
            return false;
        // Saved from the bar: a dashboard left in edit mode with changes is not read again by
        // a refresh.
        click(waitForWidget(QStringLiteral("save-dashboard"), 5s));
        if (!waitUntil([] { return !homeController()->isEditing(); }))
            return false;
    }
    return waitForWidget(QStringLiteral("dashboardCard")) != nullptr;
}

// The card's ⋮ menu, its button shown by the pointer over the card.
bool openCardMenu()
{
    if (!showWalkCard())
        return false;
    QWidget *card = visibleWidget(QStringLiteral("dashboardCard"));
    const QPointF inside(12, 12);
    QEnterEvent enter(inside, inside, card->mapToGlobal(inside));
    QApplication::sendEvent(card, &enter);
    QTest::mouseMove(card, inside.toPoint());
    QWidget *button = waitForWidget(QStringLiteral("widgetActionsButton"), 3s);
    if (!button)
        return false;
    click(button);
    return waitUntil([] { return !visibleMenuEntries().isEmpty(); }, 5s);
}

// The sessions page's table, its first row's menu opened with a right click.
bool openSessionRowMenu()
{
    // The Explore group opens a moment after its click.
    QWidget *entry = exploreGroupEntry(QStringLiteral("Sessions"));
    if (!entry)
        return false;
    click(entry);
    if (!waitForWidget(QStringLiteral("session-explorer-page")))
        return false;
    QTableView *table = nullptr;
    if (!waitUntil([&table] {
            auto *page = visibleWidget(QStringLiteral("session-explorer-page"));
            table = page ? page->findChild<QTableView *>(QStringLiteral("tavroloDataTableView"))
                         : nullptr;
            return table && table->isVisible() && table->model()->rowCount() > 0;
        }))
        return false;
    QTest::mouseClick(table->viewport(),
                      Qt::RightButton,
                      {},
                      table->visualRect(table->model()->index(0, 1)).center());
    return waitUntil([] { return visibleMenuEntry(QStringLiteral("Open details")); }, 5s);
}

// ---- The effects a control names -------------------------------------------------------------

bool hasDashboard(const QString &name)
{
    const auto names = homeController()->dashboardNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// ---- The table -------------------------------------------------------------------------------

std::function<bool()> moreMenu()
{
    return menuAt(editWalkDashboard, QStringLiteral("more-dashboard-options"));
}

std::function<bool()> moreMenuDialog(const QString &entry, const QString &dialogPart)
{
    return dialogAt(moreMenu(), pressMenuEntry(entry), dialogPart);
}

// Whether the ride's page offers to save its route (no saved route matches it yet).
bool rideRouteUnsaved()
{
    return openRidePage() && waitUntil([] {
               return visibleWidget(QStringLiteral("Save as My Route"))
                      || visibleWidget(QStringLiteral("View My Route"));
           })
           && visibleWidget(QStringLiteral("Save as My Route"));
}

std::function<bool()> saveAsRouteDialog()
{
    return dialogAt(openRidePage,
                    pressWidget(QStringLiteral("Save as My Route")),
                    QStringLiteral("route-name-field"));
}

std::function<bool()> renameDialog()
{
    return dialogAt(editWalkDashboard,
                    pressWidget(QStringLiteral("rename-dashboard")),
                    QStringLiteral("dashboard-name-field"));
}

// What the walk's controls ask the desktop to open, in place of a file manager.
const std::shared_ptr<testing::FakeUrlLauncher> &walkLauncher()
{
    static const auto launcher = std::make_shared<testing::FakeUrlLauncher>();
    return launcher;
}

std::vector<ControlRow> everyControl()
{
    const QString renamed = walkDashboard + QStringLiteral(" renamed");
    return {
        // A session page's own controls.
        {QStringLiteral("session page: Trim session"),
         openRidePage,
         pressWidget(QStringLiteral("Trim session")),
         widgetShows(QStringLiteral("the trim view"), QStringLiteral("quick_trim_view"))},
        // Saved once, the ride's route is offered to view instead of to save.
        {QStringLiteral("session page: Save as My Route or View My Route"),
         openRidePage,
         [] {
             waitUntil(
                 [] {
                     return visibleWidget(QStringLiteral("Save as My Route"))
                            || visibleWidget(QStringLiteral("View My Route"));
                 },
                 5s);
             return pressWidget(QStringLiteral("Save as My Route"))()
                    || pressWidget(QStringLiteral("View My Route"))();
         },
         {QStringLiteral("the route's name field or the route's page"),
          [] {
              return visibleWidget(QStringLiteral("route-name-field"))
                     || visibleWidget(QStringLiteral("routeDetailPage"));
          }}},
        {QStringLiteral("session page: Tag options"),
         openRidePage,
         pressWidget(QStringLiteral("Tag options")),
         {QStringLiteral("the tag menu"), [] { return !visibleMenuEntries().isEmpty(); }}},
        {QStringLiteral("save-as-route dialog: Cancel"),
         saveAsRouteDialog(),
         pressWidget(QStringLiteral("route-save-cancel")),
         closes(QStringLiteral("route-name-field")),
         {},
         rideRouteUnsaved},
        {QStringLiteral("save-as-route dialog: Save"),
         saveAsRouteDialog(),
         pressWidget(QStringLiteral("route-save-confirm")),
         storedMore(QStringLiteral("one more stored route"), QStringLiteral("saved_routes")),
         {},
         rideRouteUnsaved},

        // The dashboard bar and its edit group.
        {QStringLiteral("dashboard bar: Create dashboard"),
         showWalkDashboard,
         pressWidget(QStringLiteral("create-dashboard")),
         widgetShows(QStringLiteral("the add-dashboard dialog"),
                     QStringLiteral("add-dashboard-content"))},
        {QStringLiteral("dashboard bar: Add widget"),
         editWalkDashboard,
         pressWidget(QStringLiteral("add-widget")),
         widgetShows(QStringLiteral("the widget editor"), QStringLiteral("widgetEditorSave"))},
        {QStringLiteral("dashboard bar: Rename dashboard"),
         editWalkDashboard,
         pressWidget(QStringLiteral("rename-dashboard")),
         widgetShows(QStringLiteral("the rename dialog"), QStringLiteral("dashboard-name-field"))},
        {QStringLiteral("rename dialog: Cancel"),
         renameDialog(),
         pressWidget(QStringLiteral("dialog-cancel")),
         closes(QStringLiteral("dashboard-name-field"))},
        {QStringLiteral("rename dialog: Rename"),
         renameDialog(),
         [renamed] {
             typeInto(visibleWidget(QStringLiteral("dashboard-name-field")), renamed);
             return pressWidget(QStringLiteral("dialog-confirm"))();
         },
         {QStringLiteral("the dashboard renamed"), [renamed] { return hasDashboard(renamed); }}},

        // The dashboard bar's More menu and the dialogs it opens.
        {QStringLiteral("More menu: Tags"),
         moreMenu(),
         pressMenuEntry(QStringLiteral("Tags")),
         widgetShows(QStringLiteral("the tag manager"), QStringLiteral("tagListDialog"))},
        {QStringLiteral("More menu: Import dashboard"),
         moreMenu(),
         pressMenuEntry(QStringLiteral("Import dashboard")),
         widgetShows(QStringLiteral("the import dialog"),
                     QStringLiteral("import-dashboard-content"))},
        {QStringLiteral("import dialog: Select File"),
         moreMenuDialog(QStringLiteral("Import dashboard"), QStringLiteral("import-select-file")),
         pressWidget(QStringLiteral("import-select-file")),
         fileDialogOpens()},
        {QStringLiteral("import dialog: Import with nothing pasted"),
         moreMenuDialog(QStringLiteral("Import dashboard"), QStringLiteral("import-json")),
         pressWidget(QStringLiteral("import-json")),
         widgetShows(QStringLiteral("the reason beside the field"),
                     QStringLiteral("import-json-error"))},
        {QStringLiteral("More menu: Export dashboard"),
         moreMenu(),
         pressMenuEntry(QStringLiteral("Export dashboard")),
         widgetShows(QStringLiteral("the export dialog"), QStringLiteral("export-content"))},
        {QStringLiteral("export dialog: Copy to Clipboard"),
         moreMenuDialog(QStringLiteral("Export dashboard"), QStringLiteral("export-copy")),
         pressWidget(QStringLiteral("export-copy")),
         clipboardHolds(QStringLiteral("the dashboard's JSON on the clipboard"),
                        [](const QString &text) { return text.trimmed().startsWith(u'{'); })},
        {QStringLiteral("export dialog: Save to File"),
         moreMenuDialog(QStringLiteral("Export dashboard"), QStringLiteral("export-save")),
         pressWidget(QStringLiteral("export-save")),
         fileDialogOpens()},
        {QStringLiteral("More menu: Configuration location"),
         moreMenu(),
         pressMenuEntry(QStringLiteral("Configuration location")),
         widgetShows(QStringLiteral("the configuration location"),
                     QStringLiteral("config-location-path"))},
        {QStringLiteral("configuration location dialog: Copy path"),
         moreMenuDialog(QStringLiteral("Configuration location"),
                        QStringLiteral("config-location-copy")),
         pressWidget(QStringLiteral("config-location-copy")),
         clipboardHolds(QStringLiteral("the folder's path on the clipboard"),
                        [](const QString &text) { return text.startsWith(homeFolder()); })},
        {QStringLiteral("configuration location dialog: Open in explorer"),
         moreMenuDialog(QStringLiteral("Configuration location"),
                        QStringLiteral("config-location-open")),
         pressWidget(QStringLiteral("config-location-open")),
         {QStringLiteral("the folder of the dashboard's stored data opened"),
          [] {
              const auto &launched = walkLauncher()->launched;
              return !launched.empty() && launched.back().isLocalFile()
                     && QFileInfo(launched.back().toLocalFile()).isDir();
          }}},
        {QStringLiteral("More menu: Delete dashboard"),
         moreMenu(),
         pressMenuEntry(QStringLiteral("Delete dashboard")),
         confirmationShows()},
        {QStringLiteral("delete dialog: Cancel"),
         moreMenuDialog(QStringLiteral("Delete dashboard"), QStringLiteral("dialog-cancel")),
         pressWidget(QStringLiteral("dialog-cancel")),
         {QStringLiteral("the dialog closed and the dashboard kept"),
          [] {
              return !visibleWidget(QStringLiteral("dialog-cancel")) && hasDashboard(walkDashboard);
          }}},
        {QStringLiteral("delete dialog: Delete"),
         moreMenuDialog(QStringLiteral("Delete dashboard"), QStringLiteral("dialog-destructive")),
         pressWidget(QStringLiteral("dialog-destructive")),
         {QStringLiteral("the dashboard gone"), [] { return !hasDashboard(walkDashboard); }}},

        // A dashboard card's ⋮ menu.
        {QStringLiteral("card menu: Edit widget"),
         openCardMenu,
         pressMenuEntry(QStringLiteral("Edit widget")),
         widgetShows(QStringLiteral("the widget editor"), QStringLiteral("widgetEditorSave"))},
        {QStringLiteral("card menu: Show fullscreen"),
         openCardMenu,
         pressMenuEntry(QStringLiteral("Show fullscreen")),
         widgetShows(QStringLiteral("the card in full screen"),
                     QStringLiteral("fullScreenDialog"))},
        {QStringLiteral("card menu: Export widget"),
         openCardMenu,
         pressMenuEntry(QStringLiteral("Export widget")),
         widgetShows(QStringLiteral("the export dialog"), QStringLiteral("export-content"))},
        {QStringLiteral("card menu: Remove widget"),
         openCardMenu,
         pressMenuEntry(QStringLiteral("Remove widget")),
         {QStringLiteral("the card gone or its removal confirmed"),
          [] {
              return !visibleWidget(QStringLiteral("dashboardCard")) || confirmationShows().shows();
          }}},

        // A stored session's row menu on the sessions page.
        {QStringLiteral("session row menu: Open details"),
         openSessionRowMenu,
         pressMenuEntry(QStringLiteral("Open details")),
         detailWindowOpens()},
        {QStringLiteral("session row menu: Add to workbench"),
         openSessionRowMenu,
         pressMenuEntry(QStringLiteral("Add to workbench")),
         widgetShows(QStringLiteral("the workbench"), QStringLiteral("explorer-clear-workbench"))},
        {QStringLiteral("session row menu: Clip session"),
         openSessionRowMenu,
         pressMenuEntry(QStringLiteral("Clip session")),
         widgetShows(QStringLiteral("the trim view"), QStringLiteral("quick_trim_view"))},
        {QStringLiteral("session row menu: Find similar sessions"),
         openSessionRowMenu,
         pressMenuEntry(QStringLiteral("Find similar sessions")),
         widgetShows(QStringLiteral("the similar sessions"),
                     QStringLiteral("similarSessionsDialog"))},
        {QStringLiteral("similar sessions dialog: Close"),
         dialogAt(openSessionRowMenu,
                  pressMenuEntry(QStringLiteral("Find similar sessions")),
                  QStringLiteral("similarSessionsClose")),
         pressWidget(QStringLiteral("similarSessionsClose")),
         closes(QStringLiteral("similarSessionsDialog"))},
        {QStringLiteral("session row menu: Add tag"),
         openSessionRowMenu,
         pressMenuEntry(QStringLiteral("Add tag")),
         menuOffers(QStringLiteral("Open tag dialog..."))},
        {QStringLiteral("session row menu: Add multiple"),
         openSessionRowMenu,
         pressMenuEntry(QStringLiteral("Add multiple")),
         {QStringLiteral("its entries"), [] { return visibleMenuEntries().size() > 1; }}},
        {QStringLiteral("session row menu: Delete"),
         openSessionRowMenu,
         pressMenuEntry(QStringLiteral("Delete")),
         confirmationShows()},
        {QStringLiteral("session delete dialog: Cancel"),
         dialogAt(openSessionRowMenu,
                  pressMenuEntry(QStringLiteral("Delete")),
                  QStringLiteral("dialog-cancel")),
         pressWidget(QStringLiteral("dialog-cancel")),
         closes(QStringLiteral("dialog-kit-alert"))},

        // The planning calendar: a day's menu in the month, the stored plan's menu in the week.
        {QStringLiteral("month day menu: Plan Session"),
         openTodaysDayMenu,
         pressMenuEntry(QStringLiteral("Plan Session")),
         dialogShows()},
        {QStringLiteral("month day menu: Go to Week View"),
         openTodaysDayMenu,
         pressMenuEntry(QStringLiteral("Go to Week View")),
         widgetShows(QStringLiteral("the week view"), QStringLiteral("planning-week-view"))},
        {QStringLiteral("month day menu: Select Day Sessions"),
         openTodaysDayMenu,
         pressMenuEntry(QStringLiteral("Select Day Sessions")),
         planSelected()},
        {QStringLiteral("planned session menu: Select"),
         openPlannedSessionMenu,
         pressMenuEntry(QStringLiteral("Select")),
         planSelected()},
        {QStringLiteral("planned session menu: Link Session"),
         openPlannedSessionMenu,
         pressMenuEntry(QStringLiteral("Link Session")),
         dialogShows()},
        {QStringLiteral("planned session menu: Edit Time"),
         openPlannedSessionMenu,
         pressMenuEntry(QStringLiteral("Edit Time")),
         dialogShows()},
        {QStringLiteral("planned session menu: Delete"),
         openPlannedSessionMenu,
         pressMenuEntry(QStringLiteral("Delete")),
         confirmationShows()},
    };
}

// The names of the visible widgets of every shown window.
QStringList namedVisibleWidgets()
{
    QStringList names;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (QWidget *child : top->findChildren<QWidget *>()) {
            if (child->isVisible() && !child->objectName().isEmpty()
                && !names.contains(child->objectName()))
                names << child->objectName();
        }
    }
    return names;
}

// ---- The walk --------------------------------------------------------------------------------

// Back to a calm screen: no file dialog, overlay or detail window, the dashboard not in edit.
void calmDown()
{
    closeFileDialogs();
    dismissOverlays();
    closeDetailWindows();
    if (QWidget *back = visibleWidget(QStringLiteral("templateEditorBack"))) {
        click(back);
        waitUntil([] { return !visibleWidget(QStringLiteral("complexTemplateEditor")); }, 5s);
    }
    if (homeController()->isEditing()) {
        if (QWidget *save = visibleWidget(QStringLiteral("save-dashboard")))
            click(save);
        waitUntil([] { return !homeController()->isEditing(); }, 5s);
    }
    letQueuedEventsRun();
}

// What went wrong with the row, or empty when its control acted as it says.
QString walkRow(const ControlRow &row)
{
    calmDown();
    if (!row.reach())
        return QStringLiteral("could not be reached: ") + QString::fromStdString(describeVisible());
    const NoticeRecorder notices;
    const QStringList before = namedVisibleWidgets();
    QApplication::clipboard()->clear();
    if (!row.press())
        return QStringLiteral("not offered (menu entries: %1)")
            .arg(visibleMenuEntries().join(u", "));
    const bool shown = waitUntil(row.effect.shows, 10s);
    const QStringList errors = notices.errorNotices();
    QStringList appeared;
    for (const QString &name : namedVisibleWidgets()) {
        if (!before.contains(name))
            appeared << name;
    }
    calmDown();
    if (!shown)
        return QStringLiteral("pressed, but %1 did not show (what showed: %2; notices: %3)")
            .arg(row.effect.what, appeared.mid(0, 12).join(u", "), notices.notices().join(u" | "));
    if (!errors.isEmpty())
        return QStringLiteral("an error notice showed: ") + errors.join(u" | ");
    return {};
}

/// What the walks start from: the recent ride, today's plan, the walk's days, nights and
/// templates, and its dashboard shown. What it stored goes again when it ends.
class WalkSetUp final
{
public:
    WalkSetUp()
    {
        if (!ensureRecentRide())
            return;
        storeTodaysPlan();
        m_planStored = true;
        m_ready = prepareDaysNightsAndTemplates() && showWalkDashboard();
    }

    ~WalkSetUp()
    {
        if (m_planStored)
            removeTodaysPlan();
        removeWalkSpareTemplate();
    }

    WalkSetUp(const WalkSetUp &) = delete;
    WalkSetUp &operator=(const WalkSetUp &) = delete;

    [[nodiscard]] bool isReady() const { return m_ready; }

private:
    bool m_planStored = false;
    bool m_ready = false;
};

class EveryControl : public ::testing::Test
{
protected:
    void SetUp() override { (void)RunningApp::instance(); }

    void TearDown() override { calmDown(); }
};

// Every control reachable from a stored session, a stored plan and template, a stored night and
// a dashboard acts as it names.
TEST_F(EveryControl, EveryOfferedControlActs)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    const WalkSetUp walk;
    ASSERT_TRUE(walk.isReady()) << describeVisible();
    auto &registry = runtime::ServiceRegistry::instance();
    const auto previousLauncher = registry.tryFind<platform::UrlLauncher>();
    registry.remove<platform::UrlLauncher>();
    registry.put<platform::UrlLauncher>(walkLauncher());
    const auto restoreLauncher = qScopeGuard([&] {
        registry.remove<platform::UrlLauncher>();
        if (previousLauncher)
            registry.put<platform::UrlLauncher>(previousLauncher);
    });
    QStringList failed;
    QStringList skipped;
    std::vector<ControlRow> rows = everyControl();
    std::ranges::move(dayNightAndTemplateControls(), std::back_inserter(rows));
    for (const ControlRow &row : rows) {
        if (!row.knownFault.isEmpty()) {
            skipped << row.control + QStringLiteral(" (known fault: ") + row.knownFault + u')';
            continue;
        }
        if (row.offered) {
            calmDown();
            if (!row.offered()) {
                skipped << row.control + QStringLiteral(" (not offered now)");
                continue;
            }
        }
        if (const QString problem = walkRow(row); !problem.isEmpty())
            failed << row.control + QStringLiteral(": ") + problem;
    }
    EXPECT_TRUE(failed.isEmpty()) << failed.join(u'\n').toStdString();
    if (!skipped.isEmpty())
        std::cout << "skipped for now:\n" << skipped.join(u'\n').toStdString() << "\n";
}

// ---- Every dialog the walk reaches, closed each way a user closes one ------------------------

// The effects of the rows whose press opens a dialog and does nothing else.
bool opensADialog(const ControlRow &row)
{
    static const QStringList dialogs{QStringLiteral("a dialog"),
                                     QStringLiteral("a confirmation"),
                                     QStringLiteral("the add-dashboard dialog"),
                                     QStringLiteral("the rename dialog"),
                                     QStringLiteral("the tag manager"),
                                     QStringLiteral("the import dialog"),
                                     QStringLiteral("the export dialog"),
                                     QStringLiteral("the configuration location"),
                                     QStringLiteral("the card in full screen"),
                                     QStringLiteral("the similar sessions")};
    return dialogs.contains(row.effect.what);
}

bool openSettings()
{
    if (visibleWidget(QStringLiteral("settings_dialog")))
        return true;
    return clickWhenShown(QStringLiteral("desktop_nav_settings_button"))
           && waitForWidget(QStringLiteral("settings_dialog"), 10s) != nullptr;
}

// Dialogs the tables do not open: the settings themselves, and "Send feedback" on their General
// page, whose close once freed its options twice.
std::vector<ControlRow> moreDialogs()
{
    return {
        {QStringLiteral("sidebar: Settings"),
         showWalkDashboard,
         pressWidget(QStringLiteral("desktop_nav_settings_button")),
         widgetShows(QStringLiteral("the settings"), QStringLiteral("settings_dialog"))},
        {QStringLiteral("settings General: Send feedback"),
         openSettings,
         [] { return clickWhenShown(QStringLiteral("settingsSendFeedback")); },
         widgetShows(QStringLiteral("the feedback form"), QStringLiteral("feedbackSend"))},
    };
}

enum class CloseWay { cancel, escape, outside };

QString nameOf(CloseWay way)
{
    switch (way) {
    case CloseWay::cancel:
        return QStringLiteral("its Cancel");
    case CloseWay::escape:
        return QStringLiteral("Escape");
    case CloseWay::outside:
        break;
    }
    return QStringLiteral("a click outside");
}

// The dialog's own button that leaves it without a choice, shown and enabled.
QWidget *cancelButtonOf(QWidget *surface)
{
    static const QRegularExpression cancel(QStringLiteral("cancel|close"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (QWidget *child : surface->findChildren<QWidget *>()) {
        if (child->isVisible() && child->isEnabled() && cancel.match(child->objectName()).hasMatch()
            && child->findChildren<QWidget *>().size() < 4)
            return child;
    }
    return nullptr;
}

// A press on the barrier beside the surface, where a user clicks to leave it.
void clickBeside(QWidget *surface)
{
    QWidget *layer = surface->parentWidget();
    const QRect inside = surface->geometry();
    for (const QPoint at : {QPoint(4, 4),
                            QPoint(layer->width() - 5, 4),
                            QPoint(4, layer->height() - 5),
                            QPoint(layer->width() - 5, layer->height() - 5)}) {
        if (!inside.contains(at)) {
            QTest::mouseClick(layer, Qt::LeftButton, {}, at);
            letQueuedEventsRun();
            return;
        }
    }
}

// A user's key goes to the focused control of the active window: an open dialog holds the
// focus. The offscreen platform activates no window again when a window shown above the main
// one (a file dialog) goes, so the main one is activated as a user's click into it would.
QString focusIsIn(const QWidget *surface)
{
    QWidget *window = RunningApp::instance().window();
    if (!window->isActiveWindow()) {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return QStringLiteral("the window could not be made active");
    }
    const auto inSurface = [surface] {
        QWidget *focus = QApplication::focusWidget();
        return surface && focus && (focus == surface || surface->isAncestorOf(focus));
    };
    if (!waitUntil(inSurface, 2s)) {
        QWidget *focus = QApplication::focusWidget();
        return QStringLiteral("the focus is outside the dialog, on ")
               + (focus ? QString::fromLatin1(focus->metaObject()->className()) + u' '
                              + focus->objectName()
                        : QStringLiteral("nothing"));
    }
    return {};
}

// Opens the row's dialog and closes it one way; what went wrong, or empty. A way the dialog
// does not offer (no Cancel button; Escape or a click outside where it may not be dismissed) is
// noted in `skipped` and must leave it open.
QString closeDialog(const ControlRow &row, CloseWay way, QStringList &skipped)
{
    calmDown();
    if (!row.reach())
        return QStringLiteral("could not be reached: ") + QString::fromStdString(describeVisible());
    const QPointer<kit::OverlayHost> host = kit::OverlayHost::of(RunningApp::instance().window());
    // A dialog picked from a menu takes the menu's place: the count of surfaces stays, the top
    // one is new.
    const QPointer<QWidget> topBefore = host->topSurface();
    if (!row.press() || !waitUntil(row.effect.shows, 10s))
        return QStringLiteral("did not open");
    const auto newTop = [&] {
        QWidget *top = host ? host->topSurface() : nullptr;
        return top && (!topBefore || top != topBefore) ? top : nullptr;
    };
    if (!waitUntil([&] { return newTop() != nullptr; }, 5s))
        return QStringLiteral("opened no dialog of the window");
    const QPointer<QWidget> surface = newTop();
    const auto closed = [&surface] { return !surface || !surface->isVisible(); };
    const bool dismissible = host->isDismissible(surface);
    switch (way) {
    case CloseWay::cancel:
        if (QWidget *cancel = cancelButtonOf(surface)) {
            click(cancel);
        } else {
            skipped << row.control + QStringLiteral(" (no Cancel)");
            return {};
        }
        break;
    case CloseWay::escape:
        if (const QString problem = focusIsIn(surface); !problem.isEmpty())
            return problem;
        pressKey(Qt::Key_Escape);
        break;
    case CloseWay::outside:
        clickBeside(surface);
        break;
    }
    if (way != CloseWay::cancel && !dismissible) {
        letQueuedEventsRun();
        skipped << row.control + QStringLiteral(" (not dismissed by ") + nameOf(way) + u')';
        return closed() ? QStringLiteral("closed by ") + nameOf(way)
                              + QStringLiteral(" though it may not be dismissed")
                        : QString();
    }
    if (!waitUntil(closed, 5s))
        return QStringLiteral("did not close by ") + nameOf(way);
    // What awaited the dialog resumes now: a close that freed what it still holds ends the
    // program here in the sanitizer build.
    waitForStillScreen();
    return {};
}

// Every dialog the walk reaches closes by its Cancel, by Escape and by a click outside, as a user
// closes one; the feedback dialog is among them. In the sanitizer build a report ends the
// program, and the walk fails with it.
TEST_F(EveryControl, EveryDialogItReachesClosesByCancelEscapeAndAClickOutside)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    const WalkSetUp walk;
    ASSERT_TRUE(walk.isReady()) << describeVisible();
    std::vector<ControlRow> rows;
    std::vector<ControlRow> all = everyControl();
    std::ranges::move(dayNightAndTemplateControls(), std::back_inserter(all));
    std::ranges::copy_if(all, std::back_inserter(rows), [](const ControlRow &row) {
        return row.knownFault.isEmpty() && opensADialog(row);
    });
    std::ranges::move(moreDialogs(), std::back_inserter(rows));
    ASSERT_GE(rows.size(), 10u);
    QStringList failed;
    QStringList skipped;
    for (const ControlRow &row : rows) {
        if (row.offered) {
            calmDown();
            if (!row.offered()) {
                skipped << row.control + QStringLiteral(" (not offered now)");
                continue;
            }
        }
        for (const CloseWay way : {CloseWay::cancel, CloseWay::escape, CloseWay::outside}) {
            if (const QString problem = closeDialog(row, way, skipped); !problem.isEmpty())
                failed << row.control + QStringLiteral(", closed by ") + nameOf(way)
                              + QStringLiteral(": ") + problem;
        }
    }
    calmDown();
    EXPECT_TRUE(failed.isEmpty()) << failed.join(u'\n').toStdString();
    EXPECT_TRUE(waitForWidget(QStringLiteral("desktop_nav_settings_button")) != nullptr)
        << "the application still runs";
    if (!skipped.isEmpty())
        std::cout << "ways not offered:\n" << skipped.join(u'\n').toStdString() << "\n";
}

// ---- The palette, the sidebar and the bars: each press changes what a user sees -------------

// What a user can see of the application: a control that acts changes some of it.
struct VisibleState
{
    QStringList namedWidgets;
    QStringList sidebar;
    int notices = 0;
    int topLevelWindows = 0;
    int detailWindows = 0;
    bool dark = true;
    Qt::WindowStates windowState;
    int dashboardReloads = 0;
    int dashboardLoads = 0;
    QString dashboard;
    bool editing = false;

    bool operator==(const VisibleState &) const = default;
};

// The loads of the dashboards begun while a control is watched: a refresh shows its load
// (the bar's controls wait) even when no card has data to read again.
int &dashboardLoadsSeen()
{
    static int loads = 0;
    return loads;
}

VisibleState visibleState(const NoticeRecorder &notices)
{
    VisibleState state;
    QWidget *window = RunningApp::instance().window();
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (child->isVisible() && !child->objectName().isEmpty())
            state.namedWidgets << child->objectName();
    }
    state.namedWidgets.sort();
    state.sidebar = sidebarEntries();
    state.notices = static_cast<int>(notices.notices().size());
    for (QWidget *top : QApplication::topLevelWidgets())
        state.topLevelWindows += top->isVisible() ? 1 : 0;
    auto &registry = runtime::ServiceRegistry::instance();
    if (const auto windows = registry.tryFind<navigation::TavroloWindowManagerController>())
        state.detailWindows = static_cast<int>(windows->windows()().size());
    if (const auto theme = registry.tryFind<shell::ThemeController>())
        state.dark = theme->isDarkMode()();
    state.windowState = window->windowState();
    const auto home = registry.find<home::HomePageController>();
    state.dashboardReloads = home->reloadGeneration();
    state.dashboardLoads = dashboardLoadsSeen();
    state.dashboard = home->selectedDashboardName();
    state.editing = home->isEditing();
    return state;
}

// Back to the home page as it was: nothing open, the theme, the window and the dashboard as
// before the control.
void restore(const VisibleState &before)
{
    closeFileDialogs();
    dismissOverlays();
    closeDetailWindows();
    auto &registry = runtime::ServiceRegistry::instance();
    if (const auto theme = registry.tryFind<shell::ThemeController>();
        theme && theme->isDarkMode()() != before.dark)
        theme->toggleTheme();
    QWidget *window = RunningApp::instance().window();
    if (window->windowState() != before.windowState)
        window->setWindowState(before.windowState);
    const auto home = registry.find<home::HomePageController>();
    if (home->isEditing() && !before.editing)
        runPaletteCommand(QStringLiteral("Save dashboard"));
    if (QWidget *entry = sidebarEntry(QStringLiteral("Home")))
        click(entry);
    if (home->selectedDashboardName() != before.dashboard)
        switchToDashboard(before.dashboard);
    waitForStillScreen();
}

// The error notices the last control showed.
QStringList &lastErrorNotices()
{
    static QStringList notices;
    return notices;
}

// Runs one control and says whether a user saw anything happen.
bool actsOnce(const std::function<void()> &use)
{
    // A load of the dashboards still running (one that restoring the last control started)
    // would take a refresh's place: the refresh goes when nothing loads.
    const auto home = runtime::ServiceRegistry::instance().find<home::HomePageController>();
    waitUntil([&home] { return !home->isLoading(); }, 20s);
    const NoticeRecorder notices;
    const QMetaObject::Connection loads =
        QObject::connect(&home->isLoading, &runtime::RxNotifier::changed, [&home] {
            if (home->isLoading())
                ++dashboardLoadsSeen();
        });
    const auto stopWatching = qScopeGuard([&loads] { QObject::disconnect(loads); });
    const VisibleState before = visibleState(notices);
    use();
    // A refresh shows its reload only once the dashboards are read again: slow on a busy machine.
    const bool changed = waitUntil([&] { return !(visibleState(notices) == before); }, 20s);
    restore(before);
    // Their error notices are named when nothing else changed. A refresh of an integration whose
    // server an earlier journey faked is gone reports its failure, as it should.
    lastErrorNotices() = notices.errorNotices();
    return changed;
}

// The error notices of the last control, for the message of an idle one.
QString errorsShown()
{
    return lastErrorNotices().isEmpty()
               ? QString()
               : QStringLiteral(" (error notice: ") + lastErrorNotices().join(u" | ") + u')';
}

// A second press, as a user's, when the first showed nothing: a refresh pressed while a load
// of the dashboards runs is skipped by design, and on a busy machine one may start just then.
// A control that does nothing stays idle both times.
bool acts(const std::function<void()> &use)
{
    return actsOnce(use) || actsOnce(use);
}

QStringList entryPointsNotFound()
{
    QFile log(logging::LogManager::instance().logFilePath());
    QStringList lines;
    if (!log.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray &line : log.readAll().split('\n')) {
        if (line.contains("Command entry point not available"))
            lines << QString::fromUtf8(line);
    }
    return lines;
}

// Every palette command, sidebar entry and top-bar button either acts or is not shown.
TEST_F(EveryControl, EveryPaletteRowSidebarEntryAndBarButtonActs)
{
    // A card to refresh: an empty dashboard has no data to read again.
    ASSERT_TRUE(showWalkCard()) << describeVisible();
    const QStringList loggedBefore = entryPointsNotFound();
    QStringList idle;

    const QStringList commands = paletteRows();
    ASSERT_FALSE(commands.isEmpty());
    // The rows that open a dashboard come in the order of the dashboards; the one of the
    // dashboard already shown has nothing left to do.
    const auto home = runtime::ServiceRegistry::instance().find<home::HomePageController>();
    const std::vector<QString> dashboards = home->dashboardNames();
    int dashboardRow = 0;
    for (int row = 0; row < commands.size(); ++row) {
        const bool opensShownDashboard = commands[row] == QLatin1String("Open dashboard")
                                         && dashboards.at(static_cast<std::size_t>(dashboardRow++))
                                                == home->selectedDashboardName();
        if (!opensShownDashboard && !acts([row] { runPaletteRow(row); }))
            idle << QStringLiteral("palette: ") + commands[row] + errorsShown();
    }

    // Each entry from another page than its own: Home from My Routes, the rest from Home.
    for (const QString &entry : sidebarEntries()) {
        if (entry == QLatin1String("Home")) {
            ASSERT_TRUE(openMyRoutes());
        }
        // An entry of a group is reached through its group, opened first.
        if (!sidebarEntry(entry)) {
            ASSERT_NE(exploreGroupEntry(entry), nullptr) << entry.toStdString();
        }
        if (!acts([&entry] { click(sidebarEntry(entry)); }))
            idle << QStringLiteral("sidebar: ") + entry + errorsShown();
    }

    // Closing the window would end the program: its button is checked by the window tests.
    for (const char *name : {"desktop_nav_collapse_button",
                             "desktop_nav_settings_button",
                             "desktop_nav_sign_in_button",
                             "commandPaletteButton",
                             "themeToggle",
                             "helpButton",
                             "windowMinimizeButton",
                             "windowMaximizeButton",
                             "dashboard-title-switcher",
                             "create-dashboard",
                             "refresh-dashboards",
                             "edit-dashboard",
                             "more-dashboard-options",
                             "connectIntegrationsButton"}) {
        const QString objectName = QString::fromLatin1(name);
        if (!visibleWidget(objectName))
            continue;
        if (!acts([&objectName] { click(visibleWidget(objectName)); }))
            idle << QStringLiteral("button: ") + objectName + errorsShown();
    }

    EXPECT_TRUE(idle.isEmpty()) << idle.join(u'\n').toStdString();
    const QStringList logged = entryPointsNotFound().mid(loggedBefore.size());
    EXPECT_TRUE(logged.isEmpty()) << logged.join(u'\n').toStdString();
    shoot(QStringLiteral("07-after-the-walk"));
}

} // namespace
} // namespace tavrolo::e2e::every_control
