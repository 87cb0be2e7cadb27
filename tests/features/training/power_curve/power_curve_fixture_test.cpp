/*
 * Runs the power calculations on a real recorded ride instead of made-up series. The FIT file is
 * parsed into a session, the power of all its laps is joined into one series, and that series
 * feeds the curve, the model, the threshold estimate and normalized power. As the exact values are
 * not known in advance, the checks cover relations that must hold between the results.
 */
#include "features/training/effort/training_load_calculator.h"
#include "features/training/fit_parser/fit_parser.h"
#include "features/training/power_curve/power_curve_cp_model_fitter.h"
#include "features/training/power_curve/power_curve_eftp_estimator.h"
#include "features/training/power_curve/power_curve_mmp_calculator.h"
#include "support/file_io.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::training {
namespace {

// Gives nullopt for an empty read, a failed parse and a parse that yields no session, so the
// caller needs one check.
std::optional<TrainingSession> parsedFixture(const char *relative)
{
    const std::vector<std::uint8_t> bytes = tavrolo::testing::readFileByteVector(
        tavrolo::testing::fixturePath(QString::fromLatin1(relative)));
    if (bytes.empty()) {
        return std::nullopt;
    }
    auto result = fit_parser::parseFit(bytes);
    if (!result || !result->has_value()) {
        return std::nullopt;
    }
    // The first star opens the parse result, the second the optional session in it; both were
    // checked above.
    return **result;
}

// Windows may cross lap borders, so the laps have to be joined before the curve is computed.
RealSeries allPower(const TrainingSession &session)
{
    RealSeries::Builder builder;
    for (const auto &subSession : session.sessions()) {
        for (const auto &lap : subSession.laps()) {
            const auto &power = lap.powerSamples();
            for (std::size_t i = 0; i < power.size(); ++i) {
                builder.insert(power.timeAt(i), power.valueAt(i));
            }
        }
    }
    return std::move(builder).build();
}

TEST(PowerCurveFixtureTest, RideWithPowerPedalsGivesAFullCurve)
{
    const auto session = parsedFixture("python-fitparse/Edge810-Vector-2013-08-16-15-35-10.fit");
    ASSERT_TRUE(session);
    const RealSeries power = allPower(*session);
    ASSERT_GT(power.size(), 4000U);

    const auto points = PowerCurveMmpCalculator::calculate(
        power, session->id(), session->startTime(), QStringLiteral("cycling"));
    // Seven durations reach up to 600 s, so eight points need at least one of 1200 s or longer.
    ASSERT_GE(points.size(), 8U);
    EXPECT_EQ(points.front().durationSeconds, 5);
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(points[i].durationSeconds);
        EXPECT_TRUE(std::isfinite(points[i].watts));
        EXPECT_GT(points[i].watts, 0.0);
        // An effort may start at the first sample, but not before it.
        EXPECT_FALSE(points[i].effortStartAt.isBefore(power.timeAt(0)));
        if (i > 0) {
            EXPECT_GT(points[i].durationSeconds, points[i - 1].durationSeconds);
        }
    }
    // Over a ride, the best short effort is at least as hard as the best long one.
    EXPECT_GE(points.front().watts, points.back().watts);
    const auto model = PowerCurveCpModelFitter::fit(points);
    EXPECT_TRUE(PowerCurveEftpEstimator::estimate(model, points).has_value());

    const auto np = TrainingLoadCalculator::calculateNormalizedPowerPublic(power);
    ASSERT_TRUE(np);
    EXPECT_GT(*np, 0.0);
    // Normalized power is built from 30 s averages, so it should not exceed the best 5 s effort.
    EXPECT_LE(*np, points.front().watts);
}

} // namespace
} // namespace tavrolo::training
