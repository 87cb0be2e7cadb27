// Nights, activity days and body measurements: their dashboards, their pages from every way in, and
// the sleep explorer.
#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"
#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "core/metric_query_engine/tavrolo_metric_query.h"
#include "data/database/apple_health_sleeps_table.h"
#include "data/database/garmin_sleeps_table.h"
#include "data/database/intervals_sensing_entities_table.h"
#include "data/database/intervals_sleeps_table.h"
#include "data/database/oura_activity_summary_table.h"
#include "data/database/oura_sleeps_table.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "features/custom_metrics/custom_metric_manual_input_values.h"
#include "features/custom_metrics/custom_metrics_notifier.h"
#include "features/home/home_page_controller.h"
#include "features/integrations/export_archive/garmin_file.h"
#include "features/integrations/integration_services.h"
#include "features/planning/data/session_links/session_linking_service.h"
#include "features/planning/state/planning_state.h"
#include "features/settings/athlete_settings_notifier.h"
#include "features/sleep/provider_sleep_rows.h"
#include "features/sleep/save_sleep.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "screens/common_components/query_widgets/clock_graph/clock_graph_with_query_controller.h"
#include "screens/common_components/query_widgets/clock_graph/sleep_clock_items_source.h"
#include "screens/explorer/sleep/sleep_explorer_side_list.h"
#include "screens/explorer/sleep/sleep_explorer_workbench.h"
#include "screens/explorer/training/session_explorer_state.h"
#include "screens/planning/ui/template_preview_chart.h"
#include "screens/sleep/ui/sleep_card.h"
#include "screens/sleep/ui/sleep_charts_controller.h"
#include "screens/sleep/ui/sleep_clock_items.h"
#include "screens/sleep/ui/sleep_multi_type_chart.h"
#include "support/await_task.h"
#include "support/file_dialogs.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/e2e_environment.h"
#include "tests/e2e/journey_steps.h"
#include "tests/e2e/shown_texts.h"
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/charts/sleep_multi_type_graph_body.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace tavrolo::e2e {
namespace {

// An Oura night of 92 five-minute phases ending at `end`: light, deep, light, REM and a short
// waking, as the ring sees a night.
database::OuraSleep ouraNight(const QString &id, const QString &day, const common::DateTime &end)
{
    database::OuraSleep oura;
    oura.id = id;
    oura.day = day;
    oura.type = QStringLiteral("long_sleep");
    oura.bedtimeEnd = end;
    oura.bedtimeStart = end.subtract(std::chrono::minutes(5 * 92));
    oura.sleepPhase5Min = QStringLiteral("4222211111122223333222211111222233332222222233333422"
                                         "2222221111222233332222222223333332222244");
    return oura;
}

// A night of each provider on the five days before the day `before` days ago, as their syncs
// leave them; the Polar night through the application's own store of a night, with its phases in
// the sample store. The ids name how many days ago each night is.
void storeNightsBefore(int before)
{
    using common::DateTime;
    auto &registry = runtime::ServiceRegistry::instance();
    const auto database = registry.find<database::TavroloDatabase>();
    const auto nightEnding = [before](int daysAgo, int hour, int minute) {
        const QDate day = QDate::currentDate().addDays(-before - daysAgo);
        return DateTime::local(day.year(), day.month(), day.day(), hour, minute);
    };
    const auto dayText = [before](int daysAgo) {
        return QDate::currentDate().addDays(-before - daysAgo).toString(Qt::ISODate);
    };
    const auto storeRow = [&database](const auto &row) {
        (void)tavrolo::testing::awaitTask(
            database->insert(row, database::InsertMode::InsertOrReplace));
    };
    for (int daysAgo : {1, 3}) {
        database::OuraSleep oura =
            ouraNight(QStringLiteral("oura-") + QString::number(before + daysAgo),
                      dayText(daysAgo),
                      nightEnding(daysAgo, 6, 50));
        oura.averageHeartRate = 51.5;
        oura.averageHrv = 58;
        oura.totalSleepDuration = 25800;
        oura.sleepScore = 84;
        storeRow(oura);
    }
    const DateTime garminEnd = nightEnding(2, 7, 5);
    database::GarminSleep garmin =
        sleep::testing::garminNight(QStringLiteral("garmin-") + QString::number(before + 2),
                                    dayText(2),
                                    garminEnd.subtract(std::chrono::hours(8)),
                                    garminEnd);
    garmin.sleepScore = 78;
    storeRow(garmin);
    const DateTime appleEnd = nightEnding(4, 6, 30);
    database::AppleHealthSleep apple =
        sleep::testing::appleHealthNight(QStringLiteral("apple-") + QString::number(before + 4),
                                         dayText(4),
                                         appleEnd.subtract(std::chrono::minutes(7 * 60 + 40)),
                                         appleEnd);
    apple.totalSleepDuration = 26000;
    apple.timeInBed = 27600;
    apple.heartRateAvg = 54;
    storeRow(apple);

    sleep::SleepFields polar;
    polar.integration = QStringLiteral("polar");
    polar.date = nightEnding(5, 0, 0);
    polar.endTime = nightEnding(5, 7, 0);
    polar.startTime = polar.endTime.subtract(std::chrono::hours(8));
    polar.lightSleepDuration = 15000;
    polar.deepSleepDuration = 5000;
    polar.remSleepDuration = 6000;
    polar.sleepScore = 81;
    polar.hrAvg = 49;
    sleep::SampleMapBuilder<sleep::SleepPhase> phases;
    for (int slot = 0; slot < 96; ++slot)
        phases.set(polar.startTime.add(std::chrono::minutes(5 * slot)),
                   slot % 12 < 6
                       ? sleep::SleepPhase::Light
                       : (slot % 12 < 9 ? sleep::SleepPhase::Deep : sleep::SleepPhase::Rem));
    polar.hypnogram = std::move(phases).build();
    const sleep::SleepServices services{.database = database,
                                        .sampleStore =
                                            registry.tryFind<samplestore::AbstractDuckDbService>(),
                                        .pool = registry.tryFind<runtime::WorkerPool>()};
    tavrolo::testing::awaitTask(sleep::saveSleep(services, sleep::Sleep(polar), true));
}

// A night of each provider in the last days.
void storeRecentNights()
{
    storeNightsBefore(0);
}

// A dashboard of the nights: their clock in the Sleep Phases mode and their table, over the past
// four weeks, or over the week that ends `before` days ago when that is not today.
QString writeSleepDashboard(const char *name = "Nights", int before = 0)
{
    nlohmann::ordered_json widgets{
        visualizationWidget("e2e-sleep-clock",
                            "Sleep phases",
                            {},
                            metricsQuery(),
                            {{"view", "clockGraph"},
                             {"clockFormat", "hour24"},
                             {"viewMode", "sleepPhases"},
                             {"showAverages", true}}),
        visualizationWidget(
            "e2e-sleep-table",
            "Nights table",
            {.y = 5},
            metricsQuery("sleep"),
            tableOf({"sleep.calendar_date", "sleep.provider_label", "sleep.duration"},
                    10,
                    "sleep.calendar_date"))};
    if (before > 0) {
        const QDate last = QDate::currentDate().addDays(-before);
        const QDate first = last.addDays(-6);
        const nlohmann::ordered_json week{
            {"start",
             common::DateTime::local(first.year(), first.month(), first.day())
                 .millisecondsSinceEpoch()},
            {"end",
             common::DateTime::local(last.year(), last.month(), last.day(), 23, 59)
                 .millisecondsSinceEpoch()},
            {"type", "custom"}};
        for (auto &widget : widgets) {
            widget["timeRange"] = week;
            widget["data"]["timeRange"] = week;
        }
    }
    const nlohmann::ordered_json dashboard{{name, std::move(widgets)}};
    return writeDashboardFile(QString::fromLatin1(name).toLower().replace(u' ', u'-')
                                  + QStringLiteral("-dashboard.json"),
                              dashboard);
}

// The stored nights and "Nights", imported unless the switcher lists it.
bool haveNightsDashboard()
{
    storeRecentNights();
    const QString name = QStringLiteral("Nights");
    return dashboardNames().contains(name) || importDashboardFile(writeSleepDashboard(), name);
}

// The clock-graph controller of the widget of that title (an import gives widgets new ids).
std::shared_ptr<query_widgets::ClockGraphWithQueryController> clockController(const QString &title)
{
    auto &registry = runtime::ServiceRegistry::instance();
    using Controller = widget_controllers::AbstractTavroloWidgetController;
    for (const auto &key : registry.keys()) {
        if (key.type != std::type_index(typeid(Controller)))
            continue;
        auto clock = std::dynamic_pointer_cast<query_widgets::ClockGraphWithQueryController>(
            registry.find<Controller>(key.tag));
        if (clock && clock->spec().title() == title)
            return clock;
    }
    return nullptr;
}

// The clock graph turns nights into its items through the sleep feature from start-up on, and
// the stored nights of every provider reach a dashboard's clock and table through the metric
// query engine's sleep domain.
TEST_F(Journey, StoredNightsShowOnADashboardsClockAndTable)
{
    const auto source =
        runtime::ServiceRegistry::instance().tryFind<query_widgets::SleepClockItemsSource>();
    EXPECT_NE(std::dynamic_pointer_cast<sleep_ui::SleepClockItems>(source), nullptr);

    // The table shows one night a day, and other journeys store nights of their own on the
    // recent days: these nights stand two months back, on a dashboard of that week.
    const int before = 60;
    storeNightsBefore(before);
    const QString dashboard = writeSleepDashboard("Stored nights", before);
    ASSERT_FALSE(dashboard.isEmpty());
    ASSERT_TRUE(showImportedDashboard(dashboard, QStringLiteral("Stored nights")))
        << dashboardNames().join(u',').toStdString();

    QAbstractItemView *table = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        table = tileTable(QStringLiteral("Nights table"));
        return table && table->model()->rowCount() >= 5;
    })) << shoot(QStringLiteral("13-failed")).toStdString();
    // One row per stored night, whichever provider recorded it.
    QStringList cells;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        for (int column = 0; column < table->model()->columnCount(); ++column)
            cells << table->model()->index(row, column).data().toString();
    for (const char *provider : {"Oura", "Polar", "Garmin", "Apple Health / Watch"})
        EXPECT_TRUE(cells.contains(QString::fromLatin1(provider)))
            << provider << ": " << cells.join(u',').toStdString();

    std::shared_ptr<query_widgets::ClockGraphWithQueryController> clock;
    ASSERT_TRUE(waitUntil([&] {
        clock = clockController(QStringLiteral("Sleep phases"));
        return clock && !clock->isLoading()
               && !clock_graph::itemsOfKind<clock_graph::ClockGraphRange>(clock->data()).empty();
    })) << shoot(QStringLiteral("13-failed")).toStdString();
    // The ring's phase digits give the nights' spans; no night's row failed to convert.
    const auto spans = clock_graph::itemsOfKind<clock_graph::ClockGraphRange>(clock->data());
    EXPECT_GT(spans.size(), 20u);
    QStringList labels;
    for (const auto &span : spans)
        if (!labels.contains(span.label))
            labels << span.label;
    labels.sort();
    EXPECT_EQ(labels,
              (QStringList{QStringLiteral("Awake"),
                           QStringLiteral("Deep Sleep"),
                           QStringLiteral("Light Sleep"),
                           QStringLiteral("REM Sleep")}));
    EXPECT_FALSE(clock->hasError());
    EXPECT_FALSE(showsText(RunningApp::instance().window(), QStringLiteral("No data to display.")));
    shoot(QStringLiteral("13-nights-dashboard"));
}

