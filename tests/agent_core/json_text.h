#pragma once

#include <nlohmann/json.hpp>

namespace tavrolo::testing {

/// A JSON value written in a test as text.
inline nlohmann::ordered_json jsonOf(const char *text)
{
    return nlohmann::ordered_json::parse(text);
}

} // namespace tavrolo::testing
