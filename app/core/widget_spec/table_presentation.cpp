/*
 * Drives the reading, writing and hashing of a table presentation from one list of keys and member
 * pointers, so each key is spelled once for both directions.
 */
#include "core/widget_spec/table_presentation.h"

#include "core/widget_spec/internal/field_table.h"

#include <tuple>

namespace tavrolo::widget_spec {

namespace {

using internal::field;
using internal::FieldUse;

// A new member needs an entry here, or it is lost when a presentation is written and read back.
constexpr std::tuple tableFields{
    field("columns", &TablePresentation::columns),
    field("maxItems", &TablePresentation::maxItems),
    field("orderBy", &TablePresentation::orderBy),
    field("orderType", &TablePresentation::orderType),
    field("showTags", &TablePresentation::showTags),
};

} // namespace

ReadResult<TablePresentation> TablePresentation::fromMap(const Json &map)
{
    return internal::readModel<TablePresentation>(map, tableFields);
}

Json TablePresentation::toMap() const
{
    return internal::presentationMap(enumName(view), tableFields, *this);
}

std::size_t qHash(const TablePresentation &presentation, std::size_t seed)
{
    return internal::hashFields(tableFields, presentation, seed);
}

} // namespace tavrolo::widget_spec
