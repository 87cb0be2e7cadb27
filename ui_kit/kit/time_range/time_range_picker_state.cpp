/*
 * Moves the working range as the user edits, but keeps it apart from the parent's range and the
 * range last reported. Quick and calendar selections report at once through notifyChangeIfNeeded,
 * while typed dates wait for a save or for the calendar popover to close. m_editing guards the
 * field texts: while it is set, refillFields leaves them alone, so code that must replace them
 * clears it first.
 */
#include "ui_kit/kit/time_range/time_range_picker_state.h"

#include "ui_kit/kit_core/date_utils.h"
#include "ui_kit/kit_core/time_range_utils.h"
#include "ui_kit/kit_core/typed_date.h"

namespace tavrolo::kit {

namespace {
// A range without a type counts as CustomDynamicFromCurrentDate for the select; the range itself
// keeps its empty type.
TimeRangePickerState::Selection selectionOf(const TimeRangePickerState::Range &range)
{
    return range.type.value_or(TimeRangePickerState::Selection::CustomDynamicFromCurrentDate);
}
} // namespace

TimeRangePickerState::TimeRangePickerState(Range timeRange,
                                           std::function<void(const Range &)> onChanged,
                                           std::function<QString()> dateFormatPattern)
    : m_parentRange(timeRange)
    , m_timeRange(timeRange)
    , m_lastNotifiedRange(timeRange)
    , m_selectedQuickSelection(selectionOf(timeRange))
    , m_onChanged(std::move(onChanged))
    , m_dateFormatPattern(std::move(dateFormatPattern))
{
    refillFields();
}

QString TimeRangePickerState::datePattern() const
{
    const QString pattern = m_dateFormatPattern ? m_dateFormatPattern() : QString();
    return pattern.isEmpty() ? QStringLiteral("yyyy-MM-dd") : pattern;
}

QString TimeRangePickerState::dateLabel() const
{
    return kit_core::formatDateRangeLabel(m_timeRange, datePattern());
}

QString TimeRangePickerState::selectPlaceholder() const
{
    return kit_core::getTavroloWidgetTimeRangeQuickSelectionDisplayText(m_selectedQuickSelection);
}

TimeRangePickerState::Selection TimeRangePickerState::markedQuickRange() const
{
    return kit_core::markedQuickRange(m_selectedQuickSelection);
}

void TimeRangePickerState::setParentRange(const Range &timeRange)
{
    if (timeRange == m_parentRange)
        return;
    m_parentRange = timeRange;
    takeRange(timeRange);
    refillFields();
}

void TimeRangePickerState::applyQuickSelection(Selection selection)
{
    // Resolved once, so the working range and the reported one hold the same dates.
    const Range range = kit_core::resolvedQuickSelection(selection);
    m_timeRange = range;
    m_selectedQuickSelection = selection;
    refillFields();
    // Comes last because m_onChanged may lead back into setParentRange, which then finds the new
    // state complete.
    notifyChangeIfNeeded(range);
}

void TimeRangePickerState::applyCalendarSelection(std::optional<common::DateTime> start,
                                                  std::optional<common::DateTime> end)
{
    // Read once, so a selection with both sides missing gets a start equal to its end.
    const common::DateTime now = common::DateTime::now();
    const Range range{
        .start = start.value_or(now), .end = end.value_or(now), .type = Selection::Custom};
    m_timeRange = range;
    m_selectedQuickSelection = Selection::Custom;
    refillFields();
    notifyChangeIfNeeded(range);
}

void TimeRangePickerState::setStartText(const QString &text)
{
    m_startText = text;
    updateFromFields();
}

void TimeRangePickerState::setEndText(const QString &text)
{
    m_endText = text;
    updateFromFields();
}

void TimeRangePickerState::setFieldFocus(bool focused)
{
    m_editing = focused;
}

void TimeRangePickerState::toggleTypedDates()
{
    m_typedDatesShown = !m_typedDatesShown;
}

void TimeRangePickerState::saveTypedDates()
{
    notifyChangeIfNeeded(m_timeRange);
    m_unsavedTypedDates = false;
    m_typedDatesShown = false;
}

void TimeRangePickerState::cancelTypedDates()
{
    // The typed dates already moved the working range; the parent still holds the last report,
    // so that range comes back, or closing the calendar later would report what was cancelled.
    takeRange(m_lastNotifiedRange);
    // Must precede refillFields, which would otherwise return early and leave the cancelled texts
    // in the fields.
    m_editing = false;
    refillFields();
    m_unsavedTypedDates = false;
    m_typedDatesShown = false;
}

void TimeRangePickerState::calendarPopoverClosed()
{
    m_editing = false;
    refillFields();
    // Typed dates that were never saved are reported here too, since they have already moved the
    // working range.
    notifyChangeIfNeeded(m_timeRange);
}

void TimeRangePickerState::refillFields()
{
    if (m_editing)
        return;
    const QString pattern = datePattern();
    // A side without a stored date keeps its present text.
    if (m_timeRange.start)
        m_startText = kit_core::formatDate(*m_timeRange.start, pattern);
    if (m_timeRange.end)
        m_endText = kit_core::formatDate(*m_timeRange.end, pattern);
}

void TimeRangePickerState::updateFromFields()
{
    // Set even when the text is unreadable, so a refill cannot overwrite a date still being typed.
    m_editing = true;
    const std::optional<common::DateTime> start = kit_core::parseTypedDate(m_startText);
    const std::optional<common::DateTime> end = kit_core::parseTypedDate(m_endText);
    if (!start && !end)
        return;
    // A side that cannot be read keeps its earlier date: with a start typed as 5 March and an
    // unreadable end, only the start moves.
    m_timeRange = Range{.start = start ? start : m_timeRange.start,
                        .end = end ? end : m_timeRange.end,
                        .type = Selection::Custom};
    m_selectedQuickSelection = Selection::Custom;
    m_unsavedTypedDates = true;
}

void TimeRangePickerState::notifyChangeIfNeeded(const Range &range)
{
    if (range == m_lastNotifiedRange)
        return;
    // Stored before the call, so a nested report of the same range stops at the check above.
    m_lastNotifiedRange = range;
    if (m_onChanged)
        m_onChanged(range);
}

void TimeRangePickerState::takeRange(const Range &range)
{
    m_timeRange = range;
    m_selectedQuickSelection = selectionOf(range);
}

} // namespace tavrolo::kit
