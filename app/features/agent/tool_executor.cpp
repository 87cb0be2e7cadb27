/*
 * Unpacks the arguments of a tool call and turns a handler's map into the result the assistant
 * sees.
 */
#include "features/agent/tool_executor.h"

#include "common/json_member.h"
#include "common/json_text.h"

#include <nlohmann/json.hpp>

namespace tavrolo::agent {

ToolMap toolCallArguments(const ToolMap &call)
{
    if (call.is_object()) {
        const auto arguments = call.find("arguments");
        if (arguments != call.end() && arguments->is_object())
            return *arguments;
    }
    return call;
}

std::optional<QString> reportedToolFailure(const ToolMap &map)
{
    if (!map.is_object())
        return std::nullopt;
    const auto success = map.find("success");
    // Only a real boolean false is a failure: {"success": "false"} holds a text and so counts as a
    // success.
    if (success == map.end() || !success->is_boolean() || success->get<bool>())
        return std::nullopt;
    const auto *error = common::presentJsonMember(map, "error");
    if (!error)
        return QStringLiteral("Tool execution failed");
    return common::jsonValueText(*error);
}

AgentToolResult toolResultFromMap(const ToolMap &map)
{
    if (std::optional<QString> failure = reportedToolFailure(map))
        return {.success = false, .error = std::move(*failure), .data = {}};
    // The contains check must come first, as reading a missing key of a const map is undefined. A
    // "data" entry that is null still wins over the whole map.
    if (map.is_object() && map.contains("data"))
        return {.success = true, .error = {}, .data = map["data"]};
    return {.success = true, .error = {}, .data = map};
}

} // namespace tavrolo::agent
