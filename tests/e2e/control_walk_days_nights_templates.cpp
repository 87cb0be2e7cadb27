/*
 * Stores nights, an activity, a template and two charts around the day of a recent ride, then
 * lists the rows that press the menus and cards showing them. prepareDaysNightsAndTemplates has to
 * succeed before dayNightAndTemplateControls is called, because some effects copy the nights'
 * dates while the table is built. Those dates live in one static behind walkNights, which the
 * reach steps read again when they run. Each reach step goes to its page anew and waits for the
 * data it needs, and most effects look at the screen, while those on the workbench and the
 * template ask the page's state or the repository.
 */
#include "tests/e2e/control_walk_days_nights_templates.h"

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "data/database/oura_activity_summary_table.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "data/samplestore/duckdb_service.h"
#include "features/home/home_page_controller.h"
#include "features/planning/planning_repositories.h"
#include "features/sleep/save_sleep.h"
#include "features/sleep/sleep_sample_map.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "screens/explorer/sleep/sleep_explorer_side_list.h"
#include "screens/explorer/sleep/sleep_explorer_state.h"
#include "screens/explorer/sleep/sleep_explorer_texts.h"
#include "screens/explorer/sleep/sleep_explorer_workbench.h"
#include "screens/planning/ui/template_list_item.h"
#include "support/await_task.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/dashboard_widgets.h"
#include "tests/e2e/journey_steps.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QTest>

#include <algorithm>
#include <memory>

