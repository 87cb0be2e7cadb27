/*
 * Checks the English and Finnish texts, the way a locale tag leads to a language, and the
 * process-wide active language. Tables of cases drive most tests, and a trace in each loop names
 * the row that failed. The tests of texts and tags build their own AppLocalizations objects or
 * call plain functions, so their order does not matter. Only the last test changes shared state,
 * through L10n::setActive, which AppLocalizations::of and L10n::pick then read; it clears that
 * state at its start and at its end.
 */
#include "l10n/app_localizations.h"

#include "common/localization_lookup.h"
#include "l10n/l10n.h"

#include <gtest/gtest.h>

namespace tavrolo::l10n {
namespace {

// A row pairs a getter with its two texts. The pointer type admits only const getters without
// arguments, so the texts built from counts or a race name need tests of their own below.
struct MemberCase
{
    QString (AppLocalizations::*member)() const;
    const char *english;
    const char *finnish;
};

// A new argument-free text needs a row here, or the size check in the first test fails. Literals
// with ä or ö are read as UTF-8, so this source must stay saved in that encoding.
const MemberCase memberCases[] = {
    {&AppLocalizations::close, "Close", "Sulje"},
    {&AppLocalizations::premadeWidgetRecentRunsMap,
     "Recent runs map",
     "Viimeaikaiset juoksut kartalla"},
    {&AppLocalizations::premadeWidgetRecentRuns, "Recent runs", "Viimeaikaiset juoksut"},
    {&AppLocalizations::premadeWidgetWeeklyRunningDistanceAndLoad,
     "Weekly running distance and load",
     "Viikoittainen juoksun matka ja kuormitus"},
    {&AppLocalizations::premadeWidgetRunningEfficiencyTrend,
     "Running efficiency trend",
     "Juoksun tehokkuustrendi"},
    {&AppLocalizations::premadeWidgetWeeklyRecovery,
     "Weekly recovery",
     "Viikoittainen palautuminen"},
    {&AppLocalizations::premadeWidgetWeeklyRunningGoal,
     "Weekly running goal",
     "Viikoittainen juoksutavoite"},
    {&AppLocalizations::premadeWidgetRunningHrZonesYear,
     "Running HR zones (year)",
     "Juoksun sykealueet (vuosi)"},
    {&AppLocalizations::premadeWidgetRunningPaceDistribution,
     "Running pace distribution",
     "Juoksun vauhtijakauma"},
    {&AppLocalizations::premadeWidgetRecentRidesMap,
     "Recent rides map",
     "Viimeaikaiset pyöräilyt kartalla"},
    {&AppLocalizations::premadeWidgetRecentRides, "Recent rides", "Viimeaikaiset pyöräilyt"},
    {&AppLocalizations::premadeWidgetWeeklyCyclingDistanceWithExerciseLoad,
     "Weekly cycling distance with exercise load",
     "Viikoittainen pyöräilymatka ja harjoituskuormitus"},
    {&AppLocalizations::premadeWidgetCyclingEfficiencyTrend,
     "Cycling efficiency trend",
     "Pyöräilyn tehokkuustrendi"},
    {&AppLocalizations::premadeWidgetTotalCyclingDistanceThisMonth,
     "Total cycling distance this month",
     "Pyöräilymatka tässä kuussa"},
    {&AppLocalizations::premadeWidgetTotalCyclingDistanceThisYear,
     "Total cycling distance this year",
     "Pyöräilymatka tänä vuonna"},
    {&AppLocalizations::premadeWidgetCyclingHrZonesYear,
     "Cycling HR zones (year)",
     "Pyöräilyn sykealueet (vuosi)"},
    {&AppLocalizations::premadeWidgetCyclingPowerDistribution,
     "Cycling power distribution",
     "Pyöräilyn tehonjakauma"},
    {&AppLocalizations::premadeWidgetWeeklyCyclingGoal,
     "Weekly cycling goal",
     "Viikoittainen pyöräilytavoite"},
    {&AppLocalizations::premadeWidgetSleepDuration, "Sleep duration", "Unen kesto"},
    {&AppLocalizations::premadeWidgetRecentSleep, "Recent sleep", "Viimeaikainen uni"},
    {&AppLocalizations::premadeWidgetSleepQualityCalendar,
     "Sleep quality calendar",
     "Unen laatukalenteri"},
    {&AppLocalizations::premadeWidgetAverageSleepScore,
     "Average sleep score",
     "Keskimääräinen unipisteet"},
    {&AppLocalizations::premadeMetricNameDistance, "Distance", "Matka"},
    {&AppLocalizations::premadeMetricNameLoad, "Load", "Kuormitus"},
    {&AppLocalizations::premadeMetricNameHrPowerFactor, "HR-power factor", "Syke–tehosuhde"},
    {&AppLocalizations::premadeRunningDashboard, "Running dashboard", "Juoksun koontinäyttö"},
    {&AppLocalizations::premadeCyclingDashboard, "Cycling dashboard", "Pyöräilyn koontinäyttö"},
    {&AppLocalizations::premadeSleepDashboard, "Sleep dashboard", "Unen koontinäyttö"},
};

TEST(AppLocalizationsTest, EveryMemberHasItsEnglishAndFinnishText)
{
    const AppLocalizations english = AppLocalizations::english();
    const AppLocalizations finnish = AppLocalizations::finnish();
    // Stops before the loop if a text was added or removed without its row here; otherwise the
    // loop would pass while leaving a text unchecked.
    ASSERT_EQ(AppLocalizations::texts().size(), std::size(memberCases));
    for (const MemberCase &c : memberCases) {
        SCOPED_TRACE(c.english);
        // The inner parentheses are needed: a call binds tighter than `.*`, so without them the
        // compiler would try to call the member pointer itself.
        EXPECT_EQ((english.*c.member)(), QString::fromUtf8(c.english));
        EXPECT_EQ((finnish.*c.member)(), QString::fromUtf8(c.finnish));
    }
}

TEST(AppLocalizationsTest, HrPowerFactorInFinnishUsesAnEnDash)
{
    // "Syke" fills positions 0 to 3, so position 4 holds the dash. The code point is spelled out
    // because an en dash and a hyphen look alike in many editors, and the table above would not
    // show a reader the difference.
    EXPECT_EQ(AppLocalizations::finnish().premadeMetricNameHrPowerFactor().at(4), QChar(0x2013));
}

TEST(AppLocalizationsTest, AssignSummaryCountsTagsAndSessions)
{
    struct Case
    {
        Language language;
        int tags;
        int sessions;
        const char *expected;
    };

    // Each count picks its own noun form, so mixed rows such as 2 tags and 1 session matter. Only
    // exactly 1 takes the singular, and 0 goes with the larger counts. In Finnish 1 gives
    // "tunniste" and "harjoitus", while 0, 2 or 12 give "tunnistetta" or "harjoitusta".
    const Case cases[] = {
        {Language::English, 1, 3, "Assign 1 tag to 3 sessions"},
        {Language::English, 0, 0, "Assign 0 tags to 0 sessions"},
        {Language::English, 2, 1, "Assign 2 tags to 1 session"},
        {Language::English, 1, 1, "Assign 1 tag to 1 session"},
        {Language::Finnish, 2, 1, "Määritä 2 tunnistetta kohteeseen 1 harjoitus"},
        {Language::Finnish, 1, 12, "Määritä 1 tunniste kohteeseen 12 harjoitusta"},
        {Language::Finnish, 0, 0, "Määritä 0 tunnistetta kohteeseen 0 harjoitusta"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(AppLocalizations(c.language).similarSessionsAssignSummary(c.tags, c.sessions),
                  QString::fromUtf8(c.expected));
    }
}

TEST(AppLocalizationsTest, RaceIndicatorNamesTheRace)
{
    // The race name goes in unchanged, but the joint differs: English puts a space after it,
    // Finnish a hyphen, as in "10K-kilpailu". A shared pattern for both languages would break one
    // of them.
    EXPECT_EQ(AppLocalizations::english().raceResultsIndicatorDetected(QStringLiteral("10K")),
              QStringLiteral("Possible 10K race, tap session to add"));
    EXPECT_EQ(AppLocalizations::finnish().raceResultsIndicatorDetected(QStringLiteral("10K")),
              QStringLiteral("Mahdollinen 10K-kilpailu, lisää avaamalla sessio"));
}

TEST(AppLocalizationsTest, LookupGoesByLanguageWhateverTheRegion)
{
    struct Case
    {
        const char *tag{};
        std::optional<Language> expected;
    };

    // Only the part before "-" or "_" decides, and letter case is ignored: "fi_SE" is Finnish
    // despite its region, and "EN" is English. An unknown language and an empty tag both expect
    // nothing rather than a default; falling back to English is left to resolveAppLocale.
    const Case cases[] = {
        {"fi", Language::Finnish},
        {"fi-FI", Language::Finnish},
        {"fi_SE", Language::Finnish},
        {"en-GB", Language::English},
        {"EN", Language::English},
        {"sv", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        const auto found = common::lookupAppLocalizations(QString::fromUtf8(c.tag));
        // The yes-or-no check must agree with the full lookup for each tag, so both are held
        // against the same expectation.
        EXPECT_EQ(isSupportedLocale(QString::fromUtf8(c.tag)), c.expected.has_value());
        if (c.expected) {
            // An assertion rather than an expectation, because the lines below read the found
            // value, which a failed lookup does not have.
            ASSERT_TRUE(found.isSuccess());
            EXPECT_EQ(found->language(), *c.expected);
            EXPECT_EQ(found->localeName(), localeNameOf(*c.expected));
        } else {
            ASSERT_FALSE(found.isSuccess());
            // The error has to quote the tag as it was given, for example "sv" within quotation
            // marks. The quotes keep the empty tag visible, as a bare pair.
            EXPECT_TRUE(found.error().contains(u'"' + QString::fromUtf8(c.tag) + u'"'));
        }
    }
}

TEST(AppLocalizationsTest, ResolvesTheChosenOrTheSystemLocale)
{
    struct Case
    {
        std::optional<QString> chosen;
        const char *system{};
        const char *expected{};
    };

    // A chosen locale wins over the system's, as when "en" is chosen on a "fi_FI" system. With no
    // choice, the system's language is used if it is supported, and English otherwise, also for an
    // empty system locale. The result is the bare language code, without a region.
    const Case cases[] = {
        {std::nullopt, "fi_FI", "fi"},
        {std::nullopt, "fi-SE", "fi"},
        {std::nullopt, "sv_SE", "en"},
        {std::nullopt, "en_US", "en"},
        {std::nullopt, "", "en"},
        {QStringLiteral("en"), "fi_FI", "en"},
        {QStringLiteral("fi"), "en_GB", "fi"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.system);
        EXPECT_EQ(resolveAppLocale(c.chosen, QString::fromUtf8(c.system)),
                  QString::fromUtf8(c.expected));
    }
}

TEST(AppLocalizationsTest, DeprecatedLanguageCodesMapToCurrentOnes)
{
    // The old codes "iw" and "in" become "he" and "id", with or without a region behind them.
    // Codes that need no mapping only lose their region.
    EXPECT_EQ(languageCodeOf(u"iw_IL"), QStringLiteral("he"));
    EXPECT_EQ(languageCodeOf(u"in"), QStringLiteral("id"));
    EXPECT_EQ(languageCodeOf(u"fi-FI"), QStringLiteral("fi"));
}

TEST(L10nTest, PickFollowsTheActiveLanguage)
{
    // The active language outlives a test, so the starting state is set rather than assumed. With
    // none active, pick falls back to its first argument, the English text.
    L10n::setActive(std::nullopt);
    EXPECT_FALSE(AppLocalizations::of().has_value());
    EXPECT_EQ(L10n::pick(u"Save", u"Tallenna"), QStringLiteral("Save"));

    L10n::setActive(AppLocalizations::finnish());
    EXPECT_EQ(AppLocalizations::of(), AppLocalizations::finnish());
    EXPECT_EQ(L10n::pick(u"Save", u"Tallenna"), QStringLiteral("Tallenna"));

    L10n::setActive(AppLocalizations::english());
    EXPECT_EQ(L10n::pick(u"Save", u"Tallenna"), QStringLiteral("Save"));
    // Leaves no active language behind for tests that run later in the same process.
    L10n::setActive(std::nullopt);
}

} // namespace
} // namespace tavrolo::l10n
