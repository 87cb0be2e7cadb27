/*
 * Turns one tool call into planned training sessions, one for each requested date, all sharing a
 * template, a status and notes. The arguments are read and checked in full before the first save,
 * so a bad date or status rejects the whole call with nothing stored. Saving then goes date by
 * date, and a save that reports failure is noted in the reply instead of ending the run. The reply
 * has two shapes, chosen by how many sessions were really saved. Nothing here catches exceptions;
 * they travel up to the shared wrapper that the public entry point at the end hands the work to.
 */
#include "common/json_text.h"
#include "features/agent/tools/planned_session_tools.h"
#include "features/agent/tools/tool_argument_error.h"
#include "features/agent/tools/tool_arguments.h"
#include "features/agent/tools/tool_frame.h"
#include "features/planning/data/planning_use_cases.h"
#include "features/planning/planning_enums.h"
#include "features/planning/planning_repositories.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"

#include <QUuid>

#include <stdexcept>

namespace tavrolo::agent_tools {

namespace {

const ToolFrameTexts schedulingFrame{.calling = QStringLiteral("Scheduling training session"),
                                     .doing = QStringLiteral("scheduling training session"),
                                     .action = QStringLiteral("schedule training session")};

const char *const isoExample = ". Use ISO8601 format (e.g., \"2025-01-15T09:00:00Z\")";

// Accepts exactly one of the two date arguments and returns at least one date. The first text that
// does not parse throws, so a list with one bad entry yields no dates at all.
std::vector<common::DateTime> scheduledDatesOf(const ToolMap &arguments)
{
    const std::optional<QString> single = textOfKind(arguments, "scheduledDate");
    const auto many = arguments.find("scheduledDates");
    // A value of the wrong kind raises std::invalid_argument, while a missing or contradictory
    // choice raises InvalidToolArgument; the two types are kept apart throughout this tool.
    if (many != arguments.end() && !many->is_null() && !many->is_array())
        throw std::invalid_argument("scheduledDates must be a list");
    // An empty list counts as absent: [] alone is refused as if neither argument came, and []
    // beside a scheduledDate is accepted.
    const bool hasMany = many != arguments.end() && many->is_array() && !many->empty();
    if (!single && !hasMany)
        throw InvalidToolArgument(
            QStringLiteral("Either scheduledDate or scheduledDates must be provided"));
    if (single && hasMany)
        throw InvalidToolArgument(
            QStringLiteral("Provide either scheduledDate or scheduledDates, not both"));
    std::vector<common::DateTime> dates;
    // Past both checks exactly one source is present, so if there is no single date, `many` is a
    // non-empty list and can be dereferenced in the loop below.
    if (single) {
        const auto parsed = common::DateTime::tryParse(single->trimmed());
        if (!parsed)
            throw InvalidToolArgument(QStringLiteral("Invalid scheduledDate format")
                                      + QString::fromUtf8(isoExample));
        dates.push_back(*parsed);
        return dates;
    }
    for (const ToolMap &element : *many) {
        const QString text = common::jsonValueText(element);
        const auto parsed = common::DateTime::tryParse(text.trimmed());
        if (!parsed)
            throw InvalidToolArgument(QStringLiteral("Invalid date format in scheduledDates: ")
                                      + text + QString::fromUtf8(isoExample));
        dates.push_back(*parsed);
    }
    return dates;
}

// Matches without regard to the case of the argument, because the argument is lower-cased before
// the comparison; the known names must therefore be lower case themselves. Names passed on the way
// are collected so that a miss can list every valid one.
planning::PlannedSessionStatus scheduleStatusOf(const QString &name)
{
    QStringList names;
    for (const auto &entry : planning::plannedSessionStatusNames.values) {
        const QString known = QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size()));
        if (known == name.toLower())
            return entry.value;
        names << known;
    }
    throw InvalidToolArgument(QStringLiteral("Invalid status: ") + name
                              + QStringLiteral(". Valid statuses: ")
                              + names.join(QStringLiteral(", ")));
}

// Returns silently when a stored template has exactly this id. Otherwise the error text carries
// what the caller needs for a second try: the id and title of each stored template, or, when none
// exist, the tool that creates one.
void requireTemplate(const std::vector<planning::TrainingSessionTemplate> &templates,
                     const QString &id)
{
    QStringList available;
    for (const planning::TrainingSessionTemplate &stored : templates) {
        if (stored.id == id)
            return;
        available << QStringLiteral("{ id: \"%1\", name: \"%2\" }").arg(stored.id, stored.title);
    }
    if (available.isEmpty())
        throw InvalidToolArgument(QStringLiteral("Template with ID \"") + id
                                  + QStringLiteral("\" not found. No templates exist in the "
                                                   "system. Use create_training_template to "
                                                   "create one first."));
    throw InvalidToolArgument(QStringLiteral("Template with ID \"") + id
                              + QStringLiteral("\" not found. Available templates: ")
                              + available.join(QStringLiteral(", ")));
}

