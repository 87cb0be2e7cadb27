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

    /// The first `length` characters, one fewer when the cut would split a surrogate pair.
    [[nodiscard]] static QString leftOnCodePoint(const QString &text, qsizetype length);
};

} // namespace tavrolo::custom_metrics
