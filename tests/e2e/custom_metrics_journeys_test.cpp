// The user's own metrics: offered by graph editors, charted on dashboards and the metrics page,
// given values from a chart's day menu.
#include "core/metric_query_engine/tavrolo_metric_query.h"
#include "data/database/tavrolo_database.h"
#include "features/custom_metrics/custom_metric_manual_input_values.h"
#include "features/custom_metrics/custom_metrics_notifier.h"
#include "features/home/home_page_controller.h"
#include "features/integrations/export_archive/garmin_file.h"
#include "features/integrations/integration_services.h"
#include "features/planning/data/session_links/session_linking_service.h"
#include "runtime/service_registry.h"
#include "screens/common_components/graph/graph_metric_list/graph_data_selector.h"
#include "screens/common_components/graph/multidata/graph_with_control_buttons.h"
#include "screens/metrics_page/metrics_page.h"
#include "screens/metrics_page/metrics_page_controller.h"
#include "screens/metrics_page/saved_views_repository.h"
#include "support/await_task.h"
#include "support/file_dialogs.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/journey_steps.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/kit/choice/dropdown_button_base.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace tavrolo::e2e {
namespace {

// Reads the row's choices afresh on every call, so a waitUntil can poll it while the list changes.
// The whole name has to match: "custom.morning_mood" is not found by "morning_mood".
bool offersMetric(const graph::GraphDataSelector &row, const QString &variable)
{
    const auto choices = row.metricChoices();
    return std::ranges::any_of(
        choices, [&variable](const auto &choice) { return choice.variable == variable; });
}

// Deletes the metric named so and every value stored for it, as an earlier run of a journey
// left them; false when a delete did not finish.
bool removeMetricWithItsValues(const QString &metric)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto notifier = registry.find<custom_metrics::CustomMetricsNotifier>();
    // The loop below walks the notifier's own list, so the refresh has to finish first or a stored
    // metric could be missed.
    if (!finishes(notifier->refreshCustomMetrics()))
        return false;
    for (const auto &stored : notifier->customMetrics()) {
        if (stored.name == metric && !finishes(notifier->deleteCustomMetric(stored)))
            return false;
    }
    // The values are asked for by metric name, whether or not the loop above met a metric of that
    // name, so values left behind by an already deleted metric go too.
    const auto database = registry.find<database::TavroloDatabase>();
    const auto values = tavrolo::testing::awaitTask(
        custom_metrics::getCustomMetricManualInputValues(database, QStringList{metric}));
    for (const auto &value : values) {
        if (!finishes(custom_metrics::deleteCustomMetricManualInputValue(database, value.id)))
            return false;
    }
    // With no metric and no values of that name both loops do nothing, and the answer is true as
    // well.
    return true;
}

// A custom metric added while a graph editor is open is offered by its series row at once,
// and no more after its delete.
TEST_F(Journey, ACustomMetricIsOfferedByAGraphSeriesRowUntilItIsDeleted)
{
    ASSERT_TRUE(haveCyclingDashboard());
    QWidget *dialog =
        openWidgetEditorOfType(QStringLiteral("Cycling dashboard"), QStringLiteral("Graph"));
    ASSERT_NE(dialog, nullptr) << describeVisible();
    graph::GraphDataSelector *row = addGraphSeriesRow(dialog);
    ASSERT_NE(row, nullptr) << shoot(QStringLiteral("14-failed")).toStdString();
    const QString variable = QStringLiteral("custom.morning_mood");
    // The starting point of the test: without it, a choice left over from before would make the
    // wait after the add pass at once.
    EXPECT_FALSE(offersMetric(*row, variable));

    const auto notifier =
        runtime::ServiceRegistry::instance().find<custom_metrics::CustomMetricsNotifier>();
    ASSERT_TRUE(
        finishes(notifier->addCustomMetric({.id = QStringLiteral("e2e-mood"),
                                            .name = variable,
                                            .type = custom_metrics::CustomMetricType::ManualInput,
                                            .valueType = QStringLiteral("number")})));
    // The editor stays open and the same row object is asked again, so this passes only when an
    // open row takes up the new metric by itself.
    EXPECT_TRUE(waitUntil([&] { return offersMetric(*row, variable); }, 3s));
    // The row's metric sheet lists it among its metrics.
    const QPointer<graph::GraphDataSelector> shownRow(row);
    QWidget *edit = childWithToolTip(row, QStringLiteral("Edit metric"));
    ASSERT_NE(edit, nullptr) << describeVisible(row);
    click(edit);
    // The picker's search field takes the keys; the list then shows the custom metric.
    QWidget *popover = openMetricPopoverFromTheSheet();
    ASSERT_NE(popover, nullptr) << shoot(QStringLiteral("14-failed")).toStdString();
    auto *search = popover->findChild<QLineEdit *>();
    ASSERT_NE(search, nullptr);
    typeInto(search, QStringLiteral("morning"));
    shoot(QStringLiteral("14-custom-metric-offered"));
    pressKey(Qt::Key_Escape);
    // Escape should close the popover and leave the editor open. If the editor went with it, the
    // row would be destroyed and the QPointer would turn null, which ends the test here before the
    // row is used again below.
    ASSERT_FALSE(shownRow.isNull());

    // A list of the test's own, so the iterator found in it stays valid while the delete changes
    // what the notifier holds.
    const auto stored = notifier->customMetrics();
    const auto mood = std::ranges::find_if(
        stored, [&variable](const auto &metric) { return metric.name == variable; });
    ASSERT_NE(mood, stored.end());
    ASSERT_TRUE(finishes(notifier->deleteCustomMetric(*mood)));
    EXPECT_TRUE(waitUntil([&] { return !offersMetric(*shownRow, variable); }, 3s));
}

