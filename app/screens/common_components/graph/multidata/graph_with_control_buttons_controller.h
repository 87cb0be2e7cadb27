#pragma once

#include "runtime/rx.h"
#include "ui_kit/chart_core/graph_configuration.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace tavrolo::platform {
class PreferencesStore;
}

namespace tavrolo::graph {

/// The interactive graph card's state between builds: the metrics list expansion (one
/// preference for every graph), the working graph-specific filters and the correlation toggle.
class GraphWithControlButtonsController
{
public:
    static constexpr auto loadErrorMessage = "Error loading variable list expansion state: ";

    GraphWithControlButtonsController(std::vector<widget_spec::TavroloFilter> filters,
                                      std::shared_ptr<platform::PreferencesStore> preferences);

    runtime::Rx<bool> isVariableListExpanded{true};
    runtime::Rx<std::vector<widget_spec::TavroloFilter>> filters;
    runtime::Rx<bool> showCorrelations{false};
    runtime::Rx<widget_spec::CorrelationMode> correlationMode{widget_spec::CorrelationMode::None};
    runtime::Rx<QStringList> selectedCorrelationMetrics;

    /// "variable_list_expanded" under the build's storage namespace.
    [[nodiscard]] static QString variableListExpandedKey();

    void toggleVariableList();
    /// "Add metric": the series with a blank one appended; a collapsed list is expanded.
    [[nodiscard]] std::vector<widget_spec::TavroloVariable>
    addMetric(std::vector<widget_spec::TavroloVariable> series);
    void onFiltersChanged(std::vector<widget_spec::TavroloFilter> next);
    [[nodiscard]] static bool canShowCorrelations(const QStringList &metrics);
    void toggleCorrelations();
    void initializeCorrelationState(const chart_core::GraphConfiguration &config);
    /// The configuration with the controller's correlation state.
    [[nodiscard]] chart_core::GraphConfiguration
    withCorrelationState(const chart_core::GraphConfiguration &config) const;

private:
    void loadSavedState();

    std::shared_ptr<platform::PreferencesStore> m_preferences;
};

/// The distinct non-empty metrics of the series' query series, first seen first.
[[nodiscard]] QStringList
distinctGraphMetrics(const std::vector<widget_spec::TavroloVariable> &series);

/// A copy under a new id one place after the graph, for "Copy graph".
[[nodiscard]] chart_core::GraphConfiguration
copiedGraph(const chart_core::GraphConfiguration &config);

/// The x-axis choices: Category alone for polar coordinates, else every axis.
[[nodiscard]] std::vector<widget_spec::XAxisType>
offeredXAxisTypes(widget_spec::CoordinatesType coordinates);

/// The remove confirmation's message.
inline constexpr auto removeGraphMessage = "This removes the graph and its metrics from this view.";

} // namespace tavrolo::graph
