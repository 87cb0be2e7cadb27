#include "screens/common_components/graph/chart_hover_bus_service.h"

#include "features/training/providers/training_charts_sync_service.h"
#include "runtime/service_registry.h"
#include "screens/common_components/graph/chart_hover_controller_adapter.h"
#include "tests/screens/common_components/graph/recording_hover_controller.h"
#include "tests/support/event_turns.h"

#include <gtest/gtest.h>

namespace tavrolo::graph {
namespace {

using common::DateTime;
using std::chrono::milliseconds;
using std::chrono::minutes;
using training_providers::ChartAxisType;
using training_providers::ChartHoverEvent;
using training_providers::ChartSubscription;

// 10:00 UTC on 1 January 2025.
const DateTime tenOClock = DateTime::fromMillisecondsSinceEpoch(1'735'725'600'000, true);

using testing::RecordingHoverController;

class ChartHoverBusServiceTest : public ::testing::Test
{
protected:
    std::shared_ptr<RecordingHoverController> subscribe(const QString &id,
                                                        ChartAxisType axis,
                                                        std::optional<DateTime> start = {},
                                                        std::optional<DateTime> end = {})
    {
        auto controller = std::make_shared<RecordingHoverController>();
        m_bus.subscribe(ChartSubscription{id, axis, controller, start, end});
        return controller;
    }

    void publishElapsed(const QString &source, milliseconds offset)
    {
        m_bus.publishHover(ChartHoverEvent{source, ChartAxisType::Elapsed, offset, 1.0});
        testing::settleEvents();
    }

    ChartHoverBusService m_bus;
};

TEST_F(ChartHoverBusServiceTest, ActiveDateTimeHoverMovesOnlyOtherChartsOfItsAxis)
{
    auto a = subscribe("A", ChartAxisType::DateTime);
    auto b = subscribe("B", ChartAxisType::DateTime);
    auto c = subscribe("C", ChartAxisType::Elapsed, tenOClock);

    m_bus.publishHover(ChartHoverEvent{"A", ChartAxisType::DateTime, tenOClock, 2.0});
    testing::settleEvents();
    EXPECT_TRUE(b->instants.empty()) << "A is not the active chart";

    m_bus.setActiveChart("A");
    m_bus.publishHover(ChartHoverEvent{"A", ChartAxisType::DateTime, tenOClock, 2.0});
    EXPECT_TRUE(b->instants.empty()) << "forwarded at the next turn, not inside the call";
    testing::settleEvents();
    EXPECT_EQ(b->instants, std::vector<DateTime>{tenOClock});
    EXPECT_TRUE(a->instants.empty());
    EXPECT_TRUE(c->instants.empty());
    EXPECT_TRUE(c->shown.empty());
}

TEST_F(ChartHoverBusServiceTest, ElapsedHoverIsClampedIntoChartsWithAnEnd)
{
    struct Case
    {
        milliseconds offset;
        bool bounded;
        DateTime expected;
        bool clamped;
    };

    const Case cases[] = {
        {minutes(90), true, tenOClock.add(minutes(60)), true},
        {minutes(-5), true, tenOClock, true},
        {minutes(30), true, tenOClock.add(minutes(30)), false},
        {minutes(-5), false, tenOClock.add(minutes(-5)), false},
    };
    subscribe("source", ChartAxisType::Elapsed, tenOClock);
    m_bus.setActiveChart("source");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.offset.count());
        auto target =
            subscribe("target",
                      ChartAxisType::Elapsed,
                      tenOClock,
                      c.bounded ? std::optional(tenOClock.add(minutes(60))) : std::nullopt);
        publishElapsed("source", c.offset);
        ASSERT_EQ(target->shown.size(), 1U);
        EXPECT_EQ(target->shown[0].x, static_cast<double>(c.expected.millisecondsSinceEpoch()));
        EXPECT_EQ(target->shown[0].clamped, c.clamped);
    }
}

TEST_F(ChartHoverBusServiceTest, EventsThatDoNotFitMoveNothing)
{
    subscribe("source", ChartAxisType::Elapsed, tenOClock);
    auto noStart = subscribe("no start", ChartAxisType::Elapsed);
    auto dated = subscribe("dated", ChartAxisType::DateTime);
    m_bus.setActiveChart("source");
    publishElapsed("source", minutes(1));
    m_bus.publishHover(ChartHoverEvent{"source", ChartAxisType::DateTime, minutes(1), 0.0});
    m_bus.publishHover(ChartHoverEvent{"source", ChartAxisType::Reserved, tenOClock, 0.0});
    testing::settleEvents();
    EXPECT_TRUE(noStart->shown.empty());
    EXPECT_TRUE(dated->instants.empty());
}

