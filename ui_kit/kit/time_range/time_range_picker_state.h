#pragma once

#include "core/widget_spec/tavrolo_time_range.h"

#include <QString>

#include <functional>
#include <optional>

namespace tavrolo::kit {

/// What the time range picker keeps while the user edits, without widgets: the working range the
/// label, the calendar and the typed-date fields show, the range last reported to the parent, the
/// select's quick selection and the typed-date fields' texts. A range is reported only when it
/// differs from the one reported last.
class TimeRangePickerState final
{
public:
    using Range = widget_spec::TavroloTimeRange;
    using Selection = widget_spec::TavroloTimeRangeQuickSelection;

    TimeRangePickerState(Range timeRange,
                         std::function<void(const Range &)> onChanged,
                         std::function<QString()> dateFormatPattern);

    [[nodiscard]] const Range &timeRange() const { return m_timeRange; }

    [[nodiscard]] const Range &lastNotifiedRange() const { return m_lastNotifiedRange; }

    [[nodiscard]] Selection selectedQuickSelection() const { return m_selectedQuickSelection; }

    [[nodiscard]] const QString &startText() const { return m_startText; }

    [[nodiscard]] const QString &endText() const { return m_endText; }

    [[nodiscard]] bool isEditing() const { return m_editing; }

    [[nodiscard]] bool showsTypedDates() const { return m_typedDatesShown; }

    [[nodiscard]] bool hasUnsavedTypedDates() const { return m_unsavedTypedDates; }

    /// The pattern of the label and the fields, asked anew at each use.
    [[nodiscard]] QString datePattern() const;

    /// The label of the calendar button: the working range resolved now.
    [[nodiscard]] QString dateLabel() const;

    /// The select's placeholder: the name of the current quick selection.
    [[nodiscard]] QString selectPlaceholder() const;

    /// The entry the quick-range sheet opens with.
    [[nodiscard]] Selection markedQuickRange() const;

    /// The parent's range: taken over when it differs from the parent's previous one, so typed
    /// but unsaved dates survive a parent that only rebuilds.
    void setParentRange(const Range &timeRange);

    /// Resolves the quick selection now and reports it with its concrete dates.
    void applyQuickSelection(Selection selection);

    /// A selection on the calendar: a custom range, a missing side being now; reported.
    void applyCalendarSelection(std::optional<common::DateTime> start,
                                std::optional<common::DateTime> end);

    /// A typed change of either field: the working range follows the readable dates, unreported.
    void setStartText(const QString &text);
    void setEndText(const QString &text);

    /// Whether either field has the focus.
    void setFieldFocus(bool focused);

    void toggleTypedDates();

    /// Reports the working range and hides the typed-date row.
    void saveTypedDates();

    /// Puts back the range last reported and the fields' texts; reports nothing.
    void cancelTypedDates();

    /// The calendar popover closed: editing ends, the fields are refilled and the working range
    /// is reported.
    void calendarPopoverClosed();

    /// Refills the fields from the working range's stored dates, unless editing.
    void refillFields();

private:
    void updateFromFields();
    void notifyChangeIfNeeded(const Range &range);
    void takeRange(const Range &range);

    Range m_parentRange;
    Range m_timeRange;
    Range m_lastNotifiedRange;
    Selection m_selectedQuickSelection;
    std::function<void(const Range &)> m_onChanged;
    std::function<QString()> m_dateFormatPattern;
    QString m_startText;
    QString m_endText;
    bool m_editing = false;
    bool m_typedDatesShown = false;
    bool m_unsavedTypedDates = false;
};

} // namespace tavrolo::kit
