/*
 * Feeds the heart rate accumulation block a loader that returns samples, returns none or throws,
 * and checks that the block shows its chart in the first case and hides itself in the other two.
 */
#include "screens/training/details_view/session_hr_accumulation.h"

#include "features/training/sample_builders.h"
#include "screens/training/charts/cumulative_hr_zone_time_chart.h"

#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrolo::training_details_view {
namespace {

using namespace training::testing;

enum class SamplesAnswer { samples, noSamples, failure };

training_charts::SessionSamplesLoader loaderAnswering(SamplesAnswer answer)
{
    return [answer](QString, QStringList variables) -> QCoro::Task<training::VariableSamples> {
        if (answer == SamplesAnswer::failure) {
            // Thrown inside a coroutine, so the caller meets it when it awaits the task, not at
            // the call.
            throw std::runtime_error("store unavailable");
        }
        training::IntSeries heartRate =
            answer == SamplesAnswer::samples ? regularSeries<std::int64_t>(
                300, 1.0, [](std::size_t i) { return static_cast<std::int64_t>(110 + i / 5); })
                                             : training::IntSeries{};
        co_return training::VariableSamples{{variables.front(), std::move(heartRate)}};
    };
}

TEST(SessionHrAccumulationTest, TheChartOnlyWithPoints)
{
    const struct
    {
        SamplesAnswer answer;
        bool chart;
    } cases[] = {{SamplesAnswer::samples, true},
                 {SamplesAnswer::noSamples, false},
                 {SamplesAnswer::failure, false}};

    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        QWidget page;
        // The parent matters: the page is not shown, and a child counts as hidden just when it is
        // hidden explicitly, whereas a widget without a parent would count as hidden from the
        // start.
        auto *block = new SessionHrAccumulation(
            settings::AthleteSettings{}, loaderAnswering(c.answer), QStringLiteral("s1"), &page);
        // Waits for either outcome, so a block that hides itself ends the wait just as a chart
        // does.
        ASSERT_TRUE(QTest::qWaitFor([block] {
            return block->isHidden()
                   || block->findChild<training_charts::CumulativeHRZoneTimeChart *>() != nullptr;
        }));
        EXPECT_EQ(block->hasContent(), c.chart);
        EXPECT_EQ(block->isHidden(), !c.chart);
    }
}

} // namespace
} // namespace tavrolo::training_details_view
