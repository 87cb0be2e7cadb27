#pragma once

#include "screens/common_components/graph/graph_metric_list/graph_variable_rules.h"
#include "ui_kit/chart_core/tavrolo_variable_with_data.h"

#include <optional>
#include <vector>

namespace tavrolo::graph {

/// The edits a composite series' child rows make; each returns the parent with its new
/// children. An index out of range changes nothing.
namespace child_edits {

[[nodiscard]] TavroloVariable
replace(const TavroloVariable &parent, std::size_t index, const TavroloVariable &child);
[[nodiscard]] TavroloVariable remove(const TavroloVariable &parent, std::size_t index);
/// Appends the copy under the new key, at the end, in the colour.
[[nodiscard]] TavroloVariable
duplicate(const TavroloVariable &parent, const TavroloVariable &copy, QString key, ArgbColor color);
[[nodiscard]] TavroloVariable moveUp(const TavroloVariable &parent, std::size_t index);
[[nodiscard]] TavroloVariable moveDown(const TavroloVariable &parent, std::size_t index);
[[nodiscard]] TavroloVariable clearTimeRange(const TavroloVariable &parent, std::size_t index);
/// Appends an empty line series; none for a range that has its two children.
[[nodiscard]] std::optional<TavroloVariable>
add(const TavroloVariable &parent, QString key, ArgbColor color);

} // namespace child_edits

/// One row id per series: its key, or its place where the key is empty or already taken.
[[nodiscard]] std::vector<QString> seriesRowIds(const std::vector<TavroloVariable> &series);

/// A new unique key text for a series.
[[nodiscard]] QString newSeriesKey();

/// The row layout a list of the width uses: desktop from 900 px and without a bound, compact
/// from 600 px, mobile below.
[[nodiscard]] VariableSelectorLayoutType listLayoutType(std::optional<int> width);

/// The queried rows of the first entry with the series' metric; empty without one.
[[nodiscard]] metric_query::Rows
rowsForMetric(const std::vector<chart_core::TavroloVariableWithData> &variablesWithData,
              const QString &metric);

/// Every series with the changed series' key replaced by it.
[[nodiscard]] std::vector<TavroloVariable>
replaceByKey(const std::vector<TavroloVariable> &variables, const TavroloVariable &changed);
[[nodiscard]] std::vector<TavroloVariable>
removeByKey(const std::vector<TavroloVariable> &variables, const QString &key);
/// The series whose key differs from the key.
[[nodiscard]] std::vector<TavroloVariable>
otherVariables(const std::vector<TavroloVariable> &variables, const QString &key);

} // namespace tavrolo::graph
