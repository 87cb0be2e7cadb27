/*
 * Talks to the Garmin workout backend: lists, creates, updates and deletes workouts and puts
 * planned sessions on the schedule. The public methods only forward to coroutines in the anonymous
 * namespace, which take the registry pointer and not the service. The coroutines for single
 * requests throw GarminApiException, with the HTTP status or with 0 when the failure was of
 * another kind. The two larger flows turn such errors into values: createOrUpdate answers nullopt,
 * schedule a failed GarminApiExportResult. A schedule request that meets a 404 has the workout
 * recreated and is tried one more time with the new id.
 */
#include "features/planning/garmin/garmin_api_service.h"

#include "features/planning/garmin/garmin_template_export_service.h"
#include "features/planning/garmin/internal/backend_request.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"

#include <memory>

namespace tavrolo::planning {
namespace {

using Json = nlohmann::ordered_json;
using garmin_backend::errorText;
using garmin_backend::send;
using runtime::ServiceRegistry;

const QString kBase = QStringLiteral("/api/garmin/workout-api");

// The two entity names serve as nouns in messages and, in deleteEntry, as a piece of the request
// path, so changing the text changes the request as well.
const QString kWorkoutEntity = QStringLiteral("workout");
const QString kScheduleEntity = QStringLiteral("schedule");

const QString kNotSynced =
    QStringLiteral("Template is not synced to Garmin. Please save the template first.");
const QString kScheduleFailed = QStringLiteral("Failed to create workout schedule");
const QString kRecreateFailed = QStringLiteral(
    "Failed to recreate workout in Garmin. The template may have invalid configuration.");

// What one call says about itself in its logs and its network exception.
struct Operation
{
    // The noun put into the status message, "workout" or "schedule".
    QString entity;
    // Log prefix when the backend answered with an unwanted status.
    QString failedStatus;
    // Log text for every other failure, with the error's own text beside it.
    QString failedOther;
    // Message of the exception thrown for those other failures; the underlying error text goes to
    // the log only.
    QString networkText;
};

// Logs and throws for an unwanted status. A 400 while creating a workout logs "Failed to create
// workout: 400 - Invalid workout data sent to Garmin. ..." and the exception carries that same
// message with 400.
[[noreturn]] void throwForStatus(const Operation &operation, int status)
{
    const QString message =
        GarminApiService::_getErrorMessageForStatusCode(status, operation.entity);
    logging::getLogger().error(operation.failedStatus + u": " + QString::number(status) + u" - "
                               + message);
    throw GarminApiException(message, status);
}

// Status 0 marks a failure without a judged HTTP status. Answers that cannot be read end here too,
// not just connection errors.
[[noreturn]] void throwNetwork(const Operation &operation, const std::exception &error)
{
    logging::getLogger().error(operation.failedOther, errorText(error));
    throw GarminApiException(operation.networkText, 0);
}

// Gives nullopt for empty text, for trailing letters as in "12a", and for numbers beyond 64 bits,
// so a caller never mistakes a failed parse for the id 0.
std::optional<std::int64_t> parseInteger(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

QCoro::Task<std::vector<GarminWorkout>> fetchWorkouts(ServiceRegistry *registry)
{
    const Operation operation{kWorkoutEntity,
                              QStringLiteral("Failed to fetch workouts"),
                              QStringLiteral("Error fetching workouts from Garmin API V2"),
                              QStringLiteral("Network error while fetching workouts")};
    try {
        logging::getLogger().info(QStringLiteral("Fetching workouts from Garmin API V2"));
        const auto response =
            co_await send(registry, "GET", kBase + QStringLiteral("/workout"), Json());
        if (response.statusCode != 200)
            throwForStatus(operation, response.statusCode);
        // This exception and the one for a bad element are caught by the last handler below and
        // leave as a GarminApiException with status 0.
        if (!response.data.is_array())
            throw std::runtime_error("the workout list is not a list");
        std::vector<GarminWorkout> workouts;
        for (const auto &element : response.data) {
            // One element that cannot be read fails the whole list; no partial list is returned.
            auto workout = GarminWorkout::fromJson(element);
            if (!workout)
                throw std::runtime_error(workout.error().toStdString());
            workouts.push_back(std::move(workout).value());
        }
        logging::getLogger().info(u"Successfully fetched " + QString::number(workouts.size())
                                  + u" workouts from Garmin V2");
        co_return workouts;
    } catch (const GarminApiException &) {
        throw;
    } catch (const std::exception &error) {
        throwNetwork(operation, error);
    }
}

// Posts a new workout and answers the id Garmin gave it, or nullopt when the answer has no id or a
// null one. An id of another type is an error.
QCoro::Task<std::optional<std::int64_t>> createWorkout(ServiceRegistry *registry, Json map)
{
    const Operation operation{kWorkoutEntity,
                              QStringLiteral("Failed to create workout"),
                              QStringLiteral("Error creating workout in Garmin API V2"),
                              QStringLiteral("Network error while creating workout")};
    try {
        // The contains check also keeps the request unchanged: operator[] on this non-const map
        // would add a null "sport" if the key were absent.
        const QString sport = map.contains("sport") && map["sport"].is_string()
                                  ? QString::fromStdString(map["sport"].get<std::string>())
                                  : QStringLiteral("null");
        logging::getLogger().debug(u"Creating V2 workout with structure: " + sport + u" - "
                                   + (map.contains("segments") ? u"Multi-sport" : u"Single-sport"));
        // Has to run before the map is moved into the request. It only logs, so the request goes
        // out whatever it finds.
        GarminApiService::_validateWorkoutStructure(map);
        const auto response =
            co_await send(registry, "POST", kBase + QStringLiteral("/workout"), std::move(map));
        if (response.statusCode != 200)
            throwForStatus(operation, response.statusCode);
        logging::getLogger().debug(u"Response data: " + QString::fromUtf8(response.rawBody));
        if (!response.data.is_object())
            throw std::runtime_error("the created workout is not a map");
        const auto id = response.data.find("workoutId");
        std::optional<std::int64_t> workoutId;
        if (id != response.data.end() && !id->is_null()) {
            if (!id->is_number_integer())
                throw std::runtime_error("the created workout's id is not an integer");
            workoutId = id->get<std::int64_t>();
        }
        logging::getLogger().info(
            u"Successfully created V2 workout with ID: "
            + (workoutId ? QString::number(*workoutId) : QStringLiteral("null")));
        co_return workoutId;
    } catch (const GarminApiException &) {
        throw;
    } catch (const std::exception &error) {
        throwNetwork(operation, error);
    }
}

// Replaces a workout that exists and answers the same id as text.
QCoro::Task<QString> updateWorkout(ServiceRegistry *registry, std::int64_t id, Json map)
{
    const Operation operation{kWorkoutEntity,
                              QStringLiteral("Failed to update workout"),
                              QStringLiteral("Error updating workout in Garmin API V2"),
                              QStringLiteral("Network error while updating workout")};
    try {
        const QString sport = map.contains("sport") && map["sport"].is_string()
                                  ? QString::fromStdString(map["sport"].get<std::string>())
                                  : QStringLiteral("null");
        logging::getLogger().debug(u"Updating V2 workout " + QString::number(id)
                                   + u" with structure: " + sport);
        const auto response = co_await send(
            registry, "PUT", kBase + u"/workout/" + QString::number(id), std::move(map));
        // A 204 has no body, so success is judged by the status alone and the answer is not read.
        if (response.statusCode != 200 && response.statusCode != 204)
            throwForStatus(operation, response.statusCode);
        logging::getLogger().info(u"Successfully updated V2 workout with ID: "
                                  + QString::number(id));
        co_return QString::number(id);
    } catch (const GarminApiException &) {
        throw;
    } catch (const std::exception &error) {
        throwNetwork(operation, error);
    }
}

// The body holds only the calendar day: a session at 18:30 on 9 March 2025 is sent as
// "2025-03-09".
Json scheduleBody(std::int64_t workoutId, const common::DateTime &date)
{
    Json body = Json::object();
    body["workoutId"] = workoutId;
    body["date"] = date.date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    return body;
}

// Posts one schedule entry and answers its id. A 200 whose body has no usable id gives nullopt and
// not an exception; the callers turn that into a failure of their own.
QCoro::Task<std::optional<std::int64_t>>
createWorkoutSchedule(ServiceRegistry *registry, std::int64_t workoutId, common::DateTime date)
{
    const Operation operation{kScheduleEntity,
                              QStringLiteral("Failed to create workout schedule"),
                              QStringLiteral("Error creating workout schedule in Garmin API"),
                              QStringLiteral("Network error while creating schedule")};
    try {
        const auto response = co_await send(
            registry, "POST", kBase + QStringLiteral("/schedule/"), scheduleBody(workoutId, date));
        if (response.statusCode != 200)
            throwForStatus(operation, response.statusCode);
        logging::getLogger().debug(u"Response data: " + QString::fromUtf8(response.rawBody));
        const Json &data = response.data;
        // The id may come as the bare body or inside an object: 42 and {"scheduleId": 42} both
        // give 42.
        if (data.is_number_integer())
            co_return data.get<std::int64_t>();
        if (data.is_object()) {
            const auto id = data.find("scheduleId");
            if (id != data.end() && id->is_number_integer())
                co_return id->get<std::int64_t>();
        }
        co_return std::nullopt;
    } catch (const GarminApiException &) {
        throw;
    } catch (const std::exception &error) {
        throwNetwork(operation, error);
    }
}

// Deletes a workout or a schedule entry, as `kind` says. It answers true or throws; false is never
// returned. A 404 throws as well, so deleting something already gone counts as a failure here.
QCoro::Task<bool> deleteEntry(ServiceRegistry *registry, QString kind, std::int64_t id)
{
    // Picks the wording only; the path takes `kind` as it is.
    const bool schedule = kind == kScheduleEntity;
    const QString idText = QString::number(id);
    const QString what =
        schedule ? QStringLiteral("workout schedule ") : QStringLiteral("workout ");
    const Operation operation{kind,
                              u"Failed to delete " + kind + u' ' + idText,
                              u"Error deleting " + kind + u' ' + idText + u" from Garmin API",
                              schedule ? QStringLiteral("Network error while deleting schedule")
                                       : QStringLiteral("Network error while deleting workout")};
    try {
        logging::getLogger().info(u"Deleting " + what + idText + u" from Garmin API");
        // For a schedule entry 17 the path ends in "/schedule/17".
        const auto response =
            co_await send(registry, "DELETE", kBase + u'/' + kind + u'/' + idText, Json());
        // Any status below 300 counts as done, which is wider than the exact codes the other calls
        // accept.
        if (response.statusCode >= 300)
            throwForStatus(operation, response.statusCode);
        logging::getLogger().info(u"Successfully deleted " + what + idText + u" from Garmin");
        co_return true;
    } catch (const GarminApiException &) {
        throw;
    } catch (const std::exception &error) {
        throwNetwork(operation, error);
    }
}

// Chooses between create and update by whether the workout has an id. Errors are logged and end as
// nullopt, so that answer means either a failure or a created workout without an id.
QCoro::Task<std::optional<QString>> createOrUpdate(ServiceRegistry *registry, GarminWorkout workout)
{
    try {
        logging::getLogger().info(
            u"Creating or updating Garmin workout: " + workout.workoutName + u" (ID: "
            + (workout.workoutId ? QString::number(*workout.workoutId) : QStringLiteral("null"))
            + u')');
        Json map = workout.toJson();
        // Done here for both branches, since updateWorkout makes no check of its own.
        GarminApiService::_validateWorkoutStructure(map);
        if (!workout.workoutId) {
            const auto id = co_await createWorkout(registry, std::move(map));
            // The id becomes text so that both branches answer the same type.
            co_return id ? std::optional<QString>(QString::number(*id)) : std::nullopt;
        }
        // The await must stay inside the try: handing the task on without waiting would let its
        // exception get past the handler below.
        co_return co_await updateWorkout(registry, *workout.workoutId, std::move(map));
    } catch (const std::exception &error) {
        logging::getLogger().error(QStringLiteral("Error in createOrUpdateWorkout"),
                                   errorText(error));
    }
    co_return std::nullopt;
}

// Builds a failed result. The schedule id stays unset; the workout id is given where the workout
// exists but was not scheduled, and the status only where a GarminApiException supplied one.
GarminApiExportResult failure(const QString &message,
                              std::optional<QString> workoutId = std::nullopt,
                              std::optional<int> statusCode = std::nullopt)
{
    return {.success = false,
            .workoutId = std::move(workoutId),
            .errorMessage = message,
            .statusCode = statusCode};
}

// The 404 path: the stored workout is gone from Garmin, so a new one is made and scheduled.
// Runs once; nothing here retries again.
QCoro::Task<GarminApiExportResult> retryWithRecreatedWorkout(ServiceRegistry *registry,
                                                             PlannedTrainingSession session,
                                                             TrainingSessionTemplate source)
{
    const QString forSession = u" for session " + session.id;
    std::optional<GarminApiException> apiError;
    try {
        // The exporter gets a service of its own on the same registry, so this flow needs nothing
        // from the service object that started it.
        const GarminTemplateExportService exporter(std::make_shared<GarminApiService>(*registry));
        const auto newId = co_await exporter.recreateWorkoutForTemplate(source);
        if (!newId) {
            logging::getLogger().error(kRecreateFailed + forSession);
            co_return failure(kRecreateFailed);
        }
        // The exporter gives the id as text while the schedule request needs a number; text that
        // is not a number ends the retry.
        const auto workoutId = parseInteger(*newId);
        if (!workoutId) {
            const QString message = u"Invalid recreated workout ID: " + *newId + forSession;
            logging::getLogger().error(message);
            co_return failure(message);
        }
        logging::getLogger().info(u"Retrying schedule creation for session " + session.id
                                  + u" with recreated workout ID: " + *newId);
        const auto scheduleId =
            co_await createWorkoutSchedule(registry, *workoutId, session.scheduledDate);
        if (!scheduleId) {
            const QString message =
                u"Failed to create schedule even after recreating workout" + forSession;
            logging::getLogger().error(message);
            // The result carries the new id although scheduling failed, because the recreated
            // workout now exists in Garmin.
            co_return failure(message, *newId);
        }
        logging::getLogger().info(u"Successfully scheduled session " + session.id
                                  + u" after workout recreation. New workout ID: " + *newId
                                  + u", Schedule ID: " + QString::number(*scheduleId));
        co_return GarminApiExportResult{
            .success = true, .workoutId = *newId, .scheduleId = QString::number(*scheduleId)};
    } catch (const GarminApiException &error) {
        apiError = error;
    } catch (const std::exception &error) {
        const QString message = u"Unexpected error during workout recreation retry for session "
                                + session.id + u": " + errorText(error);
        logging::getLogger().error(message, errorText(error));
        co_return failure(message);
    }
    // Reached only through the GarminApiException handler, as the other paths have returned, so
    // apiError is set. A second 404 ends here too, and its code goes into the result without
    // another attempt.
    const QString message =
        u"Garmin API error during retry for session " + session.id + u": " + apiError->message();
    logging::getLogger().error(message);
    co_return failure(message, std::nullopt, apiError->statusCode());
}

// Schedules a session with the workout its template is synced to. Session and template are taken
// by value, so they live in the coroutine across its waits. Standard exceptions become a failed
// result, so callers look at `success` and not for an exception.
QCoro::Task<GarminApiExportResult>
schedule(ServiceRegistry *registry, PlannedTrainingSession session, TrainingSessionTemplate source)
{
    const QString forSession = u" for session " + session.id;
    logging::getLogger().info(u"Scheduling planned session " + session.id + u" to Garmin API");
    // An unset id and an empty one are treated alike: the template was never synced, and no
    // request is made.
    const QString garminId = source.garminWorkoutId.value_or(QString());
    if (garminId.isEmpty()) {
        logging::getLogger().warning(kNotSynced + forSession);
        co_return failure(kNotSynced);
    }
    const auto workoutId = parseInteger(garminId);
    if (!workoutId) {
        const QString message = u"Invalid Garmin workout ID: " + garminId;
        logging::getLogger().error(message + forSession);
        co_return failure(message);
    }
    // A handler cannot wait, so the outcome of a failed call is kept and acted on below.
    std::optional<GarminApiException> apiError;
    try {
        const auto scheduleId =
            co_await createWorkoutSchedule(registry, *workoutId, session.scheduledDate);
        if (!scheduleId) {
            logging::getLogger().error(kScheduleFailed + u" for workout " + garminId);
            // The workout was accepted but no schedule id came back, so the result names the
            // workout and has no status.
            co_return failure(kScheduleFailed, garminId);
        }
        co_return GarminApiExportResult{
            .success = true, .workoutId = garminId, .scheduleId = QString::number(*scheduleId)};
    } catch (const GarminApiException &error) {
        // Copied, because the caught object is gone once the handler ends.
        apiError = error;
    } catch (const std::exception &error) {
        const QString message =
            u"Unexpected error scheduling session to Garmin: " + errorText(error);
        logging::getLogger().error(message, errorText(error));
        co_return failure(message);
    }
    // A 404 from the schedule call is taken to mean that the workout is gone. With a stored id
    // "123" and a recreated workout "456", the second request uses 456 and a successful result
    // carries "456", which differs from the id in the template passed in.
    if (apiError->statusCode() == 404) {
        logging::getLogger().warning(u"Workout " + garminId + u" not found in Garmin for session "
                                     + session.id + u". Attempting to recreate workout...");
        // The session is moved only now, after the log line above has used its id.
        co_return co_await retryWithRecreatedWorkout(
            registry, std::move(session), std::move(source));
    }
    logging::getLogger().error(u"Garmin API error for session " + session.id + u": "
                               + apiError->message());
    // Other codes go to the caller unchanged, including 0 for failures without an HTTP status.
    co_return failure(apiError->message(), std::nullopt, apiError->statusCode());
}

// True for an absent key, for a null value and for a `map` that is not an object. The contains
// test must come first: operator[] on a const map requires the key to exist.
bool isMissing(const Json &map, const char *key)
{
    return !map.contains(key) || map[key].is_null();
}

} // namespace

// The base is initialised before the members, so it reads `message` before the move empties it.
// The text is thus held twice, for what() and for message().
GarminApiException::GarminApiException(QString message, int statusCode)
    : std::runtime_error(message.toStdString())
    , m_message(std::move(message))
    , m_statusCode(statusCode)
{}

// Only the address is kept, so the registry must outlive the service and the tasks it has started.
GarminApiService::GarminApiService(ServiceRegistry &registry)
    : m_registry(&registry)
{}

GarminApiService::GarminApiService()
    : GarminApiService(ServiceRegistry::instance())
{}

// Not a coroutine itself: it returns the inner task, which holds the registry pointer. The task
// therefore stays valid after the service object is gone, and the other request methods work the
// same way.
QCoro::Task<std::vector<GarminWorkout>> GarminApiService::getWorkouts() const
{
    return fetchWorkouts(m_registry);
}

QCoro::Task<std::optional<QString>>
GarminApiService::createOrUpdateWorkout(GarminWorkout workout) const
{
    return createOrUpdate(m_registry, std::move(workout));
}

QCoro::Task<GarminApiExportResult>
GarminApiService::exportPlannedSession(PlannedTrainingSession session,
                                       TrainingSessionTemplate workoutTemplate) const
{
    return schedule(m_registry, std::move(session), std::move(workoutTemplate));
}

QCoro::Task<bool> GarminApiService::deleteWorkoutSchedule(std::int64_t scheduleId) const
{
    return deleteEntry(m_registry, kScheduleEntity, scheduleId);
}

QCoro::Task<bool> GarminApiService::deleteWorkout(std::int64_t workoutId) const
{
    return deleteEntry(m_registry, kWorkoutEntity, workoutId);
}

// Text for the user by status. The code itself travels separately in the exception, so rewording a
// message does not change what schedule does on a 404.
QString GarminApiService::_getErrorMessageForStatusCode(int statusCode, const QString &entity)
{
    switch (statusCode) {
    case 400:
        return u"Invalid " + entity + u" data sent to Garmin. Please check your workout structure.";
    case 401:
        return QStringLiteral(
            "Garmin authentication expired. Please reconnect your Garmin account.");
    case 403:
        // The plural is made by adding "s", so an entity name has to allow that, as "workout" and
        // "schedule" do.
        return u"Access denied. You may not have permission to create " + entity
               + u"s in Garmin Connect.";
    case 404:
        return QStringLiteral("Garmin service temporarily unavailable. Please try again later.");
    case 412:
        return QStringLiteral("Missing workout import permissions. Please grant Garmin Connect "
                              "workout import access.");
    case 429:
        return QStringLiteral(
            "Too many requests to Garmin. Please wait a few minutes and try again.");
    default:
        return u"Failed to sync " + entity + u" to Garmin Connect. Please try again later.";
    }
}

// Logs what Garmin is likely to reject and nothing more: it neither throws for a finding nor
// changes the map, and the callers send the request anyway.
void GarminApiService::_validateWorkoutStructure(const Json &map)
{
    if (isMissing(map, "workoutName")
        || (map["workoutName"].is_string() && map["workoutName"].get<std::string>().empty())) {
        logging::getLogger().warning(
            QStringLiteral("Workout name is empty - Garmin API requires a non-empty workout name"));
    }
    if (isMissing(map, "sport"))
        logging::getLogger().error(
            QStringLiteral("Sport type is missing - this is required by Garmin API"));
    // Steps are checked only within a list of segments; a map without such a list skips this part.
    if (map.contains("segments") && map["segments"].is_array()) {
        const Json &segments = map["segments"];
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const Json &segment = segments[i];
            if (!segment.is_object())
                continue;
            // Segments and steps are counted from 0 in the log, so "Segment 0" is the first.
            const QString segmentText = QString::number(i);
            // empty() is true for an empty list or object but false for a number or a text. Such a
            // value passes here and is skipped by the is_array test below.
            const bool hasSteps = segment.contains("steps") && !segment["steps"].is_null()
                                  && !segment["steps"].empty();
            if (!hasSteps) {
                logging::getLogger().warning(
                    u"Segment " + segmentText
                    + u" has no steps - workout requires at least one step");
                continue;
            }
            const Json &steps = segment["steps"];
            if (!steps.is_array())
                continue;
            for (std::size_t j = 0; j < steps.size(); ++j) {
                const Json &step = steps[j];
                if (!step.is_object())
                    continue;
                const QString stepText = QString::number(j);
                if (isMissing(step, "targetType")) {
                    logging::getLogger().warning(
                        u"Step " + stepText + u" in segment " + segmentText
                        + u" missing targetType - Garmin API requires this field");
                }
                // The reverse of the check above: targetType has to be there, stepId has to be
                // absent or null.
                if (!isMissing(step, "stepId")) {
                    logging::getLogger().warning(
                        u"Step " + stepText
                        + u" contains stepId - this should not be sent to Garmin API");
                }
            }
        }
    }
    // These keys may be present as null without a warning, since isMissing treats null as absent.
    for (const char *key : {"workoutId", "ownerId", "createdDate", "updatedDate"}) {
        if (!isMissing(map, key)) {
            logging::getLogger().warning(
                QString::fromLatin1(key)
                + u" is set in request - this is server-generated and should not be sent");
        }
    }
}

} // namespace tavrolo::planning