// Stored activity days and nights reach a dashboard's chart of steps and its readiness value.
TEST_F(Journey, StoredActivityDaysShowOnADashboardsChartAndReadinessValue)
{
    storeRecentActivity();
    const QString dashboard = writeHealthDashboard();
    ASSERT_FALSE(dashboard.isEmpty());
    ASSERT_TRUE(showImportedDashboard(dashboard, QStringLiteral("Health days")))
        << dashboardNames().join(u',').toStdString();
    EXPECT_TRUE(dashboardCardsShowData()) << shoot(QStringLiteral("16-failed")).toStdString();
    shoot(QStringLiteral("16-health-dashboard"));

    // What the two widgets read through the registered sources.
    const auto today = common::DateTime::now().startOfDay();
    const auto steps =
        metricRows(QStringLiteral("activity.steps"), today.addCalendarDays(-6), today);
    const auto readiness =
        metricRows(QStringLiteral("wellness.readiness_score"), today.addCalendarDays(-3), today);
    ASSERT_TRUE(steps && readiness);
    ASSERT_FALSE(steps->empty());
    EXPECT_EQ(steps->front().value(u"activity.steps").toDouble(), 9000);
    ASSERT_EQ(readiness->size(), 3U);
    // The Oura night of three days ago scores above the nightless 50.
    EXPECT_GT(readiness->front().value(u"wellness.readiness_score").toDouble(), 50);
}

