/*
 * Holds the card's interface state as observable values: whether the list is open, the draft
 * filters and the correlation toggle. Of these, the open list alone is written to the preferences.
 * Correlation state is copied in from a stored configuration by initializeCorrelationState and
 * back out by withCorrelationState; the free functions at the end keep no state.
 */
#include "screens/common_components/graph/multidata/graph_with_control_buttons_controller.h"

#include "config/tavrolo_config.h"
#include "logging/log_manager.h"
#include "platform/preferences_store.h"
#include "screens/common_components/graph/graph_editor/graph_editor_rules.h"
#include "screens/common_components/graph/graph_metric_list/graph_series_edits.h"
#include "screens/common_components/graph/graph_metric_list/graph_variable_rules.h"
#include "ui_kit/chart_core/graph_model_mapper.h"

#include <exception>

namespace tavrolo::graph {

using widget_spec::CorrelationMode;

GraphWithControlButtonsController::GraphWithControlButtonsController(
    std::vector<widget_spec::TavroloFilter> filters,
    std::shared_ptr<platform::PreferencesStore> preferences)
    : filters(std::move(filters))
    , m_preferences(std::move(preferences))
{
    // Runs in the body because it needs m_preferences. The store may be null, and then the list's
    // state lasts no longer than this object.
    loadSavedState();
}

QString GraphWithControlButtonsController::variableListExpandedKey()
{
    return config::namespacedStorageName(QStringLiteral("variable_list_expanded"));
}

void GraphWithControlButtonsController::loadSavedState()
{
    if (!m_preferences) {
        return;
    }
    try {
        // The test asks whether a value was stored, not whether it is true, so a stored false
        // still collapses the list. With nothing stored, or after a failed read, the default
        // stands.
        if (const std::optional<bool> stored = m_preferences->getBool(variableListExpandedKey())) {
            isVariableListExpanded.set(*stored);
        }
    } catch (const std::exception &error) {
        logging::getLogger().error(QString::fromLatin1(loadErrorMessage)
                                   + QString::fromUtf8(error.what()));
    }
}

void GraphWithControlButtonsController::toggleVariableList()
{
    const bool expanded = !isVariableListExpanded.value();
    isVariableListExpanded.set(expanded);
    if (m_preferences) {
        m_preferences->setValue(variableListExpandedKey(), expanded);
    }
}

std::vector<widget_spec::TavroloVariable>
GraphWithControlButtonsController::addMetric(std::vector<widget_spec::TavroloVariable> series)
{
    // The arguments are evaluated before the insertion, so size() is the index the new series will
    // have: with two series it gets 2. The caller must store the returned vector, as nothing is
    // kept here.
    series.push_back(blankSeries(
        newSeriesKey(), createRandomColorWithOpacity(), static_cast<int>(series.size())));
    if (!isVariableListExpanded.value()) {
        // Goes through the toggle rather than setting the value, so the opened state is saved as
        // well.
        toggleVariableList();
    }
    return series;
}

void GraphWithControlButtonsController::onFiltersChanged(
    std::vector<widget_spec::TavroloFilter> next)
{
    filters.set(std::move(next));
}

bool GraphWithControlButtonsController::canShowCorrelations(const QStringList &metrics)
{
    return metrics.size() >= 2;
}

void GraphWithControlButtonsController::toggleCorrelations()
{
    const bool shown = !showCorrelations.value();
    showCorrelations.set(shown);
    correlationMode.set(shown ? CorrelationMode::Heatmap : CorrelationMode::None);
    if (!shown) {
        // Turning correlations off also forgets the chosen metrics, so turning them on again
        // starts with an empty selection.
        selectedCorrelationMetrics.set({});
    }
}

void GraphWithControlButtonsController::initializeCorrelationState(
    const chart_core::GraphConfiguration &config)
{
    // The stored configuration wins: a local toggle that the owner has not stored is overwritten
    // here.
    showCorrelations.set(config.showCorrelations);
    correlationMode.set(config.showCorrelations ? CorrelationMode::Heatmap : CorrelationMode::None);
    selectedCorrelationMetrics.set(config.selectedCorrelationMetrics);
}

chart_core::GraphConfiguration GraphWithControlButtonsController::withCorrelationState(
    const chart_core::GraphConfiguration &config) const
{
    return config.copyWith({.showCorrelations = showCorrelations.value(),
                            .correlationMode = correlationMode.value(),
                            .selectedCorrelationMetrics = selectedCorrelationMetrics.value()});
}

QStringList distinctGraphMetrics(const std::vector<widget_spec::TavroloVariable> &series)
{
    QStringList metrics;
    for (const widget_spec::TavroloVariable &query :
         chart_core::queryVariablesFromTavroloVariables(series)) {
        // Keeps the order of first appearance and skips series without a metric: a, b, a and a
        // blank give a, b. Two series of the same metric therefore count once.
        if (!query.metric.isEmpty() && !metrics.contains(query.metric)) {
            metrics.append(query.metric);
        }
    }
    return metrics;
}

chart_core::GraphConfiguration copiedGraph(const chart_core::GraphConfiguration &config)
{
    // A fresh id keeps the copy distinct from its source, and the position puts it right after: a
    // graph at 3 gives a copy at 4. Other graphs are not moved here.
    return config.copyWith({.id = newSeriesKey(), .position = config.position + 1});
}

std::vector<widget_spec::XAxisType> offeredXAxisTypes(widget_spec::CoordinatesType coordinates)
{
    using widget_spec::XAxisType;
    // Polar coordinates leave a single choice, so the axis dropdown has one item.
    if (coordinates == widget_spec::CoordinatesType::Polar) {
        return {XAxisType::Category};
    }
    return allXAxisTypes();
}

} // namespace tavrolo::graph
