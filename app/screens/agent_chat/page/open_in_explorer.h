#pragma once

#include "common/result.h"
#include "core/widget_spec/model_read_error.h"
#include "runtime/service_registry.h"
#include "ui_kit/chart_core/graph_configuration.h"

#include <QString>

#include <vector>

namespace tavrolo::agent_chat {

/// The graph a drawn chart widget adds to the metrics page: read from the widget's version-2
/// configuration and placed after the page's graphs under a new id. The failure is the reason
/// the user is shown.
[[nodiscard]] common::Result<chart_core::GraphConfiguration, QString>
explorerGraphForWidget(const widget_spec::Json &widgetConfig,
                       const std::vector<chart_core::GraphConfiguration> &pageGraphs);

/// Adds that graph to the registered metrics page, which loads its data, and switches the main
/// navigation to the page. Changes nothing when it fails.
[[nodiscard]] common::Result<void, QString>
openWidgetInExplorer(const widget_spec::Json &widgetConfig, runtime::ServiceRegistry &registry);

} // namespace tavrolo::agent_chat