// The link of a night's charts is in the registry from start-up, under the details view's tag
// and without one; a night's heart-rate and HRV charts on it share their hover through the
// application's hover bus.
TEST_F(Journey, ANightsChartsShareTheirHoverThroughTheRegisteredLink)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto tagged =
        registry.tryFind<sleep_ui::SleepChartsController>(QStringLiteral("sleep_charts"));
    const auto untagged = registry.tryFind<sleep_ui::SleepChartsController>();
    ASSERT_NE(tagged, nullptr);
    ASSERT_NE(untagged, nullptr);
    EXPECT_NE(tagged, untagged);

    sleep::SleepFields fields;
    fields.id = QStringLiteral("linked-night");
    const common::DateTime start = common::DateTime::local(2024, 3, 4, 23, 0);
    sleep::SampleMapBuilder<int> hr;
    sleep::SampleMapBuilder<int> hrv;
    for (int minute = 0; minute <= 60; minute += 10) {
        hr.set(start.add(std::chrono::minutes(minute)), 50 + minute / 10);
        hrv.set(start.add(std::chrono::minutes(minute)), 40 + minute / 5);
    }
    fields.hrSamples = std::move(hr).build();
    fields.hrvSamples = std::move(hrv).build();
    const sleep::Sleep night(std::move(fields));
    QWidget page;
    auto *column = new QVBoxLayout(&page);
    auto *heartRate = new sleep_ui::SleepMultiTypeChart(
        night,
        sleep_ui::sleepChartId(sleep_ui::SleepChartKind::HeartRate, night->id),
        tagged,
        {QStringLiteral("hr")},
        &page);
    auto *variability = new sleep_ui::SleepMultiTypeChart(
        night,
        sleep_ui::sleepChartId(sleep_ui::SleepChartKind::Hrv, night->id),
        tagged,
        {QStringLiteral("hrv")},
        &page);
    column->addWidget(heartRate);
    column->addWidget(variability);
    page.resize(700, 720);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // The pointer enters the heart-rate chart, which then reports a hover as its view does.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&heartRate->pointerRegion(), &enter);
    const double at =
        static_cast<double>(start.add(std::chrono::minutes(30)).millisecondsSinceEpoch());
    const QString heartRateId =
        sleep_ui::sleepChartId(sleep_ui::SleepChartKind::HeartRate, night->id);
    tagged->handleChartHover(heartRateId, at, 53);
    ASSERT_TRUE(waitUntil([&] { return variability->body().hoverController().hoveredX() == at; }));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&heartRate->pointerRegion(), &leave);
    ASSERT_TRUE(waitUntil([&] { return !variability->body().hoverController().hoveredX(); }));
}

