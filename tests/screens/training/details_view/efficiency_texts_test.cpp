/*
 * Pins the wording of the efficiency section: factor units, split durations, split headlines and
 * the list of explanations. The functions take numbers and flags and return finished text, so
 * rounding, signs and the choice of unit are all settled here. Durations are cut to whole seconds,
 * while factors and percentages are rounded.
 */
#include "screens/training/details_view/efficiency_texts.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace tavrolo::training_details_view {
namespace {

// The factor is time per distance, so going from kilometres to miles multiplies it by 1.609344:
// 0.5 becomes 0.8047 and prints as 0.80.
TEST(EfficiencyTextsTest, HrPaceFactorNamesAndConvertsItsUnit)
{
    EXPECT_EQ(hrPaceFactorText(0.5, false), QStringLiteral("0.50 s/km per bpm"));
    EXPECT_EQ(hrPaceFactorText(0.5, true), QStringLiteral("0.80 s/mi per bpm"));
    EXPECT_DOUBLE_EQ(hrPaceFactorShown(1.0, true), 1.609344);
    EXPECT_DOUBLE_EQ(hrPaceFactorShown(1.0, false), 1.0);
    EXPECT_TRUE(hrPaceFactorInfo(true).contains(QStringLiteral("(s/mi per bpm)")));
    EXPECT_TRUE(hrPaceFactorInfo(false).contains(QStringLiteral("(s/km per bpm)")));
}

TEST(EfficiencyTextsTest, SplitHalvesAndLayout)
{
    // From an hour on the hours stand apart: a half of a long ride never reads "229m 27s".
    const struct
    {
        double first;
        double second;
        // Each half picks its own form, so one line can mix hours with plain minutes. 59:59.9
        // stays 59m 59s, and 13767 seconds are 3 * 3600 + 49 * 60 + 27, hence 3h 49m 27s.
        const char *text;
    } halves[] = {
        {39 * 60 + 10, 39 * 60 + 9.9, "First half: 39m 10s → Second half: 39m 09s"},
        {75 * 60 + 7, 59 * 60 + 59.9, "First half: 1h 15m 07s → Second half: 59m 59s"},
        {229 * 60 + 27, 225 * 60 + 3, "First half: 3h 49m 27s → Second half: 3h 45m 03s"},
        {3600, 0, "First half: 1h 00m 00s → Second half: 0m 00s"},
    };

    for (const auto &half : halves)
        EXPECT_EQ(splitHalvesText(half.first, half.second), QString::fromUtf8(half.text));
    // The wide layout starts above 720, not at it.
    EXPECT_FALSE(isWideAnalysisBlock(720));
    EXPECT_TRUE(isWideAnalysisBlock(721));
}

TEST(EfficiencyTextsTest, SplitCardTexts)
{
    using split_analysis::SplitType;

    struct Case
    {
        SplitType type;
        double difference;
        QRgb color;
        const char *headline;
    };

    // The percentage is rounded to one decimal, -3.46 to -3.5, and has a sign even at zero, where
    // it is a plus.
    const Case cases[] = {
        {SplitType::Negative, -3.46, qRgb(0x22, 0xC5, 0x5E), "NEGATIVE SPLIT -3.5%"},
        {SplitType::Positive, 4.0, qRgb(0xEF, 0x44, 0x44), "POSITIVE SPLIT +4.0%"},
        {SplitType::Even, 0.0, qRgb(0x6B, 0x72, 0x80), "EVEN SPLIT +0.0%"},
    };
    for (const Case &c : cases) {
        split_analysis::SplitAnalysis split;
        split.splitType = c.type;
        split.differencePercent = c.difference;
        SCOPED_TRACE(c.headline);
        EXPECT_EQ(splitLook(c.type).color, c.color);
        EXPECT_EQ(splitHeadline(split), QString::fromUtf8(c.headline));
    }
    // The halves keep their whole seconds; milliseconds do not round a second up.
    split_analysis::SplitAnalysis split;
    // 4507 seconds and 999 ms: rounding would show 08s where 07s is expected.
    split.firstHalfDuration = std::chrono::milliseconds((75 * 60 + 7) * 1000 + 999);
    split.secondHalfDuration = std::chrono::seconds(59);
    EXPECT_EQ(splitHalvesText(split),
              QStringLiteral("First half: 1h 15m 07s → Second half: 0m 59s"));
}

TEST(EfficiencyTextsTest, InfoSectionsBySport)
{
    // Keeps just the titles, in their order, so a section that moves or goes missing shows up in
    // the comparison.
    const auto titles = [](bool running) {
        QStringList list;
        for (const auto &[title, text] : efficiencyInfoSections(running, true)) {
            list.append(title);
        }
        return list;
    };
    EXPECT_EQ(
        titles(true),
        (QStringList{"HR-Pace Factor", "Decoupling", "Early vs Late Ratio", "Split Analysis"}));
    // Riding has one section more than running, the Seiler one at the end, and its first section
    // speaks of power in place of pace.
    EXPECT_EQ(titles(false),
              (QStringList{"HR-Power Factor",
                           "Decoupling",
                           "Early vs Late Ratio",
                           "Split Analysis",
                           "Dr Seiler Decoupling"}));
    // The running text names the unit the tiles show.
    EXPECT_TRUE(efficiencyInfoSections(true, true).front().second.contains("s/mi per bpm"));
}

} // namespace
} // namespace tavrolo::training_details_view
