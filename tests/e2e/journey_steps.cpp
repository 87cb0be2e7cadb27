/*
 * Puts the shared application and its database into the state a journey needs, and reads back what
 * the application made of it. Data goes in through the database, repositories and use cases that
 * the service registry hands out. Dashboards go in as JSON files in the home folder that are then
 * imported, and pages are reached by clicks in the one running window. Records carry fixed ids and
 * dashboards fixed names, because journeys share this state and meet what earlier ones left. Calls
 * build on each other: store the data, import the dashboard that shows it, switch to it, then wait
 * for its widget. Most waits are bounded, and running out of time comes back as false, null or an
 * empty optional.
 */
#include "tests/e2e/journey_steps.h"

#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"
#include "data/database/apple_health_sleeps_table.h"
#include "data/database/garmin_sleeps_table.h"
#include "data/database/intervals_sensing_entities_table.h"
#include "data/database/intervals_sleeps_table.h"
#include "data/database/oura_activity_summary_table.h"
#include "data/database/oura_sleeps_table.h"
#include "data/database/tavrolo_database.h"
#include "features/custom_metrics/custom_metric_manual_input_values.h"
#include "features/integrations/export_archive/garmin_file.h"
#include "features/integrations/integration_services.h"
#include "features/planning/data/session_links/session_link_repository.h"
#include "features/planning/data/session_links/session_linking_service.h"
#include "features/planning/planning_repositories.h"
#include "features/tags/session_tag_writes.h"
#include "features/tags/usecases/tag_use_cases.h"
#include "runtime/service_registry.h"
#include "screens/common_components/query_widgets/calendar/basic_calendar_query_controller.h"
#include "screens/explorer/training/session_explorer_state.h"
#include "screens/planning/ui/template_list_item.h"
#include "screens/routes/ui/route_list_tile.h"
#include "support/await_task.h"
#include "support/file_dialogs.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/e2e_environment.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/kit/choice/segmented_control_base.h"

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace tavrolo::e2e {

// Blocks until the query task ends. Only a timeout becomes an empty optional: any other exception
// passes on to the test, and a query that finds nothing still gives a set optional with no rows in
// it.
std::optional<metric_query::Rows>
metricRows(const QString &metric, common::DateTime start, common::DateTime end, MetricCache cache)
{
    metric_query::MetricQueryParameters parameters;
    parameters.metrics = {metric};
    parameters.range = {start, end};
    // Bypassing is the default in the header, so a journey that has just stored rows is not
    // answered from a result cached before them.
    parameters.bypassCache = cache == MetricCache::Bypassed;
    try {
        return tavrolo::testing::awaitTask(metric_query_engine::tavroloMetricQuery(
            std::move(parameters), runtime::ServiceRegistry::instance()));
    } catch (const tavrolo::testing::TaskTimeout &) {
        return std::nullopt;
    }
}

// The argument is appended to the SELECT exactly as given, which is why a table name followed by
// "WHERE id = 'x'" works as well as a bare name.
std::int64_t storedRowCount(const QString &table)
{
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    const database::ResultRows rows = testing::awaitTask(
        database->customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table));
    if (rows.empty())
        return 0;
    const auto &count = rows.front().value(QStringLiteral("n"));
    // The column value is a variant, so its type is tested before it is taken out; anything but a
    // 64-bit integer counts as 0.
    return std::holds_alternative<std::int64_t>(count) ? std::get<std::int64_t>(count) : 0;
}

QString writeDashboardFile(const QString &fileName, const nlohmann::ordered_json &dashboard)
{
    const QString path = homeFolder() + u'/' + fileName;
    QFile file(path);
    // WriteOnly truncates, so a file of the same name from an earlier journey is replaced rather
    // than appended to.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The ordered JSON type keeps keys in the order they were inserted. The file is closed when it
    // goes out of scope, before the caller gets to import it.
    file.write(QByteArray::fromStdString(dashboard.dump(2)));
    return path;
}

QString writeOneTableDashboard(const char *name, const OneTable &table)
{
    // The table id alone makes the file name, so two tables with the same id write to the same
    // file and the later one wins.
    return writeDashboardFile(QString::fromLatin1(table.id) + QStringLiteral(".json"),
                              oneTableDashboard(name, table));
}

