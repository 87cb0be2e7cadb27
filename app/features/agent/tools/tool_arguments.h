#pragma once

#include "common/json_member.h"
#include "features/agent_chat/embedded_agent_chat.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

// Arguments that must be of one JSON kind: a value of another kind is an error of the call,
// which the tool answers with its general failure.
namespace tavrolo::agent_tools {

using agent_chat::ToolMap;

/// The text under `key`; none when missing or null. A value of another kind is handed to
/// `readOtherKind`, which gives its text or throws the tool's own refusal.
template<typename ReadOtherKind>
[[nodiscard]] std::optional<QString>
textMember(const ToolMap &arguments, const char *key, ReadOtherKind readOtherKind)
{
    const auto *found = common::presentJsonMember(arguments, key);
    if (!found)
        return std::nullopt;
    if (!found->is_string())
        return readOtherKind(*found);
    return QString::fromStdString(found->get<std::string>());
}

/// Throws std::invalid_argument ("the arguments must be a map") unless the arguments are a map.
void requireArgumentMap(const ToolMap &arguments);

/// The text under `key`; none when missing or null. Throws std::invalid_argument naming the
/// key for any other kind.
[[nodiscard]] std::optional<QString> textOfKind(const ToolMap &arguments, const char *key);

/// The text under `key`, a value of another kind as its JSON text; none when missing or null.
[[nodiscard]] std::optional<QString> textOrValueText(const ToolMap &arguments, const char *key);

/// The number under `key` as a floating number; none when missing or null. Throws
/// std::invalid_argument naming the key for any other kind (a number written as text too).
[[nodiscard]] std::optional<double> numberOfKind(const ToolMap &arguments, const char *key);

/// The list of texts under `key`; none when missing or null. Throws std::invalid_argument
/// naming the key for anything else.
[[nodiscard]] std::optional<std::vector<QString>> textListOfKind(const ToolMap &arguments,
                                                                 const char *key);

} // namespace tavrolo::agent_tools
