/*
 * Checks how hover and pointer calls on charts reach a shared hover bus, using a bus that only
 * records what it receives. The fixture's service turns an absolute epoch-millisecond x into an
 * offset from the session start, and the tests read the outcome from the recorder's vectors. The
 * service is built with the fixture and the bus is registered afterwards in SetUp, so the service
 * has to find it later than in its constructor. One test outside the fixture makes similar calls
 * with no bus registered.
 */
#include "features/training/providers/training_charts_sync_service.h"

#include "features/training/providers/chart_hover_bus.h"
#include "runtime/service_registry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <vector>

namespace tavrolo::training_providers {
namespace {

using common::DateTime;
using std::chrono::milliseconds;

class RecordingBus final : public ChartHoverBus
{
public:
    std::vector<ChartSubscription> subscriptions;
    std::vector<QString> unsubscribed;
    std::vector<ChartHoverEvent> published;
    std::vector<QString> activeCalls;

    void subscribe(ChartSubscription subscription) override
    {
        // Keeps one subscription per chart id. The erase must come before the move below, because
        // the lambda still reads the id from the parameter. A chart that subscribes again
        // therefore ends up last in the vector.
        std::erase_if(subscriptions,
                      [&](const auto &s) { return s.chartId == subscription.chartId; });
        subscriptions.push_back(std::move(subscription));
    }

    // Only notes the id; `subscriptions` stays as it was, so tests of disposal look at this vector
    // instead.
    void unsubscribe(const QString &chartId) override { unsubscribed.push_back(chartId); }

    void setActiveChart(const QString &chartId) override
    {
        // Set and clear calls share one vector with a text prefix, so a single comparison checks
        // both the ids and their order.
        activeCalls.push_back(QStringLiteral("set ") + chartId);
    }

    void clearActiveChart(const QString &chartId) override
    {
        activeCalls.push_back(QStringLiteral("clear ") + chartId);
    }

    void publishHover(ChartHoverEvent event) override { published.push_back(std::move(event)); }

    [[nodiscard]] ChartSubscriptions subscribers() const override { return subscriptions; }
};

class IdleHoverController final : public ChartHoverController
{
public:
    void showAtXClamped(bool, double) override {}

    void showAtDomainValue(const DateTime &) override {}

    void hide() override {}
};

class TrainingChartsSyncServiceTest : public ::testing::Test
{
protected:
    void SetUp() override { m_registry.put<ChartHoverBus>(m_bus); }

    static DateTime epochMs(std::int64_t ms)
    {
        return DateTime::fromMicrosecondsSinceEpoch(ms * 1000, true);
    }

