#pragma once

// What the journeys of several tasks share: their fixture and the data they set up.
#include "common/date_time.h"
#include "core/metric_query_engine/tavrolo_metric_query.h"
#include "data/database/oura_activity_summary_table.h"
#include "screens/common_components/query_widgets/calendar/basic_calendar_query_controller.h"
#include "screens/routes/ui/route_list_tile.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/dashboard_widgets.h"
#include "ui_kit/charts/chart_canvas.h"

#include <QDate>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace tavrolo::e2e {

/// Whether a metric read asks the stores again or may take the query cache's rows.
enum class MetricCache { Bypassed, Used };

/// What the application's metric query answers for the metric from `start` to `end`, as a
/// dashboard reads it; none when it did not answer within half a minute.
std::optional<metric_query::Rows> metricRows(const QString &metric,
                                             common::DateTime start,
                                             common::DateTime end,
                                             MetricCache cache = MetricCache::Bypassed);

/// Writes the dashboards, in an export's form (each name with its widgets), to the file named so
/// in the home folder; its path, or empty when it could not be written.
QString writeDashboardFile(const QString &fileName, const nlohmann::ordered_json &dashboard);

/// Writes the dashboard of oneTableDashboard under the file name "<table id>.json"; its path.
QString writeOneTableDashboard(const char *name, const OneTable &table);

/// The rows of a stored table, or of a table with its WHERE clause.
[[nodiscard]] std::int64_t storedRowCount(const QString &table);

class Journey : public ::testing::Test
{
protected:
    void SetUp() override { (void)RunningApp::instance(); }

    void TearDown() override
    {
        dismissOverlays();
        closeDetailWindows();
    }
};

// A journey that switches the theme: the next one meets the dark theme again.
class ThemedJourney : public Journey
{
protected:
    void TearDown() override
    {
        Journey::TearDown();
        setDarkTheme(true);
    }
};

QStringList routeNames();

// A click on the row's trailing "Open".
void openRoute(routes::RouteListTile *tile);

// A fortnight of Oura activity days with their steps.
void storeRecentActivity();

// The Oura record stored as the only one of its local day: a record another journey left on
// that day would make the day's page offer a choice between the two instead of the day itself.
void storeOuraActivityAlone(const database::OuraActivity &activity);

QString writeHealthDashboard();

// The stored activity days and "Health days", imported unless the switcher lists it.
bool haveHealthDaysDashboard();

// Waits for a write of the notifier; false when it failed or did not end in time.
bool finishes(QCoro::Task<void> task);

// The newest stored training session: its id and start.
std::optional<std::pair<QString, common::DateTime>> newestStoredSessionForTags();

// Takes every plan off the ride, as its page's unlink does: each journey links its own.
bool unlinkPlansOfRide(const QString &rideId);

// Stores through the tag use cases, as the tag screens do: "Race day" on the session, and a
// camp on the days from four days before it to the day after.
bool storeTagsForJourney(const QString &sessionId, const common::DateTime &start);

// A dashboard of the rides with their tags: a table with its tags column and a calendar.
QString writeTaggedRidesDashboard();

// The newest stored ride, a ride of yesterday stored first when there is none, tagged "Race day"
// with its camp around it; its id and start.
std::optional<std::pair<QString, common::DateTime>> haveNewestRideTaggedRaceDay();

// "Tagged rides", imported unless the switcher lists it.
bool haveTaggedRidesDashboard();

// The basic calendar's controller of the widget of that title.
std::shared_ptr<query_widgets::BasicCalendarQueryController>
taggedCalendarController(const QString &title);

// The basic calendar's controller of the widget of that title once its sessions of `day` are
// as `holds` wants them; null when they were not in time.
std::shared_ptr<query_widgets::BasicCalendarQueryController> calendarOnceDayHolds(
    const QString &title,
    QDate day,
    const std::function<bool(const calendars::SessionsByDay::mapped_type &)> &holds);

// The plot of the dashboard chart of the custom metric that shows days, or null.
charts::ChartCanvas *dayChartCanvasForManualInput();

// Shows the dashboard named so from the home page and waits for the plot of its chart, scrolled
// to the top of the page; the plot, or null.
charts::ChartCanvas *showDashboardChart(const QString &dashboard);

// The planning page's month view with the template list of its unfolded sidebar; false when it
// did not show.
bool openPlanningMonth();

// Opens the stored template's editor from its row's "Edit" in the planning sidebar; the editor,
// or null.
QWidget *openTemplateEditorOf(const QString &templateId);

// A run template stored while it lives; then its editor is left and the template deleted, so
// that the journeys after meet neither.
class StoredRunTemplate final
{
public:
    StoredRunTemplate(QString id, const QString &title);
    ~StoredRunTemplate();
    StoredRunTemplate(const StoredRunTemplate &) = delete;
    StoredRunTemplate &operator=(const StoredRunTemplate &) = delete;

    [[nodiscard]] const QString &id() const { return m_id; }

private:
    QString m_id;
};

inline const QByteArray garminScreenRecord =
    R"({"user":{"id":"u-e2e","email":"aino@example.fi","displayName":"Aino",)"
    R"("createdAt":"2024-05-01T10:00:00.000Z","updatedAt":"2024-06-01T10:00:00.000Z"},)"
    R"("integrations":["garmin"]})";

} // namespace tavrolo::e2e
