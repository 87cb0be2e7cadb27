/*
 * Checks how a time range is read from JSON, written back, compared and resolved to a concrete
 * start and end. Tests that depend on the current moment fix the clock with ScopedNow before they
 * read, because an unreadable date is replaced at that point: a start by thirty days before now,
 * an end by now itself. Missing or null dates stay empty instead, and an empty range gets its
 * dates when it is resolved.
 */
#include "core/widget_spec/tavrolo_time_range.h"

#include "model_test_support.h"

#include <gtest/gtest.h>

namespace tavrolo::widget_spec {
namespace {

using common::DateTime;
using Selection = TavroloTimeRangeQuickSelection;
using testing::parseJson;
using testing::ScopedNow;

// The test binaries run with TZ=Europe/Helsinki.
const DateTime readMoment = DateTime::local(2024, 5, 15, 12);

// Subtracts 720 elapsed hours, not calendar days, so the clock time would shift across a
// daylight-saving change. From 15 May 2024 12:00 it gives 15 April 12:00, as Helsinki has no
// change in between.
DateTime thirtyDaysBefore(const DateTime &moment)
{
    return moment.subtract(std::chrono::hours(24 * 30));
}

// The ASSERT macros need a function that returns void, so a failed read is recorded with EXPECT
// and an empty range is returned; the calling test goes on.
TavroloTimeRange readRange(const char *json)
{
    const auto range = TavroloTimeRange::fromMap(parseJson(json));
    EXPECT_TRUE(range.isSuccess());
    return range.dataOrNull().value_or(TavroloTimeRange{});
}

TEST(TavroloTimeRangeTest, AnEmptyMapStaysEmptyAndResolvesToTheLastThirtyDaysOfEachQuery)
{
    ScopedNow now(readMoment);
    // Absent keys and explicit nulls must read alike, and both are written as three nulls.
    for (const char *json : {"{}", R"({"start":null,"end":null,"type":null})"}) {
        SCOPED_TRACE(json);
        const TavroloTimeRange range = readRange(json);
        EXPECT_EQ(range, TavroloTimeRange{});
        EXPECT_EQ(range.toJson(), QStringLiteral(R"({"start":null,"end":null,"type":null})"));
    }

    // The clock moves from 12:00 to 17:00, and both resolved ends move with it. The range holds no
    // dates of its own, so the same JSON gives a new span at a later query.
    now.advance(std::chrono::hours(5));
    const DateTimeRange resolved = readRange("{}").toDateTimeRange();
    EXPECT_EQ(resolved.start, DateTime::local(2024, 4, 15, 17)) << "30 days before the query";
    EXPECT_EQ(resolved.end, DateTime::local(2024, 5, 15, 17)) << "follows the current moment";
}

TEST(TavroloTimeRangeTest, ReadsTheTypeAndTheDatesItNeeds)
{
    ScopedNow now(readMoment);

    struct Case
    {
        const char *json = nullptr;
        TavroloTimeRange expected;
    };

    // An unknown type name or a type that is not text reads as no type and does not fail the read.
    // 1709589600000 ms is 22:00 UTC on 4 March 2024, which is midnight of 5 March in Helsinki. In
    // the last row "bad" is present but unreadable, so the end becomes the read moment, unlike an
    // absent end, which stays empty.
    const Case cases[] = {
        {R"({"type": "pastRolling7Days"})",
         {std::nullopt, std::nullopt, Selection::PastRolling7Days}},
        {R"({"type": "TavroloTimeRangeQuickSelection.allTime", "start": null})",
         {std::nullopt, std::nullopt, Selection::AllTime}},
        {R"({"type": "lastFortnight"})", {std::nullopt, std::nullopt, std::nullopt}},
        {R"({"type": 7})", {std::nullopt, std::nullopt, std::nullopt}},
        {R"({"type": "custom", "end": 1709589600000})",
         {std::nullopt, DateTime::local(2024, 3, 5), Selection::Custom}},
        {R"({"type": "currentCalendarMonth", "start": "2024-03-05", "end": "bad"})",
         {DateTime::local(2024, 3, 5), readMoment, Selection::CurrentCalendarMonth}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(readRange(c.json), c.expected);
    }
}

TEST(TavroloTimeRangeTest, ReadsDatesAsMillisecondsIsoOrDottedTextElseTakesTheFallback)
{
    ScopedNow now(readMoment);
    const DateTime fallback = thirtyDaysBefore(readMoment);

    struct Case
    {
        Json start;
        DateTime expected;
    };

    // Text with a zone keeps its instant as a UTC value, so 10:00 at +02:00 becomes 08:00 UTC;
    // text without one is local time. In dotted text day 0 is the last day of the month before, so
    // day -1 of January 2024 is 30 December 2023. Values of an unsuitable type take the fallback
    // too and do not fail the read.
    const Case cases[] = {
        {Json(1709589600000), DateTime::local(2024, 3, 5)},
        {"2024-03-05", DateTime::local(2024, 3, 5)},
        {"05.03.2024", DateTime::local(2024, 3, 5)},
        {"2024-03-05T10:00:00Z", DateTime::utc(2024, 3, 5, 10)},
        {"2024-03-05T10:00:00.250+02:00", DateTime::utc(2024, 3, 5, 8, 0, 0, 250)},
        {"31.12.2024", DateTime::local(2024, 12, 31)},
        // Overflowing fields roll over into the neighbouring months and years.
        {"0.3.2024", DateTime::local(2024, 2, 29)},
        {"29.2.2023", DateTime::local(2023, 3, 1)},
        {"1.13.2024", DateTime::local(2025, 1, 1)},
        {"-1.1.2024", DateTime::local(2023, 12, 30)},
        {"03/05/2024", fallback},
        {"5.3", fallback},
        {"a.3.2024", fallback},
        {Json(1.5), fallback},
        {Json(true), fallback},
        {Json::array({1}), fallback},
        {Json::object({{"at", 1}}), fallback},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start.dump());
        Json map = Json::object();
        map["type"] = "custom";
        map["start"] = c.start;
        const auto range = TavroloTimeRange::fromMap(map);
        ASSERT_TRUE(range.isSuccess());
        EXPECT_EQ(range->start, c.expected);
    }
}

TEST(TavroloTimeRangeTest, YearsOutsideTheSupportedSpanGiveNoDate)
{
    ScopedNow now(readMoment);
    const DateTime fallback = thirtyDaysBefore(readMoment);
    // Years 1900 to 2100 are accepted, judged after roll-over: 32.12.2100 becomes 1 January 2101,
    // and month -2400 of 2100 becomes December 1899. Milliseconds go by the local year, so the
    // last number is refused although it is still 22:00 on 31 December 2100 in UTC.
    const Json starts[] = {
        "05.03.99999",
        "05.03.1899",
        "1.1.2101",
        "32.12.2100",
        "1.-2400.2100",
        "1.1.1900000000000",
        "99999-01-01",
        "+999999-01-01T00:00:00Z",
        "1899-12-31T23:00:00Z",
        Json(std::numeric_limits<std::int64_t>::max()),
        Json(std::numeric_limits<std::int64_t>::min()),
        Json(std::numeric_limits<std::uint64_t>::max()),
        Json(-2209075200000), // 1899-12-31T00:00:00Z
        Json(4133973600000),  // 2101-01-01 local
    };
    for (const Json &start : starts) {
        SCOPED_TRACE(start.dump());
        // The same refused value goes under both keys to show that the fallback depends on the
        // key.
        Json map = {{"start", start}, {"end", start}};
        const auto range = TavroloTimeRange::fromMap(map);
        ASSERT_TRUE(range.isSuccess());
        EXPECT_EQ(range->start, fallback);
        EXPECT_EQ(range->end, readMoment);
    }
    // The ends of the span are still accepted.
    EXPECT_EQ(readRange(R"({"start": "1.1.1900", "end": "31.12.2100"})").end,
              DateTime::local(2100, 12, 31));
    EXPECT_EQ(readRange(R"({"start": "1.1.1900"})").start, DateTime::local(1900, 1, 1));
}

TEST(TavroloTimeRangeTest, WritesAllThreeKeysAndReadsBackToTheMillisecond)
{
    ScopedNow now(readMoment);
    const TavroloTimeRange ranges[] = {
        {DateTime::local(2024, 3, 5, 10, 0, 0, 123),
         DateTime::local(2024, 4, 1),
         Selection::Custom},
        {DateTime::utc(2024, 3, 5, 10), std::nullopt, Selection::CustomDynamicFromCurrentDate},
        {std::nullopt, std::nullopt, Selection::PastRolling28Days},
        {DateTime::local(2023, 1, 1), DateTime::local(2023, 2, 1), Selection::PreviousCalendarYear},
    };
    for (const TavroloTimeRange &range : ranges) {
        SCOPED_TRACE(range.toString().toStdString());
        const Json map = range.toMap();
        ASSERT_EQ(map.size(), 3U);
        EXPECT_EQ(map.begin().key(), "start");
        // Goes through the JSON text and not just the map, so the dates also survive being printed
        // and parsed.
        const auto back = TavroloTimeRange::fromMap(Json::parse(range.toJson().toStdString()));
        ASSERT_TRUE(back.isSuccess());
        // The fields are compared one by one because the whole range need not be equal: a UTC
        // start comes back as a local date, and equality looks at the zone flag.
        EXPECT_EQ(back->type, range.type);
        // Dates come back as local date-times of the same instant.
        EXPECT_EQ(back->start, range.start ? std::optional(range.start->toLocal()) : std::nullopt);
        EXPECT_EQ(back->end, range.end ? std::optional(range.end->toLocal()) : std::nullopt);
    }
    EXPECT_EQ(TavroloTimeRange{}.toJson(),
              QStringLiteral(R"({"start":null,"end":null,"type":null})"));
    EXPECT_EQ(readRange(R"({"type": null})").start, std::nullopt)
        << "a range written without a start comes back without one";
}

TEST(TavroloTimeRangeTest, ANonMapIsAReadError)
{
    // Bad fields inside a map fall back quietly, but a value that is no map at all fails the read.
    const auto range = TavroloTimeRange::fromMap(Json::array());
    ASSERT_FALSE(range.isSuccess());
    EXPECT_EQ(range.error().message, QStringLiteral("Expected a map, got array"));
}

TEST(TavroloTimeRangeTest, EqualityComparesInstantZoneFlagAndType)
{
    // local and utc name the same instant and differ in the zone flag alone, yet they must be
    // unequal. Code that cares just about the instant has to bring both to one zone first.
    const TavroloTimeRange local{DateTime::local(2024, 1, 1), std::nullopt, Selection::Custom};
    TavroloTimeRange utc = local;
    utc.start = local.start->toUtc();
    TavroloTimeRange other = local;
    other.type = Selection::CustomDynamicFromCurrentDate;
    EXPECT_EQ(local, TavroloTimeRange(local));
    EXPECT_EQ(qHash(local), qHash(TavroloTimeRange(local)));
    EXPECT_NE(local, utc);
    EXPECT_NE(local, other);
}

TEST(TavroloTimeRangeTest, FactoriesTakeTheirDatesAtTheCall)
{
    ScopedNow now(readMoment);
    // Both dates are filled in from the clock at the call, unlike the empty range, which carries
    // none. The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(TavroloTimeRange::defaultTimeRange(),
              (TavroloTimeRange{thirtyDaysBefore(readMoment),
                                readMoment,
                                Selection::CustomDynamicFromCurrentDate}));
    const DateTimeRange span{DateTime::local(2024, 1, 1), DateTime::local(2024, 2, 1)};
    const TavroloTimeRange custom = TavroloTimeRange::fromDateTimeRange(span);
    EXPECT_EQ(custom, (TavroloTimeRange{span.start, span.end, Selection::Custom}));
    // A Custom range with both dates in order resolves to just those dates, so the span survives
    // the trip there and back and the fixed clock plays no part.
    EXPECT_EQ(custom.toDateTimeRange(), span);
}

} // namespace
} // namespace tavrolo::widget_spec
