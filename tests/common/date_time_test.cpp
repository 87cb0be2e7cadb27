/*
 * Checks DateTime's zone handling, comparison, calendar arithmetic and ISO 8601 parsing, and the
 * shape of generated UUIDs. Many expected values are worked out from Helsinki's offset, so they
 * hold only in that zone. Besides the tests, a global object parses a date while the program shuts
 * down and can turn an otherwise passing run into a failure.
 */
#include "common/date_time.h"

#include "common/uuid.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace tavrolo::common {
namespace {

// Built before any test runs, so torn down after every function's own statics: a date read
// while the program ends still parses. A failure there ends the program with status 1.
struct ReadsADateAtExit
{
    ReadsADateAtExit() = default;
    ReadsADateAtExit(const ReadsADateAtExit &) = delete;
    ReadsADateAtExit &operator=(const ReadsADateAtExit &) = delete;

    // Statics are destroyed in reverse order of construction, so function statics first used
    // during the tests are already gone when this runs.
    ~ReadsADateAtExit()
    {
        if (!DateTime::tryParse(u"2025-03-01T07:05:09Z")) {
            std::fputs("a date read at exit did not parse\n", stderr);
            // Calling exit again during shutdown is undefined, so _Exit ends the process at once
            // with the failing status. It need not flush streams, but stderr is not fully
            // buffered.
            std::_Exit(1);
        }
    }
} readsADateAtExit;

// The test binaries run with TZ=Europe/Helsinki: +02:00 in winter, +03:00 in summer.

TEST(DateTimeTest, LocalFieldsFollowTheZoneOffsetOfEachInstant)
{
    const DateTime winter = DateTime::local(2025, 3, 1, 7, 5, 9, 123, 456);
    EXPECT_EQ(winter.toIso8601String(), QStringLiteral("2025-03-01T07:05:09.123456"));
    EXPECT_EQ(winter.toUtc().hour(), 5);
    EXPECT_EQ(winter.timeZoneOffset(), std::chrono::hours(2));
    const DateTime summer = DateTime::local(2025, 7, 1, 12);
    EXPECT_EQ(summer.toUtc().hour(), 9);
    // 1 July 2025 was a Tuesday; weekdays count from Monday as 1.
    EXPECT_EQ(summer.weekday(), 2);
}

// Two values can be unequal though neither comes before the other: the same instant with a
// different UTC flag. Code that needs equal instants should use isAtSameMomentAs, not ==.
TEST(DateTimeTest, EqualityComparesTheFlagButOrderingOnlyTheInstant)
{
    const DateTime utc = DateTime::utc(2025, 1, 1);
    const DateTime local = utc.toLocal();
    EXPECT_NE(utc, local);
    EXPECT_TRUE(utc.isAtSameMomentAs(local));
    EXPECT_FALSE(utc < local);
    EXPECT_TRUE(utc < local.add(Microseconds(1)));
}

TEST(DateTimeTest, CalendarDaysAcrossTheSpringChangeKeepTheWallClock)
{
    // Europe/Helsinki moved to summer time on 2025-03-30 at 03:00.
    const DateTime before = DateTime::local(2025, 3, 29, 12);
    const DateTime after = before.addCalendarDays(1);
    EXPECT_EQ(after.hour(), 12);
    // Noon on the 29th is 10:00 UTC and noon on the 30th is 09:00 UTC, so one calendar day here
    // lasts 23 hours.
    EXPECT_EQ(after.difference(before), std::chrono::hours(23));
    // Going back 15 hours from 15:00 would land on 23:00 the day before, because the clock skipped
    // an hour.
    EXPECT_EQ(DateTime::local(2025, 3, 30, 15).startOfDay(), DateTime::local(2025, 3, 30));
    EXPECT_EQ(DateTime::local(2025, 3, 30, 3, 30).hour(), 4) << "a time in the gap moves forward";
    EXPECT_EQ(DateTime::local(2025, 1, 31).addCalendarDays(30).date(), QDate(2025, 3, 2));
}

// Text without an offset is read as local time; text with Z or an offset gives a UTC value. As ==
// also compares the flag, these cases check that too. For example, 07:05:09-0130 becomes 08:35:09
// UTC. Impossible dates such as 30 February give nullopt instead of rolling into March, and so do
// the six-digit years.
TEST(DateTimeTest, ParsesIso8601Forms)
{
    struct Case
    {
        const char *text;
        std::optional<DateTime> expected;
    };

    const Case cases[] = {
        {"2025-03-01", DateTime::local(2025, 3, 1)},
        {"2025-03-01T07:05:09.123456", DateTime::local(2025, 3, 1, 7, 5, 9, 123, 456)},
        {"2025-03-01 07:05:09Z", DateTime::utc(2025, 3, 1, 7, 5, 9)},
        {"2025-03-01T07:05:09+02:00", DateTime::utc(2025, 3, 1, 5, 5, 9)},
        {"20250301T070509-0130", DateTime::utc(2025, 3, 1, 8, 35, 9)},
        {"2025-02-30", std::nullopt},
        {"2025-13-01", std::nullopt},
        {"yesterday", std::nullopt},
        {"+999999-01-01", std::nullopt},
        {"-999999-01-01T00:00:00Z", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DateTime::tryParse(QString::fromLatin1(c.text)), c.expected);
    }
}

// Truncating toward zero would put -1 microsecond in second 0. Rounding down gives second -1 with
// a fraction of 999999, which keeps the fraction positive.
TEST(DateTimeTest, NegativeInstantsRoundTowardNegativeInfinity)
{
    const DateTime t = DateTime::fromMicrosecondsSinceEpoch(-1, true);
    EXPECT_EQ(t.secondsSinceEpoch(), -1);
    EXPECT_EQ(t.toIso8601String(), QStringLiteral("1969-12-31T23:59:59.999999Z"));
}

// The first digit of the third group is the version, and the fourth group starts with 8, 9, a or b
// for the variant. Letters must be lowercase. Two version 1 ids made in quick succession must
// still differ.
TEST(UuidTest, VersionsAndFormat)
{
    static const QRegularExpression v4(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    static const QRegularExpression v1(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-1[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    EXPECT_TRUE(v4.match(generateUuidV4()).hasMatch());
    const QString a = generateUuidV1();
    EXPECT_TRUE(v1.match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, generateUuidV1());
}

} // namespace
} // namespace tavrolo::common
