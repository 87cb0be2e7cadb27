#pragma once

#include <QString>

namespace tavrolo::interpreter::testing {

/// A user script's program as the script evaluator builds it: the logger prelude, the 17
/// data-tool wrappers, the script (a function named `daily_load`) and `daily_load_with_logs`.
QString userScriptProgram();

/// The user script of that program alone, about a hundred lines.
QString userScript();

/// A model-written program as the sandbox builds it: its import first, the prelude with
/// `emit_visualization`, the wrappers of every tool, the model's code and `runMain`.
QString sandboxProgram();

/// The sandbox program's prelude and wrappers, ending with the line that marks the model's code.
QString sandboxPrelude();

/// The sandbox program's entry `runMain`, which follows the model's code.
QString sandboxEntry();

/// A model-written program as the sandbox places it: its leading directives first, then the
/// prelude, the rest of the code and `runMain`; and the line breaks before the code that stays.
struct SandboxSource
{
    QString source;
    qsizetype lineOffset = 0;
};

SandboxSource sandboxSource(const QString &script);

/// The prelude and wrappers of the user script's program, without the script and its entry.
QString userScriptPrelude();

} // namespace tavrolo::interpreter::testing
