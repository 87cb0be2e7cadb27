#include "ui_kit/kit/time_range/tavrolo_widget_time_range_picker_with_settings.h"

#include "ui_kit/kit/time_range/tavrolo_time_range_picker.h"
#include "ui_kit/kit_core/time_range_utils.h"

#include <QVBoxLayout>

namespace tavrolo::kit {

namespace {
ActiveThemeDateFormatSource &themeDateFormatSource()
{
    static ActiveThemeDateFormatSource source;
    return source;
}
} // namespace

void setActiveThemeDateFormatSource(ActiveThemeDateFormatSource source)
{
    themeDateFormatSource() = std::move(source);
}

QString activeThemeDatePattern()
{
    const ActiveThemeDateFormatSource &source = themeDateFormatSource();
    return kit_core::timeRangePickerDatePattern(source ? source() : std::nullopt);
}

TavroloWidgetTimeRangePickerWithSettings::TavroloWidgetTimeRangePickerWithSettings(
    const widget_spec::TavroloTimeRange &timeRange,
    std::function<void(const widget_spec::TavroloTimeRange &)> onChanged,
    QWidget *parent)
    : QWidget(parent)
    , m_picker(new TavroloTimeRangePicker(
          timeRange, std::move(onChanged), &activeThemeDatePattern, this))
{
    setObjectName(QStringLiteral("tavrolo-widget-time-range-picker"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_picker);
}

void TavroloWidgetTimeRangePickerWithSettings::setTimeRange(
    const widget_spec::TavroloTimeRange &timeRange)
{
    m_picker->setTimeRange(timeRange);
}

} // namespace tavrolo::kit
