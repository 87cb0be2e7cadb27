/*
 * Renders the session details page and several of its parts to images, once in light and once in
 * dark, and saves the two side by side. A test prepares its data first and then passes
 * saveInBothThemes a lambda that builds the widgets and hands them to grabThemed, which shows
 * them, waits for a readiness check and grabs the picture. The widgets are built inside the
 * lambda, after the theme is switched, so the dark shot starts from new ones. The tests check that
 * pictures come out and are saved, not how they look.
 */
#include "details_view_fakes.h"
#include "features/training/fit_parser/fit_parser.h"
#include "features/training/load/daily_effort_aggregator.h"
#include "features/training/recorded_session.h"
#include "features/training/sample_builders.h"
#include "screens/training/charts/cumulative_hr_zone_time_chart.h"
#include "screens/training/details_view/session_analysis_sections.h"
#include "screens/training/details_view/session_efficiency_section.h"
#include "screens/training/details_view/session_figures.h"
#include "screens/training/details_view/session_hr_accumulation.h"
#include "screens/training/details_view/session_laps_table.h"
#include "screens/training/details_view/session_map_header.h"
#include "screens/training/details_view/session_statistics_view.h"
#include "screens/training/details_view/training_session_details.h"
#include "support/event_turns.h"
#include "support/fixtures.h"
#include "support/screenshots.h"
#include "ui_kit/content_widgets/circular_progress_widget.h"
#include "ui_kit/gallery/themed_gallery_test.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/maps/generated_tile_provider.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace tavrolo::training_details_view {
namespace {

const QString recordedRun = QStringLiteral("python-fitparse/garmin-fenix-5-run.fit");

std::optional<training::TrainingSession> readRun()
{
    return training::testing::readRecordedSession(recordedRun);
}

// Paints the widget on the current theme's background and grabs it once it is ready.
QImage grabThemed(
    QWidget &widget, QSize size, const std::function<bool()> &ready = [] { return true; })
{
    widget.setAutoFillBackground(true);
    // The palette is read at this point, so the theme must be switched before the call.
    widget.setPalette(kit::ThemeService::registered()->palette());
    widget.resize(size);
    widget.show();
    // qWaitFor handles events while it polls and gives up after five seconds by default; the null
    // image then tells the caller that the widget was not ready.
    if (!QTest::qWaitFor(ready)) {
        return {};
    }
    tavrolo::testing::settleEvents();
    return widget.grab().toImage();
}

class SessionDetailsScreenshotTest : public gallery::ThemedGalleryTest
{
protected:
    // Shoots in light then dark and saves the pair side by side under `name`.
    void saveInBothThemes(const QString &name, const std::function<QImage()> &shoot)
    {
        QImage shots[2];
        for (const bool dark : {false, true}) {
            m_theme->setDarkMode(dark);
            shots[dark ? 1 : 0] = shoot();
            // The assertion ends this helper at the first null shot, so no pair is saved with a
            // side missing; the calling test still fails.
            ASSERT_FALSE(shots[dark ? 1 : 0].isNull());
        }
        EXPECT_FALSE(gallery::saveSideBySide(shots[0], shots[1], name).isEmpty());
    }
};

TEST_F(SessionDetailsScreenshotTest, ARecordedRunInLightAndDark)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRun);
    const auto run = readRun();
    ASSERT_TRUE(run);
    saveInBothThemes(QStringLiteral("session_details_run.png"), [&run] {
        // Declared before the page so that it outlives it: locals are destroyed in reverse order.
        runtime::ServiceRegistry registry;
        testing::putAthleteSettingsStore(registry);
        registry.put<SessionMapTiles>(std::make_shared<SessionMapTiles>(
            SessionMapTiles{[] { return new maps::GeneratedTileProvider; }}));
        TrainingSessionDetails page(*run, registry);
        QElapsedTimer shown;
        shown.start();
        // The profile's area grows in when first shown.
        return grabThemed(page, QSize(1000, 1300), [&page, &shown] {
            // The load must be over, the figures there and a second gone since just before show(),
            // which is well inside the five-second wait.
            return !page.controller().isLoading() && page.figures() != nullptr
                   && shown.elapsed() > 1000;
        });
    });
}

