#pragma once

#include "common/result.h"
#include "interpreter/runtime.h"
#include "runtime/clock.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>

namespace tavrolo::scripting {

/// One call of a compiled program.
struct ScriptCall
{
    interpreter::Program program;
    QString libraryUri;
    QString function;
    std::vector<interpreter::Value> arguments;
    interpreter::RunLimits limits;
};

/// Why a call gave no value.
struct ScriptFailure
{
    interpreter::RuntimeError error;
    /// The time limit passed first; `error` then reads "timed out".
    bool timedOut = false;
};

using ScriptResult = common::Result<interpreter::Value, ScriptFailure>;

/// The answer of a host call run on the GUI thread: a value, or the message of the exception the
/// program receives.
using HostAnswer = common::Result<nlohmann::ordered_json, QString>;
/// A host call that needs the application (a tool); its arguments arrive as host values.
using GuiHostCall = std::function<QCoro::Task<HostAnswer>(nlohmann::ordered_json arguments)>;

/// The state one call shares between its program thread and the GUI thread.
class ScriptRun final
{
public:
    ScriptRun();

    /// A host function whose work runs on the GUI thread: the program gets a future that the
    /// answer completes. Once the run is stopped, a call still waiting is dropped before `call`.
    [[nodiscard]] interpreter::Value postedHostFunction(QString name, GuiHostCall call) const;

    [[nodiscard]] const std::shared_ptr<std::atomic<bool>> &abortFlag() const { return m_abort; }

private:
    friend class ScriptRunner;
    std::shared_ptr<std::atomic<bool>> m_abort;
    QPointer<QObject> m_gui;
};

/// Runs calls of compiled programs off the GUI thread, each under a time limit on the clock; at
/// the limit the run is stopped through its abort flag and ends timed out. None is left running:
/// destroying the runner stops and joins every run.
class ScriptRunner final : public QObject
{
    Q_OBJECT

public:
    static constexpr runtime::Milliseconds defaultTimeLimit{5000};

    explicit ScriptRunner(std::shared_ptr<runtime::Clock> clock, QObject *parent = nullptr);
    ~ScriptRunner() override;

    /// A run whose posted host functions answer on this runner's thread.
    [[nodiscard]] std::shared_ptr<ScriptRun> prepare();

    /// Calls `call` for `run`; a returned future is awaited on the program thread.
    QCoro::Task<ScriptResult> run(std::shared_ptr<ScriptRun> run,
                                  ScriptCall call,
                                  runtime::Milliseconds timeLimit = defaultTimeLimit);

private:
    std::shared_ptr<runtime::Clock> m_clock;
    QThreadPool m_threads;
    std::vector<std::weak_ptr<std::atomic<bool>>> m_running;
};

} // namespace tavrolo::scripting