QStringList routeNames()
{
    QStringList names;
    for (auto *tile : RunningApp::instance().window()->findChildren<routes::RouteListTile *>()) {
        // The search also returns tiles that exist but are hidden, so those are left out here.
        if (tile->isVisible())
            names << tile->route().name;
    }
    return names;
}

void openRoute(routes::RouteListTile *tile)
{
    // The click point is computed from the tile's current size with the row's own layout function,
    // so the tile must already be laid out when this is called.
    const QRectF open = routes::routeTileLayout(tile->width(), tile->height()).trailing;
    QTest::mouseClick(tile, Qt::LeftButton, {}, open.center().toPoint());
    // Handles what the click queued before the caller looks at the result.
    letQueuedEventsRun();
}

void storeOuraActivityAlone(const database::OuraActivity &activity)
{
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    // The day is the half-open range from local midnight to the next local midnight, so a record
    // at exactly the next midnight belongs to the next day and stays. The record's own id is
    // spared by the delete because the insert replaces it anyway.
    const common::DateTime start = activity.day.toLocal().startOfDay();
    const common::DateTime next = start.addCalendarDays(1);
    (void)tavrolo::testing::awaitTask(database->deleteWhere(
        database::OuraActivitySummaryTable{},
        database::allOf({database::greaterOrEqual(&database::OuraActivity::day, start),
                         database::lessThan(&database::OuraActivity::day, next),
                         database::notEquals(&database::OuraActivity::id, activity.id)})));
    (void)tavrolo::testing::awaitTask(
        database->insert(activity, database::InsertMode::InsertOrReplace));
}

void storeRecentActivity()
{
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    // Today is day 0 and the oldest is 13 days back. The ids count back from today instead of
    // naming a date, so a later run replaces the same fourteen records.
    for (int daysAgo = 0; daysAgo < 14; ++daysAgo) {
        const QDate day = QDate::currentDate().addDays(-daysAgo);
        database::OuraActivity oura;
        oura.id = QStringLiteral("oura-activity-") + QString::number(daysAgo);
        oura.day = common::DateTime::local(day.year(), day.month(), day.day());
        oura.metSampleTimeStamp = oura.day;
        // Every day gets its own value, so days can be told apart: 6000 today, 6500 yesterday, up
        // to 6000 + 500 * 13 = 12500 on the oldest.
        oura.steps = 6000 + 500 * daysAgo;
        oura.totalCalories = 2400;
        storeOuraActivityAlone(oura);
    }
    // A good night three days ago for the readiness of that day.
    const QDate night = QDate::currentDate().addDays(-3);
    database::OuraSleep sleep;
    sleep.id = QStringLiteral("oura-readiness-3");
    sleep.day = night.toString(Qt::ISODate);
    sleep.type = QStringLiteral("long_sleep");
    // The record belongs to the morning it ends on: waking at 7:00 and going back eight hours puts
    // bedtime at 23:00 the evening before, unless the clocks change that night.
    sleep.bedtimeEnd = common::DateTime::local(night.year(), night.month(), night.day(), 7, 0);
    sleep.bedtimeStart = sleep.bedtimeEnd.subtract(std::chrono::hours(8));
    sleep.averageHeartRate = 50;
    sleep.averageHrv = 60;
    sleep.totalSleepDuration = 27000;
    sleep.sleepScore = 88;
    (void)tavrolo::testing::awaitTask(
        database->insert(sleep, database::InsertMode::InsertOrReplace));
}

QString writeHealthDashboard()
{
    // The query is named "m" here, and the chart's presentation below refers to it by that same
    // name, so the two must be changed together.
    const auto widget = [](const char *id,
                           const char *title,
                           int y,
                           const char *metric,
                           nlohmann::ordered_json presentation) {
        return visualizationWidget(id,
                                   title,
                                   {.y = y},
                                   oneMetricQuery("m", metric, title, "average"),
                                   std::move(presentation));
    };
    const nlohmann::ordered_json dashboard{
        {"Health days",
         {widget("e2e-steps-chart",
                 "Daily steps",
                 5,
                 "activity.steps",
                 seriesChart("m", "bar", "day")),
          widget("e2e-readiness-value",
                 "Readiness",
                 0,
                 "wellness.readiness_score",
                 {{"view", "statCard"}, {"calculationType", "average"}})}}};
    return writeDashboardFile(QStringLiteral("health-dashboard.json"), dashboard);
}

