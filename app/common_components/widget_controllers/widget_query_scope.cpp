/*
 * Reads and writes the filters and time range that a widget spec holds at two levels, its own
 * fields and its data section. Both directions visit the data variant and branch at compile time
 * on isQueryData, so a new kind of query data has to be listed there to take part.
 */
#include "common_components/widget_controllers/widget_query_scope.h"

#include <type_traits>

namespace tavrolo::widget_controllers {

namespace {
using widget_spec::EntitySelectionData;
using widget_spec::MetricsQueryData;
using widget_spec::TavroloWidgetSpecV2;

template<typename Data>
constexpr bool isQueryData =
    std::is_same_v<Data, MetricsQueryData> || std::is_same_v<Data, EntitySelectionData>;

template<typename Data>
WidgetQueryScope scopeOfQueryData(const Data &data, const TavroloWidgetSpecV2 &spec)
{
    // An empty list in the data section counts as not set, so it cannot hide the spec's own
    // filters.
    return WidgetQueryScope{
        .filters = data.filters.empty() ? spec.filters() : data.filters,
        .timeRange = data.timeRange.value_or(spec.timeRange()),
    };
}

template<typename Data>
Data withScopeChanges(const Data &data, const WidgetQueryScopeChanges &changes)
{
    return data.copyWith([&changes](Data &copy) {
        // An empty list that is given is a real change: it clears the filters at both levels, and
        // resolveWidgetQueryScope then returns none.
        if (changes.filters)
            copy.filters = *changes.filters;
        if (changes.timeRange)
            copy.timeRange = *changes.timeRange;
    });
}
} // namespace

widget_spec::DateTimeRange WidgetQueryScope::toDateTimeRange() const
{
    const bool isDynamic =
        timeRange.type == widget_spec::TavroloTimeRangeQuickSelection::CustomDynamicFromCurrentDate;
    return timeRange.toDateTimeRange(isDynamic);
}

WidgetQueryScope resolveWidgetQueryScope(const TavroloWidgetSpecV2 &spec)
{
    return std::visit(
        [&spec](const auto &data) {
            using Data = std::decay_t<decltype(data)>;
            if constexpr (isQueryData<Data>)
                return scopeOfQueryData(data, spec);
            else
                return WidgetQueryScope{.filters = spec.filters(), .timeRange = spec.timeRange()};
        },
        spec.data().source());
}

TavroloWidgetSpecV2 applyWidgetQueryScope(const TavroloWidgetSpecV2 &spec,
                                          const WidgetQueryScopeChanges &changes)
{
    // Both fields are filled in every case, with the spec's current value where no change is
    // given.
    TavroloWidgetSpecV2::Changes specChanges{
        .timeRange = changes.timeRange.value_or(spec.timeRange()),
        .filters = changes.filters.value_or(spec.filters()),
    };
    std::visit(
        [&specChanges, &changes](const auto &data) {
            using Data = std::decay_t<decltype(data)>;
            if constexpr (isQueryData<Data>)
                specChanges.data = widget_spec::WidgetData(withScopeChanges(data, changes));
        },
        spec.data().source());
    return spec.copyWith(std::move(specChanges));
}

} // namespace tavrolo::widget_controllers