// A fortnight of Apple Health weights, two on the last day: the later one is the day's.
void storeAppleHealthWeights()
{
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    for (int daysAgo = 0; daysAgo < 14; ++daysAgo) {
        const QDate day = QDate::currentDate().addDays(-daysAgo);
        const auto morning = common::DateTime::local(day.year(), day.month(), day.day(), 7);
        (void)tavrolo::testing::awaitTask(database->customStatement(
            QStringLiteral(
                "INSERT OR REPLACE INTO apple_health_body_metrics (id, timestamp, data_type, "
                "value, unit, source_device_id, source_name, recording_method) "
                "VALUES (?, ?, 'Body Mass', ?, 'kg', 'watch', 'Watch', 'automatic')"),
            {QStringLiteral("apple-weight-") + QString::number(daysAgo),
             morning.secondsSinceEpoch(),
             72.0 - 0.1 * daysAgo}));
    }
    const QDate today = QDate::currentDate();
    (void)tavrolo::testing::awaitTask(database->customStatement(
        QStringLiteral(
            "INSERT OR REPLACE INTO apple_health_body_metrics (id, timestamp, data_type, value, "
            "unit, source_device_id, source_name, recording_method) VALUES "
            "('apple-weight-evening', ?, 'Body Mass', 73.5, 'kg', 'watch', 'Watch', "
            "'automatic')"),
        {common::DateTime::local(today.year(), today.month(), today.day(), 6, 0)
             .add(std::chrono::hours(14))
             .secondsSinceEpoch()}));
}

QString writeBodyWeightDashboard()
{
    const nlohmann::ordered_json dashboard{
        {"Body",
         {visualizationWidget("e2e-weight-chart",
                              "Body mass",
                              {},
                              oneMetricQuery("m", "body.body_mass", "Body mass", "average"),
                              seriesChart("m", "line", "day"))}}};
    return writeDashboardFile(QStringLiteral("body-dashboard.json"), dashboard);
}