// A calculation metric chosen for a new graph of the dashboard: the chart shows its daily
// values, which the application's metric query answers.
TEST_F(Journey, ADashboardGraphOfACalculationMetricShowsItsDailyValues)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto notifier = registry.find<custom_metrics::CustomMetricsNotifier>();
    // The expression reads no other metric, so it gives 2 + 3 = 5 on any day and the journey needs
    // no rides or health data for its numbers.
    ASSERT_TRUE(finishes(notifier->addCustomMetric({.id = QStringLiteral("e2e-five"),
                                                    .name = QStringLiteral("custom.five_a_day"),
                                                    .expression = QStringLiteral("2 + 3")})));

    ASSERT_TRUE(haveLanesDashboard());
    // The helper answers with a text that is empty when the graph was saved; any other text is
    // printed with the failure, beside the screenshot.
    const QString failed =
        saveNewGraphOfMetric(QStringLiteral("Lanes"), QStringLiteral("five_a_day"));
    ASSERT_EQ(failed, QString()) << failed.toStdString()
                                 << shoot(QStringLiteral("15-failed")).toStdString();
    shoot(QStringLiteral("15-custom-metric-chart"));

    // What the chart reads: the metric's value on each day of the last week.
    const auto today = common::DateTime::now().startOfDay();
    // The range starts at midnight six days back and ends at tomorrow's midnight, which is not a
    // day of its own in the result. With today the 10th it covers the 4th to the 10th, the seven
    // rows expected below. Whole calendar days are added, not spans of 24 hours, so both ends stay
    // at midnight when the clocks change.
    const auto rows = metricRows(QStringLiteral("custom.five_a_day"),
                                 today.addCalendarDays(-6),
                                 today.addCalendarDays(1),
                                 MetricCache::Used);
    // Both checks have to stop the test: the rows are dereferenced next, and the loop over them
    // would pass without checking anything if there were none.
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 7U);
    for (const auto &day : *rows)
        EXPECT_EQ(day.value(u"custom.five_a_day").toDouble(), 5);
}

