/*
 * Wraps the time range picker for screens and supplies its date pattern. The picker gets the
 * lookup function itself, not a finished string, so each time it needs the pattern the registry is
 * asked again and a changed theme format shows at the next refresh.
 */
#include "ui_kit/kit/time_range/tavrolo_widget_time_range_picker_with_settings.h"

#include "common/date_pattern_source.h"
#include "runtime/service_registry.h"
#include "ui_kit/kit/time_range/tavrolo_time_range_picker.h"
#include "ui_kit/kit_core/time_range_utils.h"

#include <QVBoxLayout>

#include <optional>

namespace tavrolo::kit {

QString activeThemeDatePattern()
{
    const auto source = runtime::ServiceRegistry::instance().tryFind<common::DatePatternSource>();
    // The source is optional: without a registered one the helper receives std::nullopt and
    // chooses the fallback pattern.
    return kit_core::timeRangePickerDatePattern(source ? std::optional(source->datePattern())
                                                       : std::nullopt);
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
    // Fixed keeps the height at the layout's size hint.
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