TEST_F(ChartHoverBusServiceTest, ThrowingChartDoesNotStopTheNext)
{
    subscribe("source", ChartAxisType::Elapsed, tenOClock);
    auto broken = subscribe("broken", ChartAxisType::Elapsed, tenOClock);
    auto next = subscribe("next", ChartAxisType::Elapsed, tenOClock);
    broken->throws = true;
    m_bus.setActiveChart("source");
    EXPECT_EQ(next->hides, 1);
    publishElapsed("source", minutes(1));
    EXPECT_EQ(next->shown.size(), 1U);
    EXPECT_FALSE(m_bus.isSyncing());
}

TEST_F(ChartHoverBusServiceTest, ActiveChartLifecycle)
{
    auto a = subscribe("A", ChartAxisType::Elapsed, tenOClock);
    auto b = subscribe("B", ChartAxisType::Elapsed, tenOClock);
    m_bus.setActiveChart("A");
    EXPECT_EQ(a->hides, 0);
    EXPECT_EQ(b->hides, 1);

    m_bus.clearActiveChart("B");
    EXPECT_EQ(m_bus.activeChartId(), QString("A")) << "another chart's clear keeps the active one";
    EXPECT_EQ(a->hides, 1);
    EXPECT_EQ(b->hides, 2);

    m_bus.unsubscribe("A");
    EXPECT_FALSE(m_bus.activeChartId());
    publishElapsed("A", minutes(1));
    EXPECT_TRUE(b->shown.empty());
}

TEST_F(ChartHoverBusServiceTest, SubscribingAgainReplacesInPlaceAndCopiesStayAsTaken)
{
    subscribe("A", ChartAxisType::Elapsed);
    subscribe("B", ChartAxisType::Elapsed);
    const auto before = m_bus.subscribers();
    auto replaced = subscribe("A", ChartAxisType::DateTime);
    subscribe("C", ChartAxisType::DateTime);

    EXPECT_EQ(before.size(), 2U);
    const auto after = m_bus.subscribers();
    ASSERT_EQ(after.size(), 3U);
    EXPECT_EQ(after[0].chartId, "A");
    EXPECT_EQ(after[0].axisType, ChartAxisType::DateTime);
    EXPECT_EQ(after[0].hoverController, replaced);
    EXPECT_EQ(training_providers::toString(after[0]),
              "ChartSubscription(chartId: A, axisType: ChartAxisType.dateTime)");

    m_bus.setActiveChart("A");
    m_bus.onClose();
    EXPECT_TRUE(m_bus.subscribers().empty());
    EXPECT_FALSE(m_bus.activeChartId());
}

TEST_F(ChartHoverBusServiceTest, HoversCausedByForwardingAreNotPublishedAgain)
{
    subscribe("A", ChartAxisType::Elapsed, tenOClock);
    auto follower = subscribe("B", ChartAxisType::Elapsed, tenOClock);
    follower->onShown = [this] {
        m_bus.publishHover(ChartHoverEvent{"A", ChartAxisType::Elapsed, minutes(2), 0.0});
    };
    m_bus.setActiveChart("A");
    publishElapsed("A", minutes(1));
    EXPECT_EQ(follower->shown.size(), 1U);
}

TEST(ChartHoverControllerAdapter, MovesTheChartsHoverController)
{
    chart_core::ChartHoverController chart({0.0, 1000.0, 2000.0});
    ChartHoverControllerAdapter adapter(&chart);
    adapter.showAtXClamped(true, 1100.0);
    EXPECT_TRUE(chart.clamped());
    adapter.showAtDomainValue(DateTime::fromMillisecondsSinceEpoch(1900, true));
    EXPECT_EQ(chart.hoveredX(), 1900.0);
    EXPECT_EQ(chart.indicatorIndices().at(0), 2);
    adapter.hide();
    EXPECT_FALSE(chart.hoveredX());
}

TEST(TrainingChartsSyncServiceOnTheBus, SessionChartsFollowTheActiveChart)
{
    runtime::ServiceRegistry registry;
    auto bus = std::make_shared<ChartHoverBusService>();
    registry.put<training_providers::ChartHoverBus>(bus);
    training_providers::TrainingChartsSyncService sync(
        registry, tenOClock, tenOClock.add(minutes(60)));
    auto elevation = std::make_shared<RecordingHoverController>();
    auto heartRate = std::make_shared<RecordingHoverController>();
    sync.addChartHoverController("elevation", elevation);
    sync.addChartHoverController("hr", heartRate);

    bus->setActiveChart("elevation");
    sync.handleChartHover(
        "elevation", static_cast<double>(tenOClock.add(minutes(75)).millisecondsSinceEpoch()), 3.0);
    testing::settleEvents();
    ASSERT_EQ(heartRate->shown.size(), 1U);
    EXPECT_TRUE(heartRate->shown[0].clamped);
    EXPECT_EQ(heartRate->shown[0].x,
              static_cast<double>(tenOClock.add(minutes(60)).millisecondsSinceEpoch()));
    EXPECT_TRUE(elevation->shown.empty());

    sync.dispose();
    EXPECT_TRUE(bus->subscribers().empty());
}

} // namespace
} // namespace tavrolo::graph
