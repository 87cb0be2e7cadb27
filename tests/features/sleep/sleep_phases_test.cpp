/*
 * Checks the translations between sleep phases and the numbers, level names and texts that stand
 * for them. A table holds one row per phase, and a loop sends each row through the conversions,
 * back and forth where both directions exist. The checks after the loop cover input outside the
 * encodings, where some conversions answer nullopt and others fall back to a phase.
 */
#include "features/sleep/sleep_phases.h"

#include <gtest/gtest.h>

namespace tavrolo::sleep {
namespace {

// Every encoding of each phase, in one table.
TEST(SleepPhasesTest, EveryEncodingOfEachPhase)
{
    const struct
    {
        SleepPhase phase;
        int index;
        int polarCode;
        int ouraDigit;
        // The padded " REM " and the mixed case show that a level matches regardless of
        // surrounding spaces and capitals.
        const char16_t *garminLevel;
        int multiNightLevel;
        const char16_t *text;
    } rows[] = {
        {SleepPhase::Rem, 0, 3, 3, u" REM ", 3, u"SleepPhase.rem"},
        {SleepPhase::Deep, 1, 2, 1, u"Deep", 1, u"SleepPhase.deep"},
        {SleepPhase::Light, 2, 1, 2, u"light", 2, u"SleepPhase.light"},
        {SleepPhase::Awake, 3, 0, 4, u"awake", 4, u"SleepPhase.awake"},
    };

    for (const auto &row : rows) {
        SCOPED_TRACE(QString::fromUtf16(row.text).toStdString());
        EXPECT_EQ(sleepPhaseIndex(row.phase), row.index);
        EXPECT_EQ(sleepPhaseFromIndex(row.index), row.phase);
        EXPECT_EQ(polarSleepPhaseCode(row.phase), row.polarCode);
        EXPECT_EQ(sleepPhaseFromStoredCode(QStringLiteral("polar"), row.polarCode), row.phase);
        EXPECT_EQ(sleepPhaseFromStoredCode(QStringLiteral("garmin"), row.polarCode), row.phase);
        EXPECT_EQ(sleepPhaseFromStoredCode(QStringLiteral("oura"), row.ouraDigit), row.phase);
        EXPECT_EQ(sleepPhaseFromGarminLevel(QStringView(row.garminLevel)), row.phase);
        EXPECT_EQ(multiNightSleepLevel(row.phase), row.multiNightLevel);
        EXPECT_EQ(sleepPhaseText(row.phase), QString::fromUtf16(row.text));
        EXPECT_EQ(sleepPhaseFromText(QStringView(row.text)), row.phase);
    }
    // Codes and names outside the encodings.
    EXPECT_EQ(sleepPhaseFromIndex(4), std::nullopt);
    EXPECT_EQ(sleepPhaseFromIndex(-1), std::nullopt);
    // Unknown stored codes become Awake, unlike unknown indexes, which give nullopt.
    EXPECT_EQ(sleepPhaseFromStoredCode(QStringLiteral("polar"), 5), SleepPhase::Awake);
    EXPECT_EQ(sleepPhaseFromStoredCode(QStringLiteral("oura"), 0), SleepPhase::Awake);
    // Too large for 32 bits, yet it must take the same fallback.
    EXPECT_EQ(sleepPhaseFromStoredCode(QStringLiteral("oura"), 1'000'000'000'000),
              SleepPhase::Awake);
    EXPECT_EQ(sleepPhaseFromGarminLevel(u"unknown"), std::nullopt);
    // The text form needs its "SleepPhase." prefix.
    EXPECT_EQ(sleepPhaseFromText(u"rem"), std::nullopt);
}

} // namespace
} // namespace tavrolo::sleep
