/*
 * Checks how DateFormat turns a pattern or a named skeleton into text for a given language, and
 * how getDateOnlyFormat strips the time from a pattern. Two tables of cases feed parameterized
 * tests that share the instants below; plain tests then cover the default language, UTC values, a
 * sweep over the calendar and random patterns. Expected local values depend on the process running
 * in the Helsinki zone. The default language is state shared by the whole process, so the test
 * that changes it has to put it back.
 */
#include "common/date_format.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace tavrolo::common {
namespace {

using l10n::Language;

// TZ=Europe/Helsinki. 2025-03-05 was a Wednesday.
const DateTime morning = DateTime::local(2025, 3, 5, 7, 4, 9, 42);
// A Sunday in the last quarter, late enough to tell 23 from 11 PM.
const DateTime evening = DateTime::local(2025, 11, 30, 23, 59, 1);
// Half past midnight separates the hour letters: h gives 12, K gives 0 and k gives 24.
const DateTime midnight = DateTime::local(2024, 1, 7, 0, 30);

// Texts are UTF-8 literals and are decoded with fromUtf8 before use, so a case may hold non-ASCII
// letters.
struct FormatCase
{
    const char *pattern;
    Language language;
    DateTime value;
    const char *expected;
};

class DateFormatTest : public testing::TestWithParam<FormatCase>
{};

TEST_P(DateFormatTest, FormatsTheValue)
{
    const FormatCase &c = GetParam();
    EXPECT_EQ(DateFormat(QString::fromUtf8(c.pattern), c.language).format(c.value),
              QString::fromUtf8(c.expected));
}

// Repeating a letter changes width or form. S is a fraction, not a number: 42 ms gives 042 even
// for a single S, and SSSS appends a zero to make 0420. D counts days of the year, so 5 March 2025
// is 31 + 28 + 5 = 64. In Finnish, MMMM is the inflected month used beside a day, while LLLL is
// the standalone name. Quotes enclose literal text, a doubled quote yields one quote, and an
// unclosed quote runs to the end. The letter z prints nothing, which leaves the trailing space in
// "07:04 ".
INSTANTIATE_TEST_SUITE_P(
    Patterns,
    DateFormatTest,
    testing::Values(FormatCase{"yyyy-MM-dd", Language::English, morning, "2025-03-05"},
                    FormatCase{"yyyy-MM-dd HH:mm", Language::Finnish, evening, "2025-11-30 23:59"},
                    FormatCase{"dd.MM.yyyy", Language::English, morning, "05.03.2025"},
                    FormatCase{"HH:mm:ss", Language::English, morning, "07:04:09"},
                    FormatCase{"H:m:s", Language::English, morning, "7:4:9"},
                    FormatCase{"HH:mm:ss.SSS", Language::English, morning, "07:04:09.042"},
                    FormatCase{"s.S", Language::English, morning, "9.042"},
                    FormatCase{"s.SSSS", Language::English, morning, "9.0420"},
                    FormatCase{"yy", Language::English, morning, "25"},
                    FormatCase{"y", Language::English, morning, "2025"},
                    FormatCase{"yyyyy", Language::English, morning, "02025"},
                    FormatCase{"M/d", Language::English, morning, "3/5"},
                    FormatCase{"dd MMM yyyy", Language::English, morning, "05 Mar 2025"},
                    FormatCase{"dd MMM yyyy", Language::Finnish, morning, "05 maalisk. 2025"},
                    FormatCase{
                        "MMM dd, yyyy HH:mm", Language::English, evening, "Nov 30, 2025 23:59"},
                    FormatCase{"MMMM yyyy", Language::English, morning, "March 2025"},
                    FormatCase{"MMMM yyyy", Language::Finnish, morning, "maaliskuuta 2025"},
                    FormatCase{"LLLL yyyy", Language::Finnish, morning, "maaliskuu 2025"},
                    FormatCase{"LLL", Language::Finnish, evening, "marras"},
                    FormatCase{"MMMMM", Language::Finnish, evening, "M"},
                    FormatCase{"EEE d MMM", Language::English, morning, "Wed 5 Mar"},
                    FormatCase{"EEE d MMM", Language::Finnish, morning, "ke 5 maalisk."},
                    FormatCase{"EEEE", Language::English, evening, "Sunday"},
                    FormatCase{"EEEE d.M.", Language::Finnish, evening, "sunnuntaina 30.11."},
                    FormatCase{"ccc", Language::English, evening, "Sun"},
                    FormatCase{"h:mm a", Language::English, morning, "7:04 AM"},
                    FormatCase{"h:mm a", Language::English, evening, "11:59 PM"},
                    FormatCase{"h:mm a", Language::English, midnight, "12:30 AM"},
                    FormatCase{"h:mm a", Language::Finnish, evening, "11:59 ip."},
                    FormatCase{"K k", Language::English, midnight, "0 24"},
                    FormatCase{"D", Language::English, morning, "64"},
                    FormatCase{"QQQ QQQQ Q", Language::English, evening, "Q4 4th quarter 4"},
                    FormatCase{"QQQ", Language::Finnish, morning, "1. nelj."},
                    FormatCase{"G GGGG", Language::English, morning, "AD Anno Domini"},
                    FormatCase{"'Week of' d", Language::English, morning, "Week of 5"},
                    FormatCase{"h 'o''clock'", Language::English, morning, "7 o'clock"},
                    FormatCase{"HH''mm", Language::English, morning, "07'04"},
                    FormatCase{"'unclosed", Language::English, morning, "unclosed"},
                    FormatCase{"yyyy/MM (x)", Language::English, morning, "2025/03 (x)"},
                    FormatCase{"HH:mm z", Language::English, morning, "07:04 "},
                    FormatCase{"", Language::English, morning, ""}));

struct SkeletonCase
{
    const char *skeleton;
    Language language;
    const char *pattern;
    const char *expected;
};

class DateSkeletonTest : public testing::TestWithParam<SkeletonCase>
{};

// Checks the resolved pattern as well as the text, so a failure shows whether the skeleton lookup
// or the formatting went wrong.
TEST_P(DateSkeletonTest, UsesTheLanguagesPatternForANamedSkeleton)
{
    const SkeletonCase &c = GetParam();
    const DateFormat format(QString::fromUtf8(c.skeleton), c.language);
    EXPECT_EQ(format.pattern(), QString::fromUtf8(c.pattern));
    EXPECT_EQ(format.format(morning), QString::fromUtf8(c.expected));
}

// The same skeleton may resolve differently per language: Hm becomes HH:mm in English but H.mm in
// Finnish. EEEE and MMM on their own resolve to the standalone forms cccc and LLL, hence
// "keskiviikko" and "maalis", whereas inside a longer pattern the same letters give inflected
// forms such as "sunnuntaina" and "maalisk.". The last case, yyyy, comes back unchanged and is
// used as an ordinary pattern.
INSTANTIATE_TEST_SUITE_P(
    Skeletons,
    DateSkeletonTest,
    testing::Values(SkeletonCase{"MMMd", Language::English, "MMM d", "Mar 5"},
                    SkeletonCase{"MMMd", Language::Finnish, "d.M.", "5.3."},
                    SkeletonCase{"yMMMd", Language::English, "MMM d, y", "Mar 5, 2025"},
                    SkeletonCase{"yMMMd", Language::Finnish, "d.M.y", "5.3.2025"},
                    SkeletonCase{"EEEE", Language::English, "cccc", "Wednesday"},
                    SkeletonCase{"EEEE", Language::Finnish, "cccc", "keskiviikko"},
                    SkeletonCase{"MMM", Language::Finnish, "LLL", "maalis"},
                    SkeletonCase{"Hm", Language::English, "HH:mm", "07:04"},
                    SkeletonCase{"Hm", Language::Finnish, "H.mm", "7.04"},
                    SkeletonCase{"jm", Language::English, "h:mm a", "7:04 AM"},
                    SkeletonCase{"MMMMd", Language::Finnish, "d. MMMM", "5. maaliskuuta"},
                    SkeletonCase{"yyyy", Language::English, "yyyy", "2025"}));

// A format built without a language takes the default in force, so the same pattern yields a
// different weekday name after the switch. A language passed to the constructor wins over the
// default.
TEST(DateFormatDefaultTest, FollowsTheDefaultFormattingLanguage)
{
    EXPECT_EQ(DateFormat::defaultLanguage(), Language::English);
    EXPECT_EQ(DateFormat(u"EEEE").format(morning), QStringLiteral("Wednesday"));
    DateFormat::setDefaultLanguage(Language::Finnish);
    EXPECT_EQ(DateFormat(u"EEEE").format(morning), QStringLiteral("keskiviikko"));
    EXPECT_EQ(DateFormat(u"EEEE", Language::English).format(morning), QStringLiteral("Wednesday"));
    // Restores the value that the first check of this test expects. The checks above are EXPECT,
    // not ASSERT, so a failing one still reaches this line and Finnish does not leak into later
    // tests.
    DateFormat::setDefaultLanguage(Language::English);
}

TEST(DateFormatDefaultTest, UtcValuesShowTheirUtcFields)
{
    EXPECT_EQ(DateFormat(u"yyyy-MM-dd HH:mm", Language::English)
                  .format(DateTime::utc(2025, 12, 31, 23, 30)),
              QStringLiteral("2025-12-31 23:30"));
    // Winter time is two hours ahead of UTC, so 23:30 on 31 December becomes 01:30 in the next
    // year and all the date fields roll over.
    EXPECT_EQ(DateFormat(u"yyyy-MM-dd HH:mm", Language::English)
                  .format(DateTime::utc(2025, 12, 31, 23, 30).toLocal()),
              QStringLiteral("2026-01-01 01:30"));
}

// The calendar fields of UTC and local values follow QDate's proleptic Gregorian calendar,
// across leap years and before 1970.
TEST(DateFormatDefaultTest, CalendarFieldsFollowTheGregorianCalendar)
{
    // DDD is the day of the year padded to three digits and c the weekday number, with Monday as
    // 1. For 5 March 2025 they print "064 3".
    const DateFormat format(u"yyyy-MM-dd DDD c HH:mm:ss", Language::English);
    const QString pattern = QStringLiteral("yyyy-MM-dd %1 %2 HH:mm:ss");
    // The range spans 2400 years, and steps of 173 days keep it to about 5,000 samples. Since 173
    // is not a multiple of 7, the samples move through all the weekdays instead of staying on one.
    for (qint64 day = QDate(1, 1, 1).toJulianDay(); day < QDate(2401, 1, 1).toJulianDay();
         day += 173) {
        const QDate date = QDate::fromJulianDay(day);
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        const QDateTime utc(date, QTime(13, 4, 5), Qt::UTC);
        const QDateTime local(date, QTime(0, 30, 1), Qt::LocalTime);
        // QDateTime::toString has no field for the day of the year, so both numbers are put into
        // its format string as plain digits, which it copies through. They come from the value's
        // own date, so they agree with the date printed beside them.
        const auto expected = [&pattern](const QDateTime &value) {
            const QDate shown = value.date();
            return value.toString(
                pattern.arg(shown.dayOfYear(), 3, 10, QLatin1Char('0')).arg(shown.dayOfWeek()));
        };
        EXPECT_EQ(format.format(DateTime::fromQDateTime(utc)), expected(utc));
        EXPECT_EQ(format.format(DateTime::fromQDateTime(local)), expected(local));
    }
}

} // namespace
} // namespace tavrolo::common

