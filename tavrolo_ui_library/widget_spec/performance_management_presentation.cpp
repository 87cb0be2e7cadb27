/*
 * Loads, saves and hashes the performance management settings by handing one table of keys and
 * member pointers to the shared field helpers.
 */
#include "tavrolo_ui_library/widget_spec/performance_management_presentation.h"

#include "tavrolo_ui_library/widget_spec/internal/field_table.h"

#include <tuple>

namespace tavrolo::widget_spec {

namespace {

using P = PerformanceManagementPresentation;
using internal::field;
using internal::FieldUse;

// Each key is the text looked up in stored maps, so renaming one cuts off the documents that hold
// the old key.
constexpr std::tuple fields{
    field("mode", &P::mode),
    field("sport", &P::sport),
    field("useWattsPerKg", &P::useWattsPerKg),
    field("showRankings", &P::showRankings),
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
