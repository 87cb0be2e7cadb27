/*
 * Builds a page of training charts from computed data, hovers three of them and takes a picture of
 * the page in the light and the dark theme. Free functions make the inputs: daily loads, power
 * curves, zones, heart-rate samples and power zone times. ChartsPage lays the charts out in two
 * columns when constructed, and hover() relies on that finished layout because it measures a plot
 * in pixels. The page is built inside the picture callback, as its colours are read from the theme
 * during construction. Two more tests check empty input and row order without taking a picture.
 */
#include "features/training/zones/zone_calculator.h"
#include "screens/common_components/query_widgets/bar_list/tavrolo_bar_row_list.h"
#include "screens/training/charts/cumulative_hr_zone_time_chart.h"
#include "screens/training/charts/efficiency_trend_chart.h"
#include "screens/training/charts/hover_line_chart_area.h"
#include "screens/training/charts/power_curve_chart.h"
#include "screens/training/charts/training_load_chart_card.h"
#include "screens/training/charts/zone_distribution_chart.h"
#include "screens/training/charts/zone_graph.h"
#include "support/event_turns.h"
#include "support/screenshots.h"
#include "ui_kit/chart_core/chart_hover_controller.h"
#include "ui_kit/charts/chart_trackball_overlay.h"
#include "ui_kit/gallery/themed_gallery_test.h"
#include "ui_kit/kit/theme_service.h"

