#include "features/agent/tool_executor.h"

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

AgentToolResult toolResultFromMap(const ToolMap &map)
{
    const bool failed = map.is_object() && map.contains("success") && map["success"].is_boolean()
                        && !map["success"].get<bool>();
    if (failed) {
        const auto error = map.find("error");
        const QString text = error != map.end() && error->is_string()
                                 ? QString::fromStdString(error->get<std::string>())
                                 : QStringLiteral("Tool execution failed");
        return {.success = false, .error = text, .data = {}};
    }
    if (map.is_object() && map.contains("data"))
        return {.success = true, .error = {}, .data = map["data"]};
    return {.success = true, .error = {}, .data = map};
}

} // namespace tavrolo::agent
