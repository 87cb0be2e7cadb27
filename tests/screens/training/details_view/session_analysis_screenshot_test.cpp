/*
 * Lays out a page with a power curve section, a climbs section and a race block, and shoots it in
 * both themes under one image name. The inputs are made up in code: curves from a formula, climbs
 * by running the detector over a generated ride, race predictions and detection from a generated
 * run. The curve data reaches its section through a coroutine, so the grab has to wait until that
 * section reports itself loaded and the event loop has settled.
 */
#include "features/training/climbs/session_climbs.h"
#include "features/training/sample_builders.h"
#include "screens/training/details_view/session_analysis_slots.h"
#include "screens/training/details_view/session_climbs_section.h"
#include "screens/training/details_view/session_figures.h"
#include "screens/training/details_view/session_power_curve_section.h"
#include "support/event_turns.h"
#include "support/screenshots.h"
#include "ui_kit/gallery/themed_gallery_test.h"
#include "ui_kit/kit/theme_service.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::training_details_view {
namespace {

using namespace std::chrono_literals;
using namespace training;
using namespace training::testing;

// Watts fall towards `cp` as the duration grows. The 25 added to the seconds keeps short efforts
// plausible: with 248 and 15500, a 5 s effort gives 248 + 15500 / 30, about 765 W, where dividing
// by 5 alone would give 3348 W.
std::vector<PowerCurvePoint> shotCurve(double cp, double wPrime)
{
    std::vector<PowerCurvePoint> points;
    for (const std::int64_t seconds : powerCurveDurations) {
        PowerCurvePoint point;
        point.durationSeconds = seconds;
        point.watts = cp + wPrime / static_cast<double>(seconds + 25);
        points.push_back(point);
    }
    return points;
}

// Ignores the session it is given. The session's curve has the smallest value of both parameters,
// so it runs below the three comparison curves. The 90-day and previous-year curves cross at 75 s,
// where 17000 / 100 + 262 and 18000 / 100 + 252 both make 432 W.
QCoro::Task<SessionPowerCurveData> fixtureCurves(TrainingSession)
{
    SessionPowerCurveData data;
    data.weightKg = 72.0;
    data.session.points = shotCurve(248.0, 15500.0);
    data.session.model = PowerCurveCpModel{248.0, 15500.0};
    data.session.eftp = 236.0;
    data.comparison.allTime.points = shotCurve(275.0, 19000.0);
    data.comparison.last90Days.points = shotCurve(262.0, 17000.0);
    data.comparison.previousYear.points = shotCurve(252.0, 18000.0);
    co_return data;
}

/// A 40-minute ride over two hills: a long 5 % climb and a steep short one.
TrainingSession hillyRide()
{
    LapOptions lap;
    const std::size_t count = 2400;
    lap.distanceSamples = regularSeries<double>(count, 1.0, [](std::size_t i) { return i * 7.0; });
    // The pieces meet without a step: 100 + 0.05 * 8000 = 500 m at the first top and 500 - 0.1 *
    // 3000 = 200 m in the dip. The second hill stops rising at 580 m, about 4222 m after the dip,
    // and the rest of the 16,793 m is flat.
    lap.altitudeSamples = regularSeries<double>(count, 1.0, [](std::size_t i) {
        const double d = i * 7.0;
        if (d < 8000.0) {
            return 100.0 + 0.05 * d;
        }
        if (d < 11000.0) {
            return 500.0 - 0.1 * (d - 8000.0);
        }
        return 200.0 + std::min(0.09 * (d - 11000.0), 380.0);
    });
    return sessionOf(
        QStringLiteral("Cycling"), static_cast<std::int64_t>(count), {{lapOf(2400, lap)}});
}

/// A 10,150 m run of 45 minutes at an average heart rate of 172.
TrainingSession racedRun()
{
    LapOptions lap;
    lap.hrSamples = constantSeries<std::int64_t>(10, 1.0, 172);
    return sessionOf(QStringLiteral("Running"), 2700, {{lapOf(2700, lap)}})
        .copyWith({.id = QStringLiteral("run-1"), .totalDistance = 10150.0, .hrAverage = 172});
}

class SessionAnalysisScreenshotTest : public gallery::ThemedGalleryTest
{};

TEST_F(SessionAnalysisScreenshotTest, PowerCurveClimbsAndRacePredictionsInLightAndDark)
{
    const std::vector<climbs::DetectedClimb> climbs = climbs::detectSessionClimbs(hillyRide());
    ASSERT_EQ(climbs.size(), 2U);
    const QString path =
        shootInBothThemes(QStringLiteral("session_analysis_sections.png"), [&](QImage &shot) {
            QWidget page;
            paintInTheme(page);
            auto *column = new QVBoxLayout(&page);
            column->setContentsMargins(16, 16, 16, 16);
            column->setSpacing(16);
            auto *power = new SessionPowerCurveSection(hillyRide(), &fixtureCurves);
            column->addWidget(power);
            column->addWidget(new SessionClimbsSection(climbs));
            column->addWidget(new SessionRaceBlock(racedRun().id(),
                                                   racePredictionsForSession(racedRun()),
                                                   raceDetectionForSession(racedRun(), 190.0),
                                                   nullptr,
                                                   {[] {}, [] {}}));
            column->addStretch();
            page.resize(720, 940);
            page.show();
            // A timeout returns from this lambda alone and leaves `shot` unassigned, so a
            // half-loaded page is not grabbed.
            ASSERT_TRUE(QTest::qWaitFor([&] { return power->isLoaded(); }));
            tavrolo::testing::settleEvents(10);
            shot = page.grab().toImage();
        });
    EXPECT_FALSE(path.isEmpty());
}

} // namespace
} // namespace tavrolo::training_details_view
