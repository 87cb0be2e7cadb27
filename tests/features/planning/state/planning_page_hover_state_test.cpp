/*
 * Drives the calendar's hover state with a manually advanced clock and counts its change signals.
 * A report is reduced to its local day, dropped when it follows the last accepted one by less than
 * 16 ms, and signalled when it changes the day. The state also enters itself in a service registry
 * on construction and leaves it on disposal, which the last two tests follow.
 */
#include "features/planning/state/planning_page_hover_state.h"

#include "runtime/clock.h"
#include "runtime/service_registry.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tavrolo::planning {
namespace {

using common::DateTime;
using std::chrono::milliseconds;

class PlanningPageHoverStateTest : public ::testing::Test
{
protected:
    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>();
    runtime::ServiceRegistry m_registry;
};

TEST_F(PlanningPageHoverStateTest, ReportsCloserThanSixteenMillisecondsAreDropped)
{
    struct Case
    {
        int gapMs;
        bool secondKept;
    };

    for (const Case c : {Case{10, false}, Case{15, false}, Case{16, true}, Case{20, true}}) {
        // A new state per case, so its first report has no earlier one to be too close to. The
        // shared clock may run on, as the gap alone counts.
        PlanningPageHoverState hover(nullptr, nullptr, m_clock);
        QSignalSpy notified(&hover, &PlanningPageHoverState::changed);
        hover.onCalendarDayHover(DateTime::local(2025, 5, 1, 15));
        m_clock->advance(milliseconds(c.gapMs));
        hover.onCalendarDayHover(DateTime::local(2025, 5, 2, 9));
        ASSERT_TRUE(hover.hoveredDay().has_value()) << c.gapMs;
        EXPECT_EQ(*hover.hoveredDay(),
                  c.secondKept ? DateTime::local(2025, 5, 2) : DateTime::local(2025, 5, 1))
            << c.gapMs;
        // A dropped report is silent: one signal for the first day, and a second when the other
        // day is taken.
        EXPECT_EQ(notified.count(), c.secondKept ? 2 : 1) << c.gapMs;
    }
}

TEST_F(PlanningPageHoverStateTest, TheSameDayNotifiesOnceAndLeavingReportsNone)
{
    PlanningPageHoverState hover(nullptr, nullptr, m_clock);
    QSignalSpy notified(&hover, &PlanningPageHoverState::changed);
    hover.onCalendarDayHover(DateTime::local(2025, 5, 1, 15));
    // 40 ms is well past the limit, so the next report is turned away for naming the same day, not
    // for coming too soon.
    m_clock->advance(milliseconds(40));
    // Another time of the same day is the same day.
    hover.onCalendarDayHover(DateTime::local(2025, 5, 1, 9));
    EXPECT_EQ(notified.count(), 1);
    EXPECT_EQ(hover.hoveredDay(), DateTime::local(2025, 5, 1));

    // The unchanged report was not accepted: a new day right after it still counts.
    hover.onCalendarDayHover(DateTime::local(2025, 5, 3));
    EXPECT_EQ(hover.hoveredDay(), DateTime::local(2025, 5, 3));
    m_clock->advance(milliseconds(20));
    hover.onCalendarDayHover(std::nullopt);
    EXPECT_FALSE(hover.hoveredDay().has_value());
    // 1 May, 3 May and leaving; the repeated 1 May added none.
    EXPECT_EQ(notified.count(), 3);

    hover.onCalendarDayHover(DateTime::local(2025, 5, 4));
    hover.clearHover();
    EXPECT_FALSE(hover.hoveredDay().has_value());
}

TEST_F(PlanningPageHoverStateTest, ADisposedStateTakesNoReportsAndLeavesTheRegistry)
{
    PlanningPageHoverState hover(nullptr, &m_registry, m_clock);
    hover.dispose();
    EXPECT_TRUE(hover.isDisposed());
    // Attached after dispose(), so it counts what the later report causes and nothing else.
    QSignalSpy notified(&hover, &PlanningPageHoverState::changed);
    hover.onCalendarDayHover(DateTime::local(2025, 5, 1));
    EXPECT_FALSE(hover.hoveredDay().has_value());
    EXPECT_EQ(notified.count(), 0);
    EXPECT_FALSE(m_registry.isRegistered<PlanningPageHoverState>());
}

TEST_F(PlanningPageHoverStateTest, TheNewestStateIsRegisteredAndClosingAnOlderOneKeepsIt)
{
    auto first = std::make_unique<PlanningPageHoverState>(nullptr, &m_registry, m_clock);
    EXPECT_EQ(m_registry.tryFind<PlanningPageHoverState>().get(), first.get());
    auto second = std::make_unique<PlanningPageHoverState>(nullptr, &m_registry, m_clock);
    EXPECT_EQ(m_registry.tryFind<PlanningPageHoverState>().get(), second.get());

    // Removal has to check whose entry it is: removing by type alone would take out the second
    // state here.
    first->dispose();
    first.reset();
    EXPECT_EQ(m_registry.tryFind<PlanningPageHoverState>().get(), second.get());
    // Going away disposes too, and removes its own entry.
    second.reset();
    EXPECT_FALSE(m_registry.isRegistered<PlanningPageHoverState>());
}

} // namespace
} // namespace tavrolo::planning
