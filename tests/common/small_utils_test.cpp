/*
 * Tests a set of small helpers: name checks, sleep durations, sample statistics, display words,
 * window and motion settings, and error texts for notices. Most of them are pure functions checked
 * against tables. The environment, reduced-motion and language settings are process-wide, so the
 * tests that change them put them back before they end. The error text test first captures a real
 * exception from an empty service registry and then reads it under two languages.
 */
#include "common/display_words.h"
#include "common/name_validation.h"
#include "common/notice_error_text.h"
#include "common/sample_utils.h"
#include "common/ui_util.h"
#include "l10n/l10n.h"
#include "runtime/service_registry.h"

#include <QMap>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace tavrolo::common {
namespace {

TEST(NameValidationTest, AcceptsOnlyAsciiLettersDigitsUnderscoresAndHyphens)
{
    struct Case
    {
        const char *name;
        bool safe;
    };

    // "päivä" fails because only ASCII letters count, although its letters are alphabetic. The
    // empty name fails too, so at least one character is needed.
    const Case cases[] = {
        {"my-metric_2", true},
        {"A", true},
        {"_", true},
        {"", false},
        {"my metric", false},
        {"päivä", false},
        {"a/b", false},
        {"../etc", false},
        {"name.js", false},
        {"tab\t", false},
    };
    const QString message =
        QStringLiteral("Metric name must contain only alphanumeric characters, hyphens, and "
                       "underscores");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(NameValidation::isUrlSafeName(name), c.safe);
        // Both functions have to agree with isUrlSafeName: one gives an optional message, the
        // other a result that carries the same message as its error.
        const auto error = NameValidation::getUrlSafeNameValidationError(name, u"Metric name");
        const auto validated = NameValidation::validateUrlSafeName(name, u"Metric name");
        EXPECT_EQ(validated.isSuccess(), c.safe);
        if (c.safe) {
            EXPECT_EQ(error, std::nullopt);
        } else {
            EXPECT_EQ(error, message);
            EXPECT_EQ(validated.error(), message);
        }
    }
    // The second argument is the label that opens the message.
    EXPECT_EQ(NameValidation::getUrlSafeNameValidationError(u"a b", u"Script name"),
              QStringLiteral("Script name must contain only alphanumeric characters, hyphens, "
                             "and underscores"));
}

// File ids are URL-safe names short enough for a file name of their own.
TEST(NameValidationTest, FileIdsAreShortUrlSafeNames)
{
    // 128 characters are the longest id accepted and 129 are refused. Dots and slashes are refused
    // as well, so an id cannot name another folder or bring its own extension.
    const std::vector<std::pair<QString, bool>> cases{
        {QStringLiteral("1735689600000"), true},
        {QString(128, u'a'), true},
        {QString(129, u'a'), false},
        {QString(), false},
        {QStringLiteral("../x"), false},
        {QStringLiteral("a.json"), false},
    };
    for (const auto &[id, valid] : cases)
        EXPECT_EQ(NameValidation::isFileId(id), valid) << id.size();
}