bool haveHealthDaysDashboard()
{
    // Runs on every call, even when the dashboard is already there, because the days are counted
    // from today. Only the import is skipped for a known name.
    storeRecentActivity();
    const QString name = QStringLiteral("Health days");
    return dashboardNames().contains(name) || importDashboardFile(writeHealthDashboard(), name);
}

// Wraps the task in a second coroutine that records how it ended, then polls that record. In the
// pair, first means ended and second means failed.
bool finishes(QCoro::Task<void> task)
{
    // Shared: a write that outlives a timed-out wait still has somewhere to report.
    const auto state = std::make_shared<std::pair<bool, bool>>(false, false);
    // The lambda captures nothing on purpose. Parameters are copied into the coroutine's frame,
    // whereas captures would live in this local closure and be gone if the write were still
    // running after the wait gave up.
    auto run = [](QCoro::Task<void> write,
                  std::shared_ptr<std::pair<bool, bool>> ended) -> QCoro::Task<void> {
        try {
            co_await std::move(write);
        } catch (...) {
            // Set before the ended flag, so whoever sees the task ended also sees whether it
            // failed.
            ended->second = true;
        }
        ended->first = true;
    };
    auto running = run(std::move(task), state);
    // A timeout makes the wait false and so the whole result, whatever the write does later.
    return waitUntil([&state] { return state->first; }) && !state->second;
}

std::optional<std::pair<QString, common::DateTime>> newestStoredSessionForTags()
{
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    const database::ResultRows rows = tavrolo::testing::awaitTask(database->customSelect(
        QStringLiteral("SELECT id, start_time FROM training_sessions ORDER BY start_time DESC "
                       "LIMIT 1")));
    if (rows.empty())
        return std::nullopt;
    const auto &id = rows.front().value(QStringLiteral("id"));
    const auto &start = rows.front().value(QStringLiteral("start_time"));
    // A null or differently typed column is treated like having no session, since the callers need
    // both values.
    if (!std::holds_alternative<QString>(id) || !std::holds_alternative<std::int64_t>(start))
        return std::nullopt;
    // The column holds whole seconds since the epoch, not milliseconds.
    return std::pair{std::get<QString>(id),
                     common::DateTime::fromSecondsSinceEpoch(std::get<std::int64_t>(start))};
}

// The links are read once and then deleted one at a time, each awaited. The first failure stops
// the loop and leaves the later links in place; a ride with no links gives true.
bool unlinkPlansOfRide(const QString &rideId)
{
    const auto links =
        runtime::ServiceRegistry::instance().find<planning::AbstractSessionLinkRepository>();
    for (const auto &link :
         tavrolo::testing::awaitTask(links->getLinksForTrainingSession(rideId))) {
        if (!tavrolo::testing::awaitTask(links->deleteSessionLink(link.id)))
            return false;
    }
    return true;
}

bool storeTagsForJourney(const QString &sessionId, const common::DateTime &start)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto saveTag = registry.find<tags::SaveAbstractTagUseCase>();
    const auto assign = registry.find<tags::AssignTagToSessionUseCase>();
    using tavrolo::testing::awaitTask;
    // Both assignments are built around local midnight of the session's day. For a ride starting
    // on 10 June at 14:30 this is 10 June 00:00, and the camp below runs from 6 June to 11 June.
    const common::DateTime day = start.toLocal().startOfDay();
    // The tags are saved first because the assignments refer to them by id. If the first save
    // fails, the second is not tried.
    const bool saved = awaitTask(saveTag->call({QStringLiteral("e2e-race-tag"),
                                                QStringLiteral("race"),
                                                QStringLiteral("Race day"),
                                                QStringLiteral("tavrolo"),
                                                QStringLiteral("#FFE53935")}))
                           .isSuccess()
                       && awaitTask(saveTag->call({QStringLiteral("e2e-camp-tag"),
                                                   QStringLiteral("altitude_camp"),
                                                   QStringLiteral("Altitude camp"),
                                                   QStringLiteral("tavrolo"),
                                                   QStringLiteral("#FF1E88E5")}))
                              .isSuccess();
    // The values are positional. This one carries the session's id in seventh place and uses its
    // start for both times; the camp leaves that place empty and is tied to days only.
    const database::Tag onSession{QStringLiteral("e2e-race-on-ride"),
                                  QStringLiteral("e2e-race-tag"),
                                  start,
                                  start,
                                  day,
                                  day,
                                  sessionId,
                                  std::nullopt,
                                  QStringLiteral("tavrolo")};
    const database::Tag onDays{QStringLiteral("e2e-camp-days"),
                               QStringLiteral("e2e-camp-tag"),
                               day.addCalendarDays(-4),
                               day.addCalendarDays(1),
                               day.addCalendarDays(-4),
                               day.addCalendarDays(1),
                               std::nullopt,
                               QStringLiteral("Thin air"),
                               QStringLiteral("tavrolo")};
    // Nothing is assigned unless both tags were saved, and the camp only after the session's tag
    // went through.
    return saved && awaitTask(assign->call({onSession})).isSuccess()
           && awaitTask(assign->call({onDays})).isSuccess();
}

