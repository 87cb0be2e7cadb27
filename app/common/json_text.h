#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace tavrolo::common {

/// A JSON value as the logs and the assistant read it: texts without quotes, integers in
/// decimal, reals as formatDoubleShortest writes them (plain from 1e-6 to below 1e21, "80.0"),
/// booleans "true"/"false", null "null", lists "[1, 2.0]" and maps "{a: 1, b: x}" in their
/// key order. Levels nested deeper than jsonTextDepthLimit read "[...]" and "{...}".
[[nodiscard]] QString jsonValueText(const nlohmann::ordered_json &value);

/// The member's text when the object has the key and its value is a text; none when it is
/// missing, null or of another kind, or the value is no object at all.
[[nodiscard]] std::optional<QString> jsonTextMember(const nlohmann::ordered_json &object,
                                                    const char *key);

/// Deeper levels are not written out: the text stays bounded whatever the value's depth.
inline constexpr int jsonTextDepthLimit = 64;

} // namespace tavrolo::common
