#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace tavrolo::agent_core {

/// The tool-call log's cut of a text: white-space runs become one blank, the ends are trimmed,
/// and more than 160 characters become the first 160 and "…". The chat's tool-call log uses it.
[[nodiscard]] QString truncateForToolLog(const QString &text);

/// A bounded sketch of a value for a log line: texts cut as above, lists as their length with
/// up to three items, maps as up to 12 entries, nothing below the third level.
[[nodiscard]] nlohmann::ordered_json summarizeForToolLog(const nlohmann::ordered_json &value,
                                                         int depth = 0);

/// One short log line for a tool result: the fields saying which call it was and how it went,
/// with everything else cut to a bounded sketch (two levels, 12 entries, list lengths).
[[nodiscard]] QString summarizeToolResult(const nlohmann::ordered_json &result);

} // namespace tavrolo::agent_core
