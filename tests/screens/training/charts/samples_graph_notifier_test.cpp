/*
 * Checks which variables a samples graph offers and how hiding them and choosing their axis sides
 * behave. samplesGraphVariables reads the candidates from chart rows, and the notifier takes such
 * a list in initializeVariables before anything is toggled.
 */
#include "screens/training/charts/samples_graph_notifier.h"

#include "session_chart_fixtures.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tavrolo::training_charts {
namespace {

using testing::LapSamples;
using testing::sessionOf;
using widget_spec::YAxisSide;

const QString altitude = QStringLiteral("altitude");

TEST(SamplesGraphNotifier, VariablesAreThoseWithValuesInCanonicalOrder)
{
    // Heart rate and altitude never share a row here, so one value in one row is enough for a
    // variable to be offered.
    const auto rows =
        buildChartRows(sessionOf({{LapSamples{.hr = {{0, 120}}, .altitude = {{1, 50}}}}}));
    EXPECT_EQ(samplesGraphVariables(rows), (QStringList{testing::hr, altitude}));
    EXPECT_TRUE(samplesGraphVariables({}).isEmpty());
}

TEST(SamplesGraphNotifier, HidingAndAxisSidesReplaceTheirValues)
{
    TrainingSessionSamplesGraphNotifier notifier;
    QSignalSpy changed(&notifier, &TrainingSessionSamplesGraphNotifier::changed);
    notifier.initializeVariables({testing::hr, altitude});
    EXPECT_EQ(notifier.shownVariables(), (QStringList{testing::hr, altitude}));
    // Left is the side a variable has before one is chosen.
    EXPECT_EQ(notifier.axisSides().value(altitude), YAxisSide::Left);

    notifier.setVariableAxisSide(altitude, YAxisSide::Right);
    notifier.toggleVariable(altitude);
    notifier.toggleVariable(testing::hr);
    EXPECT_TRUE(notifier.shownVariables().isEmpty());
    // Altitude returns first on purpose; an order by time of showing would put it ahead of heart
    // rate.
    notifier.toggleVariable(altitude);
    notifier.toggleVariable(testing::hr);
    // Shown again in the variables' order; the side survives hiding.
    EXPECT_EQ(notifier.shownVariables(), (QStringList{testing::hr, altitude}));
    EXPECT_EQ(notifier.axisSides().value(altitude), YAxisSide::Right);
    // One signal for the initialisation, one for the axis side and one for each of the four
    // toggles.
    EXPECT_EQ(changed.count(), 6);
}

} // namespace
} // namespace tavrolo::training_charts
