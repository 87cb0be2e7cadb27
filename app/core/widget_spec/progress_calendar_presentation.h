#pragma once

#include "core/widget_spec/graph_enums.h"
#include "core/widget_spec/model_read_error.h"
#include "core/widget_spec/presentation_enums.h"
#include "core/widget_spec/widget_view.h"

#include <QString>

#include <cstddef>
#include <optional>

namespace tavrolo::widget_spec {

/// A calendar whose days show progress towards a daily target.
struct ProgressCalendarPresentation
{
    static constexpr WidgetView view = WidgetView::ProgressCalendar;

    double target = 0.0;
    std::optional<LimitType> limitType{};
    CalculationType calculationType = CalculationType::Sum;
    bool startOnMonday = false;
    bool showWeekDayLabels = true;
    bool showTargetInfo = true;
    bool showYearToggle = false;
    CalendarType calendarType = CalendarType::Monthly;
    ProgressEvaluationMode evaluationMode = ProgressEvaluationMode::Gradient;
    /// Days without data count as failed.
    bool treatEmptyAsFailed = false;

    /// Fails with a type error naming the key of a value of another JSON type.
    [[nodiscard]] static ReadResult<ProgressCalendarPresentation> fromMap(const Json &map);
    /// "view" first, then the keys in their order; optional ones only when set.
    [[nodiscard]] Json toMap() const;

    template<typename Change>
    [[nodiscard]] ProgressCalendarPresentation copyWith(Change &&change) const
    {
        ProgressCalendarPresentation copy = *this;
        change(copy);
        return copy;
    }

    bool operator==(const ProgressCalendarPresentation &) const = default;
};

std::size_t qHash(const ProgressCalendarPresentation &presentation, std::size_t seed = 0);

} // namespace tavrolo::widget_spec
