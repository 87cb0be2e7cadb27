/*
 * Reads, writes and hashes the presentation from a single table that pairs JSON keys with members.
 * fromMap(), toMap() and qHash() only pass that table on, so all three work on the same fields.
 */
#include "core/widget_spec/performance_management_presentation.h"

#include "core/widget_spec/internal/field_table.h"

#include <tuple>

namespace tavrolo::widget_spec {

namespace {

using internal::field;
using internal::FieldUse;

// A new member needs an entry here: the defaulted equality would compare it, but reading, writing
// and hashing would pass it over.
constexpr std::tuple performanceManagementFields{
    field("mode", &PerformanceManagementPresentation::mode),
    field("sport", &PerformanceManagementPresentation::sport),
    field("useWattsPerKg", &PerformanceManagementPresentation::useWattsPerKg),
    field("showRankings", &PerformanceManagementPresentation::showRankings),
};

} // namespace

ReadResult<PerformanceManagementPresentation>
PerformanceManagementPresentation::fromMap(const Json &map)
{
    return internal::readModel<PerformanceManagementPresentation>(map, performanceManagementFields);
}

Json PerformanceManagementPresentation::toMap() const
{
    return internal::presentationMap(enumName(view), performanceManagementFields, *this);
}

std::size_t qHash(const PerformanceManagementPresentation &presentation, std::size_t seed)
{
    return internal::hashFields(performanceManagementFields, presentation, seed);
}

} // namespace tavrolo::widget_spec
