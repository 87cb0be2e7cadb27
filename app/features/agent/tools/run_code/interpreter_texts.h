#pragma once

#include <QString>

namespace tavrolo::agent_tools {

// What the error reports of a run read in the interpreter's messages: the names and texts its
// compile and runtime errors use.

/// How the reports name the interpreter.
inline const QString interpreterName = QStringLiteral("Tavrolo's Dart interpreter");

/// A compile error reporting syntax the interpreter does not parse.
[[nodiscard]] inline bool isSyntaxSupportError(const QString &text)
{
    return text.contains(QStringLiteral("Unknown statement type"))
           || text.contains(QStringLiteral("Unsupported expression"))
           || text.contains(QStringLiteral("Unsupported directive"));
}

} // namespace tavrolo::agent_tools
