/*
 * Checks a series that maps times to values and remembers the order in which times were first
 * inserted. A Builder collects the entries and is used up by `std::move(builder).build()`, so
 * inserts must come before that call. `fromColumns` fills a series from two parallel columns and
 * treats repeated times the same way.
 */
#include "features/training/model/time_series.h"

#include "model_test_data.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavrolo::training {
namespace {

using namespace testdata;

// Keys are held in microseconds. The integer division drops any part of a millisecond, so a key of
// 500 reads back as 0.
std::vector<std::int64_t> millisOf(const RealSeries &samples)
{
    std::vector<std::int64_t> millis;
    for (const auto micros : samples.micros()) {
        millis.push_back(micros / 1000);
    }
    return millis;
}

TEST(TimeSeriesTest, ReplacingATimeKeepsItsFirstPosition)
{
    struct Case
    {
        const char *name;
        std::vector<std::pair<std::int64_t, double>> inserts;
        std::vector<std::int64_t> order;
        std::vector<double> values;
    };

    // In "out of order" the second insert at 3 changes the value at position 0 from 3.0 to 4.0,
    // while the order stays 3, 1, 2 and is not sorted.
    const Case cases[] = {
        {"ascending", {{1, 1.0}, {2, 2.0}, {3, 3.0}}, {1, 2, 3}, {1.0, 2.0, 3.0}},
        {"repeat last", {{1, 1.0}, {2, 2.0}, {2, 5.0}}, {1, 2}, {1.0, 5.0}},
        {"repeat earlier", {{1, 1.0}, {2, 2.0}, {3, 3.0}, {1, 9.0}}, {1, 2, 3}, {9.0, 2.0, 3.0}},
        {"out of order", {{3, 3.0}, {1, 1.0}, {2, 2.0}, {3, 4.0}}, {3, 1, 2}, {4.0, 1.0, 2.0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RealSeries::Builder builder;
        for (const auto &[millis, value] : c.inserts) {
            builder.insert(utcMs(millis), value);
        }
        const RealSeries samples = std::move(builder).build();
        EXPECT_EQ(millisOf(samples), c.order);
        EXPECT_EQ(std::vector<double>(samples.values().begin(), samples.values().end()), c.values);
    }
}

TEST(TimeSeriesTest, UtcAndLocalTimesAtOneInstantAreDifferentKeys)
{
    RealSeries::Builder builder;
    // Both times name the same instant and differ just in the UTC flag. If the flag were not part
    // of the key, the second insert would overwrite the first and the size would be 1.
    builder.insert(common::DateTime::fromMillisecondsSinceEpoch(1000, true), 1.0);
    builder.insert(common::DateTime::fromMillisecondsSinceEpoch(1000, false), 2.0);
    const RealSeries samples = std::move(builder).build();

    ASSERT_EQ(samples.size(), 2U);
    EXPECT_EQ(samples.value(common::DateTime::fromMillisecondsSinceEpoch(1000, true)), 1.0);
    EXPECT_EQ(samples.value(common::DateTime::fromMillisecondsSinceEpoch(1000, false)), 2.0);
    EXPECT_FALSE(samples.value(utcMs(2000)).has_value());
}

TEST(TimeSeriesTest, EqualityComparesEntriesInAnyOrder)
{
    // Entries are matched by time, not by position, so reversed inserts still compare equal.
    const RealSeries forward = series<double>({{1, 1.0}, {2, 2.0}});
    const RealSeries backward = series<double>({{2, 2.0}, {1, 1.0}});

    EXPECT_EQ(forward, backward);
    EXPECT_NE(forward, series<double>({{1, 1.0}, {2, 2.5}}));
    EXPECT_NE(forward, series<double>({{1, 1.0}}));
    EXPECT_EQ(RealSeries(), series<double>({}));
}

TEST(TimeSeriesTest, ColumnsBecomeASeries)
{
    // The time column is in microseconds, so 1000 matches the 1 ms key of the expected series.
    const RealSeries sorted = RealSeries::fromColumns({1000, 2000, 3000}, {1.0, 2.0, 3.0}, true);
    EXPECT_EQ(sorted, series<double>({{1, 1.0}, {2, 2.0}, {3, 3.0}}));
    EXPECT_TRUE(sorted.isAscending());

    // The second 1000 replaces 1.0 with 2.0 in place, and 500 is then added behind it, so the
    // times are not sorted.
    const RealSeries repeated = RealSeries::fromColumns({1000, 1000, 500}, {1.0, 2.0, 3.0}, true);
    EXPECT_EQ(millisOf(repeated), (std::vector<std::int64_t>{1, 0}));
    EXPECT_EQ(repeated.valueAt(0), 2.0);
}

TEST(TimeSeriesTest, ManyUnorderedSamplesBuildInLinearishTime)
{
    // Descending input takes the indexed path; a quadratic insert would time out here.
    RealSeries::Builder builder;
    const std::int64_t count = 200'000;
    for (std::int64_t i = count; i > 0; --i) {
        builder.insert(utcMs(i), static_cast<double>(i));
    }
    // Repeats the very first time inserted, so the builder has to find position 0 among 200'000
    // entries; the size must not grow.
    builder.insert(utcMs(count), -1.0);
    const RealSeries samples = std::move(builder).build();

    EXPECT_EQ(samples.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(samples.valueAt(0), -1.0);
    EXPECT_FALSE(samples.isAscending());
}

} // namespace
} // namespace tavrolo::training
