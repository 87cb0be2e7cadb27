#pragma once

#include <QString>

namespace tavrolo::agent_tools {

/// A model-written program as the sandbox runs it.
struct SandboxSource
{
    /// The library: the program's leading directives, the prelude, the tool wrappers, the
    /// program without its directives and the entry `runMain`.
    QString source;
    /// The program without its leading directives: what reported lines count in.
    QString code;
    /// The line breaks in `source` before `code`.
    int lineOffset = 0;
};

/// The generated library around `code`, with the wrappers of every tool (`generateToolWrappers`
/// without an allow-list); each wrapper calls its tool under the name it was called by.
[[nodiscard]] SandboxSource wrapCodeWithBridges(const QString &code);

} // namespace tavrolo::agent_tools