#include <QGridLayout>
#include <QLabel>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace tavrolo::training_charts {
namespace {

using std::chrono::seconds;

// A fixed moment keeps the pictures independent of the day the test runs. The ride samples, the
// power curve's session dates and the efficiency trend are all counted from it.
const common::DateTime rideStart = common::DateTime::local(2024, 6, 1, 7, 15);

// Four weeks of load that end on the day before the ride. Both trends are running averages that
// move a seventh or a twenty-eighth of the way towards each day's load, so the order of the days
// matters.
std::vector<TrainingLoadChartPoint> loadDays()
{
    std::vector<TrainingLoadChartPoint> points;
    double acute = 45;
    double chronic = 40;
    for (int day = 0; day < 28; ++day) {
        // Each seventh day is a rest day with no load; the others lie between 30 and 75. Day 0 has
        // load 30, which moves acute from 45 to about 42.9 and chronic from 40 to about 39.6.
        const double load = day % 7 == 6 ? 0 : 30 + 45 * std::abs(std::sin(day * 1.3));
        acute += (load - acute) / 7;
        chronic += (load - chronic) / 28;
        points.push_back(
            {.date = common::DateTime::local(2024, 5, 4).add(std::chrono::hours(24 * day)),
             .load = load,
             .shortTerm = acute,
             .longTerm = chronic});
    }
    return points;
}

std::vector<PowerCurveSeriesData> curves()
{
    // One value for each entry of powerCurveDurations, in the same order. The loop indexes this
    // array by that list's size, so a longer list needs more values here.
    const double best[] = {960, 790, 610, 455, 385, 322, 296, 276, 263, 246};
    std::vector<training::PowerCurvePoint> season;
    std::vector<training::PowerCurvePoint> lastYear;
    for (std::size_t i = 0; i < training::powerCurveDurations.size(); ++i) {
        const auto seconds = training::powerCurveDurations[i];
        season.push_back({.durationSeconds = seconds,
                          .watts = best[i],
                          .sessionStartAt = rideStart.subtract(std::chrono::hours(24 * (i * 3)))});
        // Last year's curve runs below the season's and closes in on it with longer durations: the
        // first point is 960 * 0.88 = 844.8 W, the second 790 * 0.89 = 703.1 W.
        lastYear.push_back({.durationSeconds = seconds,
                            .watts = best[i] * (0.88 + 0.01 * static_cast<double>(i)),
                            .sessionStartAt = rideStart.subtract(std::chrono::hours(24 * 365))});
    }
    return {{.label = QStringLiteral("Last 90 days"), .color = {0xFF2196F3U}, .points = season},
            {.label = QStringLiteral("2023"), .color = {0xFFF59E0BU}, .points = lastYear}};
}

std::vector<settings::HeartRateZone> sixZones()
{
    auto zones = settings::defaultHeartRateZones();
    // The default top zone reaches 180, so it is cut to 176 to let the sixth start at 177 without
    // an overlap.
    zones.back().upperBound = 176;
    zones.push_back({.name = QStringLiteral("Zone 6"), .lowerBound = 177, .upperBound = 200});
    return zones;
}

/// An hour of riding: a warm-up, five hard efforts and a cool-down, one sample every 5 s.
training::IntSeries rideHeartRates()
{
    training::IntSeries::Builder builder;
    for (int i = 0; i < 720; ++i) {
        const double minute = i / 12.0;
        double hr = 105 + minute * 3;
        // The 36 minutes from 12 to 48 hold five cycles of 7.2 minutes, the first half of each
        // hard and the second at 140. Minute 20 is 0.8 into its cycle and therefore hard; minute
        // 16 is 4.0 into its cycle and easy. The hard parts swing between 154 and 182, enough to
        // reach the sixth zone.
        if (minute >= 12 && minute < 48) {
            hr = std::fmod(minute - 12, 7.2) < 3.6 ? 168 + 14 * std::sin(minute) : 140;
        } else if (minute >= 48) {
            hr = 150 - (minute - 48) * 3;
        }
        builder.insert(rideStart.add(seconds(i * 5)), static_cast<std::int64_t>(std::lround(hr)));
    }
    return std::move(builder).build();
}

training::ZoneMap<common::Microseconds> powerTimes(const std::vector<settings::PowerZone> &zones)
{
    std::vector<zones::ZoneInputSample> samples;
    // One more sample than there are 5 s steps in an hour: 721 samples enclose 720 steps, which is
    // the 3600 s that the power zone graph gets as its total.
    for (int i = 0; i < 721; ++i) {
        // A base of 150 to 270 W, with 180 W added for 12 samples out of every 90, which is one
        // minute in every seven and a half.
        const double watts = 150 + 120 * std::abs(std::sin(i / 40.0)) + (i % 90 < 12 ? 180 : 0);
        samples.push_back({{"timestamp",
                            QString::number(rideStart.add(seconds(i * 5)).millisecondsSinceEpoch())
                                .toStdString()},
                           {"value", watts}});
    }
    return powerZoneTimeMap(zones, zones::calculatePowerZoneDurations(samples, zones, 250));
}

// Returns a label without a parent; the layout it is added to hands it to the page. Font and
// colour are taken from the current theme once, so a label made before a theme change keeps the
// old look.
QLabel *heading(const QString &text)
{
    auto *label = new QLabel(text);
    const auto &style = kit::ThemeService::current().app.text.titleSmall;
    label->setFont(style.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style.color);
    label->setPalette(palette);
    return label;
}

// The page owns every chart through Qt's parent links. The three raw pointers are only for
// reaching the charts that get hovered and must not be used once the page is gone.
struct ChartsPage
{
    std::unique_ptr<QWidget> page = std::make_unique<QWidget>();
    TrainingLoadChartCard *load = nullptr;
    PowerCurveChart *curve = nullptr;
    CumulativeHRZoneTimeChart *cumulative = nullptr;

