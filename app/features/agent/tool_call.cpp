/*
 * Turns tool calls and their results into JSON maps and log text, with both result overloads
 * sharing one builder.
 */
#include "features/agent/tool_call.h"

#include "common/json_text.h"

namespace tavrolo::agent {

namespace {

// Takes value and arguments by value so that one overload can copy and the other move. After a
// move the matching fields of result are spent, so only its other fields may be read here.
ToolMap resultMap(const ToolExecutionResult &result, ToolMap value, ToolMap arguments)
{
    ToolMap map = ToolMap::object();
    map["tool_name"] = result.toolName.toStdString();
    map["result"] = std::move(value);
    // The error key is written even on success, as null, whereas metadata and tool_call_id are
    // left out when unset.
    map["error"] = result.error ? ToolMap(result.error->toStdString()) : ToolMap();
    map["timestamp"] = result.timestamp.toIso8601String().toStdString();
    map["success"] = result.success();
    if (result.metadata)
        map["metadata"] = *result.metadata;
    map["arguments"] = std::move(arguments);
    if (result.toolCallId)
        map["tool_call_id"] = result.toolCallId->toStdString();
    return map;
}

} // namespace

ToolMap ToolCall::toJson() const
{
    ToolMap map = ToolMap::object();
    map["tool_name"] = toolName.toStdString();
    map["arguments"] = arguments;
    if (toolCallId)
        map["tool_call_id"] = toolCallId->toStdString();
    return map;
}

QString ToolCall::toString() const
{
    return QStringLiteral("ToolCall(toolName: ") + toolName + QStringLiteral(", arguments: ")
           + common::jsonValueText(arguments) + QLatin1Char(')');
}

ToolMap ToolExecutionResult::toJson() const &
{
    return resultMap(*this, result, arguments);
}

ToolMap ToolExecutionResult::toJson() &&
{
    return resultMap(*this, std::move(result), std::move(arguments));
}

} // namespace tavrolo::agent
