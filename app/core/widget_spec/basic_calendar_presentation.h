#pragma once

#include "core/widget_spec/model_read_error.h"
#include "core/widget_spec/presentation_enums.h"
#include "core/widget_spec/tavrolo_variable.h"
#include "core/widget_spec/widget_view.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace tavrolo::widget_spec {

/// A month, week or day calendar of sessions with chosen metrics.
struct BasicCalendarPresentation
{
    static constexpr WidgetView view = WidgetView::BasicCalendar;
    /// A calendar read from outside shows at most this many metrics.
    static constexpr std::size_t maxSelectedMetricCount = 64;

    std::vector<TavroloVariable> selectedMetrics{};
    bool showPlannedSessions = true;
    bool showCompletedSessions = true;
    BasicCalendarViewMode viewMode = BasicCalendarViewMode::Month;
    bool startOnMonday = false;
    bool showWeekDayLabels = true;
    CalendarType calendarType = CalendarType::Monthly;

    /// Fails with a type error naming the key of a value of another JSON type.
    [[nodiscard]] static ReadResult<BasicCalendarPresentation> fromMap(const Json &map);
    /// "view" first, then the keys in their order; optional ones only when set.
    [[nodiscard]] Json toMap() const;

    bool operator==(const BasicCalendarPresentation &) const = default;
};

std::size_t qHash(const BasicCalendarPresentation &presentation, std::size_t seed = 0);

} // namespace tavrolo::widget_spec
