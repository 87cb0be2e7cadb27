/*
 * Reads a session by id, turns it into a JSON map and lets the user's session scripts rewrite that
 * map one after another. Trouble with the scripts does not fail the read: script errors and
 * standard exceptions are logged, and the caller still gets a map. An unknown id gives no value,
 * and no script runs.
 */
#include "features/training/data/queries/get_session_by_id_as_map.h"

#include "common/json_array_of.h"
#include "core/scripting/custom_script_evaluator.h"
#include "features/training/data/queries/session_scripts.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"

namespace tavrolo::training {

namespace {

using Json = nlohmann::ordered_json;

QString quoted(const QString &name)
{
    return u'"' + name + u'"';
}

// Takes the id and the map by value, so the coroutine owns them across its suspensions.
QCoro::Task<Json> applyScripts(runtime::ServiceRegistry &registry, QString sessionId, Json map)
{
    // Both services are needed; with either one absent the map goes back unchanged.
    if (!registry.isRegistered<AbstractCustomScriptRepository>()
        || !registry.isRegistered<scripting::CustomScriptEvaluator>()) {
        co_return map;
    }
    auto &log = logging::getLogger();
    QString failure;
    try {
        const auto repository = registry.find<AbstractCustomScriptRepository>();
        const auto evaluator = registry.find<scripting::CustomScriptEvaluator>();
        std::vector<CustomTavroloScript> scripts;
        std::vector<CustomTavroloScript> stored = co_await repository->getScripts();
        for (CustomTavroloScript &script : stored) {
            // Scripts of other types are skipped; the rest keep the order in which the repository
            // returned them.
            if (script.type == ScriptType::Session) {
                scripts.push_back(std::move(script));
            }
        }
        if (!scripts.empty()) {
            log.debug(QStringLiteral("Found %1 session scripts to apply for session %2.")
                          .arg(scripts.size())
                          .arg(sessionId));
        }
        for (const CustomTavroloScript &script : scripts) {
            const QString label =
                quoted(script.name) + QStringLiteral(" (id: ") + script.id + QStringLiteral(")");
            log.debug(QStringLiteral("Applying script ") + label + QStringLiteral(" to session ")
                      + sessionId + u'.');
            // Each script gets the map as the earlier ones left it, so their order can change the
            // result.
            ScriptRunResult run = co_await evaluator->evaluateSingle(script, map);
            if (!run.errors.isEmpty()) {
                log.error(QStringLiteral("Errors applying script ") + label
                          + QStringLiteral(" to session ") + sessionId + QStringLiteral(": ")
                          + run.errors.join(QStringLiteral(", ")));
                map["_script_processing_errors_" + script.name.toStdString()] =
                    common::jsonArrayOf<Json>(run.errors, &QString::toStdString);
            }
            // Only an object may replace the map. A script that returns a number or an array, for
            // instance, is logged and the next one continues with the map from before.
            if (run.value.is_object()) {
                map = std::move(run.value);
            } else {
                log.warning(QStringLiteral("Script ") + label
                            + QStringLiteral(" did not return a Map as expected. Actual type: ")
                            + QString::fromUtf8(run.value.type_name()));
            }
        }
    } catch (const std::exception &error) {
        // An exception ends the loop, so the remaining scripts do not run, but what earlier
        // scripts changed is still in the map. Exceptions not derived from std::exception pass on
        // to the caller.
        failure = QString::fromUtf8(error.what());
    }
    if (!failure.isEmpty()) {
        log.error(QStringLiteral("Error applying custom scripts to session ") + sessionId
                  + QStringLiteral(": ") + failure);
        // Leaves a trace in the returned map itself, so its reader can tell that script processing
        // broke off.
        map["_script_processing_error_general"] = failure.toStdString();
    }
    co_return map;
}

} // namespace

QCoro::Task<std::optional<Json>> getTrainingSessionByIdAsMap(SessionReadContext context, QString id)
{
    const std::optional<TrainingSession> session = co_await getTrainingSessionById(context, id);
    if (!session) {
        logging::getLogger().info(QStringLiteral("Training session with id ") + id
                                  + QStringLiteral(" not found."));
        co_return std::nullopt;
    }
    co_return co_await applyScripts(
        context.registry, session->id(), session->toMapDomainPrefixed());
}

} // namespace tavrolo::training
