/*
 * Checks assignRecordsToLaps, which returns for each lap the indices of its records, or no value
 * when the answer would exceed a limit. Small cases compare it with expected results written by
 * hand and with literalAssignment, a slow and direct form of the rule; random laps are compared
 * with that form alone. Two large inputs check the running time and the limit. Times are
 * microseconds throughout.
 */
#include "features/training/fit_parser/lap_record_assignment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

namespace tavrolo::fit_parser {
namespace {

constexpr std::int64_t kSecondUs = 1'000'000;
constexpr std::int64_t kMinuteUs = 60 * kSecondUs;
// 10:00 of some day, in microseconds.
constexpr std::int64_t kTenUs = 1'714'557'600LL * kSecondUs;
constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

std::int64_t at(int minutes, int seconds = 0)
{
    // Seconds may be negative to reach back before the minute: at(0, -2) is two seconds before
    // ten.
    return kTenUs + minutes * kMinuteUs + seconds * kSecondUs;
}

// The rule as written: a record outside a lap goes to it unless another lap holds it with
// both ends included or lies strictly nearer.
std::vector<std::vector<std::size_t>> literalAssignment(const std::vector<LapSpan> &laps,
                                                        const std::vector<std::int64_t> &times)
{
    // Distance to the closer end for a time outside the lap. From the start onwards it is t - end,
    // so zero or negative up to the end; a record exactly on a lap's start therefore counts as
    // nearer to it than to a lap that lies apart.
    const auto nearness = [](const LapSpan &lap, std::int64_t t) {
        return t < lap.start ? lap.start - t : t - lap.end;
    };
    std::vector<std::vector<std::size_t>> result(laps.size());
    for (std::size_t l = 0; l < laps.size(); ++l) {
        for (std::size_t r = 0; r < times.size(); ++r) {
            const std::int64_t t = times[r];
            // The start is left out and the end included, so of two laps meeting at 5:00 the first
            // takes the record at 5:00 directly. The second must pass the checks below and fails,
            // because the first holds that time.
            bool belongs = laps[l].start < t && t <= laps[l].end;
            if (!belongs) {
                belongs = true;
                for (const LapSpan &other : laps) {
                    // Laps of the same class do not compete. Without this, two equal laps would
                    // each shut the other out of a record on their common start.
                    if (other.valueClass == laps[l].valueClass) {
                        continue;
                    }
                    // Strictly nearer, so a tie keeps both: at 5:30, between laps ending at 5:00
                    // and starting at 6:00, both are 30 seconds away and both get the record.
                    if ((other.start <= t && t <= other.end)
                        || nearness(other, t) < nearness(laps[l], t)) {
                        belongs = false;
                        break;
                    }
                }
            }
            if (belongs) {
                result[l].push_back(r);
            }
        }
    }
    return result;
}

TEST(LapRecordAssignmentTest, RecordsGoToTheLapsTheRuleNames)
{
    // One record at a time against a few laps; expected has one flag for each lap, in the order of
    // laps.
    struct Case
    {
        const char *name;
        std::vector<LapSpan> laps;
        std::int64_t time;
        std::vector<bool> expected;
    };

    const std::vector<LapSpan> adjoining{{at(0), at(5), 0}, {at(5), at(10), 1}};
    const std::vector<LapSpan> apart{{at(0), at(5), 0}, {at(6), at(10), 1}};
    // In the case of a zero-length lap at a start, neither lap has the record strictly after its
    // start, and each holds it with both ends included, so each rules the other out and the record
    // goes nowhere.
    const std::vector<Case> cases = {
        {"shared boundary goes to the earlier lap", adjoining, at(5), {true, false}},
        {"before the first lap", adjoining, at(0, -2), {true, false}},
        {"on the first start", adjoining, at(0), {true, false}},
        {"after the last lap", adjoining, at(11), {false, true}},
        {"inside the second", adjoining, at(7), {false, true}},
        {"midway in a gap goes to both", apart, at(5, 30), {true, true}},
        {"nearer the first in a gap", apart, at(5, 20), {true, false}},
        {"nearer the second in a gap", apart, at(5, 40), {false, true}},
        {"start of a lap that does not touch its predecessor", apart, at(6), {false, true}},
        {"equal laps share their records",
         {{at(0), at(5), 0}, {at(0), at(5), 0}},
         at(0),
         {true, true}},
        {"zero-length lap at a start",
         {{at(0), at(0), 0}, {at(0), at(5), 1}},
         at(0),
         {false, false}},
        {"zero-length lap before a lap",
         {{at(0), at(0), 0}, {at(1), at(5), 1}},
         at(0, 20),
         {true, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::int64_t> times{c.time};
        const auto result = *assignRecordsToLaps(c.laps, times, kNoLimit);
        ASSERT_EQ(result.size(), c.expected.size());
        for (std::size_t lap = 0; lap < result.size(); ++lap) {
            EXPECT_EQ(!result[lap].empty(), c.expected[lap]) << "lap " << lap;
        }
        // Also checks the reference itself against the expectations written by hand, which the
        // random test below depends on.
        EXPECT_EQ(result, literalAssignment(c.laps, times));
    }
}

TEST(LapRecordAssignmentTest, WithoutLapsNoRecordIsAssigned)
{
    const std::vector<std::int64_t> times{at(0), at(1)};
    // The result must hold a value, an empty list, and not be the refusal that the limit gives.
    EXPECT_TRUE(assignRecordsToLaps({}, times, kNoLimit)->empty());
}

TEST(LapRecordAssignmentTest, AgreesWithTheRuleAsWrittenOnRandomLaps)
{
    // The fixed seed repeats the same rounds on every run with the same standard library; the
    // distributions may differ between libraries.
    std::mt19937 random(20240501);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        // Few distinct times so that boundaries, ties and equal laps come up often.
        std::uniform_int_distribution<int> second(0, 40);
        std::uniform_int_distribution<int> lapCount(1, 7);
        std::uniform_int_distribution<int> length(0, 12);
        std::vector<LapSpan> laps;
        const int count = lapCount(random);
        for (int i = 0; i < count; ++i) {
            if (!laps.empty() && random() % 5 == 0) {
                // The copy keeps the valueClass of its original, so the two share records. A lap
                // built below gets its own index as class, even if its times happen to match
                // another's.
                laps.push_back(laps[random() % laps.size()]);
                continue;
            }
            const std::int64_t start = second(random) * kSecondUs;
            laps.push_back({start, start + length(random) * kSecondUs, laps.size()});
        }
        std::vector<std::int64_t> times;
        times.reserve(60);
        // Times run from -5 s to 49.5 s, unsorted and with repeats, while laps start between 0 and
        // 40 s and end by 52 s. Records before the first lap are therefore covered too.
        for (int i = 0; i < 60; ++i) {
            // Half seconds give exact midpoints in gaps.
            times.push_back(static_cast<std::int64_t>(random() % 110) * kSecondUs / 2
                            - 5 * kSecondUs);
        }
        EXPECT_EQ(assignRecordsToLaps(laps, times, kNoLimit), literalAssignment(laps, times));
    }
}

TEST(LapRecordAssignmentTest, ManyTinyLapsStayFast)
{
    // 20,000 one-second laps and 40,000 records: the rule as written would take minutes.
    std::vector<LapSpan> laps;
    for (std::size_t i = 0; i < 20000; ++i) {
        const auto start = static_cast<std::int64_t>(i) * kSecondUs;
        laps.push_back({start, start + kSecondUs, i});
    }
    std::vector<std::int64_t> times;
    for (std::int64_t i = 0; i < 40000; ++i) {
        times.push_back(i * kSecondUs / 2);
    }
    // Each record falls to a single lap, 40,000 assignments in all, so the limit of 80,000 must
    // not refuse them. Lap 0 gets three records because the one on its start has no earlier lap to
    // go to; lap 1 gets those at 1.5 s and 2 s.
    const auto result = *assignRecordsToLaps(laps, times, 2 * times.size());
    EXPECT_EQ(result.front(), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(result[1], (std::vector<std::size_t>{3, 4}));
}

TEST(LapRecordAssignmentTest, StackedLapsAreRefusedBeforeTheAnswerIsBuilt)
{
    // 50,000 nested laps would give each of the 50,000 records to up to 50,000 laps.
    std::vector<LapSpan> laps;
    std::vector<std::int64_t> times;
    // Lap i runs from i to 100,000 - i seconds, the innermost from 49,999 to 50,001. The records
    // lie within 50 ms after 50,000 s, so every lap holds every record: 2.5 billion pairs against
    // a limit of one million.
    for (std::int64_t i = 0; i < 50000; ++i) {
        laps.push_back({i * kSecondUs, (100000 - i) * kSecondUs, static_cast<std::size_t>(i)});
        times.push_back(50000 * kSecondUs + i);
    }
    EXPECT_FALSE(assignRecordsToLaps(laps, times, 1000000).has_value());
}

TEST(LapRecordAssignmentTest, NestedLapsShareTheirRecords)
{
    const std::vector<LapSpan> laps{{at(0), at(10), 0}, {at(2), at(4), 1}};
    // Not in time order: the indices refer to this order. The record at 2:00, index 3, lies on the
    // inner lap's start and inside the outer lap, so the outer lap alone gets it.
    const std::vector<std::int64_t> times{at(1), at(3), at(4), at(2)};
    const auto result = assignRecordsToLaps(laps, times, kNoLimit);
    EXPECT_EQ(result, literalAssignment(laps, times));
    EXPECT_EQ((*result)[0], (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ((*result)[1], (std::vector<std::size_t>{1, 2}));
}

} // namespace
} // namespace tavrolo::fit_parser
