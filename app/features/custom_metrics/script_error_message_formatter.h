#pragma once

#include <QString>

namespace tavrolo::custom_metrics {

/// The user-facing texts of failed expressions and scripts.
class ScriptErrorMessageFormatter final
{
public:
    ScriptErrorMessageFormatter() = delete;

    /// The text of an expression that failed with `error`. Errors of the expression language
    /// read "Expression error in \"<expression>\": <error>", the error cut to 200 characters
    /// and "..." when longer; three kinds of older parser messages get a help text instead.
    [[nodiscard]] static QString formatExpressionError(const QString &expression,
                                                       const QString &error);

    /// The text of a failed script run from the error's text form: a hint for a time limit, a
    /// wrong return type, a syntax error, a division by zero, a missing variable or a failed data
    /// tool; anything else as "Script error: " and the error cut to 200 characters. The name
    /// (may be empty) goes into the return-type example.
    [[nodiscard]] static QString formatExecutionError(const QString &error,
                                                      const QString &scriptName);

    /// The text of a script whose program does not compile: the interpreter's reason at the
    /// line and column (from 1) of the script's own source. `line` 0: the place is not in the
    /// source; `atEnd`: the program failed after the source's last line (an unclosed block).
    [[nodiscard]] static QString
    formatCompileError(const QString &reason, int line, int column, bool atEnd);

    /// As formatExecutionError, with the date script's own return-type example.
    [[nodiscard]] static QString formatDateScriptError(const QString &error,
                                                       const QString &scriptName);

    /// The first `length` characters, one fewer when the cut would split a surrogate pair.
    [[nodiscard]] static QString leftOnCodePoint(const QString &text, qsizetype length);
};

} // namespace tavrolo::custom_metrics
