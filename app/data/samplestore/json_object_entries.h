#pragma once

#include "common/result.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace tavrolo::samplestore {

/// The members of a JSON object in document order; a repeated key keeps its first place and
/// its last value. A member whose value is an object or array holds an empty one of that kind:
/// the series maps read here only ever hold scalars.
using JsonObjectEntries = std::vector<std::pair<std::string, nlohmann::ordered_json>>;

/// Why a text gave no object.
struct JsonObjectError
{
    enum class Kind { NotJson, NotObject };
    Kind kind = Kind::NotJson;
    QString message; ///< the parser's message for NotJson
};

/// Reads the members of a top-level JSON object in one pass. Unlike a DOM parse of an
/// ordered_json object, the time stays linear in the member count (provider day series have
/// thousands of members).
[[nodiscard]] common::Result<JsonObjectEntries, JsonObjectError>
decodeJsonObjectEntries(const std::string &text);

} // namespace tavrolo::samplestore