    // The registry is declared before the service because the service's initializer uses it and
    // members are initialized in declaration order. On destruction the service goes first.
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<RecordingBus> m_bus = std::make_shared<RecordingBus>();
    // The session lasts 3'600'000 ms, one hour from its start.
    TrainingChartsSyncService m_service{
        m_registry, epochMs(1'700'000'000'000), epochMs(1'700'003'600'000)};
};

TEST_F(TrainingChartsSyncServiceTest, HoverIsPublishedAsTheRoundedOffsetFromTheSessionStart)
{
    struct Case
    {
        double x;
        std::int64_t offsetMs;
    };

    // Halves go up, before the start as well as after it. For 1'699'999'999'000.5 the raw offset
    // is -999.5 and -999 is expected, which is what rounding the absolute x before subtracting
    // gives; std::round on the offset itself would give -1000.
    const Case cases[] = {
        {1'700'000'090'000.6, 90'001},
        {1'700'000'090'000.5, 90'001},
        {1'700'000'090'000.4, 90'000},
        {1'700'000'000'000.0, 0},
        {1'699'999'999'000.5, -999},
        {1'699'999'999'000.4, -1'000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        // The bus is shared by the cases, so without this the count of one below would fail from
        // the second case on.
        m_bus->published.clear();
        m_service.handleChartHover(QStringLiteral("elevation"), c.x, 42.5);
        ASSERT_EQ(m_bus->published.size(), 1U);
        const ChartHoverEvent &event = m_bus->published.front();
        EXPECT_EQ(event.sourceChartId, "elevation");
        EXPECT_EQ(event.axisType, ChartAxisType::Elapsed);
        ASSERT_TRUE(std::holds_alternative<milliseconds>(event.x));
        EXPECT_EQ(std::get<milliseconds>(event.x), milliseconds(c.offsetMs));
        EXPECT_EQ(event.y, 42.5);
    }
}

TEST_F(TrainingChartsSyncServiceTest, NonFiniteHoverPublishesNothing)
{
    // 1e300 is finite but far beyond the range of a 64-bit integer, so a check for NaN and
    // infinity alone would not be enough.
    for (double x : {std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity(),
                     1e300}) {
        m_service.handleChartHover(QStringLiteral("elevation"), x, 1.0);
    }
    EXPECT_TRUE(m_bus->published.empty());
}

TEST_F(TrainingChartsSyncServiceTest, ChartsSubscribeOnTheElapsedAxisOnceEach)
{
    auto first = std::make_shared<IdleHoverController>();
    auto second = std::make_shared<IdleHoverController>();
    m_service.addChartHoverController(QStringLiteral("elevation"), first);
    m_service.addChartHoverController(QStringLiteral("hr"), first);
    m_service.addChartHoverController(QStringLiteral("elevation"), second);

    EXPECT_EQ(m_service.registeredChartIds(), QStringList({"elevation", "hr"}));
    ASSERT_EQ(m_bus->subscriptions.size(), 2U);
    // The repeated "elevation" call replaced its entry and moved it behind "hr", so the last entry
    // must carry the second controller.
    const ChartSubscription &elevation = m_bus->subscriptions.back();
    EXPECT_EQ(elevation.chartId, "elevation");
    EXPECT_EQ(elevation.hoverController, second);
    EXPECT_EQ(elevation.axisType, ChartAxisType::Elapsed);
    EXPECT_EQ(elevation.startTime, epochMs(1'700'000'000'000));
    EXPECT_EQ(elevation.endTime, epochMs(1'700'003'600'000));
}

TEST_F(TrainingChartsSyncServiceTest, DisposeUnsubscribesEveryChartOnce)
{
    // Disposing with no charts registered must not reach the bus, and the service must still
    // accept charts afterwards.
    m_service.dispose();
    EXPECT_TRUE(m_bus->unsubscribed.empty());

    // A null controller is accepted here: the chart is registered and later unsubscribed like one
    // with a controller.
    m_service.addChartHoverController(QStringLiteral("elevation"), nullptr);
    m_service.addChartHoverController(QStringLiteral("multi"), nullptr);
    m_service.dispose();
    EXPECT_EQ(m_bus->unsubscribed, (std::vector<QString>{"elevation", "multi"}));
    EXPECT_TRUE(m_service.registeredChartIds().isEmpty());

    // The list of ids was emptied by the previous call, so a repeated dispose must add no further
    // unsubscribes.
    m_service.dispose();
    EXPECT_EQ(m_bus->unsubscribed.size(), 2U);
}

TEST(TrainingChartsSyncServiceWithoutBus, ChartsStayOnTheirOwn)
{
    runtime::ServiceRegistry registry;
    TrainingChartsSyncService service(registry, DateTime(), DateTime());
    // With nothing registered under the bus type, these calls must simply return. The default
    // start and end times show that no real session range is needed for that.
    service.addChartHoverController(QStringLiteral("elevation"), nullptr);
    service.handleChartHover(QStringLiteral("elevation"), 1.0, 1.0);
    service.dispose();
    EXPECT_TRUE(service.registeredChartIds().isEmpty());
}

TEST_F(TrainingChartsSyncServiceTest, PointerEnterAndLeaveSetAndClearTheActiveChart)
{
    m_service.handleChartTouchDown(QStringLiteral("P_single"));
    m_service.handleChartTouchUp(QStringLiteral("P_single"));
    EXPECT_EQ(
        m_bus->activeCalls,
        (std::vector<QString>{QStringLiteral("set P_single"), QStringLiteral("clear P_single")}));
}

} // namespace
} // namespace tavrolo::training_providers
