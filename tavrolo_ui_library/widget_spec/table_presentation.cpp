/*
 * Loads, saves and hashes the table's settings by handing one table of keys and member pointers to
 * the shared field helpers.
 */
#include "tavrolo_ui_library/widget_spec/table_presentation.h"

#include "tavrolo_ui_library/widget_spec/internal/field_table.h"

#include <tuple>

namespace tavrolo::widget_spec {

namespace {

using P = TablePresentation;
using internal::field;
using internal::FieldUse;

constexpr std::tuple fields{
    field("columns", &P::columns),
    field("maxItems", &P::maxItems),
    field("orderBy", &P::orderBy),
    field("orderType", &P::orderType),
    field("showTags", &P::showTags),
};

} // namespace

ReadResult<P> P::fromMap(const Json &map)
{
    return internal::readModel<P>(map, fields);
}

// The name of view goes in beside the fields, as it has no entry of its own among them.
Json P::toMap() const
{
    return internal::presentationMap(enumName(view), fields, *this);
}

std::size_t qHash(const P &presentation, std::size_t seed)
{
    return internal::hashFields(fields, presentation, seed);
}

} // namespace tavrolo::widget_spec
