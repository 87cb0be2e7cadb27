#pragma once

#include "core/metric_query/metric_value.h"
#include "screens/common_components/graph/graph_metric_list/graph_variable_rules.h"
#include "ui_kit/chart_core/graph_configuration.h"

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::graph {

/// What the host gives a series row at every build.
struct GraphDataSelectorInputs
{
    TavroloVariable variable{};
    chart_core::GraphConfiguration graphConfiguration{};
    widget_spec::CoordinatesType coordinatesType = widget_spec::CoordinatesType::Box;
    VariableSelectorLayoutType layoutType = VariableSelectorLayoutType::Desktop;
    /// A child row of a composite series.
    bool isSubRangeVariable = false;
    ArgbColor color{};
    std::vector<widget_spec::GraphLimit> limits{};
    std::vector<TavroloVariable> otherVariables{};
    std::optional<widget_spec::TavroloTimeRange> globalTimeRange{};
    std::vector<widget_spec::TavroloFilter> globalFilters{};
    metric_query::Rows variableData{};

    bool operator==(const GraphDataSelectorInputs &) const = default;
};

/// What a series row reports to its host; the host replaces, removes, copies or moves the
/// series and gives the row its new inputs.
struct GraphDataSelectorCallbacks
{
    std::function<void(const TavroloVariable &)> onChanged{};
    std::function<void(const TavroloVariable &)> onRemove{};
    std::function<void(const TavroloVariable &)> onDuplicate{};
    std::function<void()> onMoveUp{};
    std::function<void()> onMoveDown{};
    std::function<void()> onClearTimeRange{};
};

} // namespace tavrolo::graph
