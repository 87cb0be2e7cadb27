/*
 * Checks the English and Finnish wording formatPastRelativeTime gives for the age of a date-time.
 * The fixture stops the shared clock, ago() counts back from it, and the test compares the text
 * with a table. With a running clock the ages next to a unit boundary could tip over.
 */
#include "common/relative_time.h"

#include "l10n/app_localizations.h"
#include "runtime/clock.h"

#include <gtest/gtest.h>

namespace tavrolo::common {
namespace {

using namespace std::chrono_literals;

// Holds the shared clock at one instant during a test and takes it away afterwards.
class RelativeTimeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        runtime::Clock::setShared(std::make_shared<runtime::ManualClock>(
            QDateTime::fromSecsSinceEpoch(1'750'000'000, Qt::UTC)));
    }

    void TearDown() override { runtime::Clock::setShared(nullptr); }

    static DateTime ago(Microseconds duration) { return DateTime::now().subtract(duration); }
};

TEST_F(RelativeTimeTest, SaysHowLongAgoInBothLanguages)
{
    struct Case
    {
        Microseconds ago;
        const char *english;
        const char *finnish;
    };

    // Ages are cut down to whole units, never rounded up: 119 s is still 1 minute and 47 h still 1
    // day. A time in the future, here -3h, reads as just now. Days are counted up to 6 days and 23
    // hours, and from exactly 7 days the text stays the same.
    const Case cases[] = {
        {0s, "just now", "juuri nyt"},
        {59s, "just now", "juuri nyt"},
        {-3h, "just now", "juuri nyt"},
        {60s, "1 minute ago", "minuutti sitten"},
        {119s, "1 minute ago", "minuutti sitten"},
        {2min, "2 minutes ago", "2 minuuttia sitten"},
        {59min + 59s, "59 minutes ago", "59 minuuttia sitten"},
        {1h, "1 hour ago", "tunti sitten"},
        {23h + 59min, "23 hours ago", "23 tuntia sitten"},
        {24h, "1 day ago", "päivä sitten"},
        {47h, "1 day ago", "päivä sitten"},
        {48h, "2 days ago", "2 päivää sitten"},
        {6 * 24h + 23h, "6 days ago", "6 päivää sitten"},
        {7 * 24h, "More than a week ago", "Yli viikko sitten"},
        {400 * 24h, "More than a week ago", "Yli viikko sitten"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.english);
        const DateTime value = ago(c.ago);
        EXPECT_EQ(formatPastRelativeTime(l10n::AppLocalizations::english(), value),
                  QString::fromUtf8(c.english));
        EXPECT_EQ(formatPastRelativeTime(l10n::AppLocalizations::finnish(), value),
                  QString::fromUtf8(c.finnish));
    }
}

TEST_F(RelativeTimeTest, UtcValuesCompareByInstant)
{
    // The age must come from the instant alone, so turning the value into UTC may not shift it by
    // the zone's offset.
    EXPECT_EQ(formatPastRelativeTime(l10n::AppLocalizations::english(), ago(3h).toUtc()),
              QStringLiteral("3 hours ago"));
}

} // namespace
} // namespace tavrolo::common
