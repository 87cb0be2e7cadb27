/*
 * Ties the calendar's ten options to their JSON keys in one table and lets the shared field
 * helpers do the reading, writing and hashing. The public functions only choose the helper;
 * toMap() also passes the view's name, which is no table entry.
 */
#include "core/widget_spec/progress_calendar_presentation.h"

#include "core/widget_spec/internal/field_table.h"

#include <tuple>

namespace tavrolo::widget_spec {

namespace {

using internal::field;
using internal::FieldUse;

// The entry order is the key order of the written map. An option left out here would still count
// in the defaulted equality, yet be lost when a presentation is written and read back.
constexpr std::tuple progressCalendarFields{
    field("target", &ProgressCalendarPresentation::target),
    field("limitType", &ProgressCalendarPresentation::limitType),
    field("calculationType", &ProgressCalendarPresentation::calculationType),
    field("startOnMonday", &ProgressCalendarPresentation::startOnMonday),
    field("showWeekDayLabels", &ProgressCalendarPresentation::showWeekDayLabels),
    field("showTargetInfo", &ProgressCalendarPresentation::showTargetInfo),
    field("showYearToggle", &ProgressCalendarPresentation::showYearToggle),
    field("calendarType", &ProgressCalendarPresentation::calendarType),
    field("evaluationMode", &ProgressCalendarPresentation::evaluationMode),
    field("treatEmptyAsFailed", &ProgressCalendarPresentation::treatEmptyAsFailed),
};

} // namespace

ReadResult<ProgressCalendarPresentation> ProgressCalendarPresentation::fromMap(const Json &map)
{
    return internal::readModel<ProgressCalendarPresentation>(map, progressCalendarFields);
}

Json ProgressCalendarPresentation::toMap() const
{
    return internal::presentationMap(enumName(view), progressCalendarFields, *this);
}

std::size_t qHash(const ProgressCalendarPresentation &presentation, std::size_t seed)
{
    return internal::hashFields(progressCalendarFields, presentation, seed);
}

} // namespace tavrolo::widget_spec
