/*
 * Runs one program in a sandbox process and gathers what it did into a result. `execute` validates
 * the code, wraps it, connects the worker's signals, starts the process and then waits on a single
 * `Outcome`. The worker's end, the time-out and a stop from the scope compete to set that outcome,
 * while logs, charts and tool calls are added to the shared `RunState` as they arrive. Tool calls
 * are answered by coroutines of their own, which hold the state and may finish after the run has.
 */
#include "features/agent/tools/run_code/sandboxed_code_executor.h"

#include "common/json_member.h"
#include "common/json_text.h"
#include "core/scripting/sandbox_worker.h"
#include "features/agent/tools/run_code/code_validation.h"
#include "features/agent/tools/run_code/error_parser.h"
#include "features/agent/tools/run_code/sandbox_source.h"
#include "features/agent/tools/run_code/visualization_blocks.h"
#include "logging/log_manager.h"
#include "runtime/clock.h"
#include "runtime/one_shot.h"
#include "runtime/process_runner.h"
#include "runtime/tasks.h"

#include <QScopeGuard>

namespace tavrolo::agent_tools {
namespace {

using nlohmann::ordered_json;

// The sandbox's own clock ends a run this long after the executor's time-out would have.
constexpr std::chrono::seconds wallClockMargin{5};

// A run stopped through its scope has no kind of its own: it ends as `Disconnected`, with a detail
// that says it was stopped.
enum class OutcomeKind { Done, Failed, Timeout, Disconnected };

struct Outcome
{
    OutcomeKind kind = OutcomeKind::Failed;
    ordered_json returnValue{};
    QString detail{};
};

// What one run shares between its coroutine, the worker's signals and the tool calls still in
// flight, which may outlive the run.
struct RunState
{
    SandboxedCodeExecutorParts parts;
    SandboxSource source;
    CodeExecutionResult collected;
    // Counts refused calls as well as those that ran, so a program that keeps asking for a guarded
    // tool uses up its limit too.
    int toolCallsStarted = 0;
    std::shared_ptr<runtime::OneShot<Outcome>> outcome =
        std::make_shared<runtime::OneShot<Outcome>>();
    // Null until the code has passed validation. Declared last and so destroyed first: the
    // worker's slots hold a raw pointer to this state, and the other members must still exist
    // while the worker goes.
    std::unique_ptr<scripting::SandboxWorker> worker;
};

// Both lists grow together here, so the text and the structured form of one error stand at the
// same index.
void addError(RunState &state, const QString &text, StructuredError structured)
{
    state.collected.errors << text;
    state.collected.structuredErrors.push_back(std::move(structured));
}

// The text keeps the raw stack trace, whose lines count in the wrapped source. The structured
// error is given the program and the line offset as well, so that it can speak of the program's
// own lines.
void recordRemoteError(RunState &state, const QString &message, const QString &stackTrace)
{
    addError(state,
             QStringLiteral("Execution error:\n") + CodeValidation::enhanceCompileError(message)
                 + QStringLiteral("\nStack trace:\n") + stackTrace,
             ErrorParser::parseException(
                 message, stackTrace, state.source.code, state.source.lineOffset));
}

// A refused chart is reported among the errors but leaves the outcome alone, so the program runs
// on and may still finish normally.
void takeVisualization(RunState &state, const ordered_json &payload)
{
    if (const auto refused = validateVisualizationArtifact(payload)) {
        addError(state,
                 refused->message,
                 StructuredError{.type = ExecutionErrorType::ValidationError,
                                 .message = refused->message,
                                 .fixSuggestion = refused->hint,
                                 .metadata = ordered_json{{"source", "emit_visualization"}}});
        return;
    }
    state.collected.visualizations.push_back(payload);
}

// Measured on the steady clock, so a change of the system time during a tool call cannot distort
// its duration.
std::chrono::microseconds since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now()
                                                                 - start);
}

