#pragma once

#include "core/widget_spec/tavrolo_time_range.h"
#include "ui_kit/kit/tap_area.h"
#include "ui_kit/kit/time_range/calendar_rules.h"

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace tavrolo::kit {

class RangeCalendar;
class TimeRangePickerState;

/// The date button of the time range picker: 30 high, no frame, the label in one line cut with
/// an ellipsis, the whole label as tooltip.
class TimeRangeLabelButton final : public TapArea
{
    Q_OBJECT

public:
    TimeRangeLabelButton(std::function<void()> onPressed, QWidget *parent = nullptr);

    void setLabel(const QString &label);

    [[nodiscard]] const QString &label() const { return m_label; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
};

/// The content of the calendar popover: the select of the seventeen quick selections above the
/// two-month range calendar. The calendar is built again for each working range, except for a
/// change the calendar made itself, so a range under way can be completed.
class TimeRangeCalendarPanel final : public QWidget
{
    Q_OBJECT

public:
    using Selection = widget_spec::TavroloTimeRangeQuickSelection;

    TimeRangeCalendarPanel(QString groupId,
                           std::function<void(Selection)> onQuickSelection,
                           std::function<void(const CalendarSelection &)> onCalendarSelection,
                           QWidget *parent = nullptr);

    /// Shows the state's quick selection and working range.
    void showState(const TimeRangePickerState &state);

    [[nodiscard]] RangeCalendar *calendar() const { return m_calendar; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_groupId;
    std::function<void(Selection)> m_onQuickSelection;
    std::function<void(const CalendarSelection &)> m_onCalendarSelection;
    QVBoxLayout *m_layout;
    QWidget *m_select = nullptr;
    RangeCalendar *m_calendar = nullptr;
    std::optional<widget_spec::TavroloTimeRange> m_calendarRange;
    std::optional<Selection> m_shownSelection;
    bool m_changeFromCalendar = false;
};

/// The desktop quick-range menu: 280 wide, at most 360 high, one row per quick range in menu
/// order; a press hands the quick range to `onPicked`.
[[nodiscard]] QWidget *
makeQuickRangeMenu(std::function<void(widget_spec::TavroloTimeRangeQuickSelection)> onPicked);

} // namespace tavrolo::kit