// The user's own metric: made in the custom metric dialog from the palette, a value entered for
// a day from a dashboard chart's day menu, and that value in the metric's value list.
TEST_F(Journey, AManualMetricMadeFromThePaletteTakesAValueFromAChartsDayMenu)
{
    ASSERT_TRUE(haveHealthDaysDashboard());
    auto &registry = runtime::ServiceRegistry::instance();
    const auto notifier = registry.find<custom_metrics::CustomMetricsNotifier>();
    // The name under which the typed "resting mood" is stored: the space is dropped and "custom."
    // is put in front. The widgets of the later dialogs carry this name in their object names, so
    // the steps below find them by it.
    const QString metric = QStringLiteral("custom.restingmood");
    // A metric left by an earlier run would satisfy the wait after the save at once, and its
    // values would break the count of exactly one stored value further down.
    ASSERT_TRUE(removeMetricWithItsValues(metric));
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Custom metrics")));
    QWidget *dialog = waitForWidget(QStringLiteral("customMetricsDialog"));
    ASSERT_NE(dialog, nullptr) << describeVisible();
    clickWhenShown(QStringLiteral("customMetricHeaderButton"));
    QWidget *name = waitForWidget(QStringLiteral("customMetricNameField"), 3s);
    ASSERT_NE(name, nullptr) << shoot(QStringLiteral("18-failed")).toStdString();
    typeInto(name, QStringLiteral("resting mood"));
    ASSERT_TRUE(chooseFromDropdown(visibleWidget(QStringLiteral("customMetricTypeChoice")),
                                   QStringLiteral("Manual Input")))
        << visibleMenuEntries().join(u',').toStdString();
    shoot(QStringLiteral("18-custom-metric-editor"));
    clickWhenShown(QStringLiteral("customMetricEditorSave"));
    // Asks the notifier again at each poll, because the metric appears in its list some time after
    // the click on save.
    const auto holds = [&notifier, &metric] {
        return std::ranges::any_of(notifier->customMetrics(),
                                   [&metric](const auto &m) { return m.name == metric; });
    };
    ASSERT_TRUE(waitUntil(holds)) << shoot(QStringLiteral("18-failed")).toStdString();
    // The dialog has to be gone before the chart is used, as the next steps press on the dashboard
    // behind it.
    ASSERT_TRUE(waitUntil([] { return !visibleWidget(QStringLiteral("customMetricsDialog")); }));

    // A day of the steps chart on the "Health days" dashboard.
    charts::ChartCanvas *canvas = showDashboardChart(QStringLiteral("Health days"));
    ASSERT_NE(canvas, nullptr) << describeVisible();
    // The plot is only the part of the canvas inside the axes. Its centre is aimed at so that the
    // click lands on a day and not on a label or margin.
    const QRectF plot = canvas->frame().plot;
    // A right click on a day of the plot opens that day's menu.
    QTest::mouseMove(canvas, plot.center().toPoint());
    // The pointer rests on the spot first and the screen settles, so that the click meets the
    // chart as it looks after its reaction to the hover.
    waitForStillScreen();
    QTest::mouseClick(canvas, Qt::RightButton, {}, plot.center().toPoint());
    QWidget *entry = nullptr;
    ASSERT_TRUE(waitUntil(
        [&entry] {
            // The assignment is intended: it keeps the entry for the click below and, being null
            // until the menu shows it, also serves as the condition.
            return (entry = visibleMenuEntry(QStringLiteral("Custom metric manual input")));
        },
        5s))
        << visibleMenuEntries().join(u',').toStdString()
        << shoot(QStringLiteral("18-failed")).toStdString();
    click(entry);
    QWidget *form = waitForWidget(QStringLiteral("addManualInputDialog"));
    ASSERT_NE(form, nullptr) << shoot(QStringLiteral("18-failed")).toStdString();
    QWidget *tick = nullptr;
    ASSERT_TRUE(waitUntil([&tick, &metric] {
        return (tick = visibleWidget(QStringLiteral("manualInputMetric-") + metric));
    })) << describeVisible(form);
    // The value field of a metric is waited for only after its tick, since ticking the metric is
    // what brings the field up.
    click(tick);
    QWidget *value = waitForWidget(QStringLiteral("manualInputValue-") + metric, 3s);
    ASSERT_NE(value, nullptr) << describeVisible(form);
    typeInto(value, QStringLiteral("7"));
    shoot(QStringLiteral("18-manual-input-form"));
    clickWhenShown(QStringLiteral("manualInputSave"));
    ASSERT_TRUE(waitUntil([] { return !visibleWidget(QStringLiteral("addManualInputDialog")); }))
        << shoot(QStringLiteral("18-failed")).toStdString();

    // The stored value, at midnight of a day the chart shows.
    std::optional<std::vector<custom_metrics::CustomMetricManualInputValueModel>> stored;
    // The captures of a coroutine lambda live in the lambda object and not in the coroutine's
    // frame, so `read` must stay a named local for as long as the reading runs. The metric name is
    // taken by value, which gives the frame a copy of its own.
    auto read = [&stored, &registry](QString asked) -> QCoro::Task<void> {
        const QStringList names{asked};
        stored = co_await custom_metrics::getCustomMetricManualInputValues(
            registry.find<database::TavroloDatabase>(), names);
    };
    auto reading = read(metric);
    // The optional tells "not read yet" from "read and found nothing": an empty result ends this
    // wait and then fails on the size.
    ASSERT_TRUE(waitUntil([&stored] { return stored.has_value(); }));
    ASSERT_EQ(stored->size(), 1U);
    EXPECT_EQ(stored->front().value, QStringLiteral("7"));
    // The day's start has to be taken in local time. Midnight at UTC+2 is 22:00 of the day before
    // in UTC, which would not equal the start of its UTC day.
    const common::DateTime at = stored->front().datetime.toLocal();
    EXPECT_TRUE(at.isAtSameMomentAs(at.startOfDay())) << at.toString().toStdString();
    // The exact day is left open, as it depends on the range under the plot's centre; it only must
    // not lie in the future.
    EXPECT_LE(at.millisecondsSinceEpoch(), common::DateTime::now().millisecondsSinceEpoch());

    // The dialog lists the metric and, under its values button, the value.
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Custom metrics")));
    QWidget *row = nullptr;
    ASSERT_TRUE(waitUntil([&row, &metric] {
        return (row = visibleWidget(QStringLiteral("customMetricRow-") + metric));
    })) << describeVisible();
    // The editor was given a name and the type alone, so "number" is the value type it fills in by
    // itself.
    EXPECT_TRUE(showsText(row, QStringLiteral("Manual input (number)")));
    shoot(QStringLiteral("18-custom-metric-list"));
    QWidget *values = nullptr;
    // The search stays inside this metric's row, because the button has the same object name
    // whatever the metric. If there were several matches the last would be kept; with none the
    // pointer stays null and the check below fails.
    for (QWidget *child : row->findChildren<QWidget *>(QStringLiteral("customMetricShowValues")))
        values = child;
    ASSERT_NE(values, nullptr);
    click(values);
    QWidget *card = nullptr;
    ASSERT_TRUE(waitUntil([&card] {
        return (card = visibleWidget(QStringLiteral("manualInputValueCard")));
    })) << shoot(QStringLiteral("18-failed")).toStdString();
    EXPECT_TRUE(showsText(card, QStringLiteral("7")));
    shoot(QStringLiteral("18-manual-input-values"));
}