// A call refused before it reaches the registry; the program's exception carries `text`.
void refuseToolCall(RunState &state, std::int64_t id, ToolCallRecord record, const QString &text)
{
    record.error = text;
    // The record's tool name is read here, so this has to come before the record is moved into the
    // list. The failure must also be sent back under the call's `id`, as the program is waiting
    // for an answer to it.
    addError(state, text, ErrorParser::parseToolError(record.toolName, text, std::nullopt));
    state.collected.toolCalls.push_back(std::move(record));
    state.worker->sendToolFailure(id, text);
}

// Everything is taken by value because the coroutine outlives the signal that started it. Its
// share of the state keeps the worker alive until the answer is sent, even when the run has ended
// meanwhile.
QCoro::Task<void> answerToolCall(std::shared_ptr<RunState> state,
                                 std::int64_t id,
                                 QString name,
                                 ordered_json arguments)
{
    const auto started = std::chrono::steady_clock::now();
    ToolCallRecord record{.toolName = name, .arguments = arguments};
    // Counted before anything is awaited, so calls that overlap are held to the limit together.
    // With a limit of 200, the 200th call passes since 200 > 200 is false, and the 201st is
    // refused.
    if (++state->toolCallsStarted > state->parts.maxToolCalls) {
        refuseToolCall(*state,
                       id,
                       std::move(record),
                       QStringLiteral("Tool call limit of %1 reached for this run.")
                           .arg(state->parts.maxToolCalls));
        co_return;
    }
    // The guard is optional, and calling an empty `std::function` would throw; without one no tool
    // is refused here.
    if (state->parts.isGuarded && state->parts.isGuarded(name)) {
        refuseToolCall(*state,
                       id,
                       std::move(record),
                       QStringLiteral("This action needs confirmation; call ") + name
                           + QStringLiteral(" directly."));
        co_return;
    }
    logging::getLogger().debug(QStringLiteral("[run_code] Executing tool: ") + name);
    // Written out before the call because `arguments` is needed again afterwards: both failure
    // texts below end with it, so the model sees what it passed.
    const QString argumentsText = common::jsonValueText(arguments);
    agent::ToolExecutionResult result;
    try {
        // Named first: g++ 12 destroys a temporary inside a co_await expression twice.
        agent::ToolCall call{name, arguments};
        // Inside the `try` along with the await, so an exception thrown while the call is being
        // made is handled like one thrown while it runs.
        auto pending = state->parts.runTool(std::move(call));
        result = co_await std::move(pending);
    } catch (const std::exception &error) {
        const QString text = QStringLiteral("Tool ") + name + QStringLiteral(" threw: ")
                             + QString::fromLocal8Bit(error.what())
                             + QStringLiteral("\nStack trace:\n\nArguments: ") + argumentsText;
        record.error = text;
        record.executionTime = since(started);
        // The structured error gets the bare exception text, with the arguments as metadata; the
        // tool's name and the arguments are spelled out only in `text`.
        addError(*state,
                 text,
                 ErrorParser::parseToolError(
                     name,
                     QString::fromLocal8Bit(error.what()),
                     ordered_json{{"stack_trace", ""}, {"arguments", arguments}}));
        state->collected.toolCalls.push_back(std::move(record));
        state->worker->sendToolFailure(id, text);
        co_return;
    }
    record.executionTime = since(started);
    if (result.success()) {
        // A tool that left part of its result out says so; the model reads it with the logs.
        if (const auto *notice =
                result.metadata ? common::presentJsonMember(*result.metadata, "notice") : nullptr;
            notice && notice->is_string())
            state->collected.logs << name + QStringLiteral(": ")
                                         + QString::fromStdString(notice->get<std::string>());
        // Sent before it is kept: a result of several MiB is written once and moved, not copied.
        record.result = agent::ToolExecutionResult::makeJsonEncodable(std::move(result.result));
        state->worker->sendToolResult(id, *record.result);
        state->collected.toolCalls.push_back(std::move(record));
        co_return;
    }
    // The tool ran and reported a failure itself, so its metadata, which may explain it, is added
    // when there is some. The program's exception, the call's record and the error list all carry
    // this same text.
    QString text =
        QStringLiteral("Tool ") + name + QStringLiteral(" failed.\nError: ") + *result.error;
    if (result.metadata && !result.metadata->empty())
        text += QStringLiteral("\nMetadata: ") + common::jsonValueText(*result.metadata);
    text += QStringLiteral("\nArguments: ") + argumentsText;
    record.error = text;
    addError(*state, text, ErrorParser::parseToolError(name, *result.error, result.metadata));
    state->collected.toolCalls.push_back(std::move(record));
    state->worker->sendToolFailure(id, text);
}

