#pragma once

#include "common_components/widget_controllers/widget_state_notifier.h"

#ifndef Q_MOC_RUN
#include "screens/common_components/graph/graph_with_data_query_controller.h"
#endif

#include <memory>

namespace tavrolo::graph {

/// Plain copies of a graph controller's state for the graph card's view: it notifies only when
/// a copied value really changes (the series element by element, the correlation map by its
/// entries), so a run that changes nothing redraws nothing. Never changes the controller.
class GraphWidgetStateNotifier final : public widget_controllers::WidgetStateNotifier
{
    Q_OBJECT

public:
    /// The controller registered under the tag must be a graph controller (the card's
    /// get-or-create lookup runs first); throws otherwise.
    GraphWidgetStateNotifier(widget_spec::TavroloWidgetSpecV2 spec,
                             const QString &controllerTag,
                             runtime::ServiceRegistry &registry,
                             QObject *parent = nullptr);
    /// Over a controller the caller found.
    GraphWidgetStateNotifier(widget_spec::TavroloWidgetSpecV2 spec,
                             std::shared_ptr<GraphWithDataQueryController> controller,
                             QObject *parent = nullptr);
    ~GraphWidgetStateNotifier() override;

    [[nodiscard]] GraphWithDataQueryController &controller() const { return *m_controller; }

    widget_controllers::MirroredField<bool> isLoading;
    widget_controllers::MirroredField<bool> hasData;
    widget_controllers::MirroredField<bool> hasError;
    widget_controllers::MirroredField<QString> errorMessage;
    widget_controllers::MirroredField<chart_core::GraphConfiguration> graphConfig;
    widget_controllers::MirroredField<std::vector<chart_core::TavroloVariableWithData>> seriesData;
    widget_controllers::MirroredField<widget_spec::DateTimeRange> dateRange;
    widget_controllers::MirroredField<widget_spec::Json> correlationData;

private:
    std::shared_ptr<GraphWithDataQueryController> m_controller;
};

} // namespace tavrolo::graph
