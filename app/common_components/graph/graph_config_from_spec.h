#pragma once

#include "tavrolo_ui_library/chart_core/graph_configuration.h"
#include "tavrolo_ui_library/widget_spec/tavrolo_widget_spec_v2.h"

namespace tavrolo::graph {

/// The configuration of a chart widget before its specification is known: no series, the
/// date axis, a fresh unique id.
[[nodiscard]] chart_core::GraphConfiguration defaultGraphConfiguration();

/// The configuration of a chart widget's specification: its series from the chart series and
/// the query metrics of their keys (one line series per metric when the chart lists none),
/// the presentation's switches, the metrics query's filters and time range. A specification
/// that is no chart gives the default configuration under its id.
[[nodiscard]] chart_core::GraphConfiguration
configFromSpec(const widget_spec::TavroloWidgetSpecV2 &spec);

} // namespace tavrolo::graph
