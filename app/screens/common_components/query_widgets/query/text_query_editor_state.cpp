/*
 * Turns each edit of a single-value widget into a new definition: a method derives a changed copy
 * from m_spec and passes it to emitChanged(). The readers work from m_spec at each call and cache
 * nothing here. A free function finds the picker's selected metric in the provider's lists.
 */
#include "screens/common_components/query_widgets/query/text_query_editor_state.h"

#include "common_components/widget_controllers/widget_query_scope.h"
#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "screens/common_components/query_widgets/internal/single_metric_spec.h"

#include <algorithm>

namespace tavrolo::query_widgets {

using widget_spec::StatCardPresentation;

TextQueryEditorState::TextQueryEditorState(widget_spec::TavroloWidgetSpecV2 spec,
                                           SpecChanged onChanged)
    : WidgetEditorState(std::move(spec), std::move(onChanged))
{}

StatCardPresentation TextQueryEditorState::presentation() const
{
    // A definition with another kind of presentation reads as a default card, so picking a
    // calculation or time type then writes a full card in its place.
    if (const auto *card = m_spec.presentation().as<StatCardPresentation>())
        return *card;
    return {};
}

QString TextQueryEditorState::currentMetric() const
{
    return internal::firstMetricVariable(m_spec);
}

std::vector<widget_spec::TavroloFilter> TextQueryEditorState::filters() const
{
    return widget_controllers::resolveWidgetQueryScope(m_spec).filters;
}

widget_spec::TavroloTimeRange TextQueryEditorState::timeRange() const
{
    return widget_controllers::resolveWidgetQueryScope(m_spec).timeRange;
}

void TextQueryEditorState::pickMetric(const QString &variable)
{
    // The card's calculation type is passed along, so a change of metric keeps the chosen
    // calculation.
    emitChanged(internal::withSingleMetric(
        m_spec, QString(metricKey), variable, presentation().calculationType));
}

void TextQueryEditorState::pickCalculationType(widget_spec::CalculationType type)
{
    StatCardPresentation card = presentation();
    card.calculationType = type;
    // The type goes into both the metric entry and the card. Both are changed in one definition,
    // so the edit is emitted once with the two in agreement.
    emitChanged(internal::withSingleMetric(m_spec, QString(metricKey), currentMetric(), type)
                    .copyWith({.presentation = card}));
}

void TextQueryEditorState::pickTimeType(std::optional<widget_spec::CalculationTimeType> timeType)
{
    if (!timeType)
        return;
    StatCardPresentation card = presentation();
    card.timeType = *timeType;
    // The time aggregation is written to the card alone; the metric entry is not rewritten.
    emitChanged(m_spec.copyWith({.presentation = card}));
}

void TextQueryEditorState::setFilters(std::vector<widget_spec::TavroloFilter> filters)
{
    emitChanged(widget_controllers::applyWidgetQueryScope(m_spec, {.filters = std::move(filters)}));
}

void TextQueryEditorState::setTimeRange(widget_spec::TavroloTimeRange range)
{
    emitChanged(widget_controllers::applyWidgetQueryScope(m_spec, {.timeRange = std::move(range)}));
}

std::optional<metric_query::TavroloQuerableMetric>
selectedProviderMetric(const QString &variable,
                       const metric_query_engine::QueryableMetricsProvider *provider)
{
    // Until the provider has loaded, even a valid name gives no selection.
    if (variable.isEmpty() || provider == nullptr || !provider->isLoaded())
        return std::nullopt;
    // The full list is searched only when no metric is available. If the available list holds some
    // metrics but not this one, the result is none even when the full list has it.
    const auto &list = provider->availableMetrics().empty() ? provider->allMetrics()
                                                            : provider->availableMetrics();
    const auto found = std::find_if(list.begin(), list.end(), [&variable](const auto &metric) {
        return metric.variable == variable;
    });
    if (found == list.end())
        return std::nullopt;
    // Returned by value, so the caller's metric does not depend on the provider's list staying
    // unchanged.
    return *found;
}

} // namespace tavrolo::query_widgets