// Has to run before the worker is started, or a signal sent early would find no receiver. Slots
// that only touch the state use the raw pointer; the tool slot needs shared ownership for its
// coroutine and gets it from a weak pointer. Capturing a shared one would make the state own a
// worker that owns the state, and neither would ever be freed.
void connectWorker(const std::shared_ptr<RunState> &state)
{
    scripting::SandboxWorker *worker = state->worker.get();
    RunState *run = state.get();
    // The state owns the worker, so these never outlive it; a tool call keeps the state alive.
    const std::weak_ptr<RunState> weak = state;
    QObject::connect(worker, &scripting::SandboxWorker::logged, worker, [run](const QString &text) {
        run->collected.logs << text;
    });
    QObject::connect(worker,
                     &scripting::SandboxWorker::visualized,
                     worker,
                     [run](const ordered_json &payload) { takeVisualization(*run, payload); });
    QObject::connect(worker,
                     &scripting::SandboxWorker::toolRequested,
                     worker,
                     [weak](std::int64_t id, const QString &name, const ordered_json &arguments) {
                         // The lock fails once the state is being destroyed; the request is then
                         // dropped, as there is no run left to answer.
                         if (const auto locked = weak.lock())
                             runtime::fireAndForget(answerToolCall(locked, id, name, arguments),
                                                    QStringLiteral("run_code tool call"));
                     });
    const auto failed = [run](const QString &message, const QString &stackTrace) {
        // The error is recorded before the outcome is set, because setting it releases `execute`,
        // which then copies the collected result.
        recordRemoteError(*run, message, stackTrace);
        run->outcome->set(Outcome{OutcomeKind::Failed});
    };
    QObject::connect(worker, &scripting::SandboxWorker::compileFailed, worker, failed);
    QObject::connect(worker, &scripting::SandboxWorker::runtimeFailed, worker, failed);
    QObject::connect(
        worker, &scripting::SandboxWorker::finished, worker, [run](const ordered_json &value) {
            run->outcome->set(Outcome{OutcomeKind::Done, value});
        });
    QObject::connect(worker, &scripting::SandboxWorker::lost, worker, [run](const QString &detail) {
        run->outcome->set(Outcome{OutcomeKind::Disconnected, {}, detail});
    });
}

// Adds what only the end of the run can tell. `Failed` has no branch because its error was
// recorded when the worker's signal came in.
void recordEnd(RunState &state, const Outcome &outcome)
{
    if (outcome.kind == OutcomeKind::Timeout) {
        addError(state,
                 QStringLiteral("Code execution timed out after 30s, possible infinite loop."),
                 ErrorParser::parseValidationError(
                     QStringLiteral("Code execution timed out after 30s")));
    } else if (outcome.kind == OutcomeKind::Disconnected) {
        const QString lost = QStringLiteral("Sandboxed worker terminated unexpectedly.");
        // The detail goes into the text only. A stopped run reads "Sandboxed worker terminated
        // unexpectedly: the run was stopped", while its structured message ends at "unexpectedly."
        addError(state,
                 outcome.detail.isEmpty()
                     ? lost
                     : QStringLiteral("Sandboxed worker terminated unexpectedly: ")
                           + outcome.detail,
                 StructuredError{.type = ExecutionErrorType::RuntimeError, .message = lost});
    } else if (outcome.kind == OutcomeKind::Done) {
        state.collected.returnValue = outcome.returnValue;
    }
}