namespace tavrolo::e2e::every_control {
namespace {

using common::DateTime;

// ---- What the rows stand on ------------------------------------------------------------------

const QString chartsDashboard = QStringLiteral("Walk charts");
// These ids name the widgets in the stored dashboard and also find them on screen, where
// chartOfWidget puts "gridItem-" in front of them.
const char *const daysChart = "walk-rides-by-day";
const char *const sessionsChart = "walk-rides-by-session";
const QString spareTemplateId = QStringLiteral("walk-spare-template");
const QString spareTemplateTitle = QStringLiteral("Walk spare");

// Returned by reference so that prepareDaysNightsAndTemplates can assign it. It holds no ride's
// days until then.
WalkNights &walkNights()
{
    static WalkNights nights;
    return nights;
}

// Goes from the ride's id to its stored row for the start time. Empty when there is no recent ride
// or its start is not recorded.
std::optional<QDate> recentRideDay()
{
    const QString id = recentRideId();
    if (id.isEmpty())
        return std::nullopt;
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    const auto rows = testing::awaitTask(database->select(
        database::TrainingSessionsTable{},
        database::Query{.where = database::equals(&database::TrainingSessionEntity::id, id)}));
    if (rows.empty() || !rows.front().startTime)
        return std::nullopt;
    // The day is the local one, as are the days of the nights and of the activity. A ride at 00:30
    // in a zone two hours ahead of UTC would otherwise land on the day before, apart from its
    // night.
    return rows.front().startTime->toLocal().date();
}

// A night ending on `day` at seven: light, deep and REM in turn, every five minutes, the turns
// begun `shift` slots in.
sleep::Sleep polarNight(const QDate &day, int score, int shift)
{
    sleep::SleepFields night;
    night.integration = QStringLiteral("polar");
    // The night is dated by the day it ends on, so it shares the ride's day although most nights
    // of this length begin the evening before, here at 23:00.
    night.date = DateTime::local(day.year(), day.month(), day.day());
    night.endTime = DateTime::local(day.year(), day.month(), day.day(), 7);
    night.startTime = night.endTime.subtract(std::chrono::hours(8));
    // The durations are fixed figures and are not summed from the phases set below; changing the
    // pattern leaves them as they are.
    night.lightSleepDuration = 15000;
    night.deepSleepDuration = 5000;
    night.remSleepDuration = 6000;
    night.sleepScore = score;
    night.hrAvg = 50;
    sleep::SampleMapBuilder<sleep::SleepPhase> phases;
    // 96 slots of five minutes fill the eight hours exactly, the last one starting at 06:55.
    for (int slot = 0; slot < 96; ++slot) {
        // A turn lasts twelve slots, or an hour: 0 to 5 are light, 6 to 8 deep, 9 to 11 REM. With
        // shift 4 the first slot is already turn 4, so deep sleep begins at slot 2, ten minutes
        // into the night.
        const int turn = (slot + shift) % 12;
        phases.set(night.startTime.add(std::chrono::minutes(5 * slot)),
                   turn < 6 ? sleep::SleepPhase::Light
                            : (turn < 9 ? sleep::SleepPhase::Deep : sleep::SleepPhase::Rem));
    }
    night.hypnogram = std::move(phases).build();
    return sleep::Sleep(std::move(night));
}

// Gives the ride's day the activity that its chart menu needs for the entry "Open oura activity".
void storeOuraActivityDay(const QDate &day)
{
    database::OuraActivity activity;
    activity.id = QStringLiteral("walk-activity");
    activity.day = DateTime::local(day.year(), day.month(), day.day());
    activity.metSampleTimeStamp = activity.day;
    activity.steps = 8000;
    activity.totalCalories = 2500;
    storeOuraActivityAlone(activity);
}

void storeSpareTemplate()
{
    // Waits for the save to finish, so that a planning page opened next can find the template in
    // the repository.
    testing::awaitTask(runtime::ServiceRegistry::instance()
                           .find<planning::AbstractTrainingSessionTemplateRepository>()
                           ->saveTemplate({.id = spareTemplateId,
                                           .title = spareTemplateTitle,
                                           .workoutType = planning::WorkoutType::run,
                                           .createdDate = DateTime::now()}));
}

// Asks the repository and not the screen. That lets it serve both as the check before a menu is
// opened and as the proof that the delete dialog kept or removed the template.
bool spareTemplateStored()
{
    const auto templates =
        testing::awaitTask(runtime::ServiceRegistry::instance()
                               .find<planning::AbstractTrainingSessionTemplateRepository>()
                               ->getTemplates());
    return std::any_of(templates.begin(), templates.end(), [](const auto &stored) {
        return stored.id == spareTemplateId;
    });
}

// Both charts sum the same distance as bars and differ in their x axis: by day, a right click is
// about a day; by record, about a single session. The two kinds of menu need one chart each.
widget_spec::TavroloWidgetSpecV2
distanceChart(const char *id, const char *title, int y, const char *xAxisType)
{
    return *widget_spec::TavroloWidgetSpecV2::fromMap(
        visualizationWidget(id,
                            title,
                            {.y = y},
                            oneMetricQuery("d", "training.distance", "Distance", "sum"),
                            seriesChart("d", "bar", xAxisType)));
}

void storeChartsDashboard()
{
    // Known by its name alone: a dashboard that already has it is left as it stands, whatever
    // charts it holds, and no second one is added.
    const auto names = homeController()->dashboardNames();
    if (std::find(names.begin(), names.end(), chartsDashboard) != names.end())
        return;
    testing::awaitTask(homeController()->addDashboard(
        chartsDashboard,
        {distanceChart(daysChart, "Walk rides by day", 0, "day"),
         distanceChart(sessionsChart, "Walk rides by session", 5, "record")}));
}

// ---- Where the controls stand ----------------------------------------------------------------

// The plot of the charts dashboard's widget of that id.
charts::ChartCanvas *chartOfWidget(const char *id)
{
    QWidget *item = visibleWidget(QStringLiteral("gridItem-") + QString::fromLatin1(id));
    if (!item)
        return nullptr;
    for (auto *canvas : item->findChildren<charts::ChartCanvas *>()) {
        // The plot must be visible and larger than 100 by 60 pixels. A canvas not yet laid out
        // fails this, and showChart keeps asking until one passes.
        if (canvas->isVisible() && canvas->width() > 100 && canvas->height() > 60)
            return canvas;
    }
    return nullptr;
}

charts::ChartCanvas *showChart(const char *id)
{
    if (QWidget *home = sidebarEntry(QStringLiteral("Home")))
        click(home);
    // The selected name can change before the widgets have their data, so the end of loading is
    // awaited separately, with a longer limit for the queries.
    if (!switchToDashboard(chartsDashboard)
        || !waitUntil([] { return !homeController()->isLoading(); }, 20s))
        return nullptr;
    charts::ChartCanvas *canvas = nullptr;
    // The predicate stores what it finds, so the canvas used below is the one from the last,
    // successful look.
    if (!waitUntil([&] { return (canvas = chartOfWidget(id)) != nullptr; }))
        return nullptr;
    // The canvas has to be in view and at rest before anyone reads its plot rectangle, since the
    // clicks are aimed by those coordinates.
    scrollToTop(canvas);
    waitForStillScreen();
    return canvas;
}

// Right-clicks the plot at points from `from` by `step` until a menu offers an entry for which
// `wanted` holds.
bool rightClickUntilOffered(charts::ChartCanvas *canvas,
                            double y,
                            double from,
                            double step,
                            const std::function<bool(const QString &)> &wanted)
{
    // The rectangle is in the canvas's own coordinates, which is also what the mouse calls below
    // expect. It is read once for the whole sweep.
    const QRectF plot = canvas->frame().plot;
    const auto offered = [&wanted] {
        const QStringList entries = visibleMenuEntries();
        return std::any_of(entries.begin(), entries.end(), wanted);
    };
    // The first menu reads the day's activity and nights before it shows: on a busy machine
    // that cold read takes longer than a later one.
    auto patience = 5000ms;
    // Checking both edges lets the sweep run either way, so a negative step is fine, but a step of
    // zero would never leave the plot. A plot from 80 to 880, entered at 878 with step -20, is
    // clicked at 878, 858 and so on down to 98: 40 points. Finding nothing there takes 5 s and 39
    // times 1.2 s, about 52 s besides the pauses.
    for (double x = from; x > plot.left() && x < plot.right(); x += step) {
        const QPoint at(static_cast<int>(x), static_cast<int>(y));
        // The pointer arrives first and rests for a moment, so that the chart has dealt with the
        // hover at this point before the click comes.
        QTest::mouseMove(canvas, at);
        idle(60ms);
        QTest::mouseClick(canvas, Qt::RightButton, {}, at);
        if (waitUntil(offered, patience))
            return true;
        patience = 1200ms;
        // A menu without the wanted entry has to go before the next point: it may cover the plot,
        // and its entries would be read as those of the next menu.
        dismissOverlays();
    }
    return false;
}

bool isNightEntry(const QString &label)
{
    // Only the two ends are fixed, as the words between them may vary. "Open oura activity" has
    // the right start but not the end, so it is not taken for a night.
    return label.startsWith(QStringLiteral("Open ")) && label.endsWith(QStringLiteral(" sleep"));
}

// A day's menu of the chart of the rides by day, from the newest day back, with an entry for
// which `wanted` holds.
std::function<bool()> dayMenuOffering(std::function<bool(const QString &)> wanted)
{
    // The chart is shown afresh at each call and the sweep starts at its right edge, where the
    // newest day stands.
    return [wanted = std::move(wanted)] {
        charts::ChartCanvas *canvas = showChart(daysChart);
        if (!canvas)
            return false;
        const QRectF plot = canvas->frame().plot;
        // Clicks run 4 pixels above the plot's bottom, where even a low bar reaches. Each step is
        // a fortieth of the width but at least 4 pixels: 20 for a plot 800 wide, 4 instead of 2.5
        // for one 100 wide.
        return rightClickUntilOffered(canvas,
                                      plot.bottom() - 4,
                                      plot.right() - 2,
                                      -std::max(4.0, plot.width() / 40.0),
                                      wanted);
    };
}

std::function<bool()> dayMenuWith(const QString &label)
{
    // The whole label must match, unlike the test for a night's entry.
    return dayMenuOffering([label](const QString &entry) { return entry == label; });
}

// A session's menu of the chart of the rides by session.
bool openGraphSessionMenu()
{
    charts::ChartCanvas *canvas = showChart(sessionsChart);
    if (!canvas)
        return false;
    const QRectF plot = canvas->frame().plot;
    // Sweeps from the left edge and stops at the first session whose menu has the entry.
    return rightClickUntilOffered(canvas,
                                  plot.bottom() - 4,
                                  plot.left() + 2,
                                  std::max(4.0, plot.width() / 40.0),
                                  [](const QString &entry) { return entry == u"Open details"; });
}

// Presses the first entry that fits, for labels not known in full when the table is built. False
// when none fits, which the walk reads as a control that is not offered.
std::function<bool()> pressMenuEntryWhere(std::function<bool(const QString &)> wanted)
{
    return [wanted = std::move(wanted)] {
        for (const QString &label : visibleMenuEntries()) {
            if (wanted(label))
                return pressMenuEntry(label)();
        }
        return false;
    };
}

// Null when the page is not on screen, even if it has been built before.
explorer::SleepExplorerPageWithDrawer *sleepExplorer()
{
    return qobject_cast<explorer::SleepExplorerPageWithDrawer *>(
        visibleWidget(QStringLiteral("sleepExplorerPage")));
}

// Recognises a night by its id, which starts with the day as yyyy-MM-dd and ends in "-polar". A
// night of the same day from another source fails on the ending.
bool isWalkNight(const QString &id, const QDate &day)
{
    return id.startsWith(day.toString(Qt::ISODate)) && id.endsWith(QStringLiteral("-polar"));
}

explorer::SleepExplorerNightCard *nightCard(const QDate &day)
{
    return qobject_cast<explorer::SleepExplorerNightCard *>(sleepNightCard(day));
}

// Reads the page's state, not its drawing, and is false when the page is not shown.
bool onWorkbench(const QDate &day)
{
    auto *page = sleepExplorer();
    if (!page)
        return false;
    const auto &nights = page->state().workbenchSleeps();
    return std::any_of(nights.begin(), nights.end(), [&day](const auto &night) {
        return isWalkNight(night.id, day);
    });
}

// The sleep page with the walk's nights off its workbench, so that adding shows.
bool showNightsOffTheWorkbench()
{
    auto *page = qobject_cast<explorer::SleepExplorerPageWithDrawer *>(
        openSleepExplorerAt(walkNights().rideDay));
    // openSleepExplorerAt can return the page although the night's card never appeared, so the
    // card is checked here as well.
    if (!page || !nightCard(walkNights().rideDay))
        return false;
    for (const QDate &day : {walkNights().rideDay, walkNights().otherDay}) {
        // Walks a copy of the list, because removeFromWorkbench changes the list itself while the
        // loop is running.
        for (const auto &night : std::vector(page->state().workbenchSleeps())) {
            if (isWalkNight(night.id, day))
                page->state().removeFromWorkbench(night.id);
        }
    }
    return waitUntil([] { return !onWorkbench(walkNights().rideDay); }, 5s);
}

bool openNightMenu()
{
    if (!showNightsOffTheWorkbench())
        return false;
    auto *card = nightCard(walkNights().rideDay);
    // Takes the first icon button inside the card for the one that opens the menu; an icon button
    // placed ahead of it would be clicked instead.
    auto *button = card ? card->findChild<kit::TavroloIconButton *>() : nullptr;
    if (!button)
        return false;
    click(button);
    // Waits for an entry that belongs to this menu and not for just any entry, so the rows that
    // follow find it filled.
    return waitUntil([] { return visibleMenuEntry(QStringLiteral("Add to Workbench")); }, 5s);
}

// Holds once every given day has its night there. The days are copied in when the row is made, and
// an empty list would hold at once.
Effect nightOnWorkbench(const QString &what, std::vector<QDate> days)
{
    return {what, [days = std::move(days)] {
                return std::all_of(days.begin(), days.end(), onWorkbench);
            }};
}

planning::TemplateListItem *spareTemplateItem()
{
    for (QWidget *shown : visibleWidgets(QStringLiteral("template-list-item"))) {
        auto *item = qobject_cast<planning::TemplateListItem *>(shown);
        // Compares ids, so another template with the same title is not mistaken for this one.
        if (item && item->shownTemplate().id == spareTemplateId)
            return item;
    }
    return nullptr;
}

bool openTemplateMenu()
{
    // The row that confirms the deletion leaves no template behind. Storing it again here, before
    // the page opens, keeps the template rows independent of their order.
    if (!spareTemplateStored())
        storeSpareTemplate();
    if (!openPlanning(QStringLiteral("month")))
        return false;
    planning::TemplateListItem *item = nullptr;
    // The list may fill after the calendar is up, so the item is looked for until it appears, and
    // the last look leaves it in the variable.
    if (!waitUntil([&item] { return (item = spareTemplateItem()) != nullptr; }))
        return false;
    auto *actions = item->findChild<QWidget *>(QStringLiteral("template-actions"));
    if (!actions)
        return false;
    click(actions);
    return waitUntil([] { return visibleMenuEntry(QStringLiteral("Edit")); }, 5s);
}

} // namespace

// A ride on the 15th gives nights ending on the 15th and the 14th. One on the 1st gives the 1st
// and the 2nd, since the day before would belong to the previous month.
WalkNights storeWalkNights(const QDate &rideDay)
{
    // The other night in the ride's month, so that the month's entry adds both.
    const WalkNights nights{rideDay, rideDay.addDays(rideDay.day() == 1 ? 1 : -1)};
    auto &registry = runtime::ServiceRegistry::instance();
    // The database is required, while the sample store and the worker pool are asked for with
    // tryFind, so saveSleep may be handed none of these two.
    const sleep::SleepServices services{.database = registry.find<database::TavroloDatabase>(),
                                        .sampleStore =
                                            registry.tryFind<samplestore::AbstractDuckDbService>(),
                                        .pool = registry.tryFind<runtime::WorkerPool>()};
    // Different scores and shifts make the two nights tell apart in the list and on the workbench.
    testing::awaitTask(sleep::saveSleep(services, polarNight(nights.rideDay, 82, 0), true));
    testing::awaitTask(sleep::saveSleep(services, polarNight(nights.otherDay, 74, 4), true));
    return nights;
}

// Everything hangs on the ride's day: without a recent ride nothing is stored and the answer is
// false.
bool prepareDaysNightsAndTemplates()
{
    const std::optional<QDate> rideDay = recentRideDay();
    if (!rideDay)
        return false;
    // Has to be set before the table is built, as the workbench effects copy these dates.
    walkNights() = storeWalkNights(*rideDay);
    storeOuraActivityDay(*rideDay);
    storeSpareTemplate();
    storeChartsDashboard();
    return true;
}

void removeWalkSpareTemplate()
{
    // The template may be gone already, because one of the rows deletes it through the dialog.
    if (spareTemplateStored())
        testing::awaitTask(runtime::ServiceRegistry::instance()
                               .find<planning::AbstractTrainingSessionTemplateRepository>()
                               ->deleteTemplate(spareTemplateId));
}

// Null covers several cases: the page is not shown, its list has not been read since the night was
// stored, or the night's month is folded.
QWidget *sleepNightCard(const QDate &day)
{
    auto *page = sleepExplorer();
    if (!page)
        return nullptr;
    for (auto *card : page->sideList().nightCards()) {
        if (card->isVisible() && isWalkNight(card->sleepId(), day))
            return card;
    }
    return nullptr;
}

// Works in a fixed order: open the page, read the list again if the card is missing, wait for the
// month, unfold it, then give the card a few seconds. The page is returned even if the card does
// not come, so callers check for it themselves.
QWidget *openSleepExplorerAt(const QDate &day)
{
    QWidget *entry = exploreGroupEntry(QStringLiteral("Sleep"));
    if (!entry)
        return nullptr;
    click(entry);
    auto *page = qobject_cast<explorer::SleepExplorerPageWithDrawer *>(
        waitForWidget(QStringLiteral("sleepExplorerPage")));
    if (!page)
        return nullptr;
    // The page is built once and kept: its list is read again for nights stored since.
    if (!nightCard(day)) {
        // Found by its tooltip, because the list has other buttons of the same type and only the
        // text tells them apart. A renamed tooltip would have to be changed here too.
        kit::TavroloIconButton *refresh = nullptr;
        waitUntil([&] {
            for (auto *button : page->sideList().findChildren<kit::TavroloIconButton *>())
                if (button->isVisible() && button->toolTip() == u"Refresh Sleep Data")
                    refresh = button;
            return refresh != nullptr;
        });
        click(refresh);
        waitForStillScreen();
    }
    const QString month = day.toString(QStringLiteral("yyyy-MM"));
    // The month has to be listed before its header can be clicked. If it never is, the night did
    // not reach the list and there is no page worth returning.
    if (!waitUntil([&] { return page->sideList().listedMonthKeys().contains(month); }))
        return nullptr;
    // Clicked only while folded, as a click on the header of an open month would fold it and hide
    // the card.
    if (!page->state().expandedMonths().contains(month)) {
        for (QWidget *header : visibleWidgets(QStringLiteral("sleepMonthHeader"))) {
            // All month headers share one object name, so the right one is picked by the title it
            // shows, made by the page's own function from the same key.
            if (showsText(header, explorer::sleepMonthTitle(month)))
                click(header);
        }
    }
    waitUntil([&day] { return nightCard(day) != nullptr; }, 5s);
    return page;
}

// Each row gives the control's name, the way to it, the press and the effect to wait for. Rows
// that press a first "Delete" only expect the confirmation; the one that goes through with it is
// the last and touches just the spare template.
std::vector<ControlRow> dayNightAndTemplateControls()
{
    // Kept in one place because the same text both finds the menu and presses the entry; if the
    // two differed, the menu would open and the press would find nothing.
    const QString openActivity = QStringLiteral("Open oura activity");
    return {
        // A dashboard chart's day menu, on the ride's day with its night and activity.
        {QStringLiteral("chart day menu: Open the night"),
         dayMenuOffering(isNightEntry),
         pressMenuEntryWhere(isNightEntry),
         widgetShows(QStringLiteral("the night's page"), QStringLiteral("sleep_details"))},
        {QStringLiteral("chart day menu: Open oura activity"),
         dayMenuWith(openActivity),
         pressMenuEntry(openActivity),
         widgetShows(QStringLiteral("the day's activity page"),
                     QStringLiteral("activity_details"))},
        {QStringLiteral("chart day menu: Assign tag"),
         dayMenuWith(QStringLiteral("Assign tag")),
         pressMenuEntry(QStringLiteral("Assign tag")),
         dialogShows()},
        {QStringLiteral("chart day menu: Custom metric manual input"),
         dayMenuWith(QStringLiteral("Custom metric manual input")),
         pressMenuEntry(QStringLiteral("Custom metric manual input")),
         widgetShows(QStringLiteral("the manual input form"),
                     QStringLiteral("addManualInputDialog"))},

        // A dashboard graph's session menu, on the ride's point.
        {QStringLiteral("graph session menu: Open details"),
         openGraphSessionMenu,
         pressMenuEntry(QStringLiteral("Open details")),
         detailWindowOpens()},
        {QStringLiteral("graph session menu: Save as route"),
         openGraphSessionMenu,
         pressMenuEntry(QStringLiteral("Save as route")),
         widgetShows(QStringLiteral("the route's name field"), QStringLiteral("route-name-field"))},
        {QStringLiteral("graph session menu: Add to my routes"),
         openGraphSessionMenu,
         pressMenuEntry(QStringLiteral("Add to my routes")),
         dialogShows()},
        {QStringLiteral("graph session menu: Find similar sessions"),
         openGraphSessionMenu,
         pressMenuEntry(QStringLiteral("Find similar sessions")),
         widgetShows(QStringLiteral("the similar sessions"),
                     QStringLiteral("similarSessionsDialog"))},
        {QStringLiteral("graph session menu: Add tag"),
         openGraphSessionMenu,
         pressMenuEntry(QStringLiteral("Add tag")),
         menuOffers(QStringLiteral("Open tag dialog..."))},
        {QStringLiteral("graph session menu: Delete"),
         openGraphSessionMenu,
         pressMenuEntry(QStringLiteral("Delete")),
         confirmationShows()},

        // A stored night on the sleep page: its card and its menu.
        {QStringLiteral("sleep page: a night's card"),
         showNightsOffTheWorkbench,
         [] {
             // The date is read at the press, while the effect beside it holds the copy made with
             // the table. Both agree as long as the nights are not stored anew in between.
             auto *card = nightCard(walkNights().rideDay);
             click(card);
             return card != nullptr;
         },
         nightOnWorkbench(QStringLiteral("the night on the workbench"), {walkNights().rideDay})},
        {QStringLiteral("sleep night menu: Open Details"),
         openNightMenu,
         pressMenuEntry(QStringLiteral("Open Details")),
         widgetShows(QStringLiteral("the night's page"), QStringLiteral("sleep_details"))},
        {QStringLiteral("sleep night menu: Add to Workbench"),
         openNightMenu,
         pressMenuEntry(QStringLiteral("Add to Workbench")),
         nightOnWorkbench(QStringLiteral("the night on the workbench"), {walkNights().rideDay})},
        {QStringLiteral("sleep night menu: Add all from month"),
         openNightMenu,
         pressMenuEntry(QStringLiteral("Add all from month")),
         nightOnWorkbench(QStringLiteral("both nights of the month on the workbench"),
                          {walkNights().rideDay, walkNights().otherDay})},

        // A stored template's menu in the planning sidebar.
        {QStringLiteral("template menu: Edit"),
         openTemplateMenu,
         pressMenuEntry(QStringLiteral("Edit")),
         widgetShows(QStringLiteral("the template editor"),
                     QStringLiteral("complexTemplateEditor"))},
        {QStringLiteral("template menu: Delete"),
         openTemplateMenu,
         pressMenuEntry(QStringLiteral("Delete")),
         confirmationShows()},
        {QStringLiteral("template delete dialog: Cancel"),
         dialogAt(openTemplateMenu,
                  pressMenuEntry(QStringLiteral("Delete")),
                  QStringLiteral("dialog-cancel")),
         pressWidget(QStringLiteral("dialog-cancel")),
         {QStringLiteral("the dialog closed and the template kept"),
          [] { return !visibleWidget(QStringLiteral("dialog-cancel")) && spareTemplateStored(); }}},
        {QStringLiteral("template delete dialog: Delete"),
         dialogAt(openTemplateMenu,
                  pressMenuEntry(QStringLiteral("Delete")),
                  QStringLiteral("dialog-destructive")),
         pressWidget(QStringLiteral("dialog-destructive")),
         {QStringLiteral("the template gone"), [] { return !spareTemplateStored(); }}},
    };
}

} // namespace tavrolo::e2e::every_control
