/*
 * Checks the functions behind the phase input form: typed text goes in, and stored targets, repeat
 * conditions, times and tree lines come out. Several tests walk a table of cases under
 * SCOPED_TRACE, so a failure names its row. Text is first read as a number or as absent; the
 * bounds then become a target with one representative value, and paces and threshold percentages
 * are converted to the stored unit on the way.
 */
#include "screens/planning/ui/phase_input_rules.h"

#include <gtest/gtest.h>

#include <optional>

namespace tavrolo::planning {
namespace {

using settings::AthleteSettings;
using settings::SpeedUnit;

TEST(PhaseInputRulesTest, PacesOfDecimalMinutesReadAsMinutesAndSeconds)
{
    // Rounding to whole seconds has to carry into the minutes: 4.999 min is 4 min 59.94 s, which
    // must read 5:00 and not 4:60. 6.07 min is 6 min 4.2 s, hence 6:04.
    const struct
    {
        double minutes;
        const char *text;
    } cases[] = {{4.5, "4:30"}, {6.07, "6:04"}, {7.47, "7:28"}, {5.0, "5:00"}, {4.999, "5:00"}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(formatPace(c.minutes), QString::fromLatin1(c.text));
    }
}

TEST(PhaseInputRulesTest, ZoneOptionsNameTheirBoundsAndPaceZonesLeadWithTheFasterPace)
{
    const AthleteSettings defaults;
    ASSERT_FALSE(defaults.paceZones.empty());
    const auto &first = defaults.paceZones.front();
    // A pace zone's lower bound is the slower pace, so it is the larger number of minutes: 7.47
    // against 6.07. The text therefore starts with upperBound. The unit changes the label but not
    // the digits, which stay 6:04-7:28 for miles.
    ASSERT_DOUBLE_EQ(first.lowerBound, 7.47);
    ASSERT_DOUBLE_EQ(first.upperBound, 6.07);
    EXPECT_EQ(paceZoneOptionText(first, SpeedUnit::meters), "Zone 1 (6:04-7:28 min/km)");
    EXPECT_EQ(paceZoneOptionText(first, SpeedUnit::miles), "Zone 1 (6:04-7:28 min/mi)");
    EXPECT_EQ(heartRateZoneOptionText(
                  {.name = QStringLiteral("Zone 2"), .lowerBound = 118, .upperBound = 135}),
              "Zone 2 (118-135 bpm)");
}

TEST(PhaseInputRulesTest, BoundTextsAreReadAsFiniteDecimalNumbersOrAbsent)
{
    EXPECT_EQ(readDecimal(QStringLiteral(" 140 ")), 140.0);
    EXPECT_EQ(readDecimal(QStringLiteral("1.5")), 1.5);
    EXPECT_EQ(readDecimal(QStringLiteral("-3")), -3.0);
    // Trailing letters or a decimal comma make the whole text unreadable. nan and inf are refused
    // although number parsers commonly accept them, as such a bound would spoil the midpoint
    // worked out from it.
    for (const char *text : {"", "  ", "abc", "12abc", "nan", "inf", "1,5"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(readDecimal(QString::fromLatin1(text)), std::nullopt);
    }
}

struct TargetCase
{
    const char *what;
    IntensityUnit kind;
    const char *min;
    const char *max;
    // Zero-based index into the athlete's zone list, so 1 picks the second zone; empty means that
    // no zone is chosen.
    std::optional<int> hrZone;
    std::optional<int> paceZone;
    std::optional<IntensityTarget> expected;
};

TEST(PhaseInputRulesTest, TargetsAreBuiltFromTheBoundsTheZoneAndTheAthlete)
{
    AthleteSettings athlete;
    athlete.lthr = 170;
    const auto target =
        [](IntensityUnit unit, double value, std::optional<double> min, std::optional<double> max) {
            return std::optional<IntensityTarget>(IntensityTarget{unit, value, min, max});
        };
    // With both bounds the value is their midpoint, 145 for 140 and 150; with one it is that
    // bound. Order and sign are not checked, so 300 and -20 give 140. Percent bounds are stored as
    // beats, 80 % of 170 being 136, while the value stays in percent. A zone target has the index
    // as its value, and pace zone 0 swaps its bounds so that the faster 6.07 becomes the minimum.
    const TargetCase cases[] = {
        {"heart rate, min only",
         IntensityUnit::heartRate,
         "140",
         "",
         {},
         {},
         target(IntensityUnit::heartRate, 140, 140, std::nullopt)},
        {"heart rate, both",
         IntensityUnit::heartRate,
         "140",
         "150",
         {},
         {},
         target(IntensityUnit::heartRate, 145, 140, 150)},
        {"power, max only",
         IntensityUnit::power,
         "x",
         "250",
         {},
         {},
         target(IntensityUnit::power, 250, std::nullopt, 250)},
        {"heart rate, no numbers", IntensityUnit::heartRate, "", "abc", {}, {}, std::nullopt},
        {"taken as typed",
         IntensityUnit::power,
         "300",
         "-20",
         {},
         {},
         target(IntensityUnit::power, 140, 300, -20)},
        {"percent with LTHR",
         IntensityUnit::percentOfThresholdHr,
         "80",
         "90",
         {},
         {},
         target(IntensityUnit::percentOfThresholdHr, 85, 136, 153)},
        {"pace seconds",
         IntensityUnit::pace,
         "300",
         "330",
         {},
         {},
         target(IntensityUnit::pace, 315, 300, 330)},
        {"pace max only",
         IntensityUnit::pace,
         "0",
         "360",
         {},
         {},
         target(IntensityUnit::pace, 180, 0, 360)},
        {"heart-rate zone 2",
         IntensityUnit::heartRateZone,
         "",
         "",
         1,
         {},
         target(IntensityUnit::heartRateZone,
                1,
                static_cast<double>(athlete.heartRateZones[1].lowerBound),
                static_cast<double>(athlete.heartRateZones[1].upperBound))},
        {"heart-rate zone past the list",
         IntensityUnit::heartRateZone,
         "",
         "",
         5,
         {},
         std::nullopt},
        {"no heart-rate zone chosen",
         IntensityUnit::heartRateZone,
         "140",
         "150",
         {},
         {},
         std::nullopt},
        {"first pace zone",
         IntensityUnit::paceZone,
         "",
         "",
         {},
         0,
         target(IntensityUnit::paceZone, 0, 6.07, 7.47)},
        {"pace zone past the list", IntensityUnit::paceZone, "", "", {}, 5, std::nullopt},
        {"rpe", IntensityUnit::rpe, "5", "6", {}, {}, std::nullopt},
        {"none", IntensityUnit::none, "140", "150", 0, 0, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Both bounds are QStrings and the maximum comes first, so swapped arguments would still
        // compile.
        const auto built = IntensityTargetBuilder::buildTarget(athlete,
                                                               c.hrZone,
                                                               c.paceZone,
                                                               QString::fromLatin1(c.max),
                                                               QString::fromLatin1(c.min),
                                                               c.kind);
        // Guards the dereferences below. A mismatch ends the whole test, so later rows are then
        // not run.
        ASSERT_EQ(built.has_value(), c.expected.has_value());
        if (!built)
            continue;
        EXPECT_EQ(built->unit, c.expected->unit);
        EXPECT_DOUBLE_EQ(built->value, c.expected->value);
        EXPECT_EQ(built->minValue, c.expected->minValue);
        EXPECT_EQ(built->maxValue, c.expected->maxValue);
    }
}

TEST(PhaseInputRulesTest, PercentWithoutLthrUsesEightyFivePercentOfTheMaximumRounded)
{
    AthleteSettings athlete;
    // Clearing lthr forces the fallback, 0.85 × 180 = 153 beats. 50 % of that is 76.5, stored as
    // 77. The value 75 is the midpoint of the typed percentages 50 and 100, not of the beats.
    athlete.lthr.reset();
    athlete.maxHeartRate = 180; // threshold 153
    const auto built = IntensityTargetBuilder::buildTarget(athlete,
                                                           std::nullopt,
                                                           std::nullopt,
                                                           QStringLiteral("100"),
                                                           QStringLiteral("50"),
                                                           IntensityUnit::percentOfThresholdHr);
    ASSERT_TRUE(built);
    EXPECT_EQ(built->value, 75);
    EXPECT_EQ(built->minValue, 77); // 76.5 rounds away from zero
    EXPECT_EQ(built->maxValue, 153);
}

TEST(PhaseInputRulesTest, PaceTypedPerMileIsStoredPerKilometre)
{
    AthleteSettings athlete;
    athlete.speedUnit = SpeedUnit::miles;
    const auto built = IntensityTargetBuilder::buildTarget(athlete,
                                                           std::nullopt,
                                                           std::nullopt,
                                                           QStringLiteral("540"),
                                                           QStringLiteral("480"),
                                                           IntensityUnit::pace);
    ASSERT_TRUE(built && built->minValue && built->maxValue);
    // A typed 480 s per mile is divided by the 1.609344 km in a mile, giving about 298.26 s per
    // km. The midpoint 510 is converted likewise, and the last check turns the stored minimum back
    // into the typed number.
    EXPECT_NEAR(*built->minValue, 480 / 1.609344, 1e-9);
    EXPECT_NEAR(*built->maxValue, 540 / 1.609344, 1e-9);
    EXPECT_NEAR(built->value, 510 / 1.609344, 1e-9);
    EXPECT_NEAR(paceToShownUnit(*built->minValue, SpeedUnit::miles), 480, 1e-9);
}

TEST(PhaseInputRulesTest, RepeatConditionsReadTheValueInTheKindsUnitAndThreeOtherwise)
{
    // Minutes are stored as seconds and kilometres as metres, so 5 becomes 300 and 1.5 becomes
    // 1500; `reopened` is the value shown again in the typed unit. Empty or unreadable text counts
    // as 3 before the conversion, hence 180 for time and 3000 for distance. A typed 0 is a real
    // number and stays 0.
    const struct
    {
        RepeatConditionType type;
        const char *text;
        double stored;
        const char *unit;
        const char *reopened;
    } cases[] = {
        {RepeatConditionType::time, "5", 300, "seconds", "5.0"},
        {RepeatConditionType::distance, "1.5", 1500, "meters", "1.5"},
        {RepeatConditionType::heartRateBelow, "", 3, "bpm", "3.0"},
        {RepeatConditionType::time, "three", 180, "seconds", "3.0"},
        {RepeatConditionType::distance, "x", 3000, "meters", "3.0"},
        {RepeatConditionType::stepCount, "2.5", 2.5, "repetitions", "2.5"},
        {RepeatConditionType::calories, "0", 0, "calories", "0.0"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const RepeatCondition condition = buildRepeatCondition(c.type, QString::fromLatin1(c.text));
        EXPECT_EQ(condition.type, c.type);
        EXPECT_DOUBLE_EQ(condition.value, c.stored);
        EXPECT_EQ(condition.unit, QString::fromLatin1(c.unit));
        EXPECT_EQ(repeatValueText(condition), QString::fromLatin1(c.reopened));
    }
    EXPECT_EQ(repeatValueText(std::nullopt), "3");
}

TEST(PhaseInputRulesTest, TreeLinesStopMidwayForTheLastChildAndAddAFullLinePerOuterLevel)
{
    using Lines = std::vector<QLineF>;
    EXPECT_EQ(treeLineSegments(0, true, QSizeF(0, 100)), Lines{});
    // At level 2 and width 48 the own line stands at x = 36 and branches to 48 at half height,
    // while the outer level adds x = 12 over the full height. The vectors are compared in order,
    // so the branch comes before the outer line. The parentheses keep the commas inside the braces
    // from splitting the macro's arguments.
    EXPECT_EQ(treeLineSegments(1, true, QSizeF(24, 100)),
              (Lines{QLineF(12, 0, 12, 50), QLineF(12, 50, 24, 50)}));
    EXPECT_EQ(treeLineSegments(1, false, QSizeF(24, 100)),
              (Lines{QLineF(12, 0, 12, 100), QLineF(12, 50, 24, 50)}));
    EXPECT_EQ(treeLineSegments(2, true, QSizeF(48, 80)),
              (Lines{QLineF(36, 0, 36, 40), QLineF(36, 40, 48, 40), QLineF(12, 0, 12, 80)}));
}

TEST(PhaseInputRulesTest, TimesAndSecondsConvertBothWaysWithinThePickersRange)
{
    EXPECT_EQ(secondsOfTime(QTime(1, 2, 3)), 3723);
    // Fractions of a second are cut off, so 90.9 gives 0:01:30. Values outside a day are clamped,
    // not wrapped: -5 becomes midnight, and 100000, above the day's last second 86399, becomes
    // 23:59:59.
    EXPECT_EQ(timeOfSeconds(90.9), QTime(0, 1, 30));
    EXPECT_EQ(timeOfSeconds(-5), QTime(0, 0, 0));
    EXPECT_EQ(timeOfSeconds(100000), QTime(23, 59, 59));
    EXPECT_EQ(availableDistanceUnits(SpeedUnit::miles),
              (std::vector<LengthUnit>{LengthUnit::yard, LengthUnit::mile}));
    EXPECT_EQ(paceUnitText(SpeedUnit::miles), "min/mi");
}

} // namespace
} // namespace tavrolo::planning
