#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace tavrolo::common {

/// The same value as nlohmann::ordered_json::parse(text, nullptr, false): a discarded value for
/// text that is not one JSON document, and for a key given twice the first place with the last
/// value. Faster on documents of many nested maps: the library's own parser copies the members
/// built so far each time a map outgrows its storage; this one builds each map once.
[[nodiscard]] nlohmann::ordered_json parseOrderedJson(std::string_view text);

} // namespace tavrolo::common
