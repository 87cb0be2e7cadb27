#pragma once

#include "core/scripting/custom_script_evaluator.h"
#include "runtime/runtime_fwd.h"

#include <memory>

namespace tavrolo::custom_scripting {

/// Runs user scripts in the interpreter, each run on a program thread of its own under the
/// script's time limit; at the limit the run is stopped, its later tool calls are dropped and
/// its result is ignored. Data tools are reached through the registered agent tool executor,
/// looked up for every run. No operation throws: every failure is a formatted error text of the
/// result.
class ScriptEvaluator final : public scripting::CustomScriptEvaluator
{
public:
    /// `registry` outlives the evaluator and every run it starts.
    ScriptEvaluator(runtime::ServiceRegistry &registry, std::shared_ptr<runtime::Clock> clock);
    ~ScriptEvaluator() override;

    /// The parameters with every used metric they lack as 0.0, and the script's result entries
    /// over them; a value that is not a map comes as "result".
    QCoro::Task<scripting::ScriptRunResult> evaluateSingle(scripting::CustomTavroloScript script,
                                                           nlohmann::ordered_json map) override;

    /// A date script on the day maps sorted by date, used metrics they lack as 0.0; its value
    /// is the map or the list of maps the script returns, an empty map after a failure.
    QCoro::Task<scripting::ScriptRunResult>
    evaluateDateScript(scripting::CustomTavroloScript script,
                       nlohmann::ordered_json history) override;

    /// One run per parameter map; the value lists one output map per parameter map, without the
    /// script's entries where its run failed.
    QCoro::Task<scripting::ScriptRunResult>
    evaluateSessionScript(scripting::CustomTavroloScript script,
                          nlohmann::ordered_json parameters,
                          nlohmann::ordered_json preCalculated) override;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace tavrolo::custom_scripting
