#pragma once

#include "core/widget_spec/argb_color.h"
#include "core/widget_spec/tavrolo_variable.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::widget_spec {

/// The series whose values are fetched for a series: a composite series' direct children in
/// order, otherwise the series itself alone.
[[nodiscard]] std::vector<TavroloVariable> queryVariables(const TavroloVariable &variable);

/// The series and all its descendants, depth first, the series first.
[[nodiscard]] std::vector<TavroloVariable> flattenTree(const TavroloVariable &variable);

/// Where a raw row holds the series' value: the key when preferKey is set and the key is not
/// empty, else the metric.
[[nodiscard]] QString tavroloVariableRawValueKey(const TavroloVariable &variable,
                                                 bool preferKey = false);

/// The raw value key followed by ".cumulative".
[[nodiscard]] QString tavroloVariableCumulativeRawValueKey(const TavroloVariable &variable,
                                                           bool preferKey = false);

/// Where a processed (bucketed) row holds the series' value: the key when preferKey is set and
/// the key is not empty, else metric "." calculation (training.distance.sum).
[[nodiscard]] QString tavroloVariableSeriesValueKey(const TavroloVariable &variable,
                                                    bool preferKey = false);

/// A deep copy with a new key for the series and every descendant, asked of keyGenerator once
/// per series, root first, depth first. The root takes the given position and colour (or keeps
/// its own); children keep their colours and are renumbered 0, 1, 2, … by their order.
[[nodiscard]] TavroloVariable
cloneTavroloVariableWithFreshKeys(const TavroloVariable &variable,
                                  const std::function<QString()> &keyGenerator,
                                  std::optional<int> position = std::nullopt,
                                  std::optional<ArgbColor> color = std::nullopt);

} // namespace tavrolo::widget_spec
