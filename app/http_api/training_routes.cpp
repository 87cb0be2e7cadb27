/*
 * Serves the training routes: creating a template, listing templates, scheduling sessions and
 * listing them. A write route passes the body through objectBody and a read function, which builds
 * a complete value or throws, and then saves through a use case, so nothing is stored before the
 * whole body has been read. The listings go through listed, which can reuse a kept text as long as
 * the database's data version matches. The four handlers wrap their work in answerOrFail: refusals
 * keep their status, other errors become a logged 500.
 */
#include "http_api/training_routes.h"

#include "common/json_member.h"
#include "common/uuid.h"
#include "data/database/tavrolo_database.h"
#include "features/planning/data/planning_use_cases.h"
#include "features/planning/planning_enums.h"
#include "features/planning/planning_repositories.h"
#include "features/planning/planning_text_limits.h"
#include "http_api/api_error.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"

#include <array>
#include <stdexcept>

namespace tavrolo::http_api {

namespace {

using Json = nlohmann::ordered_json;
using planning::PlannedSessionStatus;
using planning::PlannedTrainingSession;
using planning::TrainingSessionTemplate;

// The statuses a client may name, in the order the refusal lists them. A new enum value is not
// accepted by readSchedule until it is added here.
constexpr std::array<PlannedSessionStatus, 4> allStatuses{PlannedSessionStatus::scheduled,
                                                          PlannedSessionStatus::completed,
                                                          PlannedSessionStatus::skipped,
                                                          PlannedSessionStatus::rescheduled};
// Compared by case in readTemplate, and listed in this order when a unit is refused.
constexpr std::array<const char *, 4> displayUnits{"meter", "mile", "kilometer", "yard"};
// The position matters: readTemplate writes the number found under name i into entry i of its
// targets array. Add, remove or move a name in both places together.
constexpr std::array<const char *, 7> plannedNumbers{"totalTimePlanned",
                                                     "distancePlanned",
                                                     "tssPlanned",
                                                     "ifPlanned",
                                                     "caloriesPlanned",
                                                     "energyPlanned",
                                                     "elevationGainPlanned"};

// Ends in a 400 that answerOrFail lets through. A plain exception such as std::invalid_argument
// becomes the route's 500 instead, so the choice between the two sets the status the client sees.
[[noreturn]] void refuseRequest(const QString &message)
{
    throw ApiException(ApiError::badRequest(message));
}

// nlohmann::json expects its strings in UTF-8, which is what toStdString gives.
std::string utf8(const QString &text)
{
    return text.toStdString();
}

// A missing value is written as null, so the key stays in the answer and clients see the same set
// of keys for each item.
Json orNull(const std::optional<double> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

Json orNull(const std::optional<QString> &value)
{
    return value ? Json(utf8(*value)) : Json(nullptr);
}

// A value of another JSON type than asked is the route's 500, not a refusal.
QString textOf(const Json &value, const char *key)
{
    if (!value.is_string())
        throw std::invalid_argument(std::string("\"") + key + "\" must be a text");
    return QString::fromStdString(value.get<std::string>());
}

// Gives nullopt when the body has no such member to offer, and passes the exception of textOf on
// when the value is not a text. Callers decide whether a missing text is a refusal or a default.
std::optional<QString> optionalText(const Json &body, const char *key)
{
    const auto *found = common::presentJsonMember(body, key);
    if (!found)
        return std::nullopt;
    return textOf(*found, key);
}

// The object body, or the route's refusal; the JSON layer parsed it already.
const Json &objectBody(const ApiRequest &request)
{
    // An empty body gets its own message. Broken JSON and valid JSON that is no object, such as
    // [1], share the second one. The reference returned points into the request, so the request
    // must outlive its use.
    if (request.http.body.isEmpty())
        refuseRequest(QStringLiteral("Request body is required"));
    if (!request.json || !request.json->is_object())
        refuseRequest(QStringLiteral("Invalid JSON format in request body"));
    return *request.json;
}

// A text longer than its editor takes: the 400 names the field.
void checkLength(const QString &text, const char *field, qsizetype most)
{
    // QString counts UTF-16 units, so a character outside the basic plane, such as an emoji,
    // counts as two. A text of exactly the permitted length passes.
    if (text.size() > most)
        refuseRequest(QStringLiteral("Field \"%1\" cannot be longer than %2 characters")
                          .arg(QLatin1String(field))
                          .arg(most));
}

// The steps of a structure at every level, counted no further than past the cap, and whether
// every text in them fits a step's field.
struct StepSurvey
{
    int steps = 0;
    bool textsFit = true;
};

// Walks the JSON once and gathers both results in the shared survey. isStep tells whether an
// object found here counts as a step: {"steps": [{}, {}]} entered with true counts 1 for itself
// and 2 for its children, so 3. Objects under another key are not counted, but their texts are
// still measured.
void surveySteps(const Json &value, StepSurvey &survey, bool isStep)
{
    // Once one of the limits is broken the verdict is settled, so the rest of the walk returns at
    // once and the count stops just past the cap.
    if (survey.steps > planning::maxTemplateSteps || !survey.textsFit)
        return;
    if (value.is_string()) {
        // A plain assignment is enough: this line is reached only while textsFit is still true, so
        // it can't overwrite an earlier false.
        survey.textsFit =
            QString::fromStdString(value.get<std::string>()).size() <= planning::maxStepTextLength;
        return;
    }
    if (value.is_object()) {
        survey.steps += isStep ? 1 : 0;
        // The flag is set anew for each member, so a step's other objects are not taken for steps.
        // Key names themselves are not measured.
        for (const auto &[key, member] : value.items())
            surveySteps(member, survey, key == "steps");
        return;
    }
    if (value.is_array()) {
        // An array hands its own flag on: the elements of "steps" count, those of another list do
        // not.
        for (const Json &element : value)
            surveySteps(element, survey, isStep);
    }
}

void checkStructureSize(const Json &structure)
{
    StepSurvey survey;
    // Starts with true because the structure is itself a list of steps.
    surveySteps(structure, survey, true);
    // Checked before the texts, so a structure that breaks both limits is refused for its number
    // of steps. A total equal to the cap passes.
    if (survey.steps > planning::maxTemplateSteps)
        refuseRequest(QStringLiteral("Field \"structure\" cannot hold more than %1 steps")
                          .arg(planning::maxTemplateSteps));
    if (!survey.textsFit)
        refuseRequest(
            QStringLiteral("Field \"structure\" cannot hold a text longer than %1 characters")
                .arg(planning::maxStepTextLength));
}

// Gives the deepest level at or below this step, where depth is the step's own level. Called with
// 1, a step without children gives 1, and a step whose child has a child gives 3. A value that is
// no object, or one whose "steps" is no array, ends the descent.
int stepNesting(const Json &step, int depth)
{
    int deepest = depth;
    if (!step.is_object())
        return deepest;
    const auto *steps = common::jsonMember(step, "steps");
    if (!steps || !steps->is_array())
        return deepest;
    for (const Json &child : *steps) {
        deepest = std::max(deepest, stepNesting(child, depth + 1));
        // Past the limit the exact depth no longer matters, so the remaining siblings are skipped.
        if (deepest > maxStepNesting)
            break;
    }
    return deepest;
}

// For tables of Latin-1 names such as displayUnits: they become one comma-separated text for a
// refusal.
template<typename Names>
QString joinedNames(const Names &names)
{
    QStringList list;
    for (const auto &name : names)
        list << QString::fromLatin1(name);
    return list.join(QStringLiteral(", "));
}

QString workoutTypeList()
{
    QStringList names;
    for (const planning::WorkoutType type : planning::allWorkoutTypes)
        names << planning::workoutTypeName(type);
    return names.join(QStringLiteral(", "));
}

QString statusName(PlannedSessionStatus status)
{
    return planning::plannedSessionStatusNames.nameOf(status);
}

// Each element is a pair that starts with a text, which makes nlohmann::json build an object from
// the braces and not an array. "structureSteps" counts the top level alone: a step that holds
// three others adds 1.
Json templateObject(const TrainingSessionTemplate &stored)
{
    Json tags = Json::array();
    for (const QString &tag : stored.tagIds)
        tags.push_back(utf8(tag));
    return Json{{"id", utf8(stored.id)},
                {"title", utf8(stored.title)},
                {"description", orNull(stored.description)},
                {"workoutType", utf8(planning::workoutTypeName(stored.workoutType))},
                {"totalTimePlanned", orNull(stored.totalTimePlanned)},
                {"distancePlanned", orNull(stored.distancePlanned)},
                {"structureSteps", stored.structure.size()},
                {"tagIds", std::move(tags)},
                {"createdDate", utf8(stored.createdDate.toIso8601String())}};
}

// Serves as the objectOf function of the sessions listing, so it may run on a worker thread and
// must depend on nothing but its argument.
Json sessionObject(const PlannedTrainingSession &session)
{
    return Json{{"id", utf8(session.id)},
                {"templateId", utf8(session.templateId)},
                {"scheduledDate", utf8(session.scheduledDate.toIso8601String())},
                {"status", utf8(statusName(session.status))},
                {"notes", orNull(session.notes)},
                {"createdDate", utf8(session.createdDate.toIso8601String())}};
}

http::HttpServerResponse ok(const Json &body)
{
    return jsonResponse(200, QByteArray::fromStdString(body.dump()));
}

// A listing's JSON text: "success", the items under `key`, "count". Pure, for a worker
// thread: a long list takes longer than a frame to write.
template<typename Item>
QByteArray listText(std::vector<Item> items, const char *key, Json (*objectOf)(const Item &))
{
    // Starts as an explicit array so that an empty listing is written as [] and not as null.
    Json list = Json::array();
    for (const Item &item : items)
        list.push_back(objectOf(item));
    const std::size_t count = items.size();
    return QByteArray::fromStdString(
        Json{{"success", true}, {key, std::move(list)}, {"count", count}}.dump());
}

// The route's 500 for anything that is not a refusal, logged with the error.
[[noreturn]] void
failRoute(const std::exception_ptr &error, const char *logText, const char *message)
{
    // Logged before the throw; the client gets the route's fixed message together with the error's
    // text.
    logging::getLogger().error(QString::fromLatin1(logText), runtime::errorMessage(error));
    throw ApiException(
        ApiError::internalServerError(QString::fromLatin1(message), runtime::errorMessage(error)));
}

// The route's answer: a refusal passes as it is, any other failure fails the route.
QCoro::Task<http::HttpServerResponse> answerOrFail(QCoro::Task<http::HttpServerResponse> answering,
                                                   const char *logText,
                                                   const char *message)
{
    // The task is taken by value, so this coroutine keeps it alive while it waits. The two texts
    // are bare pointers held across the suspension, so pass string literals, as the handlers do.
    std::exception_ptr failure;
    try {
        co_return co_await std::move(answering);
    } catch (const ApiException &) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    failRoute(failure, logText, message);
}

// Builds a whole template from the body or throws; the first problem found is the one reported.
// Content the client can correct is refused with a 400, while a member of the wrong JSON type
// throws std::invalid_argument and ends as the route's 500.
TrainingSessionTemplate readTemplate(const Json &body)
{
    const QString title = optionalText(body, "title").value_or(QString()).trimmed();
    if (title.isEmpty())
        refuseRequest(QStringLiteral("Field \"title\" is required and cannot be empty"));
    // The title is trimmed by now, so outer spaces do not count towards its length.
    checkLength(title, "title", planning::maxTemplateTitleLength);
    const QString typeText = optionalText(body, "workoutType").value_or(QString());
    if (typeText.trimmed().isEmpty())
        refuseRequest(QStringLiteral("Field \"workoutType\" is required"));
    std::optional<planning::WorkoutType> type;
    // Both sides are lowered, so capitals do not matter. The enum's own name is what gets stored
    // and answered, not the client's spelling.
    for (const planning::WorkoutType candidate : planning::allWorkoutTypes) {
        if (planning::workoutTypeName(candidate).toLower() == typeText.toLower())
            type = candidate;
    }
    if (!type)
        refuseRequest(QStringLiteral("Invalid workoutType: %1. Valid types: %2")
                          .arg(typeText, workoutTypeList()));
    // Missing, null and [] are the same refusal. Another type, such as a text or an object, goes
    // on to the exception below.
    const auto structure = body.find("structure");
    if (structure == body.end() || structure->is_null()
        || (structure->is_array() && structure->empty()))
        refuseRequest(QStringLiteral("Field \"structure\" is required and cannot be empty"));
    if (!structure->is_array())
        throw std::invalid_argument("\"structure\" must be an array");
    // Runs before the steps are converted, so an oversized structure is turned away without
    // building its WorkoutStep values.
    checkStructureSize(*structure);

    TrainingSessionTemplate made;
    for (const Json &element : *structure) {
        if (!element.is_object())
            refuseRequest(QStringLiteral("Invalid structure format: a step must be a JSON object"));
        // Top-level steps are level 1. The depth is tested before fromMap gets to see the nested
        // steps.
        if (stepNesting(element, 1) > maxStepNesting)
            refuseRequest(
                QStringLiteral("Invalid structure format: steps nest deeper than %1 levels")
                    .arg(maxStepNesting));
        auto step = planning::WorkoutStep::fromMap(element);
        if (!step)
            refuseRequest(QStringLiteral("Invalid structure format: ") + step.error());
        made.structure.push_back(std::move(step).value());
    }

    made.description = optionalText(body, "description");
    // A description of nothing but spaces becomes an empty text, not a missing one, and is listed
    // as "" instead of null.
    if (made.description) {
        made.description = made.description->trimmed();
        checkLength(*made.description, "description", planning::maxTemplateDescriptionLength);
    }
    // Pointers into made, in the same order as plannedNumbers; swapping two entries here would
    // store one number under the other's name.
    std::array<std::optional<double> *, 7> targets{&made.totalTimePlanned,
                                                   &made.distancePlanned,
                                                   &made.tssPlanned,
                                                   &made.ifPlanned,
                                                   &made.caloriesPlanned,
                                                   &made.energyPlanned,
                                                   &made.elevationGainPlanned};
    for (std::size_t i = 0; i < plannedNumbers.size(); ++i) {
        const auto *found = common::presentJsonMember(body, plannedNumbers[i]);
        if (!found)
            continue;
        // Whole numbers and fractions both pass and are stored as double, so 60 becomes 60.0. A
        // number sent as a text, like "60", is an error.
        if (!found->is_number())
            throw std::invalid_argument(std::string("\"") + plannedNumbers[i]
                                        + "\" must be a number");
        *targets[i] = found->get<double>();
    }
    // Without a unit the template is stored in "meter". A given unit must match by case: "Mile" is
    // refused, "mile" is accepted.
    const QString unit =
        optionalText(body, "structureDisplayUnit").value_or(QStringLiteral("meter"));
    if (std::ranges::none_of(displayUnits,
                             [&unit](const char *known) { return unit == QLatin1String(known); }))
        refuseRequest(QStringLiteral("Invalid structureDisplayUnit: %1. Valid units: %2")
                          .arg(unit, joinedNames(displayUnits)));
    if (const auto *tags = common::presentJsonMember(body, "tagIds")) {
        if (!tags->is_array())
            throw std::invalid_argument("\"tagIds\" must be an array");
        // The number of tags is tested before the tags are read, so a list that is too long is
        // refused whatever it holds.
        if (tags->size() > static_cast<std::size_t>(planning::maxTemplateTags))
            refuseRequest(QStringLiteral("Field \"tagIds\" cannot hold more than %1 tags")
                              .arg(planning::maxTemplateTags));
        for (const Json &tag : *tags) {
            made.tagIds.push_back(textOf(tag, "tagIds"));
            checkLength(made.tagIds.back(), "tagIds", planning::maxIdLength);
        }
    }
    // The id and the creation time are set here and not read from the body, so a client can't
    // choose them or replace a stored template by sending its id.
    made.id = common::generateUuidV4();
    made.title = title;
    made.workoutType = *type;
    made.structureDisplayUnit = unit;
    made.createdDate = common::DateTime::now();
    return made;
}

// What readSchedule took from the body. After it returns, dates holds at least one entry; the
// defaults stand for members the client left out.
struct ScheduleRequest
{
    QString templateId;
    std::vector<common::DateTime> dates;
    PlannedSessionStatus status = PlannedSessionStatus::scheduled;
    std::optional<QString> notes;
    bool validateTemplate = true;
};

// Reads the whole request before scheduleSessions saves anything, so one bad date among many
// refuses the request with no session stored.
ScheduleRequest readSchedule(const Json &body)
{
    ScheduleRequest read;
    read.templateId = optionalText(body, "templateId").value_or(QString());
    if (read.templateId.trimmed().isEmpty())
        refuseRequest(QStringLiteral("Field \"templateId\" is required and cannot be empty"));
    checkLength(read.templateId, "templateId", planning::maxIdLength);
    const std::optional<QString> single = optionalText(body, "scheduledDate");
    const auto many = body.find("scheduledDates");
    // null and [] count as not given. A client may therefore send "scheduledDate" along with an
    // empty "scheduledDates", but an empty list alone is refused as no date at all.
    const bool hasMany =
        many != body.end() && !many->is_null() && !(many->is_array() && many->empty());
    // The type is tested first, so the size read further down is known to be that of an array.
    if (hasMany && !many->is_array())
        throw std::invalid_argument("\"scheduledDates\" must be an array");
    if (!single && !hasMany)
        refuseRequest(
            QStringLiteral("Either \"scheduledDate\" or \"scheduledDates\" must be provided"));
    if (single && hasMany)
        refuseRequest(
            QStringLiteral("Provide either \"scheduledDate\" or \"scheduledDates\", not both"));
    if (hasMany && many->size() > maxScheduledDates)
        refuseRequest(
            QStringLiteral("At most %1 dates can be scheduled at once").arg(maxScheduledDates));
    const QString example = QStringLiteral("Use ISO8601 format (e.g., \"2025-01-15T09:00:00Z\")");
    if (single) {
        const auto parsed = common::DateTime::tryParse(*single);
        if (!parsed)
            refuseRequest(QStringLiteral("Invalid scheduledDate format. ") + example);
        read.dates.push_back(*parsed);
    } else {
        for (const Json &element : *many) {
            // An element that is no text is turned into its JSON text, so true becomes "true". It
            // then meets the date parser like the others, and a refusal can show the client which
            // element was meant.
            const QString text = QString::fromStdString(
                element.is_string() ? element.get<std::string>() : element.dump());
            const auto parsed = common::DateTime::tryParse(text);
            if (!parsed)
                refuseRequest(
                    QStringLiteral("Invalid date format in scheduledDates: %1. ").arg(text)
                    + example);
            read.dates.push_back(*parsed);
        }
    }
    if (const std::optional<QString> status = optionalText(body, "status")) {
        // Only the client's text is lowered, so the names in the status table have to be lower
        // case to be found.
        const auto named = std::ranges::find_if(allStatuses, [&status](PlannedSessionStatus s) {
            return statusName(s) == status->toLower();
        });
        if (named == allStatuses.end()) {
            QStringList names;
            for (const PlannedSessionStatus s : allStatuses)
                names << statusName(s);
            refuseRequest(QStringLiteral("Invalid status: %1. Valid statuses: %2")
                              .arg(*status, names.join(QStringLiteral(", "))));
        }
        read.status = *named;
    }
    read.notes = optionalText(body, "notes");
    if (read.notes)
        checkLength(read.notes->trimmed(), "notes", planning::maxPlannedSessionNotesLength);
    // Missing and null both keep the default, true: a client must send false to skip the template
    // check.
    if (const auto validate = body.find("validateTemplate");
        validate != body.end() && !validate->is_null()) {
        if (!validate->is_boolean())
            throw std::invalid_argument("\"validateTemplate\" must be a boolean");
        read.validateTemplate = validate->get<bool>();
    }
    return read;
}

// Returns quietly when the id is found and throws a 404 otherwise. The id comes by value because
// the coroutine suspends while the templates load.
QCoro::Task<void> checkTemplateExists(runtime::ServiceRegistry &registry, QString templateId)
{
    auto repository = registry.find<planning::AbstractTrainingSessionTemplateRepository>();
    const std::vector<TrainingSessionTemplate> templates = co_await repository->getTemplates();
    QStringList available;
    for (const TrainingSessionTemplate &stored : templates) {
        if (stored.id == templateId)
            co_return;
        // Collected during the search, so by the time the id proves missing the list names each
        // stored template for the 404.
        available << QStringLiteral("%1 (%2)").arg(stored.id, stored.title);
    }
    throw ApiException(ApiError::notFound(
        QStringLiteral("Template with ID \"%1\" not found").arg(templateId),
        QStringLiteral("Available templates: ") + available.join(QStringLiteral(", "))));
}

// The numbers are zero-padded to fixed widths: 5 January 2025, 9:05:07 local time, reads
// "2025-01-05 09:05:07". The zone is that of the machine running the server and is not named in
// the text.
QString localMessageTime(const common::DateTime &dateTime)
{
    const common::DateTime local = dateTime.toLocal();
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(local.year(), 4, 10, QLatin1Char('0'))
        .arg(local.month(), 2, 10, QLatin1Char('0'))
        .arg(local.day(), 2, 10, QLatin1Char('0'))
        .arg(local.hour(), 2, 10, QLatin1Char('0'))
        .arg(local.minute(), 2, 10, QLatin1Char('0'))
        .arg(local.second(), 2, 10, QLatin1Char('0'));
}

QCoro::Task<http::HttpServerResponse> createTemplate(ApiContextPtr context, ApiRequest request)
{
    // Kept whole, because the save gets a copy and the answer below still reads the id, title and
    // structure from this one.
    const TrainingSessionTemplate made = readTemplate(objectBody(request));
    auto save = context->registry->find<planning::SaveTrainingSessionTemplateUseCase>();
    // A named argument: g++ 12 destroys aggregate temporaries of a co_await twice.
    planning::SaveTrainingSessionTemplateParams params{made};
    auto saving = save->call(std::move(params));
    const auto saved = co_await std::move(saving);
    auto &log = logging::getLogger();
    if (!saved) {
        log.error(QStringLiteral("Failed to create training template via HTTP API: ")
                  + saved.error().message);
        // An ApiException, so answerOrFail passes it on and the client reads this message instead
        // of the route's general one.
        throw ApiException(ApiError::internalServerError(
            QStringLiteral("Failed to save training template: ") + saved.error().message));
    }
    log.info(QStringLiteral("Successfully created training template via HTTP API: ") + made.id);
    co_return ok(Json{
        {"success", true},
        {"templateId", utf8(made.id)},
        {"title", utf8(made.title)},
        {"workoutType", utf8(planning::workoutTypeName(made.workoutType))},
        {"structureSteps", made.structure.size()},
        {"createdAt", utf8(made.createdDate.toIso8601String())},
        {"message",
         utf8(QStringLiteral("Training template \"%1\" created successfully").arg(made.title))}});
}

// Saves one session per date, in the order given. There is no undo: a failed date is logged and
// left out, while the sessions saved before and after it stay.
QCoro::Task<http::HttpServerResponse> scheduleSessions(ApiContextPtr context, ApiRequest request)
{
    const ScheduleRequest read = readSchedule(objectBody(request));
    // Runs before the first save, so an unknown template leaves nothing behind. With the check
    // turned off the id is stored without looking it up.
    if (read.validateTemplate)
        co_await checkTemplateExists(*context->registry, read.templateId);
    auto save = context->registry->find<planning::SavePlannedTrainingSessionUseCase>();
    auto &log = logging::getLogger();
    Json results = Json::array();
    std::optional<common::DateTime> lastDate;
    for (const common::DateTime &date : read.dates) {
        PlannedTrainingSession session;
        // A new id for each date, so the same date sent twice gives two sessions.
        session.id = common::generateUuidV4();
        session.templateId = read.templateId.trimmed();
        session.scheduledDate = date;
        session.status = read.status;
        if (read.notes)
            session.notes = read.notes->trimmed();
        session.createdDate = common::DateTime::now();
        planning::SavePlannedTrainingSessionParams params{session};
        auto saving = save->call(std::move(params));
        const auto saved = co_await std::move(saving);
        if (!saved) {
            logging::getLogger().error(QStringLiteral("Failed to save planned session: ")
                                       + saved.error().message);
            // Goes on with the next date. The answer tells the client how many were stored, which
            // may be fewer than it asked for.
            continue;
        }
        logging::getLogger().info(
            QStringLiteral("Successfully scheduled training session via HTTP API: %1 for %2")
                .arg(session.id, date.toIso8601String()));
        // Set together with the entry added to results, so with exactly one result it is that
        // session's date, and it holds a value whenever results is not empty.
        lastDate = date;
        results.push_back(Json{{"sessionId", utf8(session.id)},
                               {"templateId", utf8(read.templateId)},
                               {"scheduledDate", utf8(date.toIso8601String())},
                               {"status", utf8(statusName(read.status))},
                               {"notes", orNull(read.notes)}});
    }
    (void)log;
    // Nothing stored is no success: the client would believe its plan is in.
    if (results.empty())
        throw ApiException(
            ApiError::internalServerError(QStringLiteral("Failed to schedule training session"),
                                          QStringLiteral("No planned session could be saved")));
    // The shape follows the number stored, not the number asked for: three dates of which one was
    // saved give the flat answer with the session's members beside "success", and two or more give
    // the "sessions" list.
    if (results.size() == 1) {
        Json answer = Json::object();
        answer["success"] = true;
        for (auto &[key, value] : results.front().items())
            answer[key] = value;
        answer["message"] = utf8(QStringLiteral("Training session scheduled successfully for ")
                                 + localMessageTime(*lastDate));
        co_return ok(answer);
    }
    // Taken before results is moved into the answer, since the message is built after the move.
    const std::size_t count = results.size();
    co_return ok(
        Json{{"success", true},
             {"sessionsCreated", count},
             {"sessions", std::move(results)},
             {"templateId", utf8(read.templateId)},
             {"message",
              utf8(QStringLiteral("Successfully scheduled %1 training sessions").arg(count))}});
}

// A listing route's answer: every item the repository holds, written on the worker pool. The
// repository reads the registered database, so its data version, read before the items are,
// tells whether the route's last answer is still current.
template<typename Repository, typename Item>
QCoro::Task<http::HttpServerResponse> listed(ApiContextPtr context,
                                             QByteArray target,
                                             QCoro::Task<std::vector<Item>> (Repository::*read)(),
                                             const char *key,
                                             Json (*objectOf)(const Item &))
{
    // Without a registered database or a listings store, version stays empty and the route reads
    // and writes the list afresh each time.
    const auto database = context->registry->tryFind<database::TavroloDatabase>();
    std::optional<std::int64_t> version;
    if (database && context->listings) {
        auto versionRead = database->dataVersion();
        version = co_await std::move(versionRead);
        // A hit answers the kept text without touching the repository or the pool.
        if (auto kept = context->listings->find(key, target, database, *version))
            co_return jsonResponse(200, std::move(*kept));
    }
    // The shared pointer stays in the coroutine's frame and so keeps the repository alive while
    // its read is suspended.
    const std::shared_ptr<Repository> repository = context->registry->find<Repository>();
    auto reading = ((*repository).*read)();
    std::vector<Item> items = co_await std::move(reading);
    // The items are moved, so the worker has them to itself. key is a bare pointer read on another
    // thread and must outlive the call, as the handlers' literals do.
    auto writing = runtime::runOnPool(context->registry->tryFind<runtime::WorkerPool>(),
                                      &listText<Item>,
                                      std::move(items),
                                      key,
                                      objectOf);
    QByteArray text = co_await std::move(writing);
    // If version 7 was read and a write made it 8 before the items were loaded, the text is kept
    // under 7, and the next request, asking with 8, does not take it for current. The text is
    // handed over before the return below moves it away.
    if (version)
        context->listings->keep(key, std::move(target), database, *version, text);
    co_return jsonResponse(200, std::move(text));
}

} // namespace

// Not a coroutine: it returns the task of answerOrFail. The member pointer and templateObject let
// listed deduce the repository and item types.
QCoro::Task<http::HttpServerResponse>
handleListTemplates(ApiContextPtr context, ApiRequest request, QString)
{
    auto answering = listed(std::move(context),
                            std::move(request.http.target),
                            &planning::AbstractTrainingSessionTemplateRepository::getTemplates,
                            "templates",
                            &templateObject);
    return answerOrFail(std::move(answering),
                        "Error listing training templates via HTTP API",
                        "Failed to list training templates");
}

// Works like the templates listing, but under the key "sessions", which also keeps the two
// listings' stored texts apart.
QCoro::Task<http::HttpServerResponse>
handleListSessions(ApiContextPtr context, ApiRequest request, QString)
{
    auto answering = listed(std::move(context),
                            std::move(request.http.target),
                            &planning::AbstractPlannedTrainingSessionRepository::getPlannedSessions,
                            "sessions",
                            &sessionObject);
    return answerOrFail(std::move(answering),
                        "Error listing planned training sessions via HTTP API",
                        "Failed to list planned training sessions");
}

QCoro::Task<http::HttpServerResponse>
handleCreateTemplate(ApiContextPtr context, ApiRequest request, QString)
{
    // createTemplate is a coroutine, so what readTemplate throws is held in its task and comes out
    // where answerOrFail awaits it. Were it a plain function, the exception would escape here,
    // before answerOrFail had started.
    auto answering = answerOrFail(createTemplate(std::move(context), std::move(request)),
                                  "Error creating training template via HTTP API",
                                  "Failed to create training template");
    co_return co_await std::move(answering);
}

QCoro::Task<http::HttpServerResponse>
handleScheduleSession(ApiContextPtr context, ApiRequest request, QString)
{
    // Refusals raised by readSchedule and the 404 of checkTemplateExists reach the client
    // unchanged this way; wrong JSON types become the 500 named here.
    auto answering = answerOrFail(scheduleSessions(std::move(context), std::move(request)),
                                  "Error scheduling training session via HTTP API",
                                  "Failed to schedule training session");
    co_return co_await std::move(answering);
}

} // namespace tavrolo::http_api