// Apple Health body measurements reach a dashboard graph through the registered
// "apple_health" source, which the engine asks for the body domain.
TEST_F(Journey, AppleHealthWeightsShowOnADashboardGraph)
{
    storeAppleHealthWeights();
    const QString dashboard = writeBodyWeightDashboard();
    ASSERT_FALSE(dashboard.isEmpty());
    ASSERT_TRUE(showImportedDashboard(dashboard, QStringLiteral("Body")))
        << dashboardNames().join(u',').toStdString();
    EXPECT_TRUE(dashboardCardsShowData())
        << shoot(QStringLiteral("apple-health-weight-failed")).toStdString();
    shoot(QStringLiteral("apple-health-weight-graph"));

    // What the graph reads: a row per day, today's the later of its two weights.
    const auto today = common::DateTime::now().startOfDay();
    const auto weights =
        metricRows(QStringLiteral("body.body_mass"), today.addCalendarDays(-6), today);
    ASSERT_TRUE(weights.has_value());
    ASSERT_EQ(weights->size(), 7U);
    QStringList values;
    for (const auto &row : *weights)
        values << metric_query::textForm(row.value(u"body.body_mass"));
    EXPECT_TRUE(values.contains(QStringLiteral("73.5"))) << values.join(u',').toStdString();
}

// Last night as Oura leaves it, for the dashboard's recent-sleep card.
void storeLastNightForTheNightPages()
{
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    const QDate today = QDate::currentDate();
    // It ends after the night of today that the Oura page's sync stores.
    database::OuraSleep oura =
        ouraNight(QStringLiteral("oura-last-night"),
                  today.toString(Qt::ISODate),
                  common::DateTime::local(today.year(), today.month(), today.day(), 7, 20));
    oura.averageHeartRate = 50.5;
    oura.averageHrv = 61;
    oura.averageBreath = 14.46;
    oura.totalSleepDuration = 27000;
    oura.sleepScore = 86;
    (void)tavrolo::testing::awaitTask(
        database->insert(oura, database::InsertMode::InsertOrReplace));
}

// A dashboard of last night's card and today's readiness.
QString writeNightPagesDashboard()
{
    const auto widget = [](const char *id, const char *title, int x, const char *view) {
        return visualizationWidget(
            id, title, {.x = x, .width = 4, .height = 4}, metricsQuery(), {{"view", view}});
    };
    const nlohmann::ordered_json dashboard{
        {"Mornings",
         {widget("e2e-recent-sleep", "Last night", 0, "recentSleep"),
          widget("e2e-readiness", "Readiness today", 4, "readiness")}}};
    return writeDashboardFile(QStringLiteral("mornings-dashboard.json"), dashboard);
}

// Right-clicks the days of the chart from the newest back until one's menu offers the entry.
QWidget *dayMenuEntryOfTheNightPages(charts::ChartCanvas *canvas, const QString &label)
{
    const QRectF plot = canvas->frame().plot;
    const double step = std::max(4.0, plot.width() / 40.0);
    for (double x = plot.right() - 2; x > plot.left(); x -= step) {
        const QPoint at(static_cast<int>(x), static_cast<int>(plot.bottom() - 4));
        QTest::mouseMove(canvas, at);
        idle(60ms);
        QTest::mouseClick(canvas, Qt::RightButton, {}, at);
        QWidget *entry = nullptr;
        if (waitUntil([&entry, &label] { return (entry = visibleMenuEntry(label)); }, 1200ms))
            return entry;
        dismissOverlays();
    }
    return nullptr;
}

