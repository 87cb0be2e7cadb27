#pragma once

// What the journeys of several tasks share: their fixture and the data they set up.
#include "common/date_time.h"
#include "common_components/query_widgets/calendar/basic_calendar_query_controller.h"
#include "core/metric_query_engine/tavrolo_metric_query.h"
#include "features/routes/ui/route_list_tile.h"
#include "tavrolo_ui_library/charts/chart_canvas.h"
#include "tests/e2e/app_driver.h"

#include <QDate>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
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

QWidget *findSegmentedControl(QWidget *root);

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

QStringList routeNames();

// A click on the row's trailing "Open".
void openRoute(routes::RouteListTile *tile);

QWidget *widgetEditorTypeDropdown();

// Scrolls the page that holds the widget until it is in view.
void scrollIntoView(QWidget *widget);

// The first visible widget named `objectName` below `root`, or null.
QWidget *visibleChild(QWidget *root, const QString &objectName);

void scrollTo(QWidget *widget);

// The sidebar with its labels, opened out when an earlier journey collapsed it.
void expandSidebar();

// The title of the shown basic calendar's month, week or day.
QString shownCalendarTitle();

// A basic calendar opens on the sessions of the current week, Monday to Sunday, and fetches the
// rest of its month once the user moves to it. When one of `days` lies before this week, the
// shown calendar is moved as a user would: to the previous month and back, so that it holds its
// month from the first day, or only to the previous month when every day lies there.
bool moveCalendarToShow(std::initializer_list<QDate> days);

// A fortnight of Oura activity days with their steps.
void storeRecentActivity();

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

// The plot of the dashboard chart of the custom metric that shows days, or null.
charts::ChartCanvas *dayChartCanvasForManualInput();

inline const QByteArray garminScreenRecord =
    R"({"user":{"id":"u-e2e","email":"aino@example.fi","displayName":"Aino",)"
    R"("createdAt":"2024-05-01T10:00:00.000Z","updatedAt":"2024-06-01T10:00:00.000Z"},)"
    R"("integrations":["garmin"]})";

} // namespace tavrolo::e2e
