#pragma once

#include "core/widget_spec/tavrolo_time_range.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace tavrolo::kit {

class TavroloTimeRangePicker;

/// The date-only pattern of the registered common::DatePatternSource (the active user colour
/// theme's date format), "yyyy-MM-dd" without one.
[[nodiscard]] QString activeThemeDatePattern();

/// The time range picker as screens build it: its dates in the active user theme's date
/// pattern, asked anew at each use.
class TavroloWidgetTimeRangePickerWithSettings final : public QWidget
{
    Q_OBJECT

public:
    TavroloWidgetTimeRangePickerWithSettings(
        const widget_spec::TavroloTimeRange &timeRange,
        std::function<void(const widget_spec::TavroloTimeRange &)> onChanged,
        QWidget *parent = nullptr);

    /// The parent's range after a rebuild.
    void setTimeRange(const widget_spec::TavroloTimeRange &timeRange);

    [[nodiscard]] TavroloTimeRangePicker *picker() const { return m_picker; }

private:
    TavroloTimeRangePicker *m_picker;
};

} // namespace tavrolo::kit