TEST(SleepDurationTest, FormatsWholeSecondsAsPaddedHoursMinutesSeconds)
{
    struct Case
    {
        double seconds;
        const char *expected;
    };

    // Fractions are dropped, so 59.9 shows 59 seconds. Hours do not wrap at a day: 360,061 s gives
    // 100:01:01. NaN and infinity give "0", since no whole number of seconds can be taken from
    // them. A negative duration has its sign in front and a single hour digit.
    const Case cases[] = {
        {59.9, "00:00:59"},
        {7 * 3600 + 5 * 60 + 3, "07:05:03"},
        {0, "00:00:00"},
        {3600 * 10, "10:00:00"},
        {3600 * 100 + 61, "100:01:01"},
        {std::nan(""), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
        {-65, "-0:01:05"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(sleepDurationInReadableFormat(c.seconds), QString::fromUtf8(c.expected));
    }
}

TEST(IntSampleTest, MaxIsTheLargestValueAndAbsentForNoSamples)
{
    EXPECT_EQ(maxIntSample(std::map<int, int>{{1, 5}, {2, 9}, {3, -1}}), 9);
    // With only negative samples the maximum must be -2; a search that starts from 0 would give 0.
    // QMap and std::map are both accepted.
    EXPECT_EQ(maxIntSample(QMap<qint64, int>{{10, -4}, {20, -2}}), -2);
    EXPECT_EQ(maxIntSample(std::map<int, int>{}), std::nullopt);
    EXPECT_EQ(addIntSamples(40, 2), 42);
}

TEST(DisplayWordsTest, StoredNamesReadAsWords)
{
    // Underscores become spaces, the first letter is raised and the rest lowered, so "Trail
    // Running" reads "Trail running".
    const std::pair<const char *, const char *> cases[] = {
        {"cycling", "Cycling"},
        {"pool swim", "Pool swim"},
        {"Trail Running", "Trail running"},
        {"e_biking", "E biking"},
        {"long_sleep", "Long sleep"},
        {"", ""},
    };
    for (const auto &[stored, shown] : cases)
        EXPECT_EQ(common::displayWords(QString::fromLatin1(stored)), QString::fromLatin1(shown))
            << stored;
}

TEST(IntSampleTest, MinimumAndRoundedAverageHalvesAwayFromZero)
{
    // 1.5 rounds to 2 and -1.5 to -2, away from zero on both sides. 151 / 3 is about 50.33 and
    // gives 50, while 11 / 3 is about 3.67 and gives 4. No samples give no value, which avoids a
    // division by zero.
    const struct
    {
        std::map<int, int> samples;
        std::optional<int> min, average;
    } cases[] = {
        {{{1, 1}, {2, 2}}, 1, 2},
        {{{1, -1}, {2, -2}}, -2, -2},
        {{{1, 40}, {2, 50}, {3, 61}}, 40, 50},
        {{{1, 3}, {2, 4}, {3, 4}}, 3, 4},
        {{}, std::nullopt, std::nullopt},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.samples.size());
        EXPECT_EQ(minIntSample(c.samples), c.min);
        EXPECT_EQ(averageIntSample(c.samples), c.average);
    }
    // The average of doubles is not rounded: 29.5 / 2 stays 14.75.
    EXPECT_EQ(averageDoubleSample(QMap<qint64, double>{{1, 14.5}, {2, 15.0}}), 14.75);
    EXPECT_EQ(averageDoubleSample(std::map<int, double>{}), std::nullopt);
}

TEST(DoubleSampleTest, ExtremesLetTheLaterOfTwoValuesThatDoNotCompareWin)
{
    // Comparisons with NaN are false, so the result depends on the order of the samples, here the
    // key order. A later 3.0 replaces an earlier NaN, and a later NaN replaces an earlier 3.0.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(maxDoubleSample(std::map<int, double>{{1, 14.5}, {2, 16.0}, {3, 15.0}}), 16.0);
    EXPECT_EQ(minDoubleSample(std::map<int, double>{{1, 14.5}, {2, 16.0}, {3, 12.5}}), 12.5);
    EXPECT_EQ(maxDoubleSample(std::map<int, double>{{1, nan}, {2, 3.0}}), 3.0);
    EXPECT_TRUE(std::isnan(*minDoubleSample(std::map<int, double>{{1, 3.0}, {2, nan}})));
    EXPECT_EQ(maxDoubleSample(std::map<int, double>{}), std::nullopt);
}

TEST(UiUtilTest, MobileSizeIsBelow850LogicalPixels)
{
    // The limit itself is not mobile. NaN is not either, because it is not less than 850.
    EXPECT_FALSE(isMobileSize(850));
    EXPECT_TRUE(isMobileSize(849.99));
    EXPECT_TRUE(isMobileSize(0));
    EXPECT_FALSE(isMobileSize(1920));
    EXPECT_FALSE(isMobileSize(std::nan("")));
}

TEST(UiUtilTest, TestEnvironmentAndReducedMotionAreExplicitSettings)
{
    EXPECT_TRUE(isTestEnvironment()) << "the test entry says so";
    setTestEnvironment(false);
    EXPECT_FALSE(isTestEnvironment());
    // Later tests in the same process count on this setting, so it goes back to what the test
    // entry chose.
    setTestEnvironment(true);

    EXPECT_FALSE(shouldReduceMotion());
    setReduceMotion(true);
    EXPECT_TRUE(shouldReduceMotion());
    // Returns to the value checked at the start, so later tests see motion as before.
    setReduceMotion(false);
}

TEST(NoticeErrorTextTest, AnAbsentServiceReadsAsASentenceInTheUsersLanguage)
{
    runtime::ServiceRegistry registry;
    // Keeps the exception alive after the catch block, so that it can be read again for each
    // language.
    std::exception_ptr absent;
    try {
        (void)registry.find<runtime::ServiceRegistry>(QStringLiteral("syncFunction"));
    } catch (...) {
        absent = std::current_exception();
    }
    // Stays null if the lookup did not throw, and the test then stops here.
    ASSERT_TRUE(absent);

    const struct
    {
        std::optional<l10n::AppLocalizations> language;
        QString expected;
    } cases[] = {
        {std::nullopt, QStringLiteral("This feature is not available yet.")},
        {l10n::AppLocalizations::finnish(),
         QStringLiteral("Tämä toiminto ei ole vielä käytettävissä.")},
    };

    // The same exception is read again after the language has changed, so the sentence must be
    // chosen when the text is asked for. With no active language it is the English one.
    for (const auto &c : cases) {
        l10n::L10n::setActive(c.language);
        EXPECT_EQ(noticeErrorText(absent), c.expected);
    }
    // Clears the process-wide language so that it does not affect other tests.
    l10n::L10n::setActive(std::nullopt);
    // Any other error keeps its own message.
    EXPECT_EQ(noticeErrorText(std::make_exception_ptr(std::runtime_error("disk full"))),
              QStringLiteral("disk full"));
    // Rethrowing a null exception_ptr is undefined, so this case needs an answer of its own before
    // the pointer is opened.
    EXPECT_EQ(noticeErrorText(std::exception_ptr()), QStringLiteral("unknown error"));
}

} // namespace
} // namespace tavrolo::common
