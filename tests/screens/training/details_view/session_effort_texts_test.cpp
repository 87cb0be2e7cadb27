/*
 * Pins the wording and colours chosen for an effort kind and for recovery advice, and the format
 * of a load change, with table values placed on and just past the limits.
 */
#include "screens/training/details_view/session_effort_texts.h"

#include <gtest/gtest.h>

namespace tavrolo::training_details_view {
namespace {

TEST(SessionEffortTextsTest, KindFollowsTheFirstSampleTypePresent)
{
    struct Case
    {
        bool power, pace, heartRate;
        const char *text;
        std::uint32_t color;
    };

    // Power wins over pace and pace over heart rate; with none of them the neutral text is used.
    const Case cases[] = {
        {true, false, true, "Power-based (TSS)", 0xFF2196F3},
        {true, true, true, "Power-based (TSS)", 0xFF2196F3},
        {false, true, true, "Pace-based (RSS)", 0xFF4CAF50},
        {false, false, true, "HR-based (TRIMP)", 0xFFFF9800},
        {false, false, false, "Effort Score", 0xFF9E9E9E},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const EffortKindInfo info = effortKindInfo(effortKindFor(c.power, c.pace, c.heartRate));
        EXPECT_EQ(info.text, QString::fromLatin1(c.text));
        EXPECT_EQ(info.color, c.color);
    }
}

TEST(SessionEffortTextsTest, AdviceBandsAndFatigueSentence)
{
    // Starts with a space because it is appended straight to the advice.
    const QString fatigue = QStringLiteral(" High accumulated fatigue - prioritize recovery.");

    struct Case
    {
        double effort, tsb;
        QString text;
        std::uint32_t color;
        AdviceIcon icon;
    };

    const QString high = QStringLiteral("High training load. Consider 1-2 easy days or rest.");
    const QString moderate =
        QStringLiteral("Moderate training load. Easy day recommended tomorrow.");
    const QString good = QStringLiteral("Good training stimulus. Normal recovery expected.");
    const QString light = QStringLiteral("Light session. Ready for more training.");
    // The limits are exclusive: 200.1 is high but 200.0 still moderate, 150.0 is good and 100.0
    // light. Fatigue starts below -20, so -20.0 adds nothing and -20.5 does; it appends its
    // sentence and changes the colour, while the icon still follows the effort.
    const Case cases[] = {
        {200.1, 0.0, high, 0xFFFF9800, AdviceIcon::Warning},
        {200.0, 0.0, moderate, 0xFF2196F3, AdviceIcon::Information},
        {150.0, 0.0, good, 0xFF4CAF50, AdviceIcon::Check},
        {100.0, 0.0, light, 0xFF4CAF50, AdviceIcon::Check},
        {0.0, 0.0, light, 0xFF4CAF50, AdviceIcon::Check},
        {200.0, -20.0, moderate, 0xFF2196F3, AdviceIcon::Information},
        {200.0, -20.5, moderate + fatigue, 0xFFF44336, AdviceIcon::Information},
        {250.0, -40.0, high + fatigue, 0xFFF44336, AdviceIcon::Warning},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.effort);
        SCOPED_TRACE(c.tsb);
        const RecoveryAdvice advice = recoveryAdviceFor(c.effort, c.tsb);
        EXPECT_EQ(advice.text, c.text);
        EXPECT_EQ(advice.color, c.color);
        EXPECT_EQ(advice.icon, c.icon);
    }
}

TEST(SessionEffortTextsTest, ChangeHasOneDecimalAndPlusWhenRising)
{
    // The change is the second value minus the first, rounded, since 45.6 - 45.4 is not exactly
    // 0.2 in doubles; zero gets no sign.
    EXPECT_EQ(impactChangeText(45.4, 45.6), QStringLiteral("+0.2"));
    EXPECT_EQ(impactChangeText(50.0, 48.5), QStringLiteral("-1.5"));
    EXPECT_EQ(impactChangeText(30.0, 30.0), QStringLiteral("0.0"));
}

} // namespace
} // namespace tavrolo::training_details_view
