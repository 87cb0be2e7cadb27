#pragma once

#include <nlohmann/json.hpp>

namespace tavrolo::sleep {

/// Whether a provider's series value holds nothing worth storing: null, an empty object or
/// array, or a text that is empty, "{}" or "[]".
[[nodiscard]] bool isEmptySeries(const nlohmann::ordered_json &value);

} // namespace tavrolo::sleep
