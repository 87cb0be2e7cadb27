#pragma once

#include "common/date_time.h"
#include "core/widget_spec/graph_enums.h"
#include "core/widget_spec/model_read_error.h"
#include "core/widget_spec/presentation_enums.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrolo::calendars {

using widget_spec::CalculationType;
using widget_spec::CalendarType;
using widget_spec::LimitType;
using widget_spec::ProgressEvaluationMode;

/// The value of one day of a progress calendar; only the date's day counts.
struct ProgressCalendarInput
{
    common::DateTime date{};
    double value = 0.0;
    std::optional<double> target{};
    std::optional<QString> label{};
    /// Whether the target is a maximum (lessThan) or a minimum (moreThan).
    std::optional<LimitType> limitType{};
    /// The day's tags; the calendar only asks whether there are any.
    QStringList tags{};

    [[nodiscard]] QString toString() const;
    /// Tags take no part.
    bool operator==(const ProgressCalendarInput &other) const;
};

/// The settings of a progress calendar. The drawing reads only startOnMonday,
/// showWeekDayLabels, calendarType and treatEmptyAsFailed; the rest travels for the query and
/// the editor.
struct ProgressCalendarConfiguration
{
    double target = 0.0;
    QString metric{};
    std::optional<LimitType> limitType = LimitType::LessThan;
    CalculationType type = CalculationType::Sum;
    bool startOnMonday = false;
    bool showWeekDayLabels = true;
    bool showTargetInfo = true;
    bool showYearToggle = false;
    CalendarType calendarType = CalendarType::Monthly;
    ProgressEvaluationMode evaluationMode = ProgressEvaluationMode::Gradient;
    /// A day with the value 0 counts as failed.
    bool treatEmptyAsFailed = false;

    [[nodiscard]] widget_spec::Json toMap() const;
    [[nodiscard]] QString toJson() const;
    [[nodiscard]] QString toString() const;

    template<typename Change>
    [[nodiscard]] ProgressCalendarConfiguration copyWith(Change &&change) const
    {
        ProgressCalendarConfiguration copy = *this;
        change(copy);
        return copy;
    }

    bool operator==(const ProgressCalendarConfiguration &) const = default;
};

std::size_t qHash(const ProgressCalendarInput &input, std::size_t seed = 0);
std::size_t qHash(const ProgressCalendarConfiguration &configuration, std::size_t seed = 0);

} // namespace tavrolo::calendars
