/*
 * Checks the texts on a race card and the comparisons behind them, without a widget.
 * compareRaceResults predicts each result from the others and grades it by age, the format
 * functions turn its values into text, and RaceComparisonMemo keeps its answer while list and
 * athlete stay the same. Results from race() start out on 1 May, so the year alone sets their
 * order.
 */
#include "screens/training/race/ui/race_texts.h"

#include "fake_race_results_repository.h"
#include "screens/training/race/ui/race_comparisons.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tavrolo::race {
namespace {

using namespace std::chrono_literals;
using testing::race;

TEST(RaceTextsTest, TimesAndDifferences)
{
    struct Case
    {
        common::Microseconds value;
        // Null where the value is negative: only a difference can be, so no time text is checked.
        const char16_t *time;
        const char16_t *delta;
    };

    // A time splits off hours, a difference does not: 3725 s is 1:02:05 but +62:05. Fractions are
    // cut toward zero, so -7.35 s gives 0:07 and 3.55 s gives 0:03. Zero takes a plus, and the
    // minus is U+2212, not a hyphen.
    const Case cases[] = {
        {2730s, u"45:30", u"+45:30 vs est"},
        {3725s, u"1:02:05", u"+62:05 vs est"},
        {59s, u"0:59", u"+0:59 vs est"},
        {0s, u"0:00", u"+0:00 vs est"},
        {-65s, nullptr, u"\u22121:05 vs est"},
        {-7350ms, nullptr, u"\u22120:07 vs est"},
        {3550ms, u"0:03", u"+0:03 vs est"},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(QString::fromUtf16(testCase.delta).toStdString());
        if (testCase.time) {
            EXPECT_EQ(formatRaceTime(testCase.value), QString::fromUtf16(testCase.time));
        }
        EXPECT_EQ(formatRaceDelta(testCase.value), QString::fromUtf16(testCase.delta));
    }
}

TEST(RaceTextsTest, TitleDateAndPlace)
{
    RaceResult result = race(QStringLiteral("a"), 5000, 1500s, 2024);
    result.date = common::DateTime::local(2024, 3, 5, 18, 0);
    EXPECT_EQ(raceTitle(result), u"5.00 km");
    EXPECT_EQ(formatRaceDate(result.date), u"2024-03-05");
    result.distanceMeters = 800;
    EXPECT_EQ(raceTitle(result), u"800 m");
    result.distanceMeters = 10000;
    EXPECT_EQ(raceTitle(result), u"10.00 km");
    // A name that is present but empty must fall back to the distance just like a missing one.
    result.name = QString();
    EXPECT_EQ(raceTitle(result), u"10.00 km") << "an empty name";
    result.name = QStringLiteral("Helsinki City Run");
    EXPECT_EQ(raceTitle(result), u"Helsinki City Run");

    EXPECT_EQ(racePlaceLine(result), QString());
    result.overallRank = 12;
    EXPECT_EQ(racePlaceLine(result), u"Place 12");
    result.fieldSize = 340;
    EXPECT_EQ(racePlaceLine(result), u"Place 12 / 340");
}

TEST(RaceComparisonsTest, EachResultIsPredictedFromTheOthers)
{
    // Passed oldest first, returned newest first: index 0 is the 10k of 2025, predicted from the
    // 5k, and index 1 is the reverse.
    const std::vector<RaceResult> results{race(QStringLiteral("5k"), 5000, 1500s, 2024),
                                          race(QStringLiteral("10k"), 10000, 3120s, 2025)};
    const auto comparisons = compareRaceResults(results, {});
    ASSERT_EQ(comparisons.size(), 2u);
    EXPECT_EQ(comparisons[0].result.id, u"10k") << "newest first";
    ASSERT_TRUE(comparisons[0].predicted && comparisons[0].difference);
    EXPECT_EQ(formatRaceTime(*comparisons[0].predicted), u"52:07");
    EXPECT_EQ(formatRaceDelta(*comparisons[0].difference), u"\u22120:07 vs est");
    EXPECT_TRUE(comparisons[0].beatPrediction());
    ASSERT_TRUE(comparisons[1].predicted && comparisons[1].difference);
    EXPECT_EQ(formatRaceTime(*comparisons[1].predicted), u"24:56");
    EXPECT_EQ(formatRaceDelta(*comparisons[1].difference), u"+0:03 vs est");
    EXPECT_FALSE(comparisons[1].beatPrediction());
    EXPECT_FALSE(comparisons[0].ageGradePercent) << "no birth year";

    // Only the 5k is left, so there is no other result to predict it from.
    const auto single = compareRaceResults(std::span(results).first(1), {});
    ASSERT_EQ(single.size(), 1u);
    EXPECT_FALSE(single[0].predicted);
    EXPECT_FALSE(single[0].difference);

    // Meeting the prediction exactly is not beating it: 1500 s against 1500 s gives zero.
    const std::vector<RaceResult> equal{race(QStringLiteral("a"), 5000, 1500s, 2024),
                                        race(QStringLiteral("b"), 5000, 1500s, 2025)};
    const auto same = compareRaceResults(equal, {});
    ASSERT_TRUE(same[0].difference);
    EXPECT_EQ(formatRaceDelta(*same[0].difference), u"+0:00 vs est");
    EXPECT_FALSE(same[0].beatPrediction());
}

TEST(RaceComparisonsTest, AgeGradingUsesTheRaceYear)
{
    const std::vector<RaceResult> results{race(QStringLiteral("10k"), 10000, 2700s, 2025)};
    // 2025 - 1980 gives age 45. The age is taken in the year of the race, so the grade does not
    // change as time passes.
    const auto man = compareRaceResults(results, {.birthYear = 1980, .isFemale = false});
    ASSERT_TRUE(man[0].ageGradePercent);
    EXPECT_EQ(QString::number(*man[0].ageGradePercent, 'f', 1), u"62.6");
    const auto woman = compareRaceResults(results, {.birthYear = 1980, .isFemale = true});
    ASSERT_TRUE(woman[0].ageGradePercent);
    EXPECT_GT(*woman[0].ageGradePercent, *man[0].ageGradePercent);
    EXPECT_FALSE(compareRaceResults(results, {.birthYear = 2025})[0].ageGradePercent)
        << "an age of zero is not graded";
}

TEST(RaceComparisonsTest, TheMemoComparesAgainOnlyForAnotherListOrAthlete)
{
    std::vector<RaceResult> results{race(QStringLiteral("5k"), 5000, 1500s, 2024),
                                    race(QStringLiteral("10k"), 10000, 3120s, 2025)};
    RaceComparisonMemo memo;
    // The element address is compared, since equal contents would not show whether the work was
    // done again.
    const auto *first = memo.comparisons(results, {}).data();
    EXPECT_EQ(memo.comparisons(results, {}).data(), first) << "kept, not rebuilt";
    EXPECT_FALSE(memo.comparisons(results, {.birthYear = 1980})[0].ageGradePercent == std::nullopt);
    // Shortens the list in place, so its buffer keeps its address; the memo must not answer with
    // the two old entries.
    results.pop_back();
    EXPECT_EQ(memo.comparisons(results, {}).size(), 1u);
}

} // namespace
} // namespace tavrolo::race
