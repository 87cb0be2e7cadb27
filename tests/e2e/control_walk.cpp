/*
 * Finds controls on the running app's screen, brings them into view and builds the closures that
 * press them and tell whether the press had an effect. The functions returning an Effect or a
 * std::function mostly just capture their arguments when a row is made; the widget is looked up by
 * name or label when the closure runs, so no widget pointer is kept between steps. storedMore also
 * counts rows at once, which makes the moment of its call matter. Navigation answers false on
 * failure, so menuAt and dialogAt can chain steps and stop at the first that fails.
 */
#include "tests/e2e/control_walk.h"

#include "data/database/tavrolo_database.h"
#include "features/home/home_page_controller.h"
#include "features/planning/state/calendar_state.h"
#include "navigation/window_manager_controller.h"
#include "runtime/service_registry.h"
#include "screens/planning/ui/planning_page.h"
#include "support/await_task.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFileDialog>

#include <algorithm>

namespace tavrolo::e2e::every_control {

std::shared_ptr<home::HomePageController> homeController()
{
    return runtime::ServiceRegistry::instance().find<home::HomePageController>();
}

namespace {

// The stored copies of the recorded ride (its 41.3 km) within the last weeks, newest first:
// not one another journey moved into the future, which no chart of the past weeks shows.
const QString recentRides =
    QStringLiteral("training_sessions WHERE total_distance BETWEEN 40000 AND 43000"
                   " AND start_time > %1 AND start_time <= %2");

} // namespace

QString recentRideId()
{
    // One reading of the clock sets both ends of the 20-day window: a ride starting this very
    // second counts, one a second later does not.
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 weeksAgo = now.addDays(-20).toSecsSinceEpoch();
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    // Chained arg calls fill the lowest marker first, so the older bound must come before the
    // newer one; swapped, the window would be empty and no ride would be found.
    const database::ResultRows rows = testing::awaitTask(database->customSelect(
        QStringLiteral("SELECT id FROM ") + recentRides.arg(weeksAgo).arg(now.toSecsSinceEpoch())
        + QStringLiteral(" ORDER BY start_time DESC LIMIT 1")));
    if (rows.empty())
        return {};
    const auto &id = rows.front().value(QStringLiteral("id"));
    // A column value is a variant. An id that is not text gives an empty string, which callers
    // treat like having no ride at all.
    return std::holds_alternative<QString>(id) ? std::get<QString>(id) : QString();
}

bool switchToDashboard(const QString &name)
{
    // Leaves the switcher's menu closed when there is nothing to switch.
    if (homeController()->selectedDashboardName() == name)
        return true;
    QWidget *switcher = visibleWidget(QStringLiteral("dashboard-title-switcher"));
    if (!switcher)
        return false;
    click(switcher);
    // When the name is not offered, the menu just opened is closed again so that it does not lie
    // over the next control.
    if (!waitUntil([&name] { return visibleMenuEntry(name) != nullptr; }, 3s)) {
        dismissOverlays();
        return false;
    }
    click(visibleMenuEntry(name));
    // Goes by the controller's selected name, so the dashboard's data may still be loading when
    // this returns true.
    return waitUntil([&name] { return homeController()->selectedDashboardName() == name; });
}

// The planning page in the view named so ("month", "week").
bool openPlanning(const QString &view)
{
    QWidget *entry = sidebarEntry(QStringLiteral("Planning"));
    if (!entry)
        return false;
    click(entry);
    if (!waitForWidget(QStringLiteral("planning-calendar")))
        return false;
    // A toggle that is not shown is passed over: true means that the calendar is up.
    if (QWidget *toggle = visibleWidget(QStringLiteral("planning-view-") + view))
        click(toggle);
    waitForStillScreen();
    return true;
}

// Opens a menu with a click on the control named so and waits for its entries.
bool openMenuOf(const QString &objectName)
{
    QWidget *control = waitForWidget(objectName, 5s);
    if (!control)
        return false;
    click(control);
    // Any entry ends the wait; whether the wanted one is among them is for the caller to find out.
    return waitUntil([] { return !visibleMenuEntries().isEmpty(); }, 5s);
}

Effect widgetShows(const QString &what, const QString &objectName)
{
    return {what, [objectName] { return visibleWidget(objectName) != nullptr; }};
}

Effect closes(const QString &dialogPart)
{
    return {QStringLiteral("the dialog closed"),
            [dialogPart] { return visibleWidget(dialogPart) == nullptr; }};
}

Effect menuOffers(const QString &label)
{
    return {QStringLiteral("a menu offering \"%1\"").arg(label),
            [label] { return visibleMenuEntry(label) != nullptr; }};
}

Effect fileDialogOpens()
{
    return {QStringLiteral("a file dialog"), [] {
                const auto windows = QApplication::topLevelWidgets();
                return std::any_of(windows.begin(), windows.end(), [](QWidget *window) {
                    return qobject_cast<QFileDialog *>(window) && window->isVisible();
                });
            }};
}

Effect confirmationShows()
{
    return {QStringLiteral("a confirmation"), [] {
                return visibleWidget(QStringLiteral("dialog-kit-alert"))
                       || visibleWidget(QStringLiteral("dialog-phone-alert"));
            }};
}

// The walk empties the clipboard before each press.
Effect clipboardHolds(const QString &what, std::function<bool(const QString &)> holds)
{
    return {what, [holds = std::move(holds)] { return holds(QApplication::clipboard()->text()); }};
}

Effect dialogShows()
{
    return {QStringLiteral("a dialog"), [] {
                // The list includes the desktop confirmation, so whatever satisfies
                // confirmationShows through "dialog-kit-alert" satisfies this too.
                for (const char *form :
                     {"dialog-kit", "dialog-kit-alert", "dialog-phone", "sheet-bottom"}) {
                    if (visibleWidget(QString::fromLatin1(form)))
                        return true;
                }
                return false;
            }};
}

Effect planSelected()
{
    return {QStringLiteral("a stored plan selected"), [] {
                const auto *page = qobject_cast<planning_ui::PlanningPage *>(
                    visibleWidget(QStringLiteral("planning-page")));
                // The cast of a page that is not shown gives null as well, so both cases end here.
                if (!page)
                    return false;
                // An earlier journey's plan of today may be the one pressed.
                return page->calendarState().selectedPlannedSessionCount() > 0;
            }};
}

Effect detailWindowOpens()
{
    return {QStringLiteral("a detail window"), [] {
                const auto windows = runtime::ServiceRegistry::instance()
                                         .tryFind<navigation::TavroloWindowManagerController>();
                // The first call on windows reaches the list's holder and the second reads it. A
                // controller that is not registered counts as no window open.
                return windows && !windows->windows()().empty();
            }};
}

Effect storedMore(const QString &what, const QString &table)
{
    // The count to beat is taken here, while the row is being made, and not at the press: with 3
    // rows stored now, the effect holds from the fourth on, whichever step stored it.
    return {what,
            [table, before = storedRowCount(table)] { return storedRowCount(table) > before; }};
}

std::function<bool()> pressWidget(const QString &objectName)
{
    return [objectName] {
        QWidget *control = visibleWidget(objectName);
        click(control);
        return control != nullptr;
    };
}

std::function<bool()> pressMenuEntry(const QString &label)
{
    return [label] {
        QWidget *entry = visibleMenuEntry(label);
        click(entry);
        return entry != nullptr;
    };
}

// Reaches a place, then opens the menu of a control there.
std::function<bool()> menuAt(std::function<bool()> place, const QString &menuButton)
{
    return [place = std::move(place), menuButton] { return place() && openMenuOf(menuButton); };
}

// Reaches a place, presses a control there, and waits for the dialog part it opens.
std::function<bool()>
dialogAt(std::function<bool()> place, std::function<bool()> open, const QString &dialogPart)
{
    // The order matters: the opener is pressed only once the place is reached, and the wait makes
    // sure the dialog part is there before the row's own press looks for it.
    return [place = std::move(place), open = std::move(open), dialogPart] {
        return place() && open() && waitForWidget(dialogPart, 5s) != nullptr;
    };
}

} // namespace tavrolo::e2e::every_control
