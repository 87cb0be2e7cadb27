#pragma once

#include "features/agent_chat/embedded_agent_chat.h"

#include <QString>

#include <optional>
#include <vector>

// Arguments that must be of one JSON kind: a value of another kind is an error of the call,
// which the tool answers with its general failure.
namespace tavrolo::agent_tools {

using agent_chat::ToolMap;

/// The text under `key`; none when missing or null. Throws std::invalid_argument naming the
/// key for any other kind.
[[nodiscard]] std::optional<QString> textOfKind(const ToolMap &arguments, const char *key);

/// The number under `key` as a floating number; none when missing or null. Throws
/// std::invalid_argument naming the key for any other kind (a number written as text too).
[[nodiscard]] std::optional<double> numberOfKind(const ToolMap &arguments, const char *key);

/// The list of texts under `key`; none when missing or null. Throws std::invalid_argument
/// naming the key for anything else.
[[nodiscard]] std::optional<std::vector<QString>> textListOfKind(const ToolMap &arguments,
                                                                 const char *key);

} // namespace tavrolo::agent_tools
