// The first imports of a home: every metric picker offers the training metrics as soon as the
// first session is stored, whoever made the device, and again after a restart. Listed first in
// the program so that, run in order, it meets the home as the first start left it.
#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "data/database/tavrolo_database.h"
#include "runtime/service_registry.h"
#include "screens/common_components/graph/graph_metric_list/graph_data_selector.h"
#include "screens/common_components/graph/multidata/graph_with_control_buttons.h"
#include "screens/common_components/metric_picker/metric_dropdown_controller.h"
#include "screens/common_components/metric_picker/querable_metrics_dropdown.h"
#include "screens/explorer/training/session_explorer_page.h"
#include "screens/explorer/training/session_explorer_state.h"
#include "screens/metrics_page/metrics_page.h"
#include "screens/metrics_page/metrics_page_controller.h"
#include "support/await_task.h"
#include "support/file_dialogs.h"
#include "support/fixtures.h"
#include "support/texts_of.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/e2e_environment.h"
#include "tests/e2e/recorded_files.h"
#include "ui_kit/kit/choice/dropdown_button_base.h"

#include <QDate>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace tavrolo::e2e {
namespace {

using metric_query::TavroloQuerableMetric;

// A ride of a Wahoo ELEMNT: its maker is none the importer names, so it is stored as "unknown".
const QString otherMakersRide =
    QStringLiteral("python-fitparse/2019-02-17-062644-ELEMNT-297E-195-0.fit");
// A ride of a Garmin Edge 810 with power pedals.
const QString garminRide = QStringLiteral("python-fitparse/Edge810-Vector-2013-08-16-15-35-10.fit");

// The session values every picker offers once a ride is stored; the daily load is the effort
// score summed per day, with its acute load.
const QStringList sessionMetrics{QStringLiteral("training.distance"),
                                 QStringLiteral("training.duration"),
                                 QStringLiteral("training.hr_average"),
                                 QStringLiteral("training.power_average"),
                                 QStringLiteral("training.tavrolo_effort_score"),
                                 QStringLiteral("training.tavrolo_atl")};

class FirstImport : public ::testing::Test
{
protected:
    void SetUp() override { (void)RunningApp::instance(); }

    void TearDown() override
    {
        dismissOverlays();
        closeDetailWindows();
    }
};

QStringList variablesOf(const std::vector<TavroloQuerableMetric> &metrics)
{
    return tavrolo::testing::textsOf(metrics, &TavroloQuerableMetric::variable);
}

std::int64_t storedSessionCount()
{
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    const auto rows = tavrolo::testing::awaitTask(
        database->customSelect(QStringLiteral("SELECT COUNT(*) AS n FROM training_sessions")));
    return rows.empty() ? 0 : std::get<std::int64_t>(rows.front().value(QStringLiteral("n")));
}

bool importAndSeeItStored(const QString &file)
{
    const NoticeRecorder notices;
    if (!importFileFromThePalette(file))
        return false;
    const bool imported = notices.waitFor(QStringLiteral("Session imported successfully"));
    dismissOverlays();
    return imported;
}

QWidget *visibleChildWithToolTip(QWidget *root, const QString &toolTip)
{
    for (QWidget *child : root->findChildren<QWidget *>()) {
        if (child->isVisible() && child->toolTip() == toolTip)
            return child;
    }
    return nullptr;
}

// The editor lays out a new kind's fields over more than one turn of the loop, later still on
// a busy machine, so the picker is waited for rather than looked up once.
metric_picker::QuerableMetricsDropdown2 *shownMetricPicker(QWidget *root)
{
    metric_picker::QuerableMetricsDropdown2 *shown = nullptr;
    waitUntil(
        [&] {
            for (auto *picker : root->findChildren<metric_picker::QuerableMetricsDropdown2 *>()) {
                if (picker->isVisible()) {
                    shown = picker;
                    return true;
                }
            }
            return false;
        },
        5s);
    return shown;
}

// A graph's first series row, added with the metrics column's plus button when there is none.
graph::GraphDataSelector *graphSeriesRow(QWidget *root)
{
    const auto shownRow = [root]() -> graph::GraphDataSelector * {
        for (auto *row : root->findChildren<graph::GraphDataSelector *>()) {
            if (row->isVisible())
                return row;
        }
        return nullptr;
    };
    if (auto *row = shownRow())
        return row;
    QWidget *add = nullptr;
    if (!waitUntil(
            [&] { return (add = visibleChildWithToolTip(root, QStringLiteral("Add metric"))); },
            5s))
        return nullptr;
    for (QWidget *at = add->parentWidget(); at; at = at->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(at)) {
            scroll->ensureWidgetVisible(add);
            break;
        }
    }
    click(add);
    graph::GraphDataSelector *row = nullptr;
    waitUntil([&] { return (row = shownRow()) != nullptr; }, 5s);
    return row;
}

