#include "core/scripting/script_runner.h"

#include "interpreter/json_values.h"
#include "runtime/tasks.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace tavrolo::scripting {
namespace {

using interpreter::ConversionMode;
using interpreter::FutureValue;
using interpreter::Value;

QCoro::Task<void> answerHostCall(GuiHostCall call,
                                 nlohmann::ordered_json arguments,
                                 std::shared_ptr<FutureValue> future,
                                 std::shared_ptr<std::atomic<bool>> abort)
{
    const HostAnswer answer = co_await call(std::move(arguments));
    if (abort->load())
        co_return;
    if (answer)
        future->complete(interpreter::valueFromJson(*answer, ConversionMode::Tool));
    else
        future->fail(Value::ofObject(QStringLiteral("Exception"), answer.error()), {});
}

// Waits on the program thread for a future the call returned, as long as the run goes on.
ScriptResult settle(Value value, const std::atomic<bool> &abort)
{
    FutureValue *future = value.future();
    if (!future)
        return value;
    std::unique_lock lock(future->mutex);
    while (!future->done) {
        if (abort.load())
            return common::Failure{ScriptFailure{{QStringLiteral("aborted"), {}, true}, false}};
        future->completed.wait_for(lock, std::chrono::milliseconds(1));
    }
    if (future->failed)
        return common::Failure{
            ScriptFailure{{future->result.text(), future->stackTrace, false}, false}};
    return future->result;
}

ScriptResult callOnProgramThread(ScriptCall call, std::shared_ptr<std::atomic<bool>> abort)
{
    call.limits.abort = abort;
    interpreter::Runtime runtime(std::move(call.program), call.limits);
    auto result = runtime.call(call.libraryUri, call.function, call.arguments);
    if (!result)
        return common::Failure{ScriptFailure{result.error(), false}};
    return settle(*result, *abort);
}

} // namespace

ScriptRun::ScriptRun()
    : m_abort(std::make_shared<std::atomic<bool>>(false))
{}

Value ScriptRun::postedHostFunction(QString name, GuiHostCall call) const
{
    return Value::ofHostFunction(
        name,
        [call = std::move(call), abort = m_abort, gui = m_gui](const std::vector<Value> &args) {
            auto future = std::make_shared<FutureValue>();
            // Converted here: the program's values are only read on its own thread.
            nlohmann::ordered_json arguments = nlohmann::ordered_json::array();
            for (const Value &argument : args)
                arguments.push_back(interpreter::jsonFromValue(argument));
            QMetaObject::invokeMethod(
                gui.data(),
                [call, arguments = std::move(arguments), future, abort]() mutable {
                    if (abort->load())
                        return;
                    runtime::fireAndForget(
                        answerHostCall(call, std::move(arguments), future, abort),
                        QStringLiteral("script host call"));
                },
                Qt::QueuedConnection);
            return Value::ofFuture(future);
        });
}

ScriptRunner::ScriptRunner(std::shared_ptr<runtime::Clock> clock, QObject *parent)
    : QObject(parent)
    , m_clock(std::move(clock))
{}

ScriptRunner::~ScriptRunner()
{
    for (const auto &running : m_running) {
        if (const auto abort = running.lock())
            abort->store(true);
    }
    m_threads.waitForDone();
}

std::shared_ptr<ScriptRun> ScriptRunner::prepare()
{
    auto run = std::make_shared<ScriptRun>();
    run->m_gui = this;
    return run;
}

QCoro::Task<ScriptResult>
ScriptRunner::run(std::shared_ptr<ScriptRun> run, ScriptCall call, runtime::Milliseconds timeLimit)
{
    const std::shared_ptr<std::atomic<bool>> abort = run->m_abort;
    std::erase_if(m_running, [](const auto &running) { return running.expired(); });
    m_running.push_back(abort);
    auto timedOut = std::make_shared<bool>(false);
    const std::shared_ptr<runtime::Clock> clock = m_clock;
    const int timer = clock->startTimer(timeLimit, [abort, timedOut] {
        *timedOut = true;
        abort->store(true);
    });
    QFuture<ScriptResult> done =
        QtConcurrent::run(&m_threads, callOnProgramThread, std::move(call), abort);
    ScriptResult result = co_await done;
    clock->cancelTimer(timer);
    if (*timedOut)
        co_return common::Failure{ScriptFailure{{QStringLiteral("timed out"), {}, true}, true}};
    co_return result;
}

} // namespace tavrolo::scripting
