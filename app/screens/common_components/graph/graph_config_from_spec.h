#pragma once

#include "core/widget_spec/chart_presentation.h"
#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "ui_kit/chart_core/graph_configuration.h"

namespace tavrolo::graph {

/// The configuration of a chart widget before its definition is known: no series, the
/// date axis, a fresh unique id.
[[nodiscard]] chart_core::GraphConfiguration defaultGraphConfiguration();

/// The configuration of a chart widget's definition: its series from the chart series and
/// the query metrics of their keys (one line series per metric when the chart lists none),
/// the presentation's switches, the metrics query's filters and time range. A definition
/// that is no chart gives the default configuration under its id.
[[nodiscard]] chart_core::GraphConfiguration
configFromSpec(const widget_spec::TavroloWidgetSpecV2 &spec);

/// The way back: the basic chart presentation of a configuration, its switches and its series.
[[nodiscard]] widget_spec::ChartPresentation
chartPresentationOf(const chart_core::GraphConfiguration &config);

} // namespace tavrolo::graph
