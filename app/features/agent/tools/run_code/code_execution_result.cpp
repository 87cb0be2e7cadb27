#include "features/agent/tools/run_code/code_execution_result.h"

namespace tavrolo::agent_tools {

using nlohmann::ordered_json;

ordered_json textListJson(const QStringList &texts)
{
    ordered_json list = ordered_json::array();
    for (const QString &text : texts)
        list.push_back(text.toStdString());
    return list;
}

ordered_json ToolCallRecord::toJson() const
{
    return {{"tool_name", toolName.toStdString()},
            {"arguments", arguments},
            {"result", result.value_or(ordered_json())},
            {"error", error ? ordered_json(error->toStdString()) : ordered_json()},
            {"execution_time_ms",
             std::chrono::duration_cast<std::chrono::milliseconds>(executionTime).count()}};
}

ordered_json CodeExecutionResult::toolCallsJson() const
{
    ordered_json calls = ordered_json::array();
    for (const ToolCallRecord &call : toolCalls)
        calls.push_back(call.toJson());
    return calls;
}

ordered_json CodeExecutionResult::structuredErrorsJson() const
{
    ordered_json structured = ordered_json::array();
    for (const StructuredError &error : structuredErrors)
        structured.push_back(error.toJson());
    return structured;
}

ordered_json CodeExecutionResult::toJson() const
{
    ordered_json charts = ordered_json::array();
    for (const ordered_json &chart : visualizations)
        charts.push_back(chart);
    return {{"returnValue", returnValue.value_or(ordered_json())},
            {"logs", textListJson(logs)},
            {"toolCalls", toolCallsJson()},
            {"errors", textListJson(errors)},
            {"structured_errors", structuredErrorsJson()},
            {"visualizations", std::move(charts)}};
}

} // namespace tavrolo::agent_tools
