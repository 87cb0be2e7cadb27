/*
 * Runs the script editor's test runs, saves and deletes, and reads the stored session a test can
 * use. executeScript hands a renamed copy of the script to runTest, which checks the parameters
 * and branches by script type into a session run or a date run, both through an evaluator made for
 * that run. Exceptions from a run are turned into an error result there, while saveScript and
 * deleteScript pass on the failures their use cases return. The methods copy the members they need
 * into locals before they first suspend, and later steps use those copies.
 */
#include "features/custom_scripting/settings_custom_scripts_page_controller.h"

#include "core/metric_query/value_json.h"
#include "data/database/tavrolo_database.h"
#include "features/custom_metrics/custom_metric_name_utils.h"
#include "features/custom_metrics/temporal_custom_metric_evaluator.h"
#include "features/custom_scripting/custom_script_use_cases.h"
#include "features/custom_scripting/session_map_values.h"
#include "features/training/data/queries/get_sessions.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QUuid>

namespace tavrolo::custom_scripting {

namespace {

using custom_metrics::CustomMetricNameUtils;
using custom_metrics::TemporalCustomMetricEvaluator;
using training::CustomTavroloScript;
using training::ScriptRunResult;
using Json = nlohmann::ordered_json;

// Refusals have the same shape as a finished run, an empty object as value and one error text, so
// the caller reads every outcome from one type.
ScriptRunResult refusedRun(QString error)
{
    return {.value = Json::object(), .errors = {std::move(error)}, .logs = {}};
}

CustomTavroloScript testCopyOf(const CustomTavroloScript &script)
{
    // The new UUID gives each test run an id of its own, apart from the stored script's. Members
    // not named here keep their defaults instead of the script's settings.
    return {.id = QStringLiteral("test_") + QUuid::createUuid().toString(QUuid::WithoutBraces),
            .name = script.name,
            .type = script.type,
            .source = script.source,
            .usedMetrics = script.usedMetrics,
            .resultQuerableVariables = script.resultQuerableVariables};
}

QStringList customMetricDependencies(const CustomTavroloScript &script)
{
    QStringList dependencies;
    for (const QString &metric : script.usedMetrics) {
        if (CustomMetricNameUtils::isCustomMetric(metric))
            dependencies.append(metric);
    }
    return dependencies;
}

// Serves the log only and leaves the result as it is. Nothing is logged unless the run had no
// errors and returned a non-empty array whose first element is an object; that first row alone is
// examined.
void logResolvedDependencies(const QStringList &dependencies, const ScriptRunResult &result)
{
    if (!result.errors.isEmpty() || !result.value.is_array() || result.value.empty()
        || !result.value.front().is_object()) {
        return;
    }
    const Json &first = result.value.front();
    QStringList resolved;
    for (const QString &dependency : dependencies) {
        // A metric counts as resolved when the row holds it under its full name or under the name
        // without the custom-metric prefix.
        if (first.contains(dependency.toStdString())
            || first.contains(CustomMetricNameUtils::withoutPrefix(dependency).toStdString())) {
            resolved.append(dependency);
        }
    }
    logging::getLogger().info(QStringLiteral("Resolved dependencies: ") + resolved.join(u", "));
}

QCoro::Task<ScriptRunResult>
runSessionTest(runtime::ServiceRegistry *registry, CustomTavroloScript copy, Json session)
{
    // The session is this coroutine's own copy, so the added keys do not reach the caller's map. A
    // value that is neither an object nor null makes this indexing throw, which executeScript
    // reports as an error.
    session["test_mode"] = true;
    session["execution_time"] = common::DateTime::now().toIso8601String().toStdString();
    // Before the day's values are added: the session's own values are the ones it is to see.
    addSessionOwnValues(session, copy.usedMetrics);
    // Collected before the copy is moved into the evaluator below, since the list is needed again
    // once the run is over.
    const QStringList dependencies = customMetricDependencies(copy);
    if (!dependencies.isEmpty()) {
        logging::getLogger().info(QStringLiteral("Script has custom metric dependencies: ")
                                  + dependencies.join(u", "));
    }
    const TemporalCustomMetricEvaluator evaluator(*registry);
    auto rows = std::make_shared<metric_query::Rows>();
    // The evaluator works on rows, so the one session becomes a list of one. It is converted after
    // the additions above, which puts the test keys and the session's own values in the row.
    rows->push_back(metric_query::rowFromJson(session));
    auto running = evaluator.evaluateScriptReturningMapOnParameters(std::move(copy), rows);
    // The evaluator is a local of this coroutine and so lives until the awaited run has finished.
    ScriptRunResult result = co_await std::move(running);
    if (!dependencies.isEmpty())
        logResolvedDependencies(dependencies, result);
    co_return result;
}

QCoro::Task<ScriptRunResult> runDateTest(runtime::ServiceRegistry *registry,
                                         CustomTavroloScript copy,
                                         common::DateTime start,
                                         common::DateTime end)
{
    const TemporalCustomMetricEvaluator evaluator(*registry);
    auto running = evaluator.evaluateScriptForDateRange(std::move(copy), {start, end});
    co_return co_await std::move(running);
}

QCoro::Task<ScriptRunResult> runTest(runtime::ServiceRegistry *registry,
                                     CustomTavroloScript script,
                                     ScriptTestParameters parameters)
{
    CustomTavroloScript copy = testCopyOf(script);
    // Each type reads only its own parameters: a session script ignores the dates, and a date
    // script ignores a picked session.
    if (copy.type == training::ScriptType::Session) {
        if (!parameters.selectedSession)
            co_return refusedRun(QStringLiteral("No training session selected for testing"));
        co_return co_await runSessionTest(
            registry, std::move(copy), std::move(*parameters.selectedSession));
    }
    if (!parameters.startDate || !parameters.endDate) {
        co_return refusedRun(
            QStringLiteral("Date range not properly configured for date-type script testing"));
    }
    // Equal start and end pass this check; only an end before the start is refused.
    if (*parameters.endDate < *parameters.startDate)
        co_return refusedRun(QStringLiteral("End date must be after start date"));
    co_return co_await runDateTest(
        registry, std::move(copy), *parameters.startDate, *parameters.endDate);
}

} // namespace

// The use cases may be missing from the registry, which leaves a null pointer that saveScript and
// deleteScript test for. As the lookup happens once, one registered later is not picked up.
SettingsCustomScriptsPageController::SettingsCustomScriptsPageController(
    runtime::ServiceRegistry &registry)
    : m_registry(&registry)
    , m_save(registry.tryFind<SaveCustomScriptUseCase>())
    , m_delete(registry.tryFind<DeleteCustomScriptUseCase>())
{}

QCoro::Task<ScriptRunResult>
SettingsCustomScriptsPageController::executeScript(CustomTavroloScript script,
                                                   ScriptTestParameters parameters)
{
    // From here on the coroutine touches no member, so a suspended run depends on the registry
    // staying alive and not on this controller.
    runtime::ServiceRegistry *registry = m_registry;
    QString failure;
    try {
        auto running = runTest(registry, std::move(script), std::move(parameters));
        // The await has to stay inside the try block, because an exception thrown while the run is
        // suspended and resumed surfaces here and not at the call that started it.
        co_return co_await std::move(running);
    } catch (...) {
        // Only the text leaves the handler; logging and the error result follow once the exception
        // has been dealt with.
        failure = runtime::errorMessage();
    }
    logging::getLogger().error(QStringLiteral("Error executing script in settings: ") + failure,
                               failure);
    co_return refusedRun(QStringLiteral("Error executing script: ") + failure);
}

QCoro::Task<common::Result<void, QString>>
SettingsCustomScriptsPageController::saveScript(CustomTavroloScript script)
{
    // The local shared pointer keeps the use case alive across the await, even if the controller
    // is destroyed meanwhile.
    const std::shared_ptr<SaveCustomScriptUseCase> save = m_save;
    QString failure;
    if (!save) {
        failure = QStringLiteral("Failed to save script: no script store");
    } else {
        SaveCustomScriptParams params{.name = script.name,
                                      .source = script.source,
                                      .type = script.type,
                                      .usedMetrics = script.usedMetrics,
                                      .resultQuerableVariables = script.resultQuerableVariables};
        auto saving = save->call(std::move(params));
        const auto saved = co_await std::move(saving);
        if (saved)
            co_return common::noValueSuccess;
        // Both ways to fail meet below, so each is logged and gets the prefix: a missing use case
        // reads "Exception: Failed to save script: no script store".
        failure = saved.error().message;
    }
    logging::getLogger().error(QStringLiteral("Error saving script in settings: ") + failure,
                               failure);
    co_return common::Failure<QString>{QStringLiteral("Exception: ") + failure};
}

QCoro::Task<common::Result<void, QString>>
SettingsCustomScriptsPageController::deleteScript(QString id)
{
    // Held locally for the same reason as in saveScript: the use case must outlive the suspended
    // call.
    const std::shared_ptr<DeleteCustomScriptUseCase> remove = m_delete;
    QString failure;
    if (!remove) {
        failure = QStringLiteral("Failed to delete script: no script store");
    } else {
        auto deleting = remove->call(DeleteCustomScriptParams{std::move(id)});
        const auto deleted = co_await std::move(deleting);
        if (deleted)
            co_return common::noValueSuccess;
        // The use case's own message is kept, and the prefix is added once, in the shared failure
        // path below.
        failure = deleted.error().message;
    }
    logging::getLogger().error(QStringLiteral("Error deleting script in settings: ") + failure,
                               failure);
    co_return common::Failure<QString>{QStringLiteral("Exception: ") + failure};
}

QCoro::Task<std::optional<nlohmann::ordered_json>>
SettingsCustomScriptsPageController::readTestSession(QString id)
{
    runtime::ServiceRegistry *registry = m_registry;
    const auto database = registry->tryFind<database::TavroloDatabase>();
    // A missing database and an unknown id give the same empty answer, so the caller cannot tell
    // them apart. Nothing is caught in this method: whatever the query throws reaches the awaiting
    // caller.
    if (!database)
        co_return std::nullopt;
    // The search's hit is a summary; the script is to see the session as it is stored.
    auto reading = training::getTrainingSessionById({*database, *registry}, std::move(id));
    const std::optional<training::TrainingSession> session = co_await std::move(reading);
    if (!session)
        co_return std::nullopt;
    // The domain-prefixed map can be passed on as selectedSession of a test run, where
    // addSessionOwnValues fills in the shorter training keys.
    co_return session->toMapDomainPrefixed();
}

} // namespace tavrolo::custom_scripting
