#pragma once

#include "core/metric_query/metric_value.h"

#include <QString>

#include <optional>

namespace tavrolo::explorer {

// The views of the explorer read a session's id from a row by rules of their own; they differ
// on purpose, so each has its name here.

/// The controller's rule for batch adds: "id" when it is not null, else the first key ending
/// in ".training.id", else the first ending in ".id", when not null; as text.
[[nodiscard]] std::optional<QString> controllerRowSessionId(const metric_query::Row &row);

/// The workbench screen's rule: "id" when it is not null, else the first key ending in
/// ".training.id" or ".id" whose value is not null; as text.
[[nodiscard]] std::optional<QString> screenRowSessionId(const metric_query::Row &row);

/// The context menu's rule: "id" when it is a non-empty text, else the first key ending in
/// ".training.id" when not null, as text; otherwise the "id" as it is (empty when absent or
/// not a text), which the menu refuses.
[[nodiscard]] QString menuRowSessionId(const metric_query::Row &row);

} // namespace tavrolo::explorer
