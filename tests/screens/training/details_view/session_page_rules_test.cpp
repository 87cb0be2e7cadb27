/*
 * Checks the plain rules behind the session page: sport predicates, the compact metric row, the
 * action buttons and the column inset. These functions take values and return values, so no
 * widget, registry or clock is needed here. The sessions come from sessionOf and are then varied
 * by editing a copy of their fields and building a new session from it. Rules with thresholds are
 * written as case tables that hold both sides of the boundary.
 */
#include "features/training/model/training_units.h"
#include "screens/training/details_view/compact_metrics.h"
#include "screens/training/details_view/session_actions.h"
#include "screens/training/details_view/session_page_layout.h"
#include "screens/training/details_view/session_sport_predicates.h"
#include "tests/features/training/sample_builders.h"

#include <gtest/gtest.h>

namespace tavrolo::training_details_view {
namespace {

using training::testing::sessionOf;

TEST(SessionPageRulesTest, SportPredicates)
{
    const struct
    {
        const char *type;
        bool running;
        bool cycling;
    } cases[] = {
        {"Running", true, false},
        {"Trail Run", true, false},
        {"Track", true, false},
        {"E-Bike Ride", false, true},
        {"Cycling", false, true},
        {"Swimming", false, false},
        {"", false, false},
    };

    for (const auto &c : cases) {
        const QString type = QString::fromLatin1(c.type);
        EXPECT_EQ(isRunningSessionType(type), c.running) << c.type;
        EXPECT_EQ(isCyclingSessionType(type), c.cycling) << c.type;
    }
}

// Ten kilometres in one hour. The distance goes in through copyWith; the integration is set on the
// extracted fields, and a new session is built from them.
training::TrainingSession tenKilometres(const QString &integration = QStringLiteral("garmin"))
{
    training::TrainingSessionChanges changes;
    changes.totalDistance = 10'000.0;
    auto session = sessionOf(QStringLiteral("Running"), 3600, {{}}).copyWith(changes);
    training::TrainingSessionFields fields = session.fields();
    fields.integration = integration;
    return training::TrainingSession(fields);
}

TEST(SessionPageRulesTest, DistanceInKilometresAndMilesConvertedOnce)
{
    EXPECT_EQ(distanceMetric(tenKilometres(), false),
              (CompactMetric{"Distance", "10.00", QStringLiteral("km")}));
    // 10,000 m / 1609.344 is 6.2137, shown with two decimals as 6.21.
    EXPECT_EQ(distanceMetric(tenKilometres(), true),
              (CompactMetric{"Distance", "6.21", QStringLiteral("mi")}));

    // This session already holds miles, 6.2137 with the unit "mi". Converting it again would give
    // about 0.004 and show 0.00.
    training::TrainingSessionFields readInMiles = tenKilometres().fields();
    readInMiles.totalDistance = training::metersToMiles(10'000.0);
    readInMiles.distanceUnits = QStringLiteral("mi");
    EXPECT_EQ(distanceMetric(training::TrainingSession(readInMiles), true).value,
              QStringLiteral("6.21"));
}

TEST(SessionPageRulesTest, CompactMetricsInOrderAndPolarLoadsOnlyForPolar)
{
    auto labels = [](const training::TrainingSession &session) {
        QStringList out;
        for (const auto &metric : compactMetricsFor(session, false)) {
            out.append(metric.label);
        }
        return out;
    };
    training::TrainingSessionFields polar = tenKilometres(QStringLiteral("polar")).fields();
    polar.polarCardioLoad = 42.0;
    // The zero load is set on purpose: the expected labels hold Cardio Load for 42.0 and nothing
    // for the muscle load.
    polar.polarMuscleLoad = 0.0;
    polar.caloriesTotal = 512;
    EXPECT_EQ(
        labels(training::TrainingSession(polar)),
        QStringList({"Date", "Integration", "Duration", "Distance", "Calories", "Cardio Load"}));
    // The copy keeps the load of 42.0, so the integration alone decides that the label goes away.
    training::TrainingSessionFields garmin = polar;
    garmin.integration = QStringLiteral("garmin");
    EXPECT_FALSE(labels(training::TrainingSession(garmin)).contains(QStringLiteral("Cardio Load")));

    const auto metrics = compactMetricsFor(tenKilometres(), false);
    // Index 2 is Duration, after Date and Integration; 3600 s reads as 01:00:00.
    EXPECT_EQ(metrics[2].value, QStringLiteral("01:00:00"));
    EXPECT_EQ(sessionTitle(QStringLiteral("Trail Running")), QStringLiteral("Trail running"));
}

TEST(SessionPageRulesTest, ActionsSwitchAtEightHundredFiftyAndNeedTheirServices)
{
    using enum SessionAction;
    const SessionActionServices all{.tags = true, .ai = true};
    const SessionActionServices none{};

    const struct
    {
        double width;
        // A matched route gives viewRoute even when gps is false. With no match, gps decides
        // whether saveAsRoute is offered.
        bool routeMatched;
        bool gps;
        SessionActionServices services;
        // Compared as a vector, so the order of the buttons is checked as well as their presence.
        std::vector<SessionAction> expected;
    } cases[] = {
        {849, false, true, all, {askAi, moreActions}},
        {850, false, true, all, {tagOptions, trim, saveAsRoute, aiAnalysis}},
        {850, false, false, all, {tagOptions, trim, aiAnalysis}},
        {1200, true, false, all, {tagOptions, trim, viewRoute, aiAnalysis}},
        // Without the tag service and the assistant their buttons are not there; "More actions"
        // stays, it holds the trim.
        {849, false, true, none, {moreActions}},
        {850, false, true, none, {trim, saveAsRoute}},
        {850, false, true, {.tags = true}, {tagOptions, trim, saveAsRoute}},
        {850, false, true, {.ai = true}, {trim, saveAsRoute, aiAnalysis}},
    };

    for (const auto &c : cases) {
        EXPECT_EQ(sessionActions(c.width, c.routeMatched, c.gps, c.services), c.expected)
            << c.width << " tags " << c.services.tags << " ai " << c.services.ai;
    }
    EXPECT_EQ(sessionActionTooltip(moreActions), QStringLiteral("More actions"));
}

TEST(SessionPageRulesTest, TheColumnStandsCentred)
{
    const struct
    {
        int canvas;
        bool phone;
        // For a wide canvas the inset is half of what 900 leaves over, but at least 32. At 900 the
        // half is 0, so 32 applies; a phone column keeps 32 even at 2000, where the formula would
        // give 550.
        int inset;
    } cases[] = {
        {1400, false, 250}, // (1400 - 900) / 2
        {964, false, 32},   // exactly 900 between the paddings
        {900, false, 32},   // narrower: the padding stays
        {849, true, 32},
        {2000, true, 32}, // a phone column fills the width
    };

    for (const auto &c : cases) {
        EXPECT_EQ(columnSideInset(c.canvas, c.phone), c.inset) << c.canvas;
    }
}

} // namespace
} // namespace tavrolo::training_details_view