TEST_F(SessionDetailsScreenshotTest, StatisticsOfARecordedRunInLightAndDark)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRun);
    const auto run = readRun();
    ASSERT_TRUE(run);
    saveInBothThemes(QStringLiteral("session_statistics_run.png"), [&run] {
        SessionStatisticsView view(*run, false);
        return grabThemed(view, QSize(600, view.sizeHint().height()));
    });
}

// A 40-minute ride in two laps: power steady at 200 W while the heart rate drifts up, effort
// scores and pedalling dynamics.
training::TrainingSession driftingRide()
{
    using namespace training::testing;
    // `first` is the lap's offset in seconds from the start of the ride, so the second lap's
    // samples run from 1200 to 2399.
    const auto lap = [](std::size_t first, double power) {
        training::LapOptions options;
        const auto at = [first](std::size_t i) { return static_cast<double>(first + i); };
        training::IntSeries::Builder heartRate;
        training::RealSeries::Builder watts;
        for (std::size_t i = 0; i < 1200; ++i) {
            // Integer division adds a beat per minute over the whole ride: 128 at the start, 128 +
            // 2399 / 60 = 167 at the end.
            heartRate.insert(atSecond(at(i)), static_cast<std::int64_t>(128 + (first + i) / 60));
            // The watts ripple by 0 to 6 in steps of one, which is why powerMax is set to power +
            // 6.
            watts.insert(atSecond(at(i)), power + static_cast<double>(i % 7));
        }
        options.hrSamples = std::move(heartRate).build();
        options.powerSamples = std::move(watts).build();
        // The score grows within a lap and ends at 88, so the two laps bring 176 to the ride.
        options.effortScoreSamples = seriesAt<double>({at(0), at(1199)}, {1.0, 88.0});
        options.leftRightBalanceSamples = seriesAt<double>({at(0), at(1)}, {47.0, 47.5});
        options.leftTorqueEffectivenessSamples = seriesAt<double>({at(0)}, {72.0});
        options.rightTorqueEffectivenessSamples = seriesAt<double>({at(0)}, {68.0});
        options.leftPedalSmoothnessSamples = seriesAt<double>({at(0)}, {22.0});
        options.rightPedalSmoothnessSamples = seriesAt<double>({at(0)}, {24.0});
        options.totalDistance = 12400.0;
        options.hrAverage = 140;
        options.hrMax = 152;
        options.powerAverage = power;
        options.powerMax = power + 6.0;
        return lapOf(1200, options);
    };
    return sessionOf(QStringLiteral("Cycling"), 2400, {{lap(0, 200.0), lap(1200, 205.0)}});
}

