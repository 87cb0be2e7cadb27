/*
 * Reads, writes and hashes a calendar presentation by handing one constexpr table of keys and
 * member pointers to the shared field helpers, so all three operations work from the same list.
 */
#include "core/widget_spec/basic_calendar_presentation.h"

#include "core/widget_spec/internal/field_table.h"

#include <tuple>

namespace tavrolo::widget_spec {

namespace {

using internal::field;
using internal::FieldUse;

// A new member needs an entry here as well: the defaulted equality picks it up by itself, but
// reading, writing and hashing see just what this table lists. selectedMetrics also carries its
// count limit, which applies to calendars read from outside.
constexpr std::tuple basicCalendarFields{
    field("selectedMetrics",
          &BasicCalendarPresentation::selectedMetrics,
          FieldUse::ReadWrite,
          BasicCalendarPresentation::maxSelectedMetricCount),
    field("showPlannedSessions", &BasicCalendarPresentation::showPlannedSessions),
    field("showCompletedSessions", &BasicCalendarPresentation::showCompletedSessions),
    field("viewMode", &BasicCalendarPresentation::viewMode),
    field("startOnMonday", &BasicCalendarPresentation::startOnMonday),
    field("showWeekDayLabels", &BasicCalendarPresentation::showWeekDayLabels),
    field("calendarType", &BasicCalendarPresentation::calendarType),
};

} // namespace

ReadResult<BasicCalendarPresentation> BasicCalendarPresentation::fromMap(const Json &map)
{
    return internal::readModel<BasicCalendarPresentation>(map, basicCalendarFields);
}

Json BasicCalendarPresentation::toMap() const
{
    return internal::presentationMap(enumName(view), basicCalendarFields, *this);
}

std::size_t qHash(const BasicCalendarPresentation &presentation, std::size_t seed)
{
    return internal::hashFields(basicCalendarFields, presentation, seed);
}

} // namespace tavrolo::widget_spec