// A stored night opens from a chart day's menu, an activity day and a night from the palette's
// search, a night from a sleep table's row, last night's card opens the full-screen night, and
// a dashboard shows today's readiness.
TEST_F(Journey, StoredNightsAndDaysOpenTheirPagesFromEveryWayIn)
{
    ASSERT_TRUE(haveHealthDaysDashboard());
    ASSERT_TRUE(haveNightsDashboard());
    charts::ChartCanvas *canvas = showDashboardChart(QStringLiteral("Health days"));
    ASSERT_NE(canvas, nullptr) << describeVisible();
    QWidget *entry = dayMenuEntryOfTheNightPages(canvas, QStringLiteral("Open Oura sleep"));
    ASSERT_NE(entry, nullptr) << shoot(QStringLiteral("22-failed")).toStdString();
    EXPECT_NE(visibleMenuEntry(QStringLiteral("Open oura activity")), nullptr)
        << visibleMenuEntries().join(u',').toStdString();
    click(entry);
    QWidget *night = waitForWidget(QStringLiteral("sleep_details"));
    ASSERT_NE(night, nullptr) << shoot(QStringLiteral("22-failed")).toStdString();
    ASSERT_TRUE(waitUntil([night] { return showsText(night, QStringLiteral("Long sleep")); }))
        << shoot(QStringLiteral("22-failed")).toStdString();
    EXPECT_NE(visibleWidget(QStringLiteral("sleep_details_header")), nullptr);
    EXPECT_TRUE(showsText(night, QStringLiteral("STATISTICS")));
    shoot(QStringLiteral("22-sleep-details-from-a-day-menu"));
    closeDetailWindows();

    // The palette's search hits of a day's activity and of a night.
    QStringList rows;
    ASSERT_TRUE(waitUntil([&rows] {
        rows = paletteRows(QStringLiteral("oura-activity-1"));
        return rows.contains(QStringLiteral("Activity"));
    })) << rows.join(u',').toStdString();
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Activity"), QStringLiteral("oura-activity-1")));
    QWidget *day = waitForWidget(QStringLiteral("activity_details"));
    ASSERT_NE(day, nullptr) << shoot(QStringLiteral("22-failed")).toStdString();
    EXPECT_TRUE(showsText(day, QStringLiteral("STEPS SUMMARY")));
    EXPECT_TRUE(showsText(day, QStringLiteral("Oura")));
    shoot(QStringLiteral("22-activity-details-from-the-palette"));
    closeDetailWindows();
    ASSERT_TRUE(waitUntil([&rows] {
        rows = paletteRows(QStringLiteral("oura-3"));
        return rows.contains(QStringLiteral("Sleep session"));
    })) << rows.join(u',').toStdString();
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Sleep session"), QStringLiteral("oura-3")));
    ASSERT_NE(waitForWidget(QStringLiteral("sleep_details")), nullptr)
        << shoot(QStringLiteral("22-failed")).toStdString() << describeVisible();
    shoot(QStringLiteral("22-sleep-details-from-the-palette"));
    closeDetailWindows();

    // A row of the sleep table opens its night.
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Nights")));
    QAbstractItemView *table = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        table = tileTable(QStringLiteral("Nights table"));
        return table && table->model()->rowCount() > 0;
    })) << shoot(QStringLiteral("22-failed")).toStdString();
    const QModelIndex first = table->model()->index(0, 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(first).center());
    ASSERT_NE(waitForWidget(QStringLiteral("sleep_details")), nullptr)
        << shoot(QStringLiteral("22-failed")).toStdString();
    shoot(QStringLiteral("22-sleep-details-from-a-table-row"));
    closeDetailWindows();

    // Last night's card and today's readiness on a dashboard of their own.
    storeLastNightForTheNightPages();
    const QString dashboard = writeNightPagesDashboard();
    ASSERT_FALSE(dashboard.isEmpty());
    ASSERT_TRUE(showImportedDashboard(dashboard, QStringLiteral("Mornings")))
        << dashboardNames().join(u',').toStdString();
    // The card paints its texts: what it shows is read from what it was given.
    sleep_ui::SleepCard *card = nullptr;
    ASSERT_TRUE(waitUntil([&card] {
        card = qobject_cast<sleep_ui::SleepCard *>(visibleWidget(QStringLiteral("sleep_card")));
        return card && !card->inputs().stats.empty()
               && card->inputs().stats.back().average.has_value();
    })) << shoot(QStringLiteral("22-failed")).toStdString();
    EXPECT_EQ(card->inputs().primaryValue, QStringLiteral("7h 30m"));
    EXPECT_EQ(card->inputs().stats.back().value, QStringLiteral("14.5"));
    QWidget *level = nullptr;
    ASSERT_TRUE(waitUntil([&level] {
        return (level = visibleWidget(QStringLiteral("readiness_level")));
    })) << shoot(QStringLiteral("22-failed")).toStdString();
    shoot(QStringLiteral("22-mornings-dashboard"));
    // Its painted inside takes the tap.
    click(card->findChild<QWidget *>(QStringLiteral("recentSummaryContent")));
    QWidget *full = waitForWidget(QStringLiteral("full_screen_sleep"));
    ASSERT_NE(full, nullptr) << shoot(QStringLiteral("22-failed")).toStdString();
    EXPECT_TRUE(
        waitUntil([full] { return showsText(full, QStringLiteral("Previous day activity")); }));
    ASSERT_TRUE(waitUntil([] { return visibleWidget(QStringLiteral("activity_card")) != nullptr; }))
        << shoot(QStringLiteral("22-failed")).toStdString();
    shoot(QStringLiteral("22-full-screen-sleep-from-the-card"));
    closeDetailWindows();
}