namespace tavrolo::common {
namespace {

// Feeds arbitrary mixes of field letters, quotes and separators through both languages, including
// malformed patterns such as unclosed quotes. It does not check the text itself, only that
// formatting finishes and its output stays bounded.
TEST(DateFormatRobustnessTest, AnyPatternFormatsEveryInstant)
{
    // The fixed seed makes the run repeatable, so a failing pattern reported by the trace turns up
    // again.
    std::mt19937 random(20251216);
    const QStringView alphabet = u"GyMkSEahKHcLQdDmsvzZ'. -/x";
    // Both bounds are inclusive: empty patterns occur, and the index distribution below has to
    // stop at size - 1.
    std::uniform_int_distribution<int> length(0, 30);
    std::uniform_int_distribution<qsizetype> pick(0, alphabet.size() - 1);
    // Extremes for the year fields: year 1, a negative year, the last millisecond of 9999, and the
    // epoch.
    const DateTime instants[] = {DateTime::local(1, 1, 1),
                                 DateTime::utc(-44, 3, 15, 12),
                                 DateTime::local(9999, 12, 31, 23, 59, 59, 999),
                                 DateTime::fromMillisecondsSinceEpoch(0, true)};
    for (int i = 0; i < 2000; ++i) {
        QString pattern;
        for (int n = length(random); n > 0; --n) {
            pattern += alphabet[pick(random)];
        }
        SCOPED_TRACE(pattern.toStdString());
        for (const Language language : {Language::English, Language::Finnish}) {
            const DateFormat format(pattern, language);
            for (const DateTime &instant : instants) {
                // Allows 40 characters of output per pattern character, plus one so that the bound
                // for an empty pattern is 1 and not 0. A 30-character pattern may give up to 1201.
                EXPECT_LE(format.format(instant).size(), 40 * pattern.size() + 1);
            }
        }
    }
}

// Removing the time also removes the space before it, while the order and separators of the date
// part stay. A pattern with no date part, or an empty one, falls back to yyyy-MM-dd instead of
// giving an empty format.
TEST(DateFormatTest, DateOnlyFormat)
{
    const std::vector<std::pair<const char *, const char *>> cases{
        {"yyyy-MM-dd HH:mm", "yyyy-MM-dd"},
        {"dd.MM.yyyy HH:mm", "dd.MM.yyyy"},
        {"MMM dd, yyyy HH:mm", "MMM dd, yyyy"},
        {"dd MMM yyyy HH:mm", "dd MMM yyyy"},
        {"d.M.yyyy H:mm:ss", "d.M.yyyy"},
        {"HH:mm", "yyyy-MM-dd"},
        {"h:mm a", "yyyy-MM-dd"},
        {"", "yyyy-MM-dd"},
    };
    for (const auto &[pattern, expected] : cases) {
        SCOPED_TRACE(pattern);
        EXPECT_EQ(getDateOnlyFormat(QString::fromLatin1(pattern)), QString::fromLatin1(expected));
    }
}

} // namespace
} // namespace tavrolo::common
