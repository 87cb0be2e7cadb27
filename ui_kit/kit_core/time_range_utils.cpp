/*
 * Supplies what a time range picker needs: the selections to offer, their English texts, the entry
 * to mark, and the label and date pattern. A range made from a quick selection carries just its
 * type, and toDateTimeRange turns that into actual bounds when they are needed. One table pairs
 * selections with texts and also supplies the full option list, while the quick menu keeps its own
 * order.
 */
#include "ui_kit/kit_core/time_range_utils.h"

#include "common/date_format.h"
#include "ui_kit/kit_core/date_utils.h"

#include <algorithm>

namespace tavrolo::kit_core {

namespace {
using Selection = TavroloTimeRangeQuickSelection;

struct QuickSelectionText
{
    Selection selection;
    const char16_t *text;
};

// In declaration order.
constexpr std::array<QuickSelectionText, 17> quickSelectionTexts{{
    {Selection::CurrentCalendarWeek, u"Current Week"},
    {Selection::PreviousCalendarWeek, u"Previous Week"},
    {Selection::PreviousYearCurrentCalendarWeek, u"Previous Year - Current Week"},
    {Selection::PastRolling7Days, u"Last 7 Days"},
    {Selection::CurrentCalendarMonth, u"Current Month"},
    {Selection::PreviousCalendarMonth, u"Previous Month"},
    {Selection::PreviousYearCurrentCalendarMonth, u"Previous Year - Current Month"},
    {Selection::PastRolling28Days, u"Last 28 Days"},
    {Selection::PastRolling6Months, u"Last 6 Months"},
    {Selection::PreviousYearPastRolling6Months, u"Previous Year - Last 6 Months"},
    {Selection::CurrentCalendarYear, u"Current Year"},
    {Selection::CurrentCalendarYearToDate, u"Year to date"},
    {Selection::PreviousCalendarYear, u"Previous Year"},
    {Selection::PastRolling365Days, u"Last 365 Days"},
    {Selection::AllTime, u"All Time"},
    {Selection::CustomDynamicFromCurrentDate, u"Custom (Dynamic)"},
    {Selection::Custom, u"Custom"},
}};

constexpr QStringView fallbackPattern = u"yyyy-MM-dd";
} // namespace

TavroloTimeRange tavroloWidgetTimeRangeFromQuickSelection(TavroloTimeRangeQuickSelection selection)
{
    // The bounds stay empty, so the type alone describes the range until it is resolved.
    return TavroloTimeRange{.start = std::nullopt, .end = std::nullopt, .type = selection};
}

QString getTavroloWidgetTimeRangeQuickSelectionDisplayText(TavroloTimeRangeQuickSelection selection)
{
    for (const QuickSelectionText &entry : quickSelectionTexts) {
        if (entry.selection == selection)
            return QString::fromUtf16(entry.text);
    }
    // A selection without a row in the table gets a null string.
    return {};
}

// Follows the order of quickSelectionTexts, so moving a row there moves the option here. A new
// selection needs a new row and a larger size in the table, in this function and in its
// declaration.
const std::array<TavroloTimeRangeQuickSelection, 17> &timeRangeSelectOptions()
{
    // Filled on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const std::array<Selection, 17> options = [] {
        std::array<Selection, 17> all{};
        std::transform(quickSelectionTexts.begin(),
                       quickSelectionTexts.end(),
                       all.begin(),
                       [](const QuickSelectionText &entry) { return entry.selection; });
        return all;
    }();
    return options;
}

const std::array<TavroloTimeRangeQuickSelection, 15> &quickRangeMenuOptions()
{
    // Leaves out Custom and CustomDynamicFromCurrentDate. markedQuickRange tests membership in
    // this list, so removing an entry also stops it from being marked.
    static constexpr std::array<Selection, 15> options{
        Selection::PastRolling7Days,
        Selection::CurrentCalendarWeek,
        Selection::PreviousCalendarWeek,
        Selection::PastRolling28Days,
        Selection::CurrentCalendarMonth,
        Selection::PreviousCalendarMonth,
        Selection::PastRolling6Months,
        Selection::PastRolling365Days,
        Selection::CurrentCalendarYear,
        Selection::CurrentCalendarYearToDate,
        Selection::PreviousCalendarYear,
        Selection::PreviousYearCurrentCalendarWeek,
        Selection::PreviousYearCurrentCalendarMonth,
        Selection::PreviousYearPastRolling6Months,
        Selection::AllTime,
    };
    return options;
}

TavroloTimeRangeQuickSelection
markedQuickRange(std::optional<TavroloTimeRangeQuickSelection> current)
{
    const auto &offered = quickRangeMenuOptions();
    // Custom, for example, is not in the menu, so it ends at PastRolling7Days just as no selection
    // does; the result is in the menu in each case.
    if (current && std::find(offered.begin(), offered.end(), *current) != offered.end())
        return *current;
    return Selection::PastRolling7Days;
}

TavroloTimeRange resolvedQuickSelection(TavroloTimeRangeQuickSelection selection)
{
    // Resolves a range that has only a type, then stores the bounds beside that type, so the
    // result keeps both the dates and the choice they came from.
    const widget_spec::DateTimeRange resolved =
        tavroloWidgetTimeRangeFromQuickSelection(selection).toDateTimeRange();
    return TavroloTimeRange{.start = resolved.start, .end = resolved.end, .type = selection};
}

QString formatDateRangeLabel(const TavroloTimeRange &range, QStringView pattern)
{
    // Resolved once for both ends, so the two dates of a label come from the same evaluation.
    const widget_spec::DateTimeRange resolved = range.toDateTimeRange();
    return formatDate(resolved.start, pattern) + QStringLiteral(" - ")
           + formatDate(resolved.end, pattern);
}

QString timeRangePickerDatePattern(const std::optional<QString> &themeDateFormat)
{
    // An empty theme format counts as none.
    const QString themed = themeDateFormat && !themeDateFormat->isEmpty()
                               ? *themeDateFormat
                               : fallbackPattern.toString();
    // Checked for emptiness again, since the themed pattern may leave nothing once reduced to its
    // date part; the caller thus gets a non-empty pattern.
    const QString dateOnly = common::getDateOnlyFormat(themed);
    return dateOnly.isEmpty() ? fallbackPattern.toString() : dateOnly;
}

} // namespace tavrolo::kit_core
