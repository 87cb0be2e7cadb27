/*
 * Checks how a night's hypnogram or start and end times become items on a clock graph, and how a
 * raw query row reaches the same result. The adapter tests build a night with nightWith, ask for
 * one view mode at a time and compare the returned spans or points with fixed times, labels and
 * colours. The last test goes through the whole build instead, from query rows through a
 * SleepClockItems source to phase spans, and also covers rows that cannot be converted.
 */
#include "features/sleep/sleep_format_error.h"
#include "screens/common_components/query_widgets/clock_graph/clock_graph_pipeline.h"
#include "screens/sleep/ui/clock_graph_sleep_adapter.h"
#include "screens/sleep/ui/sleep_clock_items.h"
#include "tests/features/sleep/sleep_test_nights.h"

#include <gtest/gtest.h>

namespace tavrolo::sleep_ui {
namespace {

using clock_graph::ClockGraphPoint;
using clock_graph::ClockGraphRange;
using common::DateTime;
using sleep::SleepPhase;
using sleep::testing::samplesOf;
using widget_spec::ClockGraphViewMode;

// The night's limits are fixed and only the hypnogram varies, so an empty hypnogram gives a night
// that still has its start and end times.
sleep::Sleep nightWith(sleep::Hypnogram hypnogram)
{
    sleep::SleepFields f;
    f.startTime = DateTime::local(2024, 3, 4, 22, 55);
    f.endTime = DateTime::local(2024, 3, 5, 6, 30);
    f.hypnogram = std::move(hypnogram);
    return sleep::Sleep(std::move(f));
}

const DateTime at2300 = DateTime::local(2024, 3, 4, 23, 0);

// The samples are deliberately out of time order, and two neighbours share a phase. Sorted they
// read 23:00 Light, 23:05 Light, 23:10 Deep, 23:40 Light, so a correct conversion must both sort
// and merge.
sleep::Hypnogram eveningHypnogram()
{
    return samplesOf<SleepPhase>({{DateTime::local(2024, 3, 4, 23, 5), SleepPhase::Light},
                                  {DateTime::local(2024, 3, 4, 23, 40), SleepPhase::Light},
                                  {at2300, SleepPhase::Light},
                                  {DateTime::local(2024, 3, 4, 23, 10), SleepPhase::Deep}});
}

struct Span
{
    DateTime start;
    DateTime end;
    const char *label;
};

// An ASSERT here leaves only this helper, not the calling test. The size check comes first because
// the loop indexes items by the length of spans.
void expectSpans(const std::vector<clock_graph::ClockGraphItem> &items,
                 const std::vector<Span> &spans)
{
    ASSERT_EQ(items.size(), spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        SCOPED_TRACE(i);
        // get_if gives null when the item is a point, so the next check stops before the pointer
        // is read.
        const auto *range = std::get_if<ClockGraphRange>(&items[i]);
        ASSERT_NE(range, nullptr);
        EXPECT_EQ(range->time, spans[i].start);
        EXPECT_EQ(range->endTime, spans[i].end);
        EXPECT_EQ(range->label, QString::fromLatin1(spans[i].label));
    }
}

TEST(ClockGraphSleepAdapterTest, PhasesBecomeSpansInTimeOrder)
{
    const sleep::Sleep night = nightWith(eveningHypnogram());
    const DateTime at2310 = DateTime::local(2024, 3, 4, 23, 10);
    const DateTime at2340 = DateTime::local(2024, 3, 4, 23, 40);
    // 23:00 and 23:05 merge into one Light span that ends where Deep begins. The last sample has
    // no successor, and its span runs five minutes, from 23:40 to 23:45.
    expectSpans(ClockGraphSleepAdapter::fromSleep(night, ClockGraphViewMode::SleepPhases),
                {{at2300, at2310, "Light Sleep"},
                 {at2310, at2340, "Deep Sleep"},
                 {at2340, DateTime::local(2024, 3, 4, 23, 45), "Light Sleep"}});
    expectSpans(ClockGraphSleepAdapter::fromSleep(night, ClockGraphViewMode::DeepSleep),
                {{at2310, at2340, "Deep Sleep"}});
    // No sample of this night is Awake, so the disruptions mode has nothing to draw.
    EXPECT_TRUE(
        ClockGraphSleepAdapter::fromSleep(night, ClockGraphViewMode::SleepDisruptions).empty());
    EXPECT_TRUE(
        ClockGraphSleepAdapter::fromSleep(nightWith({}), ClockGraphViewMode::SleepPhases).empty());
}

TEST(ClockGraphSleepAdapterTest, PointsAndColoursOfTheModes)
{
    const sleep::Sleep night = nightWith({});
    const auto both =
        ClockGraphSleepAdapter::fromSleep(night, ClockGraphViewMode::SleepStartAndEnd);
    ASSERT_EQ(both.size(), 2u);
    // std::get throws if the item holds a range, so a wrong kind fails the test too.
    EXPECT_EQ(std::get<ClockGraphPoint>(both[0]),
              (ClockGraphPoint{night->startTime, {0xFF2196F3U}, QStringLiteral("Start")}));
    EXPECT_EQ(std::get<ClockGraphPoint>(both[1]),
              (ClockGraphPoint{night->endTime, {0xFFFF9800U}, QStringLiteral("End")}));
    EXPECT_EQ(ClockGraphSleepAdapter::fromSleep(night, ClockGraphViewMode::SleepEndTime).size(),
              1u);

    const struct
    {
        SleepPhase phase;
        std::uint32_t color;
        const char *label;
    } looks[] = {{SleepPhase::Deep, 0xFF1E40AFU, "Deep Sleep"},
                 {SleepPhase::Rem, 0xFF7C3AEDU, "REM Sleep"},
                 {SleepPhase::Light, 0xFF10B981U, "Light Sleep"},
                 {SleepPhase::Awake, 0xFFEF4444U, "Awake"}};

    for (const auto &look : looks) {
        SCOPED_TRACE(look.label);
        // The five-minute length does not matter here; only the phase decides the colour and label
        // being checked.
        const ClockGraphRange range = ClockGraphSleepAdapter::createRange(
            at2300, at2300.add(std::chrono::minutes(5)), look.phase);
        EXPECT_EQ(range.color.argb, look.color);
        EXPECT_EQ(range.label, QString::fromLatin1(look.label));
    }
}

TEST(ClockGraphSleepAdapterTest, ASpanWrapsAroundOnlyOverMidnightAndWithinTwelveHours)
{
    const auto wraps = [](DateTime start, DateTime end) {
        return ClockGraphSleepAdapter::createRange(start, end, SleepPhase::Light).wrapsAround;
    };
    // One hour over midnight wraps, and 00:10 to 06:00 stays within one day. 11:00 to 00:30
    // crosses midnight too, but lasts 13.5 hours and so exceeds the twelve-hour limit.
    EXPECT_TRUE(wraps(DateTime::local(2024, 3, 4, 23, 30), DateTime::local(2024, 3, 5, 0, 30)));
    EXPECT_FALSE(wraps(DateTime::local(2024, 3, 5, 0, 10), DateTime::local(2024, 3, 5, 6, 0)));
    EXPECT_FALSE(wraps(DateTime::local(2024, 3, 4, 11, 0), DateTime::local(2024, 3, 5, 0, 30)));
}

TEST(SleepClockItemsTest, AnOuraNightsQueryRowGivesItsPhaseSpans)
{
    const DateTime bedtime = DateTime::local(2024, 3, 4, 23, 0);
    // The columns the widget asks for in the Sleep Phases mode, as the engine answers them.
    metric_query::Rows rows{
        metric_query::Row{{"sleep.start_time", bedtime},
                          {"sleep.end_time", bedtime.add(std::chrono::minutes(20))},
                          {"sleep.sleep_phase", "1123"},
                          {"integration", "oura"},
                          {"date", "2024-03-05"}},
        metric_query::Row{{"training.duration", 3600}, {"integration", "garmin"}},
    };
    const auto source = std::make_shared<const SleepClockItems>();
    const query_widgets::ClockGraphBuild build = query_widgets::buildClockGraph(
        rows, ClockGraphViewMode::SleepPhases, widget_spec::ClockFormat::Hour24, source);
    EXPECT_EQ(build.failure, std::nullopt);
    // The training row has no night in it. It adds one conversion error while the build itself
    // succeeds and keeps the spans of the good row.
    EXPECT_EQ(build.conversionErrors.size(), 1);
    const auto spans = clock_graph::itemsOfKind<ClockGraphRange>(build.items);
    // The four phase digits cover 20 minutes, five each. The two leading 1s merge into a Deep span
    // of ten minutes, then 2 gives Light and 3 gives REM, which makes three spans.
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].label, QStringLiteral("Deep Sleep"));
    EXPECT_EQ(spans[0].endTime, bedtime.add(std::chrono::minutes(10)));
    EXPECT_EQ(spans[1].label, QStringLiteral("Light Sleep"));
    EXPECT_EQ(spans[2].label, QStringLiteral("REM Sleep"));

    // Asked directly, the source throws on an unreadable start time instead of returning an empty
    // list.
    EXPECT_THROW((void)source->clockItemsOfNight(
                     metric_query::Row{{"integration", "oura"}, {"sleep.start_time", "soon"}},
                     ClockGraphViewMode::SleepStartTime),
                 sleep::SleepFormatError);
}

} // namespace
} // namespace tavrolo::sleep_ui
