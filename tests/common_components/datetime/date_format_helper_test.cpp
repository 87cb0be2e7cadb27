/*
 * Pins down how dates turn into text with no theme pattern, with a theme pattern and in different
 * languages. The tests set the pattern through a helper and the fixture empties the service
 * registry afterwards, so each test starts from its own theme or from none. The expected texts
 * come from fixed dates, so the current time plays no part.
 */
#include "common_components/datetime/date_format_helper.h"

#include "runtime/service_registry.h"
#include "support/theme_date_pattern.h"

#include <gtest/gtest.h>

namespace tavrolo::datetime {
namespace {

using common::DateTime;

class DateFormatHelperTest : public ::testing::Test
{
protected:
    void TearDown() override { runtime::ServiceRegistry::instance().deleteAll(); }

    // Month, day, minute and second are all below ten, so a missing zero would show: 3, 5, 7 and 9
    // must come out as 03, 05, 07 and 09.
    const DateTime m_instant = DateTime::local(2025, 3, 5, 14, 7, 9);
};

TEST_F(DateFormatHelperTest, WithoutAThemeDatesUseTheIsoPattern)
{
    EXPECT_EQ(DateFormatHelper::formatDateTime(m_instant), QStringLiteral("2025-03-05 14:07"));
    EXPECT_EQ(DateFormatHelper::formatDateTimeWithSecondsWithoutListening(m_instant),
              QStringLiteral("2025-03-05 14:07:09"));
    EXPECT_EQ(DateFormatHelper::formatDate(m_instant), QStringLiteral("2025-03-05"));
    EXPECT_EQ(DateFormatHelper::formatTime(m_instant), QStringLiteral("14:07"));
    EXPECT_EQ(DateFormatHelper::formatMonthDayYear(m_instant), QStringLiteral("Mar 05 2025"));
    EXPECT_EQ(DateFormatHelper::formatMonthDayYear(DateTime::local(2025, 1, 5)),
              QStringLiteral("Jan 05 2025"));
    // A theme without a pattern is the same as none.
    tavrolo::testing::useThemeDatePattern(QString());
    EXPECT_EQ(DateFormatHelper::formatDate(m_instant), QStringLiteral("2025-03-05"));
}

TEST_F(DateFormatHelperTest, TheThemesPatternIsFollowedExceptByTheDefaultFormatter)
{
    tavrolo::testing::useThemeDatePattern(QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(DateFormatHelper::formatDate(m_instant), QStringLiteral("05.03.2025"));
    EXPECT_EQ(DateFormatHelper::formatDateTime(m_instant), QStringLiteral("05.03.2025 14:07"));
    EXPECT_EQ(DateFormatHelper::getDateTimeFormatterWithoutListening()->format(m_instant),
              QStringLiteral("05.03.2025 14:07"));
    EXPECT_EQ(DateFormatHelper::getSimpleDateFormatWithoutListening()->pattern(),
              QStringLiteral("dd.MM.yyyy"));

    // The registry is emptied before the second pattern is set, so that pattern does not meet
    // services made under dd.MM.yyyy.
    runtime::ServiceRegistry::instance().deleteAll();
    tavrolo::testing::useThemeDatePattern(QStringLiteral("yyyy/MM/dd"));
    EXPECT_EQ(DateFormatHelper::formatDate(m_instant), QStringLiteral("2025/03/05"));
    // The theme now says yyyy/MM/dd, yet this formatter answers 05.03.2025, so its pattern is not
    // taken from the theme in effect.
    EXPECT_EQ(DateFormatHelper::getDefaultDateFormatter()->format(m_instant),
              QStringLiteral("05.03.2025"));
}

TEST_F(DateFormatHelperTest, FormattersAreMadeOncePerPatternAndLanguage)
{
    const auto first = DateFormatHelper::formatterFor(QStringLiteral("dd.MM."));
    // This compares the formatter objects, not the text they produce: a second request must hand
    // back the same one.
    EXPECT_EQ(DateFormatHelper::formatterFor(QStringLiteral("dd.MM.")), first);
    common::DateFormat::setDefaultLanguage(l10n::Language::Finnish);
    // MMM is the month as a word, so its text depends on the language, unlike the digits of dd.MM.
    const auto finnish = DateFormatHelper::formatterFor(QStringLiteral("MMM"));
    common::DateFormat::setDefaultLanguage(l10n::Language::English);
    EXPECT_NE(DateFormatHelper::formatterFor(QStringLiteral("MMM")), finnish);
    // A formatter keeps the language it was made with, even though the default has gone back to
    // English since.
    EXPECT_EQ(finnish->language(), l10n::Language::Finnish);
}

} // namespace
} // namespace tavrolo::datetime
