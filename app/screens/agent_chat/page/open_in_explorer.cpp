/*
 * Turns a chart widget's configuration into a graph for the metrics page and switches the app to
 * that page. explorerGraphForWidget does the conversion and touches no shared state;
 * openWidgetInExplorer looks up the two controllers, passes it the page's current graphs and hands
 * over the result. Both lookups and the conversion come before the first change, so a failure
 * leaves page and navigation as they were.
 */
#include "screens/agent_chat/page/open_in_explorer.h"

#include "features/dashboard/widget_payload.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/pages.h"
#include "screens/common_components/graph/graph_config_from_spec.h"
#include "screens/metrics_page/metrics_page_controller.h"

#include <QUuid>

#include <algorithm>

namespace tavrolo::agent_chat {

namespace {

constexpr auto noGraphConfiguration = "Widget does not contain a valid graph configuration";

} // namespace

common::Result<chart_core::GraphConfiguration, QString>
explorerGraphForWidget(const widget_spec::Json &widgetConfig,
                       const std::vector<chart_core::GraphConfiguration> &pageGraphs)
{
    const auto read = dashboard::readWidgetPayload(widgetConfig);
    if (!read) {
        // Only a bad definition passes its own message on; other read errors are reported as an
        // unsupported version.
        if (read.error().kind == dashboard::WidgetPayloadError::Kind::BadDefinition)
            return common::Failure{read.error().message};
        return common::Failure{QString::fromLatin1(dashboard::unsupportedWidgetVersion)};
    }
    const widget_spec::TavroloWidgetSpecV2 &spec = read.value();
    const auto *query = spec.data().as<widget_spec::MetricsQueryData>();
    if (!spec.presentation().as<widget_spec::ChartPresentation>() || !query)
        return common::Failure{QString::fromLatin1(noGraphConfiguration)};

    chart_core::GraphConfiguration graph = graph::configFromSpec(spec);
    int position = 0;
    if (!pageGraphs.empty()) {
        // Counts from the highest position, not from the number of graphs, so gaps cannot cause a
        // clash: 0, 1 and 4 give 5, an empty page gives 0.
        position =
            std::ranges::max(pageGraphs, {}, &chart_core::GraphConfiguration::position).position
            + 1;
    }
    graph.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    graph.position = position;
    // The spec's filters and time range only fill what the conversion left unset.
    if (graph.filters.empty())
        graph.filters = spec.filters();
    if (!graph.timeRange)
        graph.timeRange = spec.timeRange();
    return graph;
}

common::Result<void, QString> openWidgetInExplorer(const widget_spec::Json &widgetConfig,
                                                   runtime::ServiceRegistry &registry)
{
    const auto metrics = registry.tryFind<metrics_page::MetricsPageController>();
    const auto navigation = registry.tryFind<navigation::MainNavigationController>();
    if (!metrics || !navigation)
        return common::Failure{QStringLiteral("The metrics page is not available")};
    auto graph = explorerGraphForWidget(widgetConfig, metrics->graphConfigurations.value());
    if (!graph)
        return common::Failure{graph.error()};
    metrics->onChangeGraphChanged(std::move(graph).value());
    navigation->handleScreenChanged(static_cast<int>(navigation::Page::metricsExplorer));
    return {};
}

} // namespace tavrolo::agent_chat
