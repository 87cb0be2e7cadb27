/*
 * Draws a recorded ride in three forms and takes a picture of each in the light and the dark
 * theme: single graphs with all variables in one plot, stacked graphs with an elevation profile,
 * and the samples graph of a short window. The ride is read once per test, while widgets and
 * notifiers are created inside the picture callback, so they start fresh and take on the theme in
 * use. Widgets need an event turn after being shown or changed before the page is grabbed. Points
 * in time are given as shares of the ride's span, so they do not depend on its date or length.
 */
#include "features/training/fit_parser/fit_parser.h"
#include "features/training/notifiers/session_selection_notifier.h"
#include "features/training/providers/training_charts_sync_service.h"
#include "features/training/recorded_session.h"
#include "runtime/service_registry.h"
#include "screens/common_components/graph/chart_hover_bus_service.h"
#include "screens/training/charts/chart_rows.h"
#include "screens/training/charts/elevation_profile_graph.h"
#include "screens/training/charts/graph_settings_notifier.h"
#include "screens/training/charts/samples_graph_notifier.h"
#include "screens/training/charts/session_chart_palettes.h"
#include "screens/training/charts/training_multi_value_graph.h"
#include "screens/training/charts/training_multi_value_single_graph.h"
#include "screens/training/charts/training_session_samples_graph.h"
#include "session_chart_fixtures.h"
#include "support/event_turns.h"
#include "support/fixtures.h"
#include "support/screenshots.h"
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/gallery/themed_gallery_test.h"
#include "ui_kit/kit/theme_service.h"

#include <QFile>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::training_charts {
namespace {

using training::testing::readRecordedRide;
using training::testing::recordedRide;

/// The ride with heart-rate zones, a power threshold, lap markers, a selection and a hover.
std::unique_ptr<QWidget> ridePage(const training::TrainingSession &ride,
                                  GraphSettingsNotifier &settings,
                                  runtime::ServiceRegistry &registry)
{
    // The graphs are given settings and registry by reference, so the caller has to keep both
    // alive for as long as the returned page.
    auto page = std::make_unique<QWidget>();
    page->setAutoFillBackground(true);
    page->setPalette(kit::ThemeService::registered()->palette());
    auto *column = new QVBoxLayout(page.get());
    const auto rows = prepareChartData(ride);
    auto details = std::make_shared<testing::FakeDetailsSource>();
    details->settings = training::AthleteSettings{};
    // Laps are counted over all sessions of the ride, so the colour list covers the whole ride and
    // not just its first session.
    std::size_t lapCount = 0;
    for (const auto &sub : ride.sessions()) {
        lapCount += sub.laps().size();
    }
    // Needs at least one row. The x of a row is its time in milliseconds since the epoch, so a
    // share can be turned straight back into a date.
    const double first = rows->front().x();
    const double span = rows->back().x() - first;
    const auto at = [first, span](double share) {
        return common::DateTime::fromMillisecondsSinceEpoch(std::llround(first + share * span),
                                                            true);
    };
    auto *graph = new TrainingMultiValueSingleGraph(
        {.rows = rows,
         .startTime = rows->front().timestamp,
         .session = ride,
         .lapColors = sessionLapColors(lapCount),
         .visibleVariables = {QStringLiteral("hr"), QStringLiteral("power")},
         .variableAxisSides = {{QStringLiteral("power"), YAxisSide::Right}},
         .selectionStart = at(0.55),
         .selectionEnd = at(0.7),
         .details = details},
        settings,
        registry);
    graph->setMinimumHeight(320);
    column->addWidget(graph);
    // Below: one layer zoomed in twice, with the trim window shaded and the phone's labels.
    auto range = std::make_shared<MultiValueGraphXRange>(first, first + span);
    range->zoomIn();
    range->zoomIn();
    auto *zoomed = new TrainingMultiValueSingleGraph(
        {.rows = rows,
         .startTime = rows->front().timestamp,
         .session = ride,
         .lapColors = sessionLapColors(lapCount),
         .visibleVariables = {QStringLiteral("speed"), QStringLiteral("cadence")},
         .trimStart = at(0.4),
         .trimEnd = at(0.6),
         .details = details,
         .xRange = range,
         .isMobile = true},
        settings,
        registry);
    zoomed->setMinimumHeight(220);
    column->addWidget(zoomed);
    page->resize(960, 580);
    page->show();
    tavrolo::testing::settleEvents();
    // Set after the events have settled, so the hover lands on a graph that already has its size.
    // The 0.3 lies outside the selection from 0.55 to 0.7, which keeps the two apart in the
    // picture. The caller must let events run once more before grabbing the page.
    graph->hoverController().showAtX(first + 0.3 * span);
    return page;
}

using SingleGraphScreenshotTest = gallery::ThemedGalleryTest;

TEST_F(SingleGraphScreenshotTest, ARecordedRideInLightAndDark)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    const auto ride = readRecordedRide();
    ASSERT_TRUE(ride);
    const QString path =
        shootInBothThemes(QStringLiteral("training_single_graph.png"), [&](QImage &shot) {
            // The order of these locals matters: the page is declared last and so destroyed first,
            // while the settings and the registry its graphs refer to still exist.
            runtime::ServiceRegistry registry;
            GraphSettingsNotifier settings(availableVariables(*ride));
            // Puts all visible variables into one plot, which is the form this picture is about.
            // The threshold below names power as its variable, one of the two shown in the upper
            // graph.
            settings.toggleMultipleGraphs(false);
            settings.toggleHRZones(true);
            settings.addThresholdLine({.id = QStringLiteral("1"),
                                       .label = QStringLiteral("FTP 250 W"),
                                       .value = 250,
                                       .color = {0xFFF59E0BU},
                                       .variable = QStringLiteral("power"),
                                       .lineStyle = LineStyle::Dashed});
            const auto page = ridePage(*ride, settings, registry);
            tavrolo::testing::settleEvents();
            shot = page->grab().toImage();
        });
    EXPECT_FALSE(path.isEmpty());
}

