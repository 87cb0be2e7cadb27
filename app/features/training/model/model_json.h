#pragma once

#include "features/training/model/map_read_failure.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace tavrolo::training {

/// Decodes JSON text into the map form that the records' fromMap reads: key order kept,
/// integers and reals apart, a repeated key keeping its first position and its last value.
/// Runs in time linear in the text (a sample series may hold 100 000 keys, which the generic
/// ordered decoder handles in quadratic time). Nesting deeper than 64 levels is refused.
MapResult<nlohmann::ordered_json> parseJsonMap(std::string_view text);

} // namespace tavrolo::training
