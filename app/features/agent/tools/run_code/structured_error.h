#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace tavrolo::agent_tools {

enum class ExecutionErrorType {
    CompileError,
    RuntimeError,
    ValidationError,
    SecurityError,
    ToolError
};

/// The case name JSON carries: "compileError", "runtimeError", ...
[[nodiscard]] QString executionErrorTypeName(ExecutionErrorType type);

/// One failure of a code run as the model reads it to repair its program.
struct StructuredError
{
    ExecutionErrorType type = ExecutionErrorType::RuntimeError;
    QString message;
    /// 1-based, in the model's own code.
    std::optional<int> line{};
    std::optional<int> column{};
    std::optional<QString> codeSnippet{};
    std::optional<QString> fixSuggestion{};
    std::optional<QString> toolName{};
    std::optional<nlohmann::ordered_json> metadata{};

    /// "type", "message", then "line", "column", "code_snippet", "fix_suggestion", "tool_name"
    /// and "metadata" when set.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    /// The message, "Line N, column M", the snippet fenced by ``` lines and "Suggestion: …", each
    /// when known, one per line.
    [[nodiscard]] QString toString() const;

    bool operator==(const StructuredError &) const = default;
};

} // namespace tavrolo::agent_tools