TEST_F(SessionDetailsScreenshotTest, TheAnalysisSectionsOfARideInLightAndDark)
{
    const training::TrainingSession ride = driftingRide();
    auto figures = std::make_shared<SessionFigures>(
        computeSessionFigures(ride, {.maxHeartRate = 185, .ftp = 240}));
    ASSERT_TRUE(figures->drSeiler);
    // Six weeks of steady days before the ride, so the impact tiles have a model to move.
    load::DatedValues efforts;
    const common::DateTime today = ride.startTime().toLocal().startOfDay();
    for (int day = 1; day <= 42; ++day) {
        // Days 7, 14, 21, 28, 35 and 42 are rest days, which leaves 36 days of 70. The day of the
        // ride has no entry, so its effort comes in solely through effortImpact.
        efforts[today.subtract(std::chrono::hours(24 * day))] = day % 7 == 0 ? 0.0 : 70.0;
    }
    figures->impact = effortImpact(load::DailyEffortAggregator::calculateTrainingLoad(efforts),
                                   ride.startTime(),
                                   figures->totalEffort);
    // A power factor sliding over the weeks before, and a ride that ended faster.
    std::vector<efficiency_trend::EfficiencyTrendPoint> trend;
    for (int day = 1; day <= 12; ++day) {
        // Oldest first: day 1 lands twelve days before the ride with 1.55 - 0.02 + 0.015 = 1.545,
        // day 12 on the day before it with 1.55 - 0.24 + 0 = 1.31.
        trend.push_back({today.subtract(std::chrono::hours(24 * (13 - day))),
                         1.55 - 0.02 * day + (day % 3) * 0.015});
    }
    split_analysis::SplitAnalysis split;
    split.splitType = split_analysis::SplitType::Negative;
    split.firstHalfDuration = std::chrono::seconds(20 * 60 + 7);
    split.secondHalfDuration = std::chrono::seconds(19 * 60 + 31);
    // Agrees with the halves: 1171 s against 1207 s is 36 s less, about 3 percent of the first
    // half.
    split.differencePercent = -3.0;
    *figures = withEfficiencyReads(*figures, trend, split);
    const auto bucket = [](int min, double factor, int count) {
        return optimal_zone::ZoneDataPoint{.zoneMinBpm = min,
                                           .zoneMaxBpm = min + 10,
                                           .avgPowerFactor = factor,
                                           .dataPointCount = count,
                                           .isOptimal = min == 140};
    };
    // Made by hand instead of looked up. The confidences are counts over 30: 14 / 30 for the zone
    // and all time, 6 / 30 = 0.2 for the recent one.
    figures->optimalZone = OptimalZoneCardData{
        .zone = {.zoneMinBpm = 140,
                 .zoneMaxBpm = 150,
                 .dataPointCount = 14,
                 .confidence = 14 / 30.0},
        .distribution = {bucket(120, 1.32, 6),
                         bucket(130, 1.41, 9),
                         bucket(140, 1.52, 14),
                         bucket(150, 1.38, 7)},
        .comparison = {.allTime = optimal_zone::OptimalZoneResult{140, 150, 14, 14 / 30.0},
                       .recent = optimal_zone::OptimalZoneResult{130, 140, 6, 0.2}}};
    // For a ride a falling power factor counts as a decline and brings advice; an empty list would
    // leave that part out of the picture.
    ASSERT_FALSE(figures->recommendations.empty());
    saveInBothThemes(QStringLiteral("session_sections_ride.png"), [&] {
        QWidget column;
        auto *layout = new QVBoxLayout(&column);
        layout->setContentsMargins(32, 32, 32, 32);
        layout->addWidget(new SessionEfficiencySection(figures, false));
        layout->addWidget(new SessionEffortSection(figures));
        layout->addWidget(new SessionBiomechanicsSection(figures));
        layout->addWidget(new SessionLapsTable(ride, false, false));
        layout->addStretch();
        return grabThemed(column, QSize(900, 1900), [&column] {
            const auto gauges = column.findChildren<content_widgets::CircularProgressWidget *>();
            // Gauges still moving would be caught half filled. With no gauges at all none_of is
            // true and the wait ends at once.
            return std::ranges::none_of(gauges, [](auto *gauge) { return gauge->isAnimating(); });
        });
    });
}

TEST_F(SessionDetailsScreenshotTest, TheHeartRateAccumulationInLightAndDark)
{
    // An hour climbing through the zones, with a steady middle.
    const training_charts::SessionSamplesLoader loader =
        [](QString, QStringList variables) -> QCoro::Task<training::VariableSamples> {
        co_return training::VariableSamples{
            {variables.front(),
             training::testing::regularSeries<std::int64_t>(3600, 1.0, [](std::size_t i) {
                 const auto minute = static_cast<std::int64_t>(i / 60);
                 // 105 rising by 2 a minute to 143, then 148 from minute 20 to 44, then 150 rising
                 // by 1 to 164 in the last minute.
                 return minute < 20 ? 105 + minute * 2 : minute < 45 ? 148 : 150 + (minute - 45);
             })}};
    };
    saveInBothThemes(QStringLiteral("session_hr_accumulation.png"), [&] {
        QWidget column;
        auto *layout = new QVBoxLayout(&column);
        layout->setContentsMargins(32, 32, 32, 32);
        auto *block =
            new SessionHrAccumulation(settings::AthleteSettings{}, loader, QStringLiteral("s1"));
        layout->addWidget(block);
        layout->addStretch();
        return grabThemed(column, QSize(900, 420), [block] {
            // The chart is created once the loader has answered, so its presence is the sign that
            // the block can be shot.
            return block->findChild<training_charts::CumulativeHRZoneTimeChart *>() != nullptr;
        });
    });
}

} // namespace
} // namespace tavrolo::training_details_view
