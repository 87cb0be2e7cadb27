/*
 * Sends one request for the exercises, checks the answer, reads the ids already in the database,
 * and then parses and saves the exercises one at a time. Control passes through coroutines that
 * are awaited in turn, so references to the caller's locals stay valid while a callee is
 * suspended. The set of handled ids starts with the stored ones and grows with each parsed
 * exercise. Errors after the client lookup end in an empty or shortened list, not in an exception.
 */
#include "features/training/polar_import/polar_json_sync.h"

#include "data/database/tavrolo_database.h"
#include "features/training/backend_error/api_error.h"
#include "features/training/model/training_session.h"
#include "features/training/polar_import/polar_exercise_parser.h"
#include "http/http_client.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"

#include <QSet>

#include <exception>

namespace tavrolo::polar_import {

namespace {

const QString kFailure = QStringLiteral("Failed to sync recent polar jsons");

QCoro::Task<QSet<QString>> storedPolarIds(database::TavroloDatabase &database)
{
    // Built outside the coroutine expression: g++ 12 rejects string literals in its frame.
    std::vector<database::SqlValue> args{QString::fromLatin1("polar")};
    QString sql = QString::fromLatin1("SELECT id FROM training_sessions WHERE integration = ?");
    const auto rows = co_await database.customSelect(std::move(sql), std::move(args));
    QSet<QString> ids;
    const QString idColumn = QString::fromLatin1("id");
    for (const auto &row : rows) {
        // A row whose id is not held as text is passed over.
        if (const auto *id = std::get_if<QString>(&row.value(idColumn)))
            ids.insert(*id);
    }
    co_return ids;
}

http::HttpRequest exercisesRequest()
{
    http::HttpRequest request;
    request.path = QStringLiteral("/api/polar/proxy/v3/exercises");
    request.query = {{QStringLiteral("samples"), QStringLiteral("true")},
                     {QStringLiteral("zones"), QStringLiteral("true")},
                     {QStringLiteral("route"), QStringLiteral("true")}};
    return request;
}

// The label serves both the log and the check against handled ids. An exercise without a text id
// gets the placeholder and is left for the parser, which requires the id, to reject.
QString exerciseLabel(const nlohmann::ordered_json &exercise)
{
    const auto id = exercise.is_object() ? exercise.find("id") : exercise.end();
    return id != exercise.end() && id->is_string() ? QString::fromStdString(id->get<std::string>())
                                                   : QStringLiteral("(no id)");
}

// Saves the new exercises in order; a save that fails ends the run, keeping what was stored.
QCoro::Task<std::vector<training::TrainingSession>>
importExercises(const nlohmann::ordered_json &exercises,
                QSet<QString> handledIds,
                const SaveSession &saveSession)
{
    std::vector<training::TrainingSession> imported;
    for (const auto &exercise : exercises) {
        const QString label = exerciseLabel(exercise);
        if (handledIds.contains(label))
            continue;
        // An exercise that fails here does not have its id recorded, so a later entry with the
        // same id is still tried.
        auto session = parsePolarJsonSession(exercise);
        if (!session) {
            logging::getLogger().error(kFailure,
                                       u"Exercise " + label + u": " + session.error().message);
            continue;
        }
        handledIds.insert(session->id());
        try {
            // The callback takes its session by value and gets a copy here, which leaves the
            // session intact for the move into the result after the save.
            co_await saveSession(*session);
        } catch (const std::exception &error) {
            logging::getLogger().error(kFailure, QString::fromUtf8(error.what()));
            co_return imported;
        }
        imported.push_back(std::move(*session));
    }
    co_return imported;
}

} // namespace

QCoro::Task<std::vector<training::TrainingSession>>
syncRecentPolarJson(runtime::ServiceRegistry &registry,
                    database::TavroloDatabase &database,
                    SaveSession saveSession)
{
    // Stays outside the try block so that an error from the lookup reaches the caller.
    const auto client = registry.find<http::HttpClient>();
    try {
        const auto result = co_await client->send(exercisesRequest());
        if (result.isFailure()) {
            const auto error = result.errorOrNull();
            const auto apiError = backend_error::parseApiError(
                error ? error->response : std::optional<http::HttpResponse>());
            logging::getLogger().error(kFailure, QString::fromStdString(apiError.toJson().dump()));
            co_return {};
        }
        const auto response = *result.dataOrNull();
        // Any other status gives an empty list without a log entry.
        if (response.statusCode != 200)
            co_return {};
        const auto exercises = http::bodyAsJson(response.rawBody);
        if (!exercises.is_array()) {
            logging::getLogger().error(kFailure,
                                       QStringLiteral("The exercises answer is not a JSON array"));
            co_return {};
        }
        auto storedIds = co_await storedPolarIds(database);
        // Awaited inside the try block, so exceptions raised during the import are caught below,
        // and the local array outlives the coroutine that reads it.
        co_return co_await importExercises(exercises, std::move(storedIds), saveSession);
    } catch (const std::exception &error) {
        logging::getLogger().error(kFailure, QString::fromUtf8(error.what()));
        co_return {};
    }
}

} // namespace tavrolo::polar_import
