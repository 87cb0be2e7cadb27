#pragma once

#include "features/agent/tools/run_code/structured_error.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <vector>

namespace tavrolo::agent_tools {

/// One tool call a model-written program made.
struct ToolCallRecord
{
    QString toolName;
    nlohmann::ordered_json arguments = nlohmann::ordered_json::object();
    /// The tool's result on success.
    std::optional<nlohmann::ordered_json> result{};
    /// The failure's text.
    std::optional<QString> error{};
    std::chrono::microseconds executionTime{0};

    /// "tool_name", "arguments", "result", "error", "execution_time_ms", always all five.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
};

/// What one sandbox run gave: copies taken when it ended.
struct CodeExecutionResult
{
    /// The program's converted return value; none unless it returned.
    std::optional<nlohmann::ordered_json> returnValue{};
    QStringList logs;
    std::vector<ToolCallRecord> toolCalls;
    QStringList errors;
    std::vector<StructuredError> structuredErrors;
    std::vector<nlohmann::ordered_json> visualizations;

    /// "returnValue", "logs", "toolCalls", "errors", "structured_errors", "visualizations".
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] nlohmann::ordered_json toolCallsJson() const;
    [[nodiscard]] nlohmann::ordered_json structuredErrorsJson() const;
};

/// Texts as a JSON list.
[[nodiscard]] nlohmann::ordered_json textListJson(const QStringList &texts);

} // namespace tavrolo::agent_tools