// The explorer's night card of the id, when its month is open.
explorer::SleepExplorerNightCard *sleepExplorerCard(explorer::SleepExplorerPageWithDrawer *page,
                                                    const QString &id)
{
    for (auto *card : page->sideList().nightCards())
        if (card->sleepId() == id && card->isVisible())
            return card;
    return nullptr;
}

// The recent nights stored and the sleep explorer opened from the sidebar's Explore group; none,
// with the failure said, when the entry or the page does not show.
explorer::SleepExplorerPageWithDrawer *storeNightsAndOpenSleepExplorer()
{
    storeRecentNights();
    QWidget *entry = exploreGroupEntry(QStringLiteral("Sleep"));
    EXPECT_NE(entry, nullptr) << sidebarEntries().join(u',').toStdString();
    if (!entry)
        return nullptr;
    click(entry);
    auto *page = qobject_cast<explorer::SleepExplorerPageWithDrawer *>(
        waitForWidget(QStringLiteral("sleepExplorerPage")));
    EXPECT_NE(page, nullptr) << describeVisible();
    if (!page)
        return nullptr;
    // The page is built once and kept; an earlier journey may have built it before the nights
    // were stored, so the list is read again through its refresh button.
    kit::TavroloIconButton *refresh = nullptr;
    // The side list lays itself out after the page shows.
    waitUntil([&] {
        for (auto *button : page->sideList().findChildren<kit::TavroloIconButton *>())
            if (button->isVisible()
                && (button->toolTip() == u"Refresh Sleep Data"
                    || button->accessibleName() == u"Refresh Sleep Data"))
                refresh = button;
        return refresh != nullptr;
    });
    EXPECT_NE(refresh, nullptr) << describeVisible(page);
    if (!refresh)
        return nullptr;
    click(refresh);
    const bool read = waitUntil([page] {
        return std::ranges::any_of(page->state().sleepSessions(), [](const auto &night) {
            return night.id == QStringLiteral("garmin-2");
        });
    });
    EXPECT_TRUE(read) << "the stored Garmin night is listed";
    return read ? page : nullptr;
}

QStringList sleepExplorerWorkbenchIds(const explorer::SleepExplorerPageWithDrawer *page)
{
    QStringList ids;
    for (const auto &night : page->state().workbenchSleeps())
        ids << night.id;
    return ids;
}

TEST_F(Journey, TheSleepExplorerComparesStoredNightsOnItsWorkbench)
{
    // The page is built once and kept with the nights put on its workbench: after an earlier
    // journey's visit the application starts again, so that the page is built anew.
    if (RunningApp::instance().window()->findChild<explorer::SleepExplorerPageWithDrawer *>())
        RunningApp::restart();
    auto *page = storeNightsAndOpenSleepExplorer();
    ASSERT_NE(page, nullptr);
    // The newest stored night comes onto the workbench by itself (an earlier journey may have
    // stored a newer one than these).
    ASSERT_TRUE(waitUntil([&] { return sleepExplorerWorkbenchIds(page).size() == 1; }))
        << sleepExplorerWorkbenchIds(page).join(u',').toStdString();
    const QString newest = sleepExplorerWorkbenchIds(page).front();
    EXPECT_NE(newest, QStringLiteral("garmin-2"));
    // Its month is opened: on the first days of a month the newest nights lie in the month
    // before.
    explorer::SleepExplorerNightCard *garmin = nullptr;
    const auto garminCardShows = [&] {
        return (garmin = sleepExplorerCard(page, QStringLiteral("garmin-2"))) != nullptr;
    };
    // Opening a month lays the list out anew: its headers are found again for each.
    for (qsizetype month = 0; !garminCardShows(); ++month) {
        const auto headers =
            page->sideList().findChildren<QWidget *>(QStringLiteral("sleepMonthHeader"));
        if (month >= headers.size())
            break;
        click(headers[month]);
        waitUntil(garminCardShows, 1s);
    }
    ASSERT_TRUE(waitUntil(garminCardShows, 3s)) << shoot(QStringLiteral("31-failed")).toStdString();
    click(garmin);
    ASSERT_TRUE(waitUntil([&] { return sleepExplorerWorkbenchIds(page).size() == 2; }));
    EXPECT_FALSE(page->workbench().isSingleNightMode());
    const QSet<QString> opened = page->state().expandedMonths();

    // Another page and back: the same page with its nights and months.
    openSidebarPage(QStringLiteral("Home"));
    waitForStillScreen();
    openSidebarPage(QStringLiteral("Sleep"));
    ASSERT_EQ(waitForWidget(QStringLiteral("sleepExplorerPage")), page);
    EXPECT_EQ(sleepExplorerWorkbenchIds(page), (QStringList{newest, QStringLiteral("garmin-2")}));
    EXPECT_EQ(page->state().expandedMonths(), opened);
    shoot(QStringLiteral("31-sleep-explorer"));
}

