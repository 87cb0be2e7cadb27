/*
 * Checks the step between a race result and the text fields of its entry form, in both directions
 * and without a widget. raceFormValues turns an optional prefill into field texts, and
 * raceFormTime, raceFormDistanceError and buildRaceFormResult read those texts back into a time, a
 * message or a result to store. The last test starts one step earlier, with a race detected in a
 * session. Moments are fixed and passed in, so ids and dates can be compared exactly.
 */
#include "screens/training/race/ui/race_form_values.h"

#include "features/training/race/race_auto_detect.h"
#include "screens/training/race/ui/detected_race_prefill.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tavrolo::race {
namespace {

using namespace std::chrono_literals;

// Differs from the save moment of 10:00 used below, so a result dated by the wrong one of the two
// shows up.
const common::DateTime opened = common::DateTime::local(2025, 6, 1, 9, 30);

// Starts from the empty form, so the standard 10K is chosen and only the time texts vary.
RaceFormValues timed(QString hours, QString minutes, QString seconds)
{
    RaceFormValues values = raceFormValues(std::nullopt, opened);
    values.hours = std::move(hours);
    values.minutes = std::move(minutes);
    values.seconds = std::move(seconds);
    return values;
}

TEST(RaceFormValuesTest, AnEmptyFormIsTenKilometresOnTheOpeningMoment)
{
    const RaceFormValues values = raceFormValues(std::nullopt, opened);
    ASSERT_TRUE(values.standardDistance);
    EXPECT_EQ(predictionRaceDistances[*values.standardDistance].labelText(), u"10K");
    EXPECT_EQ(values.date, opened);
}

TEST(RaceFormValuesTest, TimeFieldsTakeAnyWholeNumber)
{
    struct Case
    {
        const char *name;
        RaceFormValues values;
        std::optional<common::Microseconds> time;
    };

    // Empty or unreadable parts count as zero and the rest are summed: "1", "-30", "0" gives 3600
    // - 1800 = 1800 s. Only a total above zero is a time. The last three cases overflow at
    // different steps: hours times 3600; the sum, as 2562047788015215 h is 9223372036854774000 s
    // and leaves room for 1807 more, not 9999; and the change from seconds to microseconds, a
    // factor of a million.
    const Case cases[] = {
        {"0:45:30", timed("0", "45", "30"), 2730s},
        {"90 minutes alone", timed("", "90", ""), 5400s},
        {"spaces around", timed(" 1 ", " 2 ", " 5 "), 3725s},
        {"a letter counts as zero", timed("x", "45", "30"), 2730s},
        {"a negative part is summed", timed("1", "-30", "0"), 1800s},
        {"all empty is no time", timed("", "", ""), std::nullopt},
        {"all zero is no time", timed("0", "0", "0"), std::nullopt},
        {"a negative total is no time", timed("-1", "0", "0"), std::nullopt},
        {"hours past the integer range are no time",
         timed("9223372036854775807", "0", "0"),
         std::nullopt},
        {"a sum past the integer range is no time",
         timed("2562047788015215", "", "9999"),
         std::nullopt},
        {"seconds too many for microseconds are no time",
         timed("", "", "9223372036854775"),
         std::nullopt},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(raceFormTime(testCase.values), testCase.time);
    }
}

TEST(RaceFormValuesTest, ACustomDistanceMustBeANumberAboveZero)
{
    struct Case
    {
        const char *text;
        bool valid;
    };

    // "inf" reads as a double, so being above zero is not enough: the value must be finite too.
    // Spaces around a number are allowed.
    const Case cases[] = {{"abc", false},
                          {"0", false},
                          {"-5", false},
                          {"", false},
                          {"inf", false},
                          {"5000.5", true},
                          {" 800 ", true}};
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.text);
        // A valid time of 30 minutes leaves the distance as the one thing that can stop the save.
        RaceFormValues values = timed("", "30", "0");
        // No standard distance means custom: only then is the custom text checked.
        values.standardDistance.reset();
        values.customDistance = QString::fromLatin1(testCase.text);
        EXPECT_EQ(raceFormDistanceError(values).isEmpty(), testCase.valid);
        if (!testCase.valid) {
            EXPECT_EQ(raceFormDistanceError(values), u"Enter a valid distance");
        }
        EXPECT_EQ(buildRaceFormResult(values, std::nullopt, opened).has_value(), testCase.valid);
    }
    RaceFormValues standard = timed("", "30", "0");
    standard.customDistance = QStringLiteral("abc");
    EXPECT_TRUE(raceFormDistanceError(standard).isEmpty()) << "a hidden field is not checked";
}