// The arguments are taken by value so that they live in the coroutine across its suspensions; the
// registry is only referenced and must outlive the task.
QCoro::Task<ToolMap> scheduleTrainingSession(runtime::ServiceRegistry &registry, ToolMap arguments)
{
    requireArgumentMap(arguments);
    const QString templateId = textOfKind(arguments, "templateId").value_or(QString());
    if (templateId.trimmed().isEmpty())
        throw InvalidToolArgument(QStringLiteral("templateId is required and cannot be empty"));
    const std::vector<common::DateTime> dates = scheduledDatesOf(arguments);
    // The day of slack keeps dates earlier today quiet. With now at 15 January 12:00, 14 January
    // 13:00 passes unremarked and 14 January 11:00 logs a warning; both are still scheduled.
    const common::DateTime pastLimit = common::DateTime::now().subtract(std::chrono::hours(24));
    for (const common::DateTime &date : dates) {
        if (date.isBefore(pastLimit))
            logging::getLogger().warning(QStringLiteral("Scheduling session for past date: ")
                                         + date.toIso8601String());
    }
    const planning::PlannedSessionStatus status =
        scheduleStatusOf(textOfKind(arguments, "status").value_or(QStringLiteral("scheduled")));
    const std::optional<QString> notes = textOfKind(arguments, "notes");
    const auto validate = arguments.find("validateTemplate");
    if (validate != arguments.end() && !validate->is_null() && !validate->is_boolean())
        throw std::invalid_argument("validateTemplate must be a boolean");
    // Checking is the default: a missing or null flag counts as true, and only an explicit false
    // skips loading the templates.
    if (validate == arguments.end() || validate->is_null() || validate->get<bool>()) {
        const auto templates = registry.find<planning::AbstractTrainingSessionTemplateRepository>();
        const std::vector<planning::TrainingSessionTemplate> stored =
            co_await templates->getTemplates();
        requireTemplate(stored, templateId);
    }
    const auto save = registry.find<planning::SavePlannedTrainingSessionUseCase>();
    const std::string statusName = planning::plannedSessionStatusNames.nameOf(status).toStdString();
    ToolMap created = ToolMap::array();
    ToolMap failedDates = ToolMap::array();
    // Saves run one after another, each session with its own fresh id. There is no rollback:
    // sessions saved before a failure stay stored, and the dates after it are still tried.
    for (const common::DateTime &date : dates) {
        planning::PlannedTrainingSession session;
        session.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        session.templateId = templateId.trimmed();
        session.scheduledDate = date;
        session.status = status;
        if (notes)
            session.notes = notes->trimmed();
        session.createdDate = common::DateTime::now();
        const QString iso = date.toIso8601String();
        planning::SavePlannedTrainingSessionParams params{session};
        const auto saved = co_await save->call(std::move(params));
        if (!saved) {
            logging::getLogger().error(QStringLiteral("Failed to save planned session: ")
                                       + saved.error().message);
            failedDates.push_back(iso.toStdString());
            continue;
        }
        created.push_back({{"sessionId", session.id.toStdString()},
                           {"templateId", templateId.toStdString()},
                           {"scheduledDate", iso.toStdString()},
                           {"status", statusName},
                           {"notes", notes ? ToolMap(notes->toStdString()) : ToolMap(nullptr)}});
        logging::getLogger().info(QStringLiteral("Successfully scheduled training session: ")
                                  + session.id + QStringLiteral(" for ") + iso);
    }
    // Counted before the list is moved into the reply, since a moved-from list can no longer be
    // relied on for its size.
    const auto failedCount = failedDates.size();
    // The number saved decides the shape, not the number asked for. Three dates with two failed
    // saves give the flat single-session reply with failedCount 2, while three successes give the
    // `sessions` list.
    if (created.size() == 1) {
        ToolMap single = created.front();
        ToolMap result{{"success", true}};
        for (const auto &[key, value] : single.items())
            result[key] = value;
        result["failedCount"] = failedCount;
        result["failedDates"] = std::move(failedDates);
        co_return result;
    }
    // Reached with no session saved or with several. With none, success is false and `sessions` is
    // an empty list, so the caller learns of the failure from the reply and not from an exception.
    const auto createdCount = created.size();
    ToolMap result{{"success", createdCount > 0},
                   {"sessionsCreated", createdCount},
                   {"sessions", std::move(created)},
                   {"templateId", templateId.toStdString()},
                   {"failedCount", failedCount},
                   {"failedDates", std::move(failedDates)}};
    if (failedCount != 0)
        result["message"] = QStringLiteral("%1 session(s) scheduled, %2 failed to save.")
                                .arg(createdCount)
                                .arg(failedCount)
                                .toStdString();
    co_return result;
}

} // namespace

// Hands over the coroutine function itself with its texts and arguments, so answerOrFailure makes
// the call and sees whatever it throws.
QCoro::Task<ToolMap> scheduleTrainingSessionTool(runtime::ServiceRegistry &registry,
                                                 ToolMap arguments)
{
    return answerOrFailure(
        schedulingFrame, scheduleTrainingSession, registry, std::move(arguments));
}

} // namespace tavrolo::agent_tools