// The metrics page from the sidebar's Explore group: a graph of a stored metric fills with its
// daily points, and the page saved as a view is offered by the view selector.
TEST_F(Journey, TheMetricsPageGraphsAStoredMetricAndSavesItAsAView)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto notifier = registry.find<custom_metrics::CustomMetricsNotifier>();
    ASSERT_TRUE(finishes(notifier->addCustomMetric({.id = QStringLiteral("e2e-steady"),
                                                    .name = QStringLiteral("custom.e2e_steady"),
                                                    .expression = QStringLiteral("4 + 3")})));
    QWidget *entry = exploreGroupEntry(QStringLiteral("Metrics"));
    ASSERT_NE(entry, nullptr) << sidebarEntries().join(u',').toStdString();
    click(entry);
    auto *page =
        qobject_cast<metrics_page::MetricsPage *>(waitForWidget(QStringLiteral("metrics-page")));
    ASSERT_NE(page, nullptr) << describeVisible();
    const auto controller = registry.find<metrics_page::MetricsPageController>();
    // The page may hold graphs already, so later checks count from this number and do not expect a
    // fixed one.
    const std::size_t before = controller->graphConfigurations().size();
    clickWhenShown(QStringLiteral("metrics-add-graph"));
    ASSERT_TRUE(waitUntil([&] { return controller->graphConfigurations().size() == before + 1; }));
    // A new graph is added at the end of the list. Its id is kept as a copy and is what ties the
    // card, the data and the configuration together from here on.
    const QString graphId = controller->graphConfigurations().back().id;
    QWidget *card = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (card = page->card(graphId)) != nullptr; }));

    // The new graph's series row picks the metric through the metric picker.
    graph::GraphDataSelector *row = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        row = card->findChild<graph::GraphDataSelector *>();
        return row != nullptr;
    })) << shoot(QStringLiteral("30-failed")).toStdString();
    scrollIntoView(row);
    QWidget *picker = row->findChild<QWidget *>(QStringLiteral("metricPicker"));
    ASSERT_NE(picker, nullptr) << describeVisible(row);
    click(picker);
    ASSERT_NE(waitForWidget(QStringLiteral("metricPopover"), 3s), nullptr)
        << shoot(QStringLiteral("30-failed")).toStdString();
    ASSERT_TRUE(pickFirstFoundMetric(QStringLiteral("e2e_steady")));
    // The stored metric's value on every day of the page's last 30 days.
    ASSERT_TRUE(waitUntil([&] {
        const auto &data = controller->graphData();
        const auto found = data.find(graphId);
        // The order matters: each condition makes the next one valid, from the graph having an
        // entry, to the entry having a series, to that first series being the picked metric with
        // at least 30 points.
        return found != data.end() && !found->second.empty()
               && found->second.front().variable.metric == QStringLiteral("custom.e2e_steady")
               && found->second.front().seriesData.size() >= 30;
    })) << shoot(QStringLiteral("30-failed")).toStdString();
    // The expression gives 4 + 3 = 7 every day, so the average is 7 however many days the page
    // loads.
    EXPECT_EQ(controller->graphData().at(graphId).front().statistics->average, 7);
    dismissOverlays();
    waitForStillScreen();
    scrollIntoView(card);
    shoot(QStringLiteral("30-metrics-page-graph"));

    // The recorder has to exist before the save is pressed, or the notice could come and go
    // unseen.
    NoticeRecorder notices;
    clickWhenShown(QStringLiteral("metrics-save-view"));
    QWidget *name = waitForWidget(QStringLiteral("metrics-save-name"));
    ASSERT_NE(name, nullptr) << shoot(QStringLiteral("30-failed")).toStdString();
    // The spaces around the name are deliberate: the notice, the selector and the store are all
    // expected to hold the trimmed "Steady days".
    typeInto(name->findChild<QLineEdit *>(), QStringLiteral("  Steady days "));
    clickWhenShown(QStringLiteral("metrics-save-confirm"));
    EXPECT_TRUE(notices.waitFor(QStringLiteral("View saved as Steady days")));
    auto *selector = qobject_cast<kit::DropdownButtonBase *>(
        waitForWidget(QStringLiteral("metrics-view-dropdown")));
    ASSERT_NE(selector, nullptr) << shoot(QStringLiteral("30-failed")).toStdString();
    EXPECT_TRUE(selector->itemLabels().contains(QStringLiteral("Steady days")));
    // The view is in the store, as the next run will find it.
    auto stored = registry.find<metrics_page::AbstractSavedViewsRepository>()->loadSavedViews();
    std::optional<std::vector<metrics_page::SavedView>> views;
    // The task is moved into the coroutine's parameter, so the frame owns it until the views have
    // arrived.
    auto read =
        [&views](QCoro::Task<std::vector<metrics_page::SavedView>> task) -> QCoro::Task<void> {
        views = co_await std::move(task);
    };
    auto reading = read(std::move(stored));
    ASSERT_TRUE(waitUntil([&views] { return views.has_value(); }));
    // Exactly one view means that the store must hold none when this journey starts.
    ASSERT_EQ(views->size(), 1U);
    EXPECT_EQ(views->front().name, QStringLiteral("Steady days"));
    // A view keeps the whole page, so the graphs that were there before count along with the new
    // one.
    EXPECT_EQ(views->front().graphs.size(), before + 1);
    ASSERT_TRUE(chooseFromDropdown(selector, QStringLiteral("Steady days")));
    EXPECT_TRUE(waitUntil([] { return visibleWidget(QStringLiteral("metrics-update-view")); }));
    waitForStillScreen();
    // The selector is looked up again and not taken from the earlier pointer, since choosing a
    // view may rebuild the page's header. When none is visible, the screenshot is taken without
    // scrolling.
    if (QWidget *shownSelector = visibleWidget(QStringLiteral("metrics-view-dropdown")))
        scrollIntoView(shownSelector);

    shoot(QStringLiteral("30-metrics-page-saved-view"));
}

} // namespace
} // namespace tavrolo::e2e
