#pragma once

#include "features/agent/tool_call.h"
#include "features/agent/tools/run_code/code_execution_result.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace tavrolo::agent_tools {

/// How a program's tool call is answered: the tool registry's execute, on the GUI thread.
using SandboxToolRunner = std::function<QCoro::Task<agent::ToolExecutionResult>(agent::ToolCall)>;
/// Whether a program's call of the tool must be refused because it needs the user's approval,
/// which a program cannot ask for.
using SandboxCallGuard = std::function<bool(const QString &toolName)>;

/// The code runs in flight, so that stopping the assistant's turn ends them too: each run's
/// process is killed at once and its result says it was stopped. GUI thread only.
class CodeRunScope final
{
public:
    /// Ends every run in flight.
    void stopAll();
    /// Keeps `stop` to be called by `stopAll` while the handle lives.
    [[nodiscard]] std::shared_ptr<std::function<void()>> enter(std::function<void()> stop);

private:
    std::vector<std::weak_ptr<std::function<void()>>> m_runs;
};

struct SandboxedCodeExecutorParts
{
    std::shared_ptr<runtime::ProcessRunner> processRunner;
    /// The sandbox program, beside the application's own.
    QString sandboxProgram;
    SandboxToolRunner runTool;
    SandboxCallGuard isGuarded;
    std::shared_ptr<runtime::Clock> clock;
    std::chrono::milliseconds timeout{std::chrono::seconds(30)};
    int maxToolCalls = 200;
    /// Where the run can be stopped from; none when nothing stops it but its time-out.
    std::shared_ptr<CodeRunScope> scope{};
};

/// Runs one model-written program in its own sandbox process, killed at the time limit or when
/// its scope stops it, and collects its logs, tool calls, charts, errors and return value. One
/// per run. The sandbox also ends itself a margin past the time limit, should this process fail
/// to kill it.
class SandboxedCodeExecutor final
{
public:
    explicit SandboxedCodeExecutor(SandboxedCodeExecutorParts parts);

    /// Never fails: a refusal, an error of the program, the time-out and a lost process are all
    /// inside the result.
    QCoro::Task<CodeExecutionResult> execute(QString code);

private:
    SandboxedCodeExecutorParts m_parts;
};

} // namespace tavrolo::agent_tools
