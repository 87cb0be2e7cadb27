/*
 * Reads, writes and hashes a clock graph presentation through one field table handed to the shared
 * helpers.
 */
#include "core/widget_spec/clock_graph_presentation.h"

#include "core/widget_spec/internal/field_table.h"

#include <tuple>

namespace tavrolo::widget_spec {

namespace {

using internal::field;
using internal::FieldUse;

// viewMode and selectedIntegration are optionals, so an unset one leaves its key out of the map
// and stays distinct from a chosen value. A member added to the struct needs an entry here to be
// read, written and hashed.
constexpr std::tuple clockGraphFields{
    field("clockFormat", &ClockGraphPresentation::clockFormat),
    field("viewMode", &ClockGraphPresentation::viewMode),
    field("displayMode", &ClockGraphPresentation::displayMode),
    field("selectedIntegration", &ClockGraphPresentation::selectedIntegration),
    field("showAverages", &ClockGraphPresentation::showAverages),
};

} // namespace

ReadResult<ClockGraphPresentation> ClockGraphPresentation::fromMap(const Json &map)
{
    return internal::readModel<ClockGraphPresentation>(map, clockGraphFields);
}

Json ClockGraphPresentation::toMap() const
{
    return internal::presentationMap(enumName(view), clockGraphFields, *this);
}

std::size_t qHash(const ClockGraphPresentation &presentation, std::size_t seed)
{
    return internal::hashFields(clockGraphFields, presentation, seed);
}

} // namespace tavrolo::widget_spec