/// What each picker offers, by the place it stands in; a place that could not be reached lists
/// nothing.
std::map<QString, QStringList> offeredByEveryPicker()
{
    std::map<QString, QStringList> offered;

    // The widget editor of the home page: a query value, a graph and a basic calendar.
    openSidebarPage(QStringLiteral("Home"));
    if (runPaletteCommand(QStringLiteral("Add widget"))) {
        if (QWidget *editor = waitForWidget(QStringLiteral("addEditWidgetDialog"))) {
            waitForStillScreen();
            if (auto *picker = shownMetricPicker(editor))
                offered[QStringLiteral("Query value")] =
                    variablesOf(picker->controller()->offeredMetrics());
            if (chooseFromDropdown(widgetEditorTypeDropdown(), QStringLiteral("Basic calendar"))) {
                waitForStillScreen();
                if (auto *picker = shownMetricPicker(editor))
                    offered[QStringLiteral("Basic calendar")] =
                        variablesOf(picker->controller()->offeredMetrics());
            }
            if (chooseFromDropdown(widgetEditorTypeDropdown(), QStringLiteral("Graph"))) {
                waitForStillScreen();
                if (auto *row = graphSeriesRow(editor))
                    offered[QStringLiteral("Graph")] = variablesOf(row->metricChoices());
            }
        }
        dismissOverlays();
    }

    // A new graph of the Metrics page.
    if (openSidebarPage(QStringLiteral("Metrics"), QStringLiteral("Explore"))) {
        auto *page = qobject_cast<metrics_page::MetricsPage *>(
            waitForWidget(QStringLiteral("metrics-page")));
        const auto controller =
            runtime::ServiceRegistry::instance().find<metrics_page::MetricsPageController>();
        if (page && controller->graphConfigurations().empty()) {
            clickWhenShown(QStringLiteral("metrics-add-graph"));
            waitUntil([&] { return !controller->graphConfigurations().empty(); });
        }
        graph::DataGraphWithControlButtons *card = nullptr;
        if (page && !controller->graphConfigurations().empty() && waitUntil([&] {
                return (card = page->card(controller->graphConfigurations().front().id));
            })) {
            if (auto *row = graphSeriesRow(card))
                offered[QStringLiteral("Metrics page")] = variablesOf(row->metricChoices());
        }
    }

    // The Sessions page's filter.
    if (openSidebarPage(QStringLiteral("Sessions"), QStringLiteral("Explore"))) {
        if (auto *page = qobject_cast<explorer::SessionExplorerPage *>(
                waitForWidget(QStringLiteral("session-explorer-page"))))
            offered[QStringLiteral("Sessions filter")] =
                variablesOf(page->controller().getAvailableTrainingMetrics());
    }
    return offered;
}

/// The places where one of `wanted` is not offered, each with what it lacks.
QStringList missingOffers(const QStringList &wanted)
{
    QStringList missing;
    const auto offered = offeredByEveryPicker();
    for (const QString &place : {QStringLiteral("Query value"),
                                 QStringLiteral("Basic calendar"),
                                 QStringLiteral("Graph"),
                                 QStringLiteral("Metrics page"),
                                 QStringLiteral("Sessions filter")}) {
        const auto found = offered.find(place);
        if (found == offered.end()) {
            missing << place + QStringLiteral(": not reached");
            continue;
        }
        QStringList lacking;
        for (const QString &variable : wanted) {
            if (!found->second.contains(variable))
                lacking << variable;
        }
        if (!lacking.isEmpty())
            missing << place + QStringLiteral(": ") + lacking.join(u", ");
    }
    return missing;
}

/// Waits, reading every picker again, until each offers every one of `wanted`.
bool everyPickerOffers(const QStringList &wanted, QStringList &missing)
{
    return waitUntil([&] { return (missing = missingOffers(wanted)).isEmpty(); }, 30s);
}

TEST_F(FirstImport, EveryPickerOffersTheTrainingMetricsFromTheFirstImportOnAndAfterARestart)
{
    TAVROLO_REQUIRE_FIXTURE(otherMakersRide);
    TAVROLO_REQUIRE_FIXTURE(garminRide);
    const auto metrics =
        runtime::ServiceRegistry::instance().find<metric_query_engine::QueryableMetricsProvider>();
    ASSERT_TRUE(waitUntil([&metrics] { return metrics->isLoaded(); }));
    // Run first, the journey finds the home as the first start left it: nothing to chart yet.
    if (storedSessionCount() == 0) {
        const QStringList available = variablesOf(metrics->availableMetrics());
        EXPECT_FALSE(available.contains(QStringLiteral("training.distance")))
            << available.join(u',').toStdString();
    }

    // A ride of another maker first: it alone makes the session values available, at once (the
    // power of laps comes with the Garmin ride). Both rides are moved to days no other journey
    // stores the same recording on, so that run after those each is still a new session.
    const QString otherMaker =
        recordedFitMovedTo(otherMakersRide,
                           QDate::currentDate().addDays(-46),
                           homeFolder() + QStringLiteral("/first-import-other-maker.fit"));
    ASSERT_FALSE(otherMaker.isEmpty());
    ASSERT_TRUE(importAndSeeItStored(otherMaker));
    QStringList withoutPower = sessionMetrics;
    withoutPower.removeAll(QStringLiteral("training.power_average"));
    QStringList missing;
    EXPECT_TRUE(everyPickerOffers(withoutPower, missing))
        << "after the first import: " << missing.join(u'\n').toStdString();
    shoot(QStringLiteral("first-import-01-pickers"));

    // Then a Garmin ride, on a day of its own.
    const QString garmin =
        recordedFitMovedTo(garminRide,
                           QDate::currentDate().addDays(-47),
                           homeFolder() + QStringLiteral("/first-import-garmin.fit"));
    ASSERT_FALSE(garmin.isEmpty());
    ASSERT_TRUE(importAndSeeItStored(garmin));
    EXPECT_TRUE(everyPickerOffers(sessionMetrics, missing))
        << "after the Garmin import: " << missing.join(u'\n').toStdString();

    // A new start judges the stores as they are.
    RunningApp::restart();
    EXPECT_TRUE(everyPickerOffers(sessionMetrics, missing))
        << "after a restart: " << missing.join(u'\n').toStdString();
    shoot(QStringLiteral("first-import-02-pickers-after-a-restart"));
    openSidebarPage(QStringLiteral("Home"));
}

} // namespace
} // namespace tavrolo::e2e
