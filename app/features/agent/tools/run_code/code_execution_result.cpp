/*
 * Turns the outcome of a sandbox run and its tool calls into JSON whose keys keep the order
 * written here. Absent optional values become null instead of being left out, so a reader finds
 * the same keys in every result.
 */
#include "features/agent/tools/run_code/code_execution_result.h"

#include "common/json_array_of.h"

namespace tavrolo::agent_tools {

using nlohmann::ordered_json;

ordered_json textListJson(const QStringList &texts)
{
    return common::jsonArrayOf<ordered_json>(texts, &QString::toStdString);
}

ordered_json ToolCallRecord::toJson() const
{
    // The time is cut down to whole milliseconds, not rounded: 1999 microseconds give 1, and 999
    // give 0.
    return {{"tool_name", toolName.toStdString()},
            {"arguments", arguments},
            {"result", result.value_or(ordered_json())},
            {"error", error ? ordered_json(error->toStdString()) : ordered_json()},
            {"execution_time_ms",
             std::chrono::duration_cast<std::chrono::milliseconds>(executionTime).count()}};
}

ordered_json CodeExecutionResult::toolCallsJson() const
{
    return common::jsonArrayOf<ordered_json>(toolCalls, &ToolCallRecord::toJson);
}

ordered_json CodeExecutionResult::structuredErrorsJson() const
{
    return common::jsonArrayOf<ordered_json>(structuredErrors, &StructuredError::toJson);
}

ordered_json CodeExecutionResult::toJson() const
{
    // Starts as an explicit array because a default-made JSON value is null, which is what a run
    // without charts would otherwise show.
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
