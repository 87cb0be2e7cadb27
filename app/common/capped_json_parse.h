#pragma once

#include "common/result.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavrolo::common {

/// Limits on JSON that comes from outside (the clipboard, the assistant) before it is read:
/// readers and merges of such values recurse, so depth is bounded here once.
struct JsonCaps
{
    std::size_t maxBytes = std::size_t{1} << 20;
    int maxDepth = 64;
};

/// One JSON document read as parseOrderedJson reads it, or why it was refused: larger than the
/// caps allow, nested deeper, or the decoder's own syntax message. Defined beside
/// parseOrderedJson, whose builder it shares.
[[nodiscard]] Result<nlohmann::ordered_json, std::string> parseCappedJson(std::string_view text,
                                                                          JsonCaps caps = {});

/// Whether a refusal of parseCappedJson is one of the caps' (size or depth) rather than the
/// text's own syntax, without reading the text again.
[[nodiscard]] bool isCapsRefusal(std::string_view why);

/// The same caps on a value already decoded by someone else (an assistant's tool arguments):
/// why it is beyond them, or none. The size is that of its compact text.
[[nodiscard]] std::optional<std::string> checkJsonCaps(const nlohmann::ordered_json &value,
                                                       JsonCaps caps = {});

} // namespace tavrolo::common
