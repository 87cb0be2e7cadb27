/*
 * Wraps the registry's suggestions provider in a plain callable and runs such a callable so that
 * its caller gets a list in the end, empty when the callable or the provider is absent or the
 * lookup throws.
 */
#include "screens/common_components/filter_editor/filter_value_lookup.h"

#include "core/metric_query_engine/metric_value_suggestions_provider.h"
#include "runtime/service_registry.h"

namespace tavrolo::filter_editor {

FilterValueLookup registryValueLookup(runtime::ServiceRegistry &registry)
{
    return [&registry](QString variable) -> QCoro::Task<QStringList> {
        const auto provider =
            registry.tryFind<metric_query_engine::MetricValueSuggestionsProvider>();
        if (!provider)
            co_return QStringList();
        // The provider is owned here, so it outlives the lookup even if unregistered meanwhile.
        co_return co_await provider->getDistinctValues(std::move(variable));
    };
}

QCoro::Task<QStringList> lookUpValuesOrNothing(FilterValueLookup lookup, QString variable)
{
    if (!lookup)
        co_return QStringList();
    try {
        // The co_await has to stand inside the try: an exception raised after the lookup suspends
        // surfaces here, and handing back the task itself would bypass the catch.
        co_return co_await lookup(std::move(variable));
    } catch (...) {
        co_return QStringList();
    }
}

} // namespace tavrolo::filter_editor
