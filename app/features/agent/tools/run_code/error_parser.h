#pragma once

#include "features/agent/tools/run_code/structured_error.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace tavrolo::agent_tools {

/// Turns every kind of failure of a code run into a structured report. Reads the interpreter's
/// own texts: its "CompileError: … at "…" (file …:line:column)" and its runtime stack frames.
struct ErrorParser
{
    /// A compile, validation or runtime error; `lineOffset` is the number of line breaks before
    /// `code` in the generated source, so lines count in the model's own code.
    [[nodiscard]] static StructuredError parseException(const QString &error,
                                                        const QString &stackTrace,
                                                        const QString &code,
                                                        int lineOffset);
    [[nodiscard]] static StructuredError parseValidationError(const QString &message);
    [[nodiscard]] static StructuredError
    parseToolError(const QString &toolName,
                   const QString &error,
                   const std::optional<nlohmann::ordered_json> &metadata);
    /// Numbered lines around `line`, the line itself marked ">>>".
    [[nodiscard]] static QString extractSnippet(const QString &code, int line);
};

} // namespace tavrolo::agent_tools
