/*
 * Tests the helpers behind picking a time range: making a range from a quick selection, naming and
 * ordering the selections for menus, and writing a range as label text. A range may carry only its
 * kind, and its dates then depend on the current time. Tests that resolve such a range therefore
 * hold the time with ScopedNow first.
 */
#include "ui_kit/kit_core/time_range_utils.h"

#include "support/scoped_time.h"

#include <gtest/gtest.h>

#include <set>

namespace tavrolo::kit_core {
namespace {

using common::DateTime;
using Selection = widget_spec::TavroloTimeRangeQuickSelection;

TEST(TimeRangeUtilsTest, AQuickSelectionBecomesABareRangeOfItsKind)
{
    const TavroloTimeRange range = tavroloWidgetTimeRangeFromQuickSelection(Selection::AllTime);
    EXPECT_EQ(range.type, Selection::AllTime);
    // Having no stored dates is what lets a bare range be resolved anew whenever it is used.
    EXPECT_FALSE(range.start);
    EXPECT_FALSE(range.end);
}

TEST(TimeRangeUtilsTest, DisplayTextsInDeclarationOrder)
{
    // The order has to follow the enumerators, because the loop below uses one index for the
    // enumerator value, the option and the text. A kind inserted in the middle needs its text at
    // the same position.
    const char *texts[] = {"Current Week",
                           "Previous Week",
                           "Previous Year - Current Week",
                           "Last 7 Days",
                           "Current Month",
                           "Previous Month",
                           "Previous Year - Current Month",
                           "Last 28 Days",
                           "Last 6 Months",
                           "Previous Year - Last 6 Months",
                           "Current Year",
                           "Year to date",
                           "Previous Year",
                           "Last 365 Days",
                           "All Time",
                           "Custom (Dynamic)",
                           "Custom"};
    const auto &options = timeRangeSelectOptions();
    // The loop is bounded by the options, so the table above must hold a text for every one of
    // them.
    for (std::size_t i = 0; i < options.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(options[i]), i);
        EXPECT_EQ(getTavroloWidgetTimeRangeQuickSelectionDisplayText(options[i]),
                  QString::fromLatin1(texts[i]));
    }
}

TEST(TimeRangeUtilsTest, TheQuickRangeMenuOffersFifteenKindsInItsOwnOrder)
{
    const auto &menu = quickRangeMenuOptions();
    EXPECT_EQ(menu.front(), Selection::PastRolling7Days);
    EXPECT_EQ(menu[3], Selection::PastRolling28Days);
    EXPECT_EQ(menu[11], Selection::PreviousYearCurrentCalendarWeek);
    EXPECT_EQ(menu.back(), Selection::AllTime);
    // A set drops repeats, so the count below is of different kinds: the 17 named above without
    // the two custom ones.
    const std::set<Selection> distinct(menu.begin(), menu.end());
    EXPECT_EQ(distinct.size(), 15u);
    EXPECT_FALSE(distinct.contains(Selection::Custom));
    EXPECT_FALSE(distinct.contains(Selection::CustomDynamicFromCurrentDate));
}

TEST(TimeRangeUtilsTest, TheQuickRangeListMarksLastSevenDaysForCustomKinds)
{
    // A missing selection is handled like the custom kinds, which have no entry of their own in
    // the quick menu. Other kinds, such as the previous calendar year, mark themselves.
    const std::pair<std::optional<Selection>, Selection> cases[] = {
        {Selection::Custom, Selection::PastRolling7Days},
        {Selection::CustomDynamicFromCurrentDate, Selection::PastRolling7Days},
        {std::nullopt, Selection::PastRolling7Days},
        {Selection::PreviousCalendarYear, Selection::PreviousCalendarYear},
    };
    for (const auto &[current, marked] : cases)
        EXPECT_EQ(markedQuickRange(current), marked);
}

TEST(TimeRangeUtilsTest, AResolvedQuickSelectionKeepsItsKindWithConcreteDates)
{
    // Both sides of the comparison are worked out from the current time, so it has to stand still
    // between the two calls.
    const tavrolo::testing::ScopedNow now(DateTime::local(2024, 3, 20, 15, 30));
    const TavroloTimeRange range = resolvedQuickSelection(Selection::PastRolling7Days);
    EXPECT_EQ(range.type, Selection::PastRolling7Days);
    // The expected dates come from resolving the bare range, so this test proves that both ways
    // agree, not which days the range covers.
    const widget_spec::DateTimeRange expected =
        tavroloWidgetTimeRangeFromQuickSelection(Selection::PastRolling7Days).toDateTimeRange();
    EXPECT_EQ(range.start, expected.start);
    EXPECT_EQ(range.end, expected.end);
}

TEST(TimeRangeUtilsTest, TheLabelShowsTheResolvedRangeInThePattern)
{
    // The held time matters for the second label: on 20 March 2024 the current calendar year still
    // runs to 31 December and does not stop at today.
    const tavrolo::testing::ScopedNow now(DateTime::local(2024, 3, 20, 15, 30));
    const TavroloTimeRange custom{.start = DateTime::local(2024, 3, 5),
                                  .end = DateTime::local(2024, 3, 12),
                                  .type = Selection::Custom};
    // A custom range shows its own two dates, and the held time plays no part.
    EXPECT_EQ(formatDateRangeLabel(custom, u"dd.MM.yyyy"),
              QStringLiteral("05.03.2024 - 12.03.2024"));
    // A bare kind shows its dates resolved now.
    EXPECT_EQ(formatDateRangeLabel(
                  tavroloWidgetTimeRangeFromQuickSelection(Selection::CurrentCalendarYear),
                  u"yyyy-MM-dd"),
              QStringLiteral("2024-01-01 - 2024-12-31"));
}

TEST(TimeRangeUtilsTest, ThePickerPatternIsTheThemeFormatsDateOnlyPart)
{
    // Cutting the time also removes the space before it, so "dd.MM.yyyy HH:mm" leaves
    // "dd.MM.yyyy". When the format is missing, empty or holds nothing but a time, the pattern
    // falls back to yyyy-MM-dd. Spaces and commas inside the date part stay.
    const std::pair<std::optional<QString>, const char *> cases[] = {
        {std::nullopt, "yyyy-MM-dd"},
        {QString(), "yyyy-MM-dd"},
        {QStringLiteral("dd.MM.yyyy HH:mm"), "dd.MM.yyyy"},
        {QStringLiteral("HH:mm"), "yyyy-MM-dd"},
        {QStringLiteral("MMM dd, yyyy"), "MMM dd, yyyy"},
    };
    for (const auto &[format, expected] : cases) {
        SCOPED_TRACE(format.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(timeRangePickerDatePattern(format), QString::fromLatin1(expected));
    }
}

} // namespace
} // namespace tavrolo::kit_core
