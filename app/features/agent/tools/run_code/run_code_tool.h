#pragma once

#include "features/agent/tool_call.h"
#include "features/agent/tools/run_code/sandboxed_code_executor.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace tavrolo::agent_tools {

/// Where the sandbox program stands, registered by a host whose program is elsewhere (tests);
/// without it the program beside the application's own is used.
struct SandboxProgramLocation
{
    QString path;
};

/// The sandbox program in the application's own folder.
[[nodiscard]] QString defaultSandboxProgram();

/// The handler of "run_code": runs "code" in a fresh sandbox and answers "success" (no
/// errors), "result", "logs", "tool_calls", "visualizations", "errors", "structured_errors" and,
/// with errors, "error" (all of them, one per line). Never fails.
QCoro::Task<agent::ToolMap> runCodeTool(SandboxedCodeExecutorParts parts, agent::ToolMap arguments);

} // namespace tavrolo::agent_tools
