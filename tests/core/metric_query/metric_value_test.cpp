/*
 * Pins down the value and row types that queries pass around, and the search for a row's date.
 * Values are checked for their text form, for keeping integers apart from reals, and for lists
 * that are built on first read. Rows must keep their key order and copy independently. The date
 * search is run over a table of rows that sets finding a date apart from finding none and from
 * failing.
 */
#include "core/metric_query/metric_value.h"

#include "core/metric_query/row_dates.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

namespace tavrolo::metric_query {
namespace {

using common::DateTime;

TEST(MetricValueTest, TextForms)
{
    const auto check = [](const Value &value, const char *text) {
        SCOPED_TRACE(text);
        EXPECT_EQ(textForm(value), QString::fromUtf8(text));
    };
    check(Value("Running"), "Running");
    check(Value(42), "42");
    // A whole real keeps its ".0", so its text differs from that of the integer 10.
    check(Value(10.0), "10.0");
    check(Value(0.1), "0.1");
    check(Value(12.5), "12.5");
    check(Value(-3.0), "-3.0");
    check(Value(1e21), "1e+21");
    check(Value(std::numeric_limits<double>::quiet_NaN()), "NaN");
    check(Value(true), "true");
    check(Value(), "null");
    // Local times print without a suffix, UTC times end in "Z".
    check(Value(DateTime::local(2024, 5, 5)), "2024-05-05 00:00:00.000");
    check(Value(DateTime::utc(2024, 5, 5, 23, 10)), "2024-05-05 23:10:00.000Z");
    check(Value(ValueList{1, "a"}), "[1, a]");
    check(Value(Row{{"k", 1.5}}), "{k: 1.5}");
}

TEST(MetricValueTest, IntegersAndRealsStayApart)
{
    // Equality looks at the kind as well as the number, even though both convert to the same
    // double.
    EXPECT_NE(Value(2), Value(2.0));
    EXPECT_TRUE(Value(2).isInt());
    EXPECT_TRUE(Value(2.0).isDouble());
    EXPECT_EQ(Value(2).toDouble(), 2.0);
}

TEST(MetricValueTest, ACopyOfARowChangesAlone)
{
    Row original{{"a", 1}, {"nested", Row{{"x", 1}}}};
    Row copy = original;
    copy.set(QStringLiteral("a"), 2);
    // `find` gives access to the value inside the row, so this edits the copy's nested row in
    // place; the original's must stay at 1.
    copy.find(u"nested")->toMap().set(QStringLiteral("x"), 2);
    copy.append(QStringLiteral("b"), 3);
    EXPECT_EQ(original, (Row{{"a", 1}, {"nested", Row{{"x", 1}}}}));
    EXPECT_EQ(copy, (Row{{"a", 2}, {"nested", Row{{"x", 2}}}, {"b", 3}}));

    Row emptied = original;
    EXPECT_TRUE(emptied.remove(u"a"));
    EXPECT_FALSE(emptied.remove(u"a"));
    EXPECT_EQ(original.size(), 2);
    EXPECT_TRUE(Row().isEmpty());
    EXPECT_TRUE(Row().value(u"a").isNull());
}

TEST(MetricValueTest, ADeferredListIsMadeOnceAtItsFirstReadWhoeverReadsIt)
{
    std::atomic<int> made = 0;
    // The counter is captured by reference and is atomic because the list may be built on any of
    // the reader threads.
    const Value deferred = Value::deferredList([&made] {
        ++made;
        return ValueList{1, "a"};
    });
    // Copied before the first read, yet the copies share one building of the list: the count stays
    // at 1 whichever is read.
    const Value copy = deferred;
    Row row{{"samples", deferred}};
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(deferred.isList());

    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([&copy] { EXPECT_EQ(copy.toList().size(), 2u); });
    for (std::thread &reader : readers)
        reader.join();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(deferred, Value(ValueList{1, "a"}));
    EXPECT_EQ(textForm(row.value(u"samples")), "[1, a]");
    EXPECT_EQ(made, 1);
}

TEST(MetricValueTest, RowKeysKeepTheirOrderAndSetReplacesInPlace)
{
    Row row{{"b", 1}, {"a", 2}};
    // Replacing "b" keeps it in first place, while the new key "c" goes to the end.
    row.set(QStringLiteral("b"), 3);
    row.set(QStringLiteral("c"), 4);
    EXPECT_EQ(row.keys(),
              QStringList({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(row.value(u"b"), Value(3));
}

TEST(SuitableDateTimeTest, KeysInTheirOrder)
{
    const DateTime morning = DateTime::local(2024, 5, 5, 9);

    struct Case
    {
        const char *name;
        Row row;
        std::optional<DateTime> expected;
    };

    const Case cases[] = {
        {"time before date",
         Row{{"date", DateTime::local(2024, 1, 1)}, {"time", morning}},
         morning},
        {"iso text", Row{{"week", "2024-05-05T09:00:00"}}, morning},
        {"milliseconds", Row{{"month", morning.millisecondsSinceEpoch()}}, morning},
        {"suffix key", Row{{"x", 1}, {"garmin.training.start_time", morning}}, morning},
        {"bad suffix text passed over",
         Row{{"sleep.created_at", "soon"}, {"sleep.timestamp", morning}},
         morning},
        {"real is not a date", Row{{"date", 1.5}}, std::nullopt},
        {"nothing", Row{{"training.distance", 3}}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The result has two layers: the outer one says whether the search succeeded, the inner
        // one whether it found a date. A row without a date is a success with an empty inner
        // value.
        const auto found = getSuitableDateTimeFromDataPoint(c.row);
        ASSERT_TRUE(found);
        EXPECT_EQ(*found, c.expected);
    }
    // Unreadable text under the plain `date` key is a failure, unlike the bad text under a suffix
    // key above, which is passed over. A millisecond count beyond the date range fails too.
    EXPECT_FALSE(getSuitableDateTimeFromDataPoint(Row{{"date", "5/5/2024"}}));
    EXPECT_FALSE(
        getSuitableDateTimeFromDataPoint(Row{{"time", std::numeric_limits<std::int64_t>::max()}}));
}

} // namespace
} // namespace tavrolo::metric_query
