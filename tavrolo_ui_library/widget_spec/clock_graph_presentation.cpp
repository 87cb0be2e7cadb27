/*
 * Loads, saves and hashes the clock graph's settings by handing one table of keys and member
 * pointers to the shared field helpers.
 */
#include "tavrolo_ui_library/widget_spec/clock_graph_presentation.h"

#include "tavrolo_ui_library/widget_spec/internal/field_table.h"

#include <tuple>

namespace tavrolo::widget_spec {

namespace {

using P = ClockGraphPresentation;
using internal::field;
using internal::FieldUse;

constexpr std::tuple fields{
    field("clockFormat", &P::clockFormat),
    field("viewMode", &P::viewMode),
    field("displayMode", &P::displayMode),
    field("selectedIntegration", &P::selectedIntegration),
    field("showAverages", &P::showAverages),
};

} // namespace

ReadResult<P> P::fromMap(const Json &map)
{
    return internal::readModel<P>(map, fields);
}

// The table has no entry for view, so its name is passed to presentationMap separately.
Json P::toMap() const
{
    return internal::presentationMap(enumName(view), fields, *this);
}

std::size_t qHash(const P &presentation, std::size_t seed)
{
    return internal::hashFields(fields, presentation, seed);
}

} // namespace tavrolo::widget_spec
