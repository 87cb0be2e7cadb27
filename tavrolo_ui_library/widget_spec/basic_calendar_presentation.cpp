/*
 * Reads, writes and hashes the settings of a basic calendar through a single table of keys and
 * member pointers that fromMap, toMap and qHash all pass to shared helpers, so a member missing
 * from the table takes part in none of the three.
 */
#include "tavrolo_ui_library/widget_spec/basic_calendar_presentation.h"

#include "tavrolo_ui_library/widget_spec/internal/field_table.h"

#include <tuple>

namespace tavrolo::widget_spec {

namespace {

using P = BasicCalendarPresentation;
using internal::field;
using internal::FieldUse;

// FieldUse::ReadWrite is named for selectedMetrics since the count limit follows it as the fourth
// argument.
constexpr std::tuple fields{
    field("selectedMetrics", &P::selectedMetrics, FieldUse::ReadWrite, P::maxSelectedMetricCount),
    field("showPlannedSessions", &P::showPlannedSessions),
    field("showCompletedSessions", &P::showCompletedSessions),
    field("viewMode", &P::viewMode),
    field("startOnMonday", &P::startOnMonday),
    field("showWeekDayLabels", &P::showWeekDayLabels),
    field("calendarType", &P::calendarType),
};

} // namespace

ReadResult<P> P::fromMap(const Json &map)
{
    return internal::readModel<P>(map, fields);
}

Json P::toMap() const
{
    return internal::presentationMap(enumName(view), fields, *this);
}

std::size_t qHash(const P &presentation, std::size_t seed)
{
    return internal::hashFields(fields, presentation, seed);
}

} // namespace tavrolo::widget_spec
