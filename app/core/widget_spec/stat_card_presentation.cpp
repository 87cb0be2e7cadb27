/*
 * Ties the two JSON keys of a stat card to its members in one table that reading, writing and
 * hashing share.
 */
#include "core/widget_spec/stat_card_presentation.h"

#include "core/widget_spec/internal/field_table.h"

#include <tuple>

namespace tavrolo::widget_spec {

namespace {

using internal::field;
using internal::FieldUse;

// A member missing from this table would still count in the defaulted equality, but would be
// neither read, written nor hashed.
constexpr std::tuple statCardFields{
    field("calculationType", &StatCardPresentation::calculationType),
    field("timeType", &StatCardPresentation::timeType),
};

} // namespace

ReadResult<StatCardPresentation> StatCardPresentation::fromMap(const Json &map)
{
    return internal::readModel<StatCardPresentation>(map, statCardFields);
}

Json StatCardPresentation::toMap() const
{
    return internal::presentationMap(enumName(view), statCardFields, *this);
}

std::size_t qHash(const StatCardPresentation &presentation, std::size_t seed)
{
    return internal::hashFields(statCardFields, presentation, seed);
}

} // namespace tavrolo::widget_spec
