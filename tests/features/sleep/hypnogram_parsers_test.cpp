/*
 * Checks how three parsers turn the sleep phase texts of different devices into a Hypnogram, a
 * series of times with a SleepPhase. Each takes the text and a DateTime, from which it counts
 * steps, adds offsets or takes the day for clock times. An entry that cannot be read costs at most
 * a warning and is skipped or set to awake, while a text refused as a whole gives an empty result
 * and one error. The fixture captures the log, so the tests check the result and the messages
 * together.
 */
#include "features/sleep/hypnogram_parsers.h"

#include "support/log_capture.h"
#include "tests/features/sleep/sleep_test_nights.h"

#include <gtest/gtest.h>

namespace tavrolo::sleep {
namespace {

using common::DateTime;
using logging::LogLevel;
using testing::samplesOf;

// The two helpers return the messages of a level captured so far. Tests that compare whole lists
// across several parses have to clear m_log between them.
class HypnogramParsersTest : public ::testing::Test
{
protected:
    [[nodiscard]] QStringList warnings() const { return m_log.messages(LogLevel::Warning); }

    [[nodiscard]] QStringList errors() const { return m_log.messages(LogLevel::Error); }

    tavrolo::testing::LogCapture m_log;
    const DateTime m_start = DateTime::local(2024, 3, 5, 22, 0);
};

TEST_F(HypnogramParsersTest, OuraDigitsFollowOurasCodesFiveMinutesApart)
{
    // The unreadable character keeps its five minutes as awake, so the second 1 still falls at
    // 22:10. Dropping it would move the rest of the night forward. Positions in the message count
    // from 0.
    EXPECT_EQ(parseOuraHypnogram(QStringLiteral("1x1"), m_start),
              samplesOf<SleepPhase>({{m_start, SleepPhase::Deep},
                                     {DateTime::local(2024, 3, 5, 22, 5), SleepPhase::Awake},
                                     {DateTime::local(2024, 3, 5, 22, 10), SleepPhase::Deep}}));
    EXPECT_EQ(warnings(),
              QStringList{QStringLiteral(
                  R"(Invalid Oura phase at position 1: "x" (code 120), defaulting to awake)")});

    // Both 0 and 4 mean awake. The 0 is a known code, unlike the x above, and so gives no warning.
    const Hypnogram all = parseOuraHypnogram(QStringLiteral("01234"), m_start);
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all.valueAt(0), SleepPhase::Awake);
    EXPECT_EQ(all.valueAt(1), SleepPhase::Deep);
    EXPECT_EQ(all.valueAt(2), SleepPhase::Light);
    EXPECT_EQ(all.valueAt(3), SleepPhase::Rem);
    EXPECT_EQ(all.valueAt(4), SleepPhase::Awake);
    EXPECT_EQ(all.timeAt(4), DateTime::local(2024, 3, 5, 22, 20));
    // The log was not cleared, so this one warning is still that of the first text.
    EXPECT_EQ(warnings().size(), 1);
}

TEST_F(HypnogramParsersTest, OuraTextsUpToTenThousandDigitsAreRead)
{
    EXPECT_EQ(parseOuraHypnogram(QString(10'000, u'2'), m_start).size(), 10'000u);
    EXPECT_TRUE(errors().isEmpty());
    // One digit over the limit refuses the whole text; it is not cut to the first 10000.
    EXPECT_TRUE(parseOuraHypnogram(QString(10'001, u'2'), m_start).empty());
    EXPECT_EQ(errors(),
              QStringList{QStringLiteral("Oura hypnogram too long: 10001 chars, max is 10000")});
}

TEST_F(HypnogramParsersTest, EmptyInputsGiveEmptyHypnogramsSilently)
{
    // The word null counts as no data, as do an empty text and one of blanks, so a night without
    // phases does not fill the log.
    for (const QString &text : {QStringLiteral("null"), QString(), QStringLiteral("  ")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(parseOuraHypnogram(text, m_start).empty());
        EXPECT_TRUE(parseGarminHypnogram(text, m_start).empty());
        EXPECT_TRUE(parsePolarHypnogram(text, m_start).empty());
    }
    EXPECT_TRUE(warnings().isEmpty());
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(HypnogramParsersTest, GarminOffsetsAreSecondsOfOneDay)
{
    // Offsets run from 0 to 86400 seconds inclusive, so 86401 is skipped. 1800 seconds give 22:30
    // and 2400 give 22:40. The level is matched after trimming and without regard to case, so "
    // Deep " reads as deep.
    const Hypnogram hypnogram = parseGarminHypnogram(
        QStringLiteral(R"({"0": "deep", "1800": "rem", "86401": "light", "2400": " Deep "})"),
        m_start);
    EXPECT_EQ(hypnogram,
              samplesOf<SleepPhase>({{m_start, SleepPhase::Deep},
                                     {DateTime::local(2024, 3, 5, 22, 30), SleepPhase::Rem},
                                     {DateTime::local(2024, 3, 5, 22, 40), SleepPhase::Deep}}));
    EXPECT_EQ(
        warnings(),
        QStringList{QStringLiteral(
            R"(Invalid Garmin timestamp offset: "86401" (must be 0-86400 seconds), skipping)")});

    m_log.clear();
    // An unknown level still has a valid time, so the entry stays as awake; a wrong offset has no
    // place in the night and is skipped.
    EXPECT_EQ(parseGarminHypnogram(QStringLiteral(R"({"0": "unknown"})"), m_start),
              samplesOf<SleepPhase>({{m_start, SleepPhase::Awake}}));
    EXPECT_EQ(warnings(),
              QStringList{
                  QStringLiteral(R"(Unknown Garmin sleep level: "unknown", defaulting to awake)")});
}

TEST_F(HypnogramParsersTest, GarminAndPolarTextsThatAreNoObjectsGiveOneError)
{
    // The last text is a valid empty object padded with blanks to 100001 characters, so its length
    // is the one reason to refuse it. The errors are compared by their beginning because the JSON
    // message goes on with the reader's own detail.
    const struct
    {
        QString text;
        const char *error;
    } cases[] = {
        {QStringLiteral("[1, 2]"), "Garmin hypnogram: Expected a string-keyed map, got array"},
        {QStringLiteral("{\"0\":"), "Garmin hypnogram: Invalid JSON - "},
        {QString(100'001, u' ').replace(0, 2, QStringLiteral("{}")),
         "Garmin hypnogram: Input too large (100001 chars), max is 100000"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.error);
        // Each case has to log exactly one error, so those of the case before are removed first.
        m_log.clear();
        EXPECT_TRUE(parseGarminHypnogram(c.text, m_start).empty());
        ASSERT_EQ(errors().size(), 1);
        EXPECT_TRUE(errors().front().startsWith(QString::fromUtf8(c.error)))
            << errors().front().toStdString();
    }
    m_log.clear();
    EXPECT_TRUE(parsePolarHypnogram(QStringLiteral("\"text\""), m_start).empty());
    EXPECT_EQ(
        errors(),
        QStringList{QStringLiteral("Polar hypnogram: Expected a string-keyed map, got string")});
}

TEST_F(HypnogramParsersTest, PolarEveningTimesOfANightOverMidnightFallOnTheDayBefore)
{
    const DateTime reference = DateTime::local(2024, 3, 5, 23, 0);
    // The entry at 02:15, before noon, shows that the night crosses midnight. The reference's day,
    // 5 March, is then the morning's, and 23:30 moves back to 4 March. A phase may be a number or
    // a text holding one, as "2" shows.
    EXPECT_EQ(parsePolarHypnogram(QStringLiteral(R"({"23:30": 1, "02:15": "2"})"), reference),
              samplesOf<SleepPhase>({{DateTime::local(2024, 3, 4, 23, 30), SleepPhase::Light},
                                     {DateTime::local(2024, 3, 5, 2, 15), SleepPhase::Deep}}));
    // Without a time before noon every entry is on the reference's day.
    EXPECT_EQ(parsePolarHypnogram(QStringLiteral(R"({"22:00": 3, "23:00": 0})"), reference),
              samplesOf<SleepPhase>({{DateTime::local(2024, 3, 5, 22, 0), SleepPhase::Rem},
                                     {DateTime::local(2024, 3, 5, 23, 0), SleepPhase::Awake}}));
    EXPECT_TRUE(warnings().isEmpty());
}

TEST_F(HypnogramParsersTest, PolarEntriesThatCannotBeReadAreSkippedOrAwake)
{
    const DateTime reference = DateTime::local(2024, 3, 5, 23, 0);
    // The two keys that are no valid times are skipped, and the other three are evening times, so
    // they stay on the reference's day. A phase of 5 becomes awake without a warning, while "abc"
    // and 1.0 become awake with one: a phase has to be written as a whole number.
    const Hypnogram hypnogram = parsePolarHypnogram(
        QStringLiteral(R"({"24:00": 1, "7": 1, "22:10": 5, "22:20": "abc", "22:30": 1.0})"),
        reference);
    EXPECT_EQ(hypnogram,
              samplesOf<SleepPhase>({{DateTime::local(2024, 3, 5, 22, 10), SleepPhase::Awake},
                                     {DateTime::local(2024, 3, 5, 22, 20), SleepPhase::Awake},
                                     {DateTime::local(2024, 3, 5, 22, 30), SleepPhase::Awake}}));
    EXPECT_EQ(
        warnings(),
        (QStringList{QStringLiteral(R"(Invalid Polar time: "24:00", skipping)"),
                     QStringLiteral(R"(Invalid Polar time format: "7", skipping)"),
                     QStringLiteral(R"(Invalid Polar phase value: "abc", defaulting to awake)"),
                     QStringLiteral(R"(Invalid Polar phase value: "1.0", defaulting to awake)")}));
}

} // namespace
} // namespace tavrolo::sleep
