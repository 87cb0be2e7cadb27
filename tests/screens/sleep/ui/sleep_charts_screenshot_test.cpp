/*
 * Renders two pages of sleep charts in a light and a dark theme and checks that a non-empty
 * picture file results. Both pages draw on the same made-up sine curves and phase list:
 * sampleNight turns them into a Sleep for the single-night charts, nightRow into query rows for
 * the multi-night graph. Each test builds its services, providers and widgets inside the lambda it
 * hands to shootInBothThemes, so nothing is carried from one call to the next. The order inside
 * counts: show the page, let events settle, hover, let events run on, then grab.
 */
#include "features/sleep/sleep_multi_session_graph_provider.h"
#include "screens/common_components/graph/chart_hover_bus_service.h"
#include "screens/sleep/ui/sleep_charts_controller.h"
#include "screens/sleep/ui/sleep_multi_session_graph_view.h"
#include "screens/sleep/ui/sleep_multi_type_chart.h"
#include "screens/sleep/ui/sleep_night_charts.h"
#include "support/event_turns.h"
#include "support/screenshots.h"
#include "tests/features/sleep/sleep_test_nights.h"
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/charts/sleep_multi_type_graph_body.h"
#include "ui_kit/gallery/themed_gallery_test.h"

#include <QFileInfo>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::sleep_ui {
namespace {

using common::DateTime;
using sleep::SleepPhase;

// A night's phases as minutes from its start, in cycles of light, deep, light and REM with a
// short waking towards the morning.
const std::vector<std::pair<int, SleepPhase>> phases{{0, SleepPhase::Awake},
                                                     {12, SleepPhase::Light},
                                                     {35, SleepPhase::Deep},
                                                     {80, SleepPhase::Light},
                                                     {105, SleepPhase::Rem},
                                                     {125, SleepPhase::Light},
                                                     {160, SleepPhase::Deep},
                                                     {190, SleepPhase::Light},
                                                     {230, SleepPhase::Rem},
                                                     {260, SleepPhase::Light},
                                                     {300, SleepPhase::Awake},
                                                     {306, SleepPhase::Light},
                                                     {330, SleepPhase::Rem},
                                                     {370, SleepPhase::Light},
                                                     {420, SleepPhase::Rem},
                                                     {445, SleepPhase::Awake},
                                                     {450, SleepPhase::Awake}};

// A slow wave of about 440 minutes (2π · 70) spans nearly the whole night, with a ripple of about
// 57 minutes on top. The shift moves the slow wave alone, and the result stays between 47 and 61.
// The divisors are reals because an int divisor would cut the curve into steps.
double heartRateAt(int minute, double shift)
{
    return 54 - 5 * std::sin(minute / 70.0 + shift) + 2 * std::sin(minute / 9.0);
}

// Stays between 28 and 68; at minute 0 without a shift it gives 48 + 0 + 4 = 52.
double hrvAt(int minute, double shift)
{
    return 48 + 16 * std::sin(minute / 55.0 + shift) + 4 * std::cos(minute / 7.0);
}

double breathingAt(int minute)
{
    return 14.2 + 0.9 * std::sin(minute / 40.0) + 0.3 * std::cos(minute / 5.0);
}

// The averages and extremes are fixed figures, not worked out from the samples below, so changing
// a curve leaves them as they are. A start at 23:05 plus 450 minutes ends the night at 06:35.
sleep::Sleep sampleNight(const DateTime &start)
{
    sleep::SleepFields f;
    f.id = QStringLiteral("night1");
    f.integration = QStringLiteral("oura");
    f.startTime = start;
    f.endTime = start.add(std::chrono::minutes(450));
    f.hrAvg = 53;
    f.hrMin = 47;
    f.hrMax = 63;
    f.hrvAvg = 48;
    f.hrvMax = 70;
    f.breathingAvg = 14.2;
    f.breathingMin = 13.1;
    f.breathingMax = 15.6;
    f.hrSamples = sleep::testing::sampledEvery<int>(5, start, 450, [](int minute) {
        return static_cast<int>(std::lround(heartRateAt(minute, 0)));
    });
    f.hrvSamples = sleep::testing::sampledEvery<int>(
        5, start, 450, [](int minute) { return static_cast<int>(std::lround(hrvAt(minute, 0))); });
    // Keeps one decimal by rounding tenths: minute 0 gives 14.2 + 0.3 = 14.5. The two series above
    // hold whole numbers and are rounded to those instead of being cut off.
    f.breathingSamples = sleep::testing::sampledEvery<double>(
        5, start, 450, [](int minute) { return std::round(breathingAt(minute) * 10) / 10; });
    f.hypnogram = sleep::testing::hypnogramOf(start, phases);
    return sleep::Sleep(std::move(f));
}

QString phaseText(SleepPhase phase)
{
    // There is no default, so a compiler that warns about unhandled enumerators points here when a
    // phase is added. Awake leaves the switch and shares the final return, which also gives a
    // value outside the enumerators a text.
    switch (phase) {
    case SleepPhase::Rem:
        return QStringLiteral("SleepPhase.rem");
    case SleepPhase::Deep:
        return QStringLiteral("SleepPhase.deep");
    case SleepPhase::Light:
        return QStringLiteral("SleepPhase.light");
    case SleepPhase::Awake:
        break;
    }
    return QStringLiteral("SleepPhase.awake");
}

// A night in the explorer's row form, its heart rate shifted by the night's position.
metric_query::Row nightRow(int index, const DateTime &start, int lengthMinutes)
{
    metric_query::Row row;
    row.set(QStringLiteral("oura.sleep.id"), QStringLiteral("night%1").arg(index));
    row.set(QStringLiteral("oura.sleep.integration"), QStringLiteral("oura"));
    row.set(QStringLiteral("oura.sleep.start_time"), start.millisecondsSinceEpoch());
    metric_query::Row hr;
    // Both ends are included, so 450 minutes give 91 samples. The keys are epoch milliseconds
    // written as text.
    for (int minute = 0; minute <= lengthMinutes; minute += 5) {
        const auto at = start.add(std::chrono::minutes(minute)).millisecondsSinceEpoch();
        // The position shifts the wave and also lifts it by 2 beats a night, which keeps the lines
        // apart: at minute 0 the three nights read 54, 52 and 53.
        hr.set(QString::number(at), std::round(heartRateAt(minute, index * 0.9) + index * 2));
    }
    metric_query::Row hypnogram;
    for (const auto &[minute, phase] : phases) {
        // Stopping at the first late entry relies on the phases being in ascending order. A night
        // of 400 minutes ends with the light phase at 370; the entries at 420, 445 and 450 are
        // left out.
        if (minute > lengthMinutes)
            break;
        // Each later night has its phases 7 minutes further on, so the steps of the three nights
        // don't coincide. The length check above looks at the unshifted minute.
        hypnogram.set(
            QString::number(
                start.add(std::chrono::minutes(minute + index * 7)).millisecondsSinceEpoch()),
            phaseText(phase));
    }
    row.set(QStringLiteral("oura.sleep.hr_samples"), hr);
    row.set(QStringLiteral("oura.sleep.hypnogram"), hypnogram);
    return row;
}

void hoverBody(charts::SleepMultiTypeGraphBody &body, double x)
{
    // The frame turns a time into a pixel of the canvas as laid out now, so the page must be shown
    // and settled before this is called.
    const auto frame = body.canvas().frame();
    // From elsewhere first: a move to where the pointer already is reports nothing.
    QTest::mouseMove(&body.canvas(), QPoint(1, 1));
    QTest::mouseMove(&body.canvas(), QPointF(frame.xToPixel(x), frame.plot.center().y()).toPoint());
}

class SleepChartsScreenshotTest : public gallery::ThemedGalleryTest
{};

TEST_F(SleepChartsScreenshotTest, TheChartsOfOneNightWithTheTableInLightAndDark)
{
    const DateTime start = DateTime::local(2024, 3, 4, 23, 5);
    const sleep::Sleep night = sampleNight(start);
    const QString path =
        shootInBothThemes(QStringLiteral("sleep-night-charts.png"), [&](QImage &shot) {
            // Locals are destroyed in reverse order, so the page and the charts it owns go before
            // the controller, the bus and the registry they work with.
            runtime::ServiceRegistry registry;
            const auto bus = std::make_shared<graph::ChartHoverBusService>();
            registry.put<training_providers::ChartHoverBus>(bus);
            const auto controller = std::make_shared<SleepChartsController>(registry);
            // Margins of 48, the hypnogram's 220 and three charts of 300 take 1168 of the 1420,
            // which leaves 252 for the table and the gaps.
            const auto page = themedPage({900, 1420});
            auto *column = new QVBoxLayout(page.get());
            column->setContentsMargins(24, 24, 24, 24);
            column->setSpacing(16);
            auto *hypnogram = new SleepHypnogramChart(
                night, sleepChartId(SleepChartKind::Hypnogram, night->id), controller, page.get());
            hypnogram->setFixedHeight(220);
            controller->watchPointer(hypnogram, hypnogram->chartId());
            column->addWidget(hypnogram);
            column->addWidget(new SleepMetricStatisticsTable(night, page.get()));
            std::vector<SleepMultiTypeChart *> charts;
            const std::pair<SleepChartKind, const char *> kinds[] = {
                {SleepChartKind::HeartRate, "hr"},
                {SleepChartKind::Hrv, "hrv"},
                {SleepChartKind::Breathing, "breathing"}};
            for (const auto &[kind, key] : kinds) {
                auto *chart = new SleepMultiTypeChart(night,
                                                      sleepChartId(kind, night->id),
                                                      controller,
                                                      {QString::fromLatin1(key)},
                                                      page.get());
                chart->setFixedHeight(300);
                column->addWidget(chart);
                charts.push_back(chart);
            }
            column->addStretch(1);
            page->show();
            tavrolo::testing::settleEvents();
            // The hypnogram and the three charts below the table make four. A failing ASSERT
            // inside the lambda leaves the lambda only; the checks on the path after it still run.
            ASSERT_EQ(bus->subscribers().size(), 4u);
            // The pointer over the heart-rate chart at 02:05 shows that instant on all the others.
            const double at =
                static_cast<double>(start.add(std::chrono::minutes(180)).millisecondsSinceEpoch());
            QEvent enter(QEvent::Enter);
            // The enter event is sent by hand ahead of the move, since entering its region is what
            // makes a chart the active one on the bus.
            QApplication::sendEvent(&charts[0]->pointerRegion(), &enter);
            hoverBody(charts[0]->body(), at);
            tavrolo::testing::settleEvents();
            // The pointer lands on a whole pixel, yet the value must match exactly: the hover
            // settles on a sample's time, and 180 minutes is on the grid of 5. Epoch milliseconds
            // fit a double without loss.
            EXPECT_EQ(charts[0]->body().hoverController().hoveredX(), at);
            EXPECT_EQ(charts[1]->body().hoverController().hoveredX(), at);
            tavrolo::testing::runFor(250);
            shot = page->grab().toImage();
        });
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

TEST_F(SleepChartsScreenshotTest, TheMultiNightGraphOfThreeNightsInLightAndDark)
{
    const std::vector<metric_query::Row> nights{
        nightRow(0, DateTime::local(2024, 3, 4, 23, 5), 450),
        nightRow(1, DateTime::local(2024, 3, 5, 22, 40), 470),
        nightRow(2, DateTime::local(2024, 3, 6, 23, 30), 400)};
    const QString path =
        shootInBothThemes(QStringLiteral("sleep-multi-night-graph.png"), [&](QImage &shot) {
            // The heart rate of the three nights above, their hypnograms as steps below.
            sleep::SleepMultiSessionGraphProvider heartRate;
            heartRate.initialize(nights);
            sleep::SleepMultiSessionGraphProvider stages;
            stages.initialize(nights);
            // The heart rate is already selected after initialize, so this toggle turns it off and
            // the next one turns the hypnogram on. Without it the lower graph would show both.
            stages.toggleVariable(QStringLiteral("hr"));
            stages.toggleVariable(QStringLiteral("hypnogram"));
            const auto page = themedPage({900, 1080});
            auto *column = new QVBoxLayout(page.get());
            column->setContentsMargins(24, 24, 24, 24);
            column->setSpacing(32);
            std::vector<SleepMultiSessionGraph *> graphs;
            for (auto *provider : {&heartRate, &stages}) {
                graphs.push_back(new SleepMultiSessionGraph(*provider, page.get()));
                column->addWidget(graphs.back());
            }
            page->show();
            tavrolo::testing::settleEvents();
            for (SleepMultiSessionGraph *graph : graphs) {
                ASSERT_NE(graph->body(), nullptr);
                // The x axis counts seconds since a night's start, so this is three hours into
                // each night, well within the shortest one of 24000 seconds.
                graph->body()->hoverController().showAtX(3 * 3600);
            }
            // The lower graph's popover open, its checkbox ticked.
            graphs[1]->toggleVisualizations();
            tavrolo::testing::runFor(400);
            ASSERT_NE(graphs[1]->visualizationsPopover(), nullptr);
            shot = page->grab().toImage();
        });
    // Looked at first because the size of a file without a path would say nothing.
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
}

} // namespace
} // namespace tavrolo::sleep_ui