// The integrations of the sleep explorer's visible night cards.
QStringList sleepExplorerFilteredIntegrations(explorer::SleepExplorerPageWithDrawer *page)
{
    QStringList integrations;
    for (auto *card : page->sideList().nightCards()) {
        if (!card->isVisible())
            continue;
        for (const auto &night : page->state().sleepSessions())
            if (night.id == card->sleepId())
                integrations << night.integration;
    }
    return integrations;
}

TEST_F(Journey, TheSleepExplorerFiltersItsNightsAsTheUserTypes)
{
    auto *page = storeNightsAndOpenSleepExplorer();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !page->state().sleepSessions().empty(); }));
    auto *field = page->sideList().findChild<QLineEdit *>();
    ASSERT_NE(field, nullptr);

    // The list follows the typed text once the typing pauses, and opens the first month found.
    typeInto(field, QStringLiteral("GARMIN"));
    ASSERT_TRUE(waitUntil([&] {
        const QStringList shown = sleepExplorerFilteredIntegrations(page);
        return !shown.isEmpty() && shown.count(QStringLiteral("garmin")) == shown.size();
    })) << sleepExplorerFilteredIntegrations(page).join(u',').toStdString();
    shoot(QStringLiteral("31-sleep-explorer-filtered"));

    typeInto(field, QStringLiteral("no such night"));
    EXPECT_TRUE(waitUntil(
        [&] { return page->sideList().emptyText() == u"No sleep data matches your search"; }));
    typeInto(field, QString());
    EXPECT_TRUE(waitUntil([&] { return !page->sideList().listedMonthKeys().isEmpty(); }));
    EXPECT_TRUE(page->sideList().emptyText().isEmpty());
}

// A premade dashboard with a calendar; it stays selected for the narrow window after it.
TEST_F(Journey, TheSleepDashboardShowsItsCalendar)
{
    openSidebarPage(QStringLiteral("Home"));
    // An earlier journey may have added the sleep dashboard already: its name is taken, so the
    // dialog says so and stays open, and the journey goes on with the stored one.
    const bool alreadyAdded = dashboardNames().contains(QStringLiteral("Sleep dashboard"));
    clickWhenShown(QStringLiteral("create-dashboard"));
    QWidget *dialog = waitForWidget(QStringLiteral("add-dashboard-content"));
    ASSERT_NE(dialog, nullptr) << describeVisible();
    ASSERT_TRUE(clickSegment(findSegmentedControl(dialog), QStringLiteral("Pre-made")));
    QWidget *row = nullptr;
    ASSERT_TRUE(waitUntil([&row] { return (row = premadeRow(QStringLiteral("Sleep dashboard"))); }))
        << describeVisible();
    click(row);
    clickWhenShown(QStringLiteral("add-dashboard-add"));
    if (alreadyAdded) {
        ASSERT_TRUE(waitUntil([dialog] {
            return showsText(dialog, QStringLiteral("A dashboard with this name already exists"));
        })) << describeVisible();
        dismissOverlays();
        ASSERT_TRUE(switchToDashboard(QStringLiteral("Sleep dashboard")));
    }
    ASSERT_TRUE(waitUntil(
        [] { return visibleWidget(QStringLiteral("add-dashboard-content")) == nullptr; }));
    ASSERT_TRUE(waitUntil([] {
        return showsText(RunningApp::instance().window(), QStringLiteral("Sleep quality calendar"));
    })) << describeVisible();
    shoot(QStringLiteral("12-calendar"));

    // The sleep duration chart's legend names its metric, not its variable.
    QWidget *legend = nullptr;
    ASSERT_TRUE(waitUntil([&legend] {
        legend = visibleWidget(QStringLiteral("graphStatsTable"));
        return legend && !shownTexts(legend).isEmpty();
    })) << describeVisible();
    const QStringList named = shownTexts(legend);
    EXPECT_TRUE(named.contains(QStringLiteral("Duration"))) << named.join(u'|').toStdString();
    const QStringList raw = rawNamesAmong(named);
    EXPECT_TRUE(raw.isEmpty()) << raw.join(u'\n').toStdString();
}

} // namespace
} // namespace tavrolo::e2e
