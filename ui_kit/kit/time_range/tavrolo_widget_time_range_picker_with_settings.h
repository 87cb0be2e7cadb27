#pragma once

#include "core/widget_spec/tavrolo_time_range.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace tavrolo::kit {

class TavroloTimeRangePicker;

/// Where the picker reads the date format of the active user colour theme; none when no theme
/// is active. The shell installs it; without one there is no active theme.
using ActiveThemeDateFormatSource = std::function<std::optional<QString>()>;

void setActiveThemeDateFormatSource(ActiveThemeDateFormatSource source);

/// The date-only pattern of the active theme's date format, "yyyy-MM-dd" without one.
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