QString writeTaggedRidesDashboard()
{
    // The table is 4 high and the calendar starts at y = 4, directly beneath it, so a change to
    // the table's height has to move the calendar too.
    const nlohmann::ordered_json dashboard{
        {"Tagged rides",
         {visualizationWidget("e2e-tagged-table",
                              "Rides with tags",
                              {.height = 4},
                              metricsQuery("training"),
                              tableOf({"training.start_time", "training.type", "training.distance"},
                                      10,
                                      "training.start_time",
                                      true)),
          visualizationWidget("e2e-tagged-calendar",
                              "Ride calendar",
                              {.y = 4, .height = 8},
                              metricsQuery("training"),
                              {{"view", "basicCalendar"}, {"showCompletedSessions", true}})}}};
    return writeDashboardFile(QStringLiteral("tagged-rides-dashboard.json"), dashboard);
}

std::optional<std::pair<QString, common::DateTime>> haveNewestRideTaggedRaceDay()
{
    // Must come before the lookup, which needs at least one stored session. The session tagged is
    // then the newest one in the table, which need not be yesterday's ride.
    if (!haveRideYesterday())
        return std::nullopt;
    const auto session = newestStoredSessionForTags();
    if (!session || !storeTagsForJourney(session->first, session->second))
        return std::nullopt;
    return session;
}

// Brings in the dashboard only. The ride and its tags come from haveNewestRideTaggedRaceDay.
bool haveTaggedRidesDashboard()
{
    const QString name = QStringLiteral("Tagged rides");
    return dashboardNames().contains(name)
           || importDashboardFile(writeTaggedRidesDashboard(), name);
}

std::shared_ptr<query_widgets::BasicCalendarQueryController>
taggedCalendarController(const QString &title)
{
    auto &registry = runtime::ServiceRegistry::instance();
    using Controller = widget_controllers::AbstractTavroloWidgetController;
    for (const auto &key : registry.keys()) {
        // Controllers are registered under their abstract type with a tag each, so the type picks
        // out the candidates and the cast below finds the basic calendars among them.
        if (key.type != std::type_index(typeid(Controller)))
            continue;
        auto calendar = std::dynamic_pointer_cast<query_widgets::BasicCalendarQueryController>(
            registry.find<Controller>(key.tag));
        if (calendar && calendar->spec().title() == title)
            return calendar;
    }
    return nullptr;
}

std::shared_ptr<query_widgets::BasicCalendarQueryController> calendarOnceDayHolds(
    const QString &title,
    QDate day,
    const std::function<bool(const calendars::SessionsByDay::mapped_type &)> &holds)
{
    std::shared_ptr<query_widgets::BasicCalendarQueryController> calendar;
    const bool held = waitUntil([&] {
        // Looked up afresh on every poll, because the widget may not have registered its
        // controller yet when the wait starts.
        calendar = taggedCalendarController(title);
        if (!calendar)
            return false;
        const auto &byDay = calendar->sessionsByDate();
        const auto found = byDay.find(day);
        // A day missing from the map counts as not there yet and the predicate is not called for
        // it, so this cannot be used to wait for a day to become empty.
        return found != byDay.end() && holds(found->second);
    });
    // After a timeout the pointer may still hold a controller whose day did not match, so the
    // wait's result decides.
    return held ? calendar : nullptr;
}

