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

} // namespace tavrolo::explorer
