/*
 * Turns a code run's error into JSON and into plain text for the model. Both forms leave out the
 * details that are not set, so a reader sees no nulls or empty lines for them.
 */
#include "features/agent/tools/run_code/structured_error.h"

#include <QStringList>

namespace tavrolo::agent_tools {

QString executionErrorTypeName(ExecutionErrorType type)
{
    switch (type) {
    case ExecutionErrorType::CompileError:
        return QStringLiteral("compileError");
    case ExecutionErrorType::RuntimeError:
        return QStringLiteral("runtimeError");
    case ExecutionErrorType::ValidationError:
        return QStringLiteral("validationError");
    case ExecutionErrorType::SecurityError:
        return QStringLiteral("securityError");
    case ExecutionErrorType::ToolError:
        return QStringLiteral("toolError");
    }
    // Reached only by a value outside the enumeration. The switch has no `default`, so compilers
    // can warn when a new case is not handled.
    return QStringLiteral("runtimeError");
}

nlohmann::ordered_json StructuredError::toJson() const
{
    nlohmann::ordered_json json = {{"type", executionErrorTypeName(type).toStdString()},
                                   {"message", message.toStdString()}};
    if (line)
        json["line"] = *line;
    if (column)
        json["column"] = *column;
    if (codeSnippet)
        json["code_snippet"] = codeSnippet->toStdString();
    if (fixSuggestion)
        json["fix_suggestion"] = fixSuggestion->toStdString();
    if (toolName)
        json["tool_name"] = toolName->toStdString();
    if (metadata)
        json["metadata"] = *metadata;
    return json;
}

QString StructuredError::toString() const
{
    QStringList parts{message};
    if (line) {
        QString position = QStringLiteral("Line ") + QString::number(*line);
        if (column)
            position += QStringLiteral(", column ") + QString::number(*column);
        parts << position;
    }
    if (codeSnippet)
        parts << QStringLiteral("```") << *codeSnippet << QStringLiteral("```");
    if (fixSuggestion)
        parts << QStringLiteral("Suggestion: ") + *fixSuggestion;
    return parts.join(u'\n');
}

} // namespace tavrolo::agent_tools