    ChartsPage()
    {
        page->setAutoFillBackground(true);
        QPalette palette = page->palette();
        palette.setColor(QPalette::Window, kit::ThemeService::current().app.pageBackground);
        page->setPalette(palette);
        auto *grid = new QGridLayout(page.get());
        grid->setHorizontalSpacing(24);
        grid->setVerticalSpacing(6);
        auto *left = new QVBoxLayout;
        auto *right = new QVBoxLayout;
        grid->addLayout(left, 0, 0);
        grid->addLayout(right, 0, 1);

        load = new TrainingLoadChartCard({.title = QStringLiteral("Training load \u00b7 28d"),
                                          .points = loadDays(),
                                          .loadLabel = QStringLiteral("Load"),
                                          .shortTermLabel = QStringLiteral("Trend (7d avg)"),
                                          .longTermLabel = QStringLiteral("Trend (28d avg)")});
        left->addWidget(load);
        left->addWidget(
            new TrainingLoadChartCard({.title = QStringLiteral("Daily load + projected ATL/CTL"),
                                       .points = loadDays(),
                                       .loadLabel = QStringLiteral("Load"),
                                       .shortTermLabel = QStringLiteral("ATL 7d"),
                                       .longTermLabel = QStringLiteral("CTL 42d"),
                                       .height = 88,
                                       .compact = true}));
        left->addWidget(heading(QStringLiteral("Power curve")));
        curve = new PowerCurveChart({.series = curves(), .weightKg = 70, .height = 300});
        left->addWidget(curve);
        left->addWidget(heading(QStringLiteral("Efficiency trend")));
        std::vector<efficiency_trend::EfficiencyTrendPoint> trend;
        for (int i = 0; i < 12; ++i) {
            // Weekly points from twelve weeks before the ride to one week before it, oldest first.
            // The value starts at 1.32 and drifts down to about 1.17, with a small wave on top.
            trend.push_back({.date = rideStart.subtract(std::chrono::hours(24 * 7 * (12 - i))),
                             .value = 1.32 - 0.012 * i + 0.02 * std::sin(i)});
        }
        left->addWidget(new EfficiencyTrendChart(
            std::move(trend), QString(), QStringLiteral("HR-Pace Factor"), 140));
        left->addStretch(1);

        right->addWidget(heading(QStringLiteral("Heart rate zone time accumulation")));
        cumulative = new CumulativeHRZoneTimeChart(
            zones::HRZoneTimeCalculator::accumulate(rideHeartRates(), sixZones(), rideStart));
        right->addWidget(cumulative);
        right->addWidget(heading(QStringLiteral("Time in zones")));
        // These times add up to exactly the 3600 s given as the total. The pace times below add up
        // to 2760 s, so that graph also shows a session with 840 s in no listed zone.
        training::ZoneMap<common::Microseconds> hrTimes{{QStringLiteral("Zone 1"), seconds(410)},
                                                        {QStringLiteral("Zone 2"), seconds(620)},
                                                        {QStringLiteral("Zone 3"), seconds(1140)},
                                                        {QStringLiteral("Zone 4"), seconds(905)},
                                                        {QStringLiteral("Zone 5"), seconds(525)}};
        right->addWidget(new ZoneGraph(
            ZoneGraphData::heartRate(seconds(3600), hrTimes, settings::defaultHeartRateZones())));
        training::ZoneMap<common::Microseconds> paceTimes{
            {QStringLiteral("Zone 2"), seconds(1500)}, {QStringLiteral("Zone 3"), seconds(1260)}};
        right->addWidget(new ZoneGraph(
            ZoneGraphData::pace(seconds(3600),
                                false,
                                paceTimes,
                                settings::defaultPaceZones(settings::SpeedUnit::meters))));
        const auto powerZones = settings::defaultPowerZones();
        right->addWidget(
            new ZoneGraph(ZoneGraphData::power(seconds(3600), powerZones, powerTimes(powerZones))));
        right->addWidget(heading(QStringLiteral("Efficiency by heart rate")));
        std::vector<optimal_zone::ZoneDataPoint> buckets;
        // The last factor is a filler that is never read, because bucket 4 gets no value at all
        // and so shows a bucket without data. The optimal mark is set by hand on bucket 2, which
        // has the lowest factor, 1.29.
        const double factors[] = {1.41, 1.33, 1.29, 1.36, 0};
        for (int i = 0; i < 5; ++i) {
            buckets.push_back({.zoneMinBpm = 120 + i * 10,
                               .zoneMaxBpm = 130 + i * 10,
                               .avgPaceFactor = i == 4 ? std::nullopt : std::optional(factors[i]),
                               .dataPointCount = 5 + i,
                               .isOptimal = i == 2});
        }
        right->addWidget(
            new ZoneDistributionChart(buckets, QStringLiteral("HR-Pace Factor"), 160, 360));
        right->addStretch(1);
        page->resize(940, 1080);
        page->show();
        // The layout has to be finished before hover() asks for the plot width.
        tavrolo::testing::settleEvents();
    }