// A stopped run is decided as lost, and its process killed now rather than when the coroutine
// resumes.
std::shared_ptr<std::function<void()>> enterScope(const std::shared_ptr<RunState> &state)
{
    if (!state->parts.scope)
        return nullptr;
    // The callback holds the state weakly, so being registered does not prolong a run. The outcome
    // is set before the kill, so that a loss reported because of the kill cannot take its place.
    // If another outcome came first, nothing is done here and `execute` kills the process as it
    // leaves.
    return state->parts.scope->enter([weak = std::weak_ptr<RunState>(state)] {
        const auto locked = weak.lock();
        if (!locked
            || !locked->outcome->set(
                Outcome{OutcomeKind::Disconnected, {}, QStringLiteral("the run was stopped")}))
            return;
        locked->worker->kill();
    });
}

} // namespace

void CodeRunScope::stopAll()
{
    // A stop may end its run's registration, or start another one, while this goes.
    const auto runs = std::exchange(m_runs, {});
    for (const auto &run : runs) {
        // A handle that cannot be locked belongs to a run that has already ended. Locking also
        // keeps the function alive while it is being called, even if the run drops its handle in
        // the middle of it.
        if (const auto stop = run.lock())
            (*stop)();
    }
}

std::shared_ptr<std::function<void()>> CodeRunScope::enter(std::function<void()> stop)
{
    // Ended runs leave expired entries behind, and clearing them on each entry keeps the list from
    // growing with every run. Nobody has to unregister: letting go of the returned handle is
    // enough.
    std::erase_if(m_runs, [](const auto &run) { return run.expired(); });
    auto handle = std::make_shared<std::function<void()>>(std::move(stop));
    m_runs.push_back(handle);
    return handle;
}

SandboxedCodeExecutor::SandboxedCodeExecutor(SandboxedCodeExecutorParts parts)
    : m_parts(std::move(parts))
{
    if (!m_parts.clock)
        m_parts.clock = runtime::Clock::shared();
}

QCoro::Task<CodeExecutionResult> SandboxedCodeExecutor::execute(QString code)
{
    auto state = std::make_shared<RunState>();
    state->parts = m_parts;
    // Kept for the refusal path, where the program is never wrapped; after validation the wrapped
    // source replaces it.
    state->source.code = code;
    if (const auto refused = CodeValidation::validateCode(code)) {
        addError(*state, refused->message, ErrorParser::parseValidationError(refused->message));
        co_return state->collected;
    }
    state->source = wrapCodeWithBridges(code);
    logging::getLogger().debug(QStringLiteral("[run_code] Starting the sandbox process"));
    state->worker =
        std::make_unique<scripting::SandboxWorker>(m_parts.processRunner, m_parts.sandboxProgram);
    connectWorker(state);
    // Done, failed, timed out, stopped or lost, the process is not trusted to end by itself.
    const auto kill = qScopeGuard([worker = state->worker.get()] { worker->kill(); });
    // The handle must stay in a named variable until the run ends, since `stopAll` cannot reach
    // the run without it. Being declared after the kill guard, it is released before the guard
    // fires.
    const auto registration = enterScope(state);
    // With the default limit of 30 s the sandbox is given 35 s, so the time-out set below normally
    // decides first and the run is reported as timed out, not as lost.
    state->worker->start(state->source.source, m_parts.timeout + wallClockMargin);
    // Given the outcome and not the whole state, so a timer that is still pending has no need to
    // keep the worker and the collected result alive.
    runtime::OneShot<Outcome>::timeOutAfter(
        state->outcome, m_parts.clock, m_parts.timeout, Outcome{OutcomeKind::Timeout});
    const Outcome outcome = co_await runtime::OneShot<Outcome>::wait(state->outcome);
    recordEnd(*state, outcome);
    // Copied, not moved: a tool call still in flight may hold the state and append to it. Whatever
    // it adds after this point does not reach the caller.
    co_return state->collected;
}

} // namespace tavrolo::agent_tools
