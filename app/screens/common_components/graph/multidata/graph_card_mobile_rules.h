#pragma once

#include "screens/common_components/graph/multidata/graph_card_actions.h"

#include <QColor>

namespace tavrolo::graph {

/// The narrow interactive card's rules, without widgets.

/// A "Display Options" row: the card option it sets and its title on the narrow card.
struct MobileDisplayOption
{
    GraphCardOption option;
    QString title;
};

/// "Y-axis from zero"; on a date, week or month axis "Period over period" and "Show difference
/// between two series"; "Show legend"; on those axes "Show missing points".
[[nodiscard]] std::vector<MobileDisplayOption>
mobileDisplayOptions(const chart_core::GraphConfiguration &config);

/// "Graph-specific filters (3)", or "Add graph-specific filters" without any.
[[nodiscard]] QString graphFilterRowTitle(std::size_t filterCount);

/// The x axis by its case name: "intraDay", "record".
[[nodiscard]] QString xAxisCaseName(widget_spec::XAxisType axis);

/// "Remove graph"'s icon: red, the darker one on a light theme.
[[nodiscard]] QColor removeGraphIconColor(bool dark);

/// The header of the metrics: "Metrics (2)".
[[nodiscard]] QString mobileMetricsHeader(std::size_t seriesCount);

} // namespace tavrolo::graph