    void hover()
    {
        // The load card takes a pixel offset within its plot, while the other two take a value on
        // their x axis. The power curve's axis is the base-10 logarithm of the seconds, so 20
        // minutes is log10(1200), about 3.08.
        load->hoverAt(load->plotArea().width() * 0.62);
        curve->chartArea()->hoverController().showAtX(std::log10(1200.0));
        cumulative->chartArea()->hoverController().showAtX(1500);
        tavrolo::testing::settleEvents();
    }
};

using SessionChartsScreenshotTest = gallery::ThemedGalleryTest;

TEST_F(SessionChartsScreenshotTest, LoadPowerZoneAndEfficiencyChartsInLightAndDark)
{
    const QString path =
        shootInBothThemes(QStringLiteral("training_session_charts.png"), [&](QImage &shot) {
            // Built inside the callback so that the charts pick up the theme being photographed.
            // The checks run before the grab and make sure that all three hover cards are really
            // in the picture.
            ChartsPage charts;
            charts.hover();
            EXPECT_TRUE(charts.curve->chartArea()->trackball()->cardRect());
            EXPECT_TRUE(charts.cumulative->chartArea()->trackball()->cardRect());
            EXPECT_TRUE(charts.load->tooltipRect());
            shot = charts.page->grab().toImage();
        });
    EXPECT_FALSE(path.isEmpty());
}

TEST_F(SessionChartsScreenshotTest, EmptyInputsTakeNoSpaceOrShowTheirMessage)
{
    // A series that has a label but no points counts as empty: the chart asks for no space and
    // builds no chart area.
    PowerCurveChart curve({.series = {{.label = QStringLiteral("None")}}, .height = 340});
    EXPECT_EQ(curve.sizeHint(), QSize(0, 0));
    EXPECT_EQ(curve.chartArea(), nullptr);

    CumulativeHRZoneTimeChart cumulative({});
    EXPECT_EQ(cumulative.chartArea(), nullptr);
    auto *message = cumulative.findChild<QLabel *>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QStringLiteral("No HR zone data available"));
    EXPECT_EQ(cumulative.height(), 250);

    // Without zones there is no bar list, but the widget keeps its height of 160. Zones without
    // times do give a list, as the next test shows.
    ZoneGraph zones(ZoneGraphData::heartRate(seconds(60), {}, {}));
    EXPECT_EQ(zones.barList(), nullptr);
    EXPECT_EQ(zones.height(), 160);

    ZoneDistributionChart distribution({}, QStringLiteral("HR-Pace Factor"), 160, 360);
    EXPECT_EQ(distribution.barList(), nullptr);
    EfficiencyTrendChart trend({}, QString(), QStringLiteral("HR-Pace Factor"), 140);
    EXPECT_EQ(trend.graph(), nullptr);
    EXPECT_EQ(trend.maximumHeight(), 0);
}

TEST_F(SessionChartsScreenshotTest, TheZoneGraphPutsTheHighestZoneOnTop)
{
    // With no time in any zone the rows still appear, and the first displayed row is the last of
    // the default zones.
    ZoneGraph graph(ZoneGraphData::heartRate(seconds(60), {}, settings::defaultHeartRateZones()));
    ASSERT_NE(graph.barList(), nullptr);
    EXPECT_EQ(graph.barList()->displayRows().front().hoverTitle,
              QStringLiteral("Zone 5 (172-180)"));
}

} // namespace
} // namespace tavrolo::training_charts