TEST(RaceFormValuesTest, ASaveBuildsANewManualResult)
{
    RaceFormValues values = timed("0", "45", "30");
    values.name = QStringLiteral("  City 10K ");
    values.place = QStringLiteral(" 3 ");
    const auto now = common::DateTime::local(2025, 6, 1, 10, 0);
    const auto result = buildRaceFormResult(values, std::nullopt, now);
    ASSERT_TRUE(result);
    // The id is the save moment in microseconds, while the date stays the one in the form.
    EXPECT_EQ(result->id, QString::number(now.microsecondsSinceEpoch()));
    EXPECT_EQ(result->name, QStringLiteral("City 10K"));
    EXPECT_EQ(result->distanceMeters, 10000.0);
    EXPECT_EQ(result->time, 2730s);
    EXPECT_EQ(result->date, opened);
    EXPECT_EQ(result->overallRank, 3);
    EXPECT_EQ(result->fieldSize, std::nullopt);
    EXPECT_EQ(result->ageGroupRank, std::nullopt);
    EXPECT_EQ(result->linkedSessionId, std::nullopt);
    EXPECT_EQ(result->source, RaceResultSource::Manual);
    EXPECT_EQ(result->createdAt, now);

    // Optional fields do not block a save: a blank name and numbers that do not parse as a whole,
    // such as "3rd", become nullopt.
    values.name = QStringLiteral("   ");
    values.place = QStringLiteral("3rd");
    values.fieldSize = QStringLiteral("x");
    const auto unnamed = buildRaceFormResult(values, std::nullopt, now);
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->name, std::nullopt);
    EXPECT_EQ(unnamed->overallRank, std::nullopt);
    EXPECT_EQ(unnamed->fieldSize, std::nullopt);
}

TEST(RaceFormValuesTest, APrefillFillsTheFields)
{
    struct Case
    {
        const char *name;
        double meters;
        common::Microseconds time;
        const char *distanceLabel; ///< null: custom
        const char *customText;
        const char *hours, *minutes, *seconds;
    };

    // A distance within about a metre of a standard one selects it: 21,097 does, 21,095 does not
    // and goes to the custom text as whole metres. Zero hours leave their field empty, but zero
    // minutes and seconds are written as "0": 59 s gives "", "0", "59".
    const Case cases[] = {
        {"21,097 m is the half", 21097.0, 3725s, "Half", "", "1", "2", "5"},
        {"21,095 m is custom", 21095.0, 59s, nullptr, "21095", "", "0", "59"},
        {"7,512.4 m is rounded", 7512.4, 3600s, nullptr, "7512", "1", "0", "0"},
        {"a mile within a metre", 1609.0, 300s, "1 mi", "", "", "5", "0"},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        RaceResult prefill;
        prefill.id = QStringLiteral("old");
        prefill.distanceMeters = testCase.meters;
        prefill.time = testCase.time;
        prefill.date = common::DateTime::local(2024, 3, 5, 8, 0);
        const RaceFormValues values = raceFormValues(prefill, opened);
        if (testCase.distanceLabel) {
            ASSERT_TRUE(values.standardDistance);
            EXPECT_EQ(predictionRaceDistances[*values.standardDistance].labelText(),
                      QString::fromLatin1(testCase.distanceLabel));
        } else {
            EXPECT_FALSE(values.standardDistance);
        }
        EXPECT_EQ(values.customDistance, QString::fromLatin1(testCase.customText));
        EXPECT_EQ(values.hours, QString::fromLatin1(testCase.hours));
        EXPECT_EQ(values.minutes, QString::fromLatin1(testCase.minutes));
        EXPECT_EQ(values.seconds, QString::fromLatin1(testCase.seconds));
        EXPECT_EQ(values.date, prefill.date);
    }
}

TEST(RaceFormValuesTest, ADetectedRaceKeepsItsLinkAndSourceUnderANewId)
{
    RaceResult detected;
    detected.id = QStringLiteral("detected-1");
    detected.name = QStringLiteral("Morning run");
    detected.distanceMeters = 10000.0;
    detected.time = 2700s;
    detected.date = common::DateTime::local(2025, 5, 4, 7, 0);
    detected.overallRank = 12;
    detected.fieldSize = 340;
    detected.linkedSessionId = QStringLiteral("session-9");
    detected.source = RaceResultSource::AutoDetected;
    const RaceFormValues values = raceFormValues(detected, opened);
    EXPECT_EQ(values.name, u"Morning run");
    EXPECT_EQ(values.place, u"12");
    EXPECT_EQ(values.fieldSize, u"340");
    const auto now = common::DateTime::local(2025, 6, 1, 10, 0);
    // The prefill goes in again beside the values, since the link and source come from it; without
    // one the result is Manual and has no link.
    const auto saved = buildRaceFormResult(values, detected, now);
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->id, detected.id);
    EXPECT_EQ(saved->linkedSessionId, QStringLiteral("session-9"));
    EXPECT_EQ(saved->source, RaceResultSource::AutoDetected);
    EXPECT_EQ(saved->time, 2700s);
    EXPECT_EQ(saved->date, detected.date);
}

TEST(RaceFormValuesTest, ASessionDetectedAsATenKFillsTheForm)
{
    const auto start = common::DateTime::local(2025, 5, 4, 7, 0);
    // The session's start, not the opening moment, must reach the form as the date, and 2710 s
    // must arrive as 45 and 10.
    const RaceResult prefill = detectedRacePrefill(
        {predictionRaceDistances[2]}, QStringLiteral("session-9"), 2710s, start, opened);
    EXPECT_TRUE(prefill.id.isEmpty());
    EXPECT_EQ(prefill.linkedSessionId, QStringLiteral("session-9"));
    EXPECT_EQ(prefill.source, RaceResultSource::AutoDetected);
    const RaceFormValues values = raceFormValues(prefill, opened);
    ASSERT_TRUE(values.standardDistance);
    EXPECT_EQ(predictionRaceDistances[*values.standardDistance].labelText(), u"10K");
    EXPECT_EQ(values.minutes, u"45");
    EXPECT_EQ(values.seconds, u"10");
    EXPECT_EQ(values.date, start);
}

} // namespace
} // namespace tavrolo::race