// Turns a share of the ride into a date, 0 being the first row and 1 the last, rounded to whole
// milliseconds. In a ride of one hour, 0.55 is 1'980'000 ms, or 33 minutes, after the first row.
// The rows must not be empty.
common::DateTime atShare(const ChartRows &rows, double share)
{
    const double first = rows.front().x();
    const double span = rows.back().x() - first;
    return common::DateTime::fromMillisecondsSinceEpoch(std::llround(first + share * span), true);
}

/// The stacked charts of heart rate, speed, power and cadence with a selection and its snapshot
/// card, and the elevation profile under them, hovered through the bus from the power row.
struct StackedPage
{
    // The registry and both notifiers stand before the page so that they outlive it: members are
    // destroyed in reverse order, and the graphs on the page refer to all three.
    runtime::ServiceRegistry registry;
    GraphSettingsNotifier settings{{}};
    training_notifiers::SessionSelectionNotifier selection;
    std::unique_ptr<QWidget> page;

    explicit StackedPage(const training::TrainingSession &ride)
    {
        auto bus = std::make_shared<graph::ChartHoverBusService>();
        // The bus goes into the registry before the sync service and the graphs are given that
        // registry, so it is there whenever they look it up.
        registry.put<training_providers::ChartHoverBus>(bus);
        const auto rows = prepareChartData(ride);
        // One sync service is shared by the stacked graph and the profile, which is what lets a
        // hover on one reach the other. It gets the times of the first and last row as its bounds.
        auto sync = std::make_shared<training_providers::TrainingChartsSyncService>(
            registry, rows->front().timestamp, rows->back().timestamp);
        page = std::make_unique<QWidget>();
        page->setAutoFillBackground(true);
        page->setPalette(kit::ThemeService::registered()->palette());
        auto *column = new QVBoxLayout(page.get());
        auto details = std::make_shared<testing::FakeDetailsSource>();
        details->settings = training::AthleteSettings{};
        auto *graph = new TrainingMultiValueGraph({.session = ride,
                                                   .details = details,
                                                   .sessionId = ride.id(),
                                                   .chartsSyncService = sync,
                                                   .syncChartIdPrefix = QStringLiteral("ride")},
                                                  settings,
                                                  selection,
                                                  registry);
        column->addWidget(graph);
        column->addWidget(new ElevationProfileGraph(
            {.session = ride, .chartsSyncService = sync, .syncChartId = QStringLiteral("ride_el")},
            registry));
        page->resize(960, 1000);
        page->show();
        tavrolo::testing::settleEvents();
        // The metrics named here are the ones to hide. This and the selection are changed after
        // the page is shown, so the picture also covers the graphs' reaction to their notifiers.
        settings.setUnselectedMetrics(
            {QStringLiteral("pace"), QStringLiteral("distance"), QStringLiteral("altitude")});
        settings.toggleHRZones(true);
        // The three calls follow a drag from start to finish.
        selection.startSelection(atShare(*rows, 0.55));
        selection.updateSelection(atShare(*rows, 0.7));
        selection.endSelection();
        tavrolo::testing::settleEvents();
        // The visible rows and the snapshot card change the height the page needs, so it is fitted
        // to its new size hint. The width goes back to 960, and the events settle again before the
        // hover.
        page->adjustSize();
        page->resize(960, page->sizeHint().height());
        tavrolo::testing::settleEvents();
        // A hover on the power row reaches the other rows and the profile through the bus.
        sync->handleChartTouchDown(QStringLiteral("ride_multi_power"));
        sync->handleChartHover(
            QStringLiteral("ride_multi_power"), atShare(*rows, 0.3).millisecondsSinceEpoch(), 0);
        tavrolo::testing::settleEvents();
    }
};