charts::ChartCanvas *dayChartCanvasForManualInput()
{
    for (auto *canvas : RunningApp::instance().window()->findChildren<charts::ChartCanvas *>()) {
        // Smaller canvases are passed over; both limits are strict, so one exactly 100 wide does
        // not count. The first match in the widget tree is taken, whichever chart it belongs to.
        if (canvas->isVisible() && canvas->width() > 100 && canvas->height() > 60)
            return canvas;
    }
    return nullptr;
}

charts::ChartCanvas *showDashboardChart(const QString &dashboard)
{
    openSidebarPage(QStringLiteral("Home"));
    if (!switchToDashboard(dashboard))
        return nullptr;
    // Lets the switch settle before a canvas is searched for, as the search does not check which
    // dashboard a canvas belongs to.
    waitForStillScreen();
    charts::ChartCanvas *canvas = nullptr;
    if (!waitUntil([&canvas] { return (canvas = dayChartCanvasForManualInput()) != nullptr; }))
        return nullptr;
    scrollToTop(canvas);
    return canvas;
}

bool openPlanningMonth()
{
    if (!openSidebarPage(QStringLiteral("Planning"))
        || !waitForWidget(QStringLiteral("planning-calendar")))
        return false;
    // Clicked only if visible, as is the expand button below: a sidebar that is already unfolded
    // has nothing to click. The final wait for the sidebar decides the result.
    if (QWidget *month = visibleWidget(QStringLiteral("planning-view-month")))
        click(month);
    // The template list shows in the unfolded sidebar only.
    if (QWidget *expand = visibleWidget(QStringLiteral("planning-rail-expand")))
        click(expand);
    return waitForWidget(QStringLiteral("planning-sidebar-slot")) != nullptr;
}

QWidget *openTemplateEditorOf(const QString &templateId)
{
    if (!openPlanningMonth())
        return nullptr;
    planning::TemplateListItem *item = nullptr;
    if (!waitUntil([&] {
            for (QWidget *shown : visibleWidgets(QStringLiteral("template-list-item"))) {
                auto *row = qobject_cast<planning::TemplateListItem *>(shown);
                // Matched by id, since titles need not be unique. The rows are read again on each
                // poll because the list may still be filling.
                if (row && row->shownTemplate().id == templateId)
                    item = row;
            }
            return item != nullptr;
        }))
        return nullptr;
    QWidget *actions = item->findChild<QWidget *>(QStringLiteral("template-actions"));
    if (!actions)
        return nullptr;
    click(actions);
    // The menu opens after the click has been handled, so its entry is awaited, here with a limit
    // of five seconds, and then looked up again for the click.
    if (!waitUntil([] { return visibleMenuEntry(QStringLiteral("Edit")) != nullptr; }, 5s))
        return nullptr;
    click(visibleMenuEntry(QStringLiteral("Edit")));
    return waitForWidget(QStringLiteral("complexTemplateEditor"));
}

StoredRunTemplate::StoredRunTemplate(QString id, const QString &title)
    : m_id(std::move(id))
{
    // Uses the member, as the parameter has already been moved from. The save is awaited, so the
    // template is in the repository once the object exists.
    testing::awaitTask(runtime::ServiceRegistry::instance()
                           .find<planning::AbstractTrainingSessionTemplateRepository>()
                           ->saveTemplate({.id = m_id,
                                           .title = title,
                                           .workoutType = planning::WorkoutType::run,
                                           .createdDate = common::DateTime::now()}));
}

StoredRunTemplate::~StoredRunTemplate()
{
    // Overlays go first because an open menu or dialog could take the click meant for the back
    // button.
    dismissOverlays();
    if (QWidget *back = visibleWidget(QStringLiteral("templateEditorBack")))
        click(back);
    // The editor should be gone before its template is deleted. The result is ignored, so the
    // deletion is still tried when the editor stays open.
    waitUntil([] { return visibleWidget(QStringLiteral("complexTemplateEditor")) == nullptr; });
    testing::awaitTask(runtime::ServiceRegistry::instance()
                           .find<planning::AbstractTrainingSessionTemplateRepository>()
                           ->deleteTemplate(m_id));
}

} // namespace tavrolo::e2e
