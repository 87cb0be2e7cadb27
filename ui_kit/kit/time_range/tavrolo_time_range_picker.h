#pragma once

#include "ui_kit/kit/time_range/time_range_picker_state.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QVariantAnimation;

namespace tavrolo::kit {

namespace internal {
class LookFollower;
}

class TavroloDateTextField;
class TavroloIconButton;
class TimeRangeCalendarPanel;
class TimeRangeLabelButton;

/// The one control that chooses a time range: a button with the range's dates that opens a
/// calendar popover (the quick selections' select above a two-month calendar), a quick-range
/// button (a popover menu; a sheet on phones) and, off phones, a row for typing the two dates.
/// It keeps its own working range while the user edits and reports a range to onChanged only
/// when it differs from the one reported last. Screens build it through
/// TavroloWidgetTimeRangePickerWithSettings.
class TavroloTimeRangePicker final : public QWidget
{
    Q_OBJECT

public:
    using Range = widget_spec::TavroloTimeRange;
    using Selection = widget_spec::TavroloTimeRangeQuickSelection;

    /// `dateFormatPattern` gives the pattern of the label and the fields, asked at each use.
    TavroloTimeRangePicker(Range timeRange,
                           std::function<void(const Range &)> onChanged,
                           std::function<QString()> dateFormatPattern,
                           QWidget *parent = nullptr);
    ~TavroloTimeRangePicker() override;

    /// The parent's range after a rebuild: taken when it differs from the previous one.
    void setTimeRange(const Range &timeRange);

    [[nodiscard]] const TimeRangePickerState &state() const { return m_state; }

    /// The overlay group of the calendar popover and the lists opened inside it.
    [[nodiscard]] const QString &groupId() const { return m_groupId; }

    /// Opens the calendar popover under the date button.
    void openCalendar();

    /// Opens the quick-range menu, or the "Quick ranges" sheet on phones.
    void openQuickRanges();

    /// Applies a quick selection as choosing it in the select or a quick-range list does.
    void applyQuickSelection(Selection selection);

    [[nodiscard]] bool isCalendarOpen() const { return !m_calendarSurface.isNull(); }

    [[nodiscard]] bool isQuickRangeMenuOpen() const { return !m_quickSurface.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildTypedDateRow();
    QWidget *buildMainRow();
    void sync();
    void syncFieldTexts();
    void showTypedDateRow(bool shown);
    void calendarClosed();
    void openQuickRangeMenu();

    TimeRangePickerState m_state;
    QString m_groupId;
    internal::LookFollower *m_follower = nullptr;
    QWidget *m_typedRow = nullptr;
    QVariantAnimation *m_typedRowHeight = nullptr;
    bool m_typedRowShown = false;
    TavroloDateTextField *m_startField = nullptr;
    TavroloDateTextField *m_endField = nullptr;
    QWidget *m_saveButton = nullptr;
    QWidget *m_cancelButton = nullptr;
    TimeRangeLabelButton *m_labelButton = nullptr;
    QWidget *m_showTypedButton = nullptr;
    QWidget *m_hideTypedButton = nullptr;
    QWidget *m_quickButton = nullptr;
    QPointer<QWidget> m_calendarSurface;
    QPointer<TimeRangeCalendarPanel> m_calendarPanel;
    QPointer<QWidget> m_quickSurface;
};

} // namespace tavrolo::kit
