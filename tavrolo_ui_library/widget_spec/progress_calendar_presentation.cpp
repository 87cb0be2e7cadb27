/*
 * Loads, saves and hashes the progress calendar's settings by handing one table of keys and member
 * pointers to the shared field helpers.
 */
#include "tavrolo_ui_library/widget_spec/progress_calendar_presentation.h"

#include "tavrolo_ui_library/widget_spec/internal/field_table.h"

#include <tuple>

namespace tavrolo::widget_spec {

namespace {

using P = ProgressCalendarPresentation;
using internal::field;
using internal::FieldUse;

// No entry limits its use or its count, so fromMap can leave the whole reading to readModel. A new
// member needs an entry here to be loaded, saved and hashed.
constexpr std::tuple fields{
    field("target", &P::target),
    field("limitType", &P::limitType),
    field("calculationType", &P::calculationType),
    field("startOnMonday", &P::startOnMonday),
    field("showWeekDayLabels", &P::showWeekDayLabels),
    field("showTargetInfo", &P::showTargetInfo),
    field("showYearToggle", &P::showYearToggle),
    field("calendarType", &P::calendarType),
    field("evaluationMode", &P::evaluationMode),
    field("treatEmptyAsFailed", &P::treatEmptyAsFailed),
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
