/*
 * Builds the script editor's controller on real parts for tests: the store, the save and delete
 * use cases and the interpreter, joined through a service registry of the test's own. Scripts go
 * in through run(), pass the controller and reach a wrapper that counts the request before the
 * interpreter carries it out. A test can thus check the result of a run and also whether a run was
 * asked for at all.
 */
#pragma once

#include "core/metric_query/metric_query_cache.h"
#include "custom_script_fixture.h"
#include "features/custom_scripting/custom_script_use_cases.h"
#include "features/custom_scripting/script_evaluator.h"
#include "features/custom_scripting/settings_custom_scripts_page_controller.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"

namespace tavrolo::custom_scripting::testing {

using training::CustomTavroloScript;
using training::ScriptRunResult;
using training::ScriptType;
using Json = nlohmann::ordered_json;

/// The interpreter's evaluator, counting the runs it is asked for.
class CountingEvaluator final : public scripting::CustomScriptEvaluator
{
public:
    // The clock is created here and handed to nobody else, so it stands still and a script's time
    // limit cannot run out in these tests.
    CountingEvaluator(runtime::ServiceRegistry &registry, int &runs)
        : m_evaluator(registry, std::make_shared<runtime::ManualClock>())
        , m_runs(runs)
    {}

    // A plain function that returns the inner task, not a coroutine, so the count rises at the
    // call itself and includes runs that later fail.
    QCoro::Task<ScriptRunResult> evaluateSingle(CustomTavroloScript script, Json map) override
    {
        ++m_runs;
        return m_evaluator.evaluateSingle(std::move(script), std::move(map));
    }

    QCoro::Task<ScriptRunResult> evaluateDateScript(CustomTavroloScript script,
                                                    Json history) override
    {
        ++m_runs;
        return m_evaluator.evaluateDateScript(std::move(script), std::move(history));
    }

    // A whole batch counts as one run, however many parameter maps it holds.
    QCoro::Task<ScriptRunResult>
    evaluateSessionScript(CustomTavroloScript script, Json parameters, Json pre) override
    {
        ++m_runs;
        return m_evaluator.evaluateSessionScript(
            std::move(script), std::move(parameters), std::move(pre));
    }

private:
    ScriptEvaluator m_evaluator;
    // Refers to the fixture's counter, so tests read the number there without reaching into the
    // evaluator.
    int &m_runs;
};

/// The script editor's controller over the real scripts store and use cases, with the
/// interpreter's evaluator.
class ScriptEditorServicesTest : public CustomScriptStoreTest
{
protected:
    // The cache goes into the process-wide registry and the other services into the fixture's own.
    // The controller is made last, because the registry is all it receives and its services have
    // to be in place by then.
    ScriptEditorServicesTest()
    {
        runtime::ServiceRegistry::instance().put<metric_query::MetricQueryCache>(m_cache);
        m_registry.put<training::AbstractCustomScriptRepository>(m_store);
        m_registry.put<custom_metrics::AbstractCustomMetricRepository>(m_metrics);
        m_registry.put(std::make_shared<SaveCustomScriptUseCase>(m_store, m_store, m_policy));
        m_registry.put(std::make_shared<DeleteCustomScriptUseCase>(m_store, m_store, m_policy));
        // The interface is named explicitly because services are found by type; otherwise the
        // object would be filed under its concrete class.
        m_registry.put<scripting::CustomScriptEvaluator>(
            std::make_shared<CountingEvaluator>(m_registry, m_runs));
        m_controller = std::make_unique<SettingsCustomScriptsPageController>(m_registry);
    }

    ~ScriptEditorServicesTest() override
    {
        (void)runtime::ServiceRegistry::instance().remove<metric_query::MetricQueryCache>();
    }

    // Goes through the controller rather than the evaluator, so whatever the controller does
    // around a run is tested too.
    ScriptRunResult run(const CustomTavroloScript &script, ScriptTestParameters parameters)
    {
        return awaitTask(m_controller->executeScript(script, std::move(parameters)));
    }

    // The source has to declare a function called name, or the run ends in a compile error. The id
    // is the same for each script made here, and the timeout and used metrics keep their defaults.
    static CustomTavroloScript script(const char *name, ScriptType type, const char *source)
    {
        return {.id = QStringLiteral("edited"),
                .name = QString::fromUtf8(name),
                .type = type,
                .source = QString::fromUtf8(source),
                .resultQuerableVariables = {resultVariable("custom.result")}};
    }

    std::shared_ptr<metric_query::MetricQueryCache> m_cache =
        std::make_shared<metric_query::MetricQueryCache>(std::make_shared<runtime::ManualClock>());
    std::shared_ptr<const usecases::StorageSyncPolicy> m_policy =
        std::make_shared<const usecases::StorageSyncPolicy>(nullptr, nullptr);
    runtime::ServiceRegistry m_registry;
    int m_runs = 0;
    // A pointer because it can be built only after the registrations in the constructor body.
    // Being the last member, it is destroyed first, while the registry still exists.
    std::unique_ptr<SettingsCustomScriptsPageController> m_controller;
};

} // namespace tavrolo::custom_scripting::testing