TEST_F(SingleGraphScreenshotTest, StackedChartsWithASnapshotAndTheProfile)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    const auto ride = readRecordedRide();
    ASSERT_TRUE(ride);
    const QString path =
        shootInBothThemes(QStringLiteral("training_multi_value_graph.png"), [&](QImage &shot) {
            // The constructor does everything, including the hover and the last event turn, so the
            // page can be grabbed at once.
            StackedPage page(*ride);
            shot = page.page->grab().toImage();
        });
    EXPECT_FALSE(path.isEmpty());
}

TEST_F(SingleGraphScreenshotTest, TheSamplesGraphOfASelection)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    const auto ride = readRecordedRide();
    ASSERT_TRUE(ride);
    const auto rows = prepareChartData(*ride);
    // The window is 600 rows starting a third of the way in, so the ride must have at least 900
    // rows; with exactly 900 it runs from row 300 to the end. The rows are copied once and shared
    // as constant data by both themes.
    const auto from = rows->begin() + static_cast<std::ptrdiff_t>(rows->size() / 3);
    const auto window = std::make_shared<const ChartRows>(from, from + 600);
    const QString path =
        shootInBothThemes(QStringLiteral("training_samples_graph.png"), [&](QImage &shot) {
            TrainingSessionSamplesGraph graph(
                {.samples = window,
                 .title = QStringLiteral("Snapshot - 16:02:00 to 16:12:00"),
                 .startTime = window->front().timestamp,
                 .endTime = window->back().timestamp});
            graph.setAutoFillBackground(true);
            graph.setPalette(kit::ThemeService::registered()->palette());
            // These calls flip the state of a variable rather than set it, so their effect depends
            // on what the notifier starts with. The graph is new for each theme, so the flips do
            // not add up.
            graph.notifier().toggleVariable(QStringLiteral("distance"));
            graph.notifier().toggleVariable(QStringLiteral("pace"));
            graph.notifier().setVariableAxisSide(QStringLiteral("power"), YAxisSide::Right);
            graph.resize(900, 640);
            graph.show();
            tavrolo::testing::settleEvents();
            shot = graph.grab().toImage();
        });
    EXPECT_FALSE(path.isEmpty());
}

} // namespace
} // namespace tavrolo::training_charts
