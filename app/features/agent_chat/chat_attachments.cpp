/*
 * Turns the records of items attached to a chat message into the forms the chat needs: stored JSON
 * and back, a shorter JSON for the agent, a display name and, for four of the five, an English
 * preview. toJson() opens the object with begin(), adds the fields and closes it with finish();
 * toContextJson() never calls finish() and for some records carries fewer facts. Fields common to
 * both come from the put functions, so a change there alters the stored form and the agent's view
 * together. fromJson() must use the same keys as toJson().
 */
#include "features/agent_chat/chat_attachments.h"

#include "common_components/datetime/date_format_helper.h"
#include "features/agent_chat/agent_attachment.h"

namespace tavrolo::agent_chat {

using attachment_json::begin;
using attachment_json::finish;
using attachment_json::putIfPresent;
using datetime::DateFormatHelper;
namespace cj = chat_json;

QString attachmentDateLabel(const common::DateTime &dateTime)
{
    // Takes what stands before the first space of the date-time's text: "2025-03-05 07:30:00"
    // gives "2025-03-05". The daily activity id is built from this too, so another format here
    // would change those ids as well as the labels.
    return dateTime.toString().section(u' ', 0, 0);
}

namespace {

// The fields the stored form and the agent's context share, in the order both write them.

void putNightFields(Json &json, const SleepDataAttachment &night)
{
    // Start and end are written unconditionally because SleepDataAttachment::fromJson() requires
    // both. The score is not among the shared fields; toJson() adds it to the stored form alone.
    json["sleepStart"] = cj::dateTime(night.sleepStart);
    json["sleepEnd"] = cj::dateTime(night.sleepEnd);
    putIfPresent(json, "totalSleepMinutes", night.totalSleepMinutes);
    putIfPresent(json, "sleepQuality", night.sleepQuality);
}

void putDayFields(Json &json, const DailyActivityAttachment &day)
{
    // Integration and tags are left to toJson(), which keeps them out of what the agent is told.
    json["date"] = cj::dateTime(day.date);
    putIfPresent(json, "steps", day.steps);
    putIfPresent(json, "caloriesBurned", day.caloriesBurned);
    putIfPresent(json, "activeMinutes", day.activeMinutes);
}

void putTemplateFields(Json &json, const TrainingSessionTemplateAttachment &sessionTemplate)
{
    // Every fact about a template except the separate "templateId" key is shared, so a field added
    // here reaches the agent as well.
    json["templateName"] = cj::text(sessionTemplate.templateName);
    putIfPresent(json, "workoutType", sessionTemplate.workoutType);
    putIfPresent(json, "phaseCount", sessionTemplate.phaseCount);
    putIfPresent(json, "description", sessionTemplate.description);
}

void putPlannedFields(Json &json, const PlannedTrainingSessionAttachment &planned)
{
    // Name and date are required when read back, so they are written without a presence test. The
    // "plannedSessionId" key belongs to the stored form and is added by toJson().
    json["sessionName"] = cj::text(planned.sessionName);
    json["scheduledDate"] = cj::dateTime(planned.scheduledDate);
    putIfPresent(json, "templateId", planned.templateId);
    putIfPresent(json, "status", planned.status);
    putIfPresent(json, "estimatedDurationMinutes", planned.estimatedDurationMinutes);
    putIfPresent(json, "workoutType", planned.workoutType);
}

} // namespace

// Training session

Json TrainingSessionAttachment::toJson() const
{
    // The id goes in twice, through begin() and as "trainingSessionId". fromJson() reads only the
    // second, so that key must stay.
    Json json = begin(AgentAttachmentType::trainingSession, sessionId);
    json["trainingSessionId"] = cj::text(sessionId);
    // Set directly and not through putIfPresent(), so the "sportType" key is there even for a
    // session without a sport.
    json["sportType"] = cj::optionalText(sportType);
    json["startTime"] = cj::dateTime(startTime);
    putIfPresent(json, "endTime", endTime);
    putIfPresent(json, "distance", distanceMeters);
    putIfPresent(json, "durationMinutes", durationMinutes);
    putIfPresent(json, "integration", integration);
    putIfPresent(json, "tags", tags);
    // Must come last: json is moved into finish() and may not be used afterwards.
    return finish(std::move(json));
}

TrainingSessionAttachment TrainingSessionAttachment::fromJson(const Json &map)
{
    // Designated initializers have to follow the member order of the struct, so moving a member in
    // the header means moving it here. They are also evaluated in that order: with both required
    // keys missing, startTime is the one reported.
    return {.sportType = cj::readText(map, "sportType"),
            .startTime = cj::requireDateTime(map, "startTime"),
            .sessionId = cj::requireText(map, "trainingSessionId"),
            .endTime = cj::readDateTime(map, "endTime"),
            .distanceMeters = cj::readNumber(map, "distance"),
            .durationMinutes = cj::readInteger(map, "durationMinutes"),
            .integration = cj::readText(map, "integration"),
            .tags = cj::readObjectList(map, "tags")};
}

Json TrainingSessionAttachment::toContextJson() const
{
    // The agent still gets the id through begin(), but not the separate "trainingSessionId", the
    // integration or the tags.
    Json json = begin(AgentAttachmentType::trainingSession, sessionId);
    json["sportType"] = cj::optionalText(sportType);
    json["startTime"] = cj::dateTime(startTime);
    putIfPresent(json, "endTime", endTime);
    putIfPresent(json, "durationMinutes", durationMinutes);
    putIfPresent(json, "distance", distanceMeters);
    return json;
}

QString TrainingSessionAttachment::getDisplayName() const
{
    // The fallback applies only when the sport is absent; an empty sport text is shown as it is.
    // The preview of the same session falls back to "Training" instead of "Session".
    return QStringLiteral("Training: ") + sportType.value_or(QStringLiteral("Session"))
           + QStringLiteral(" • ") + attachmentDateLabel(startTime);
}

// Sleep

Json SleepDataAttachment::toJson() const
{
    // Both places use sleepSessionId; the record's own id member is not consulted. A record filled
    // by hand with two different ids would therefore come back with sleepSessionId in both.
    Json json = begin(AgentAttachmentType::sleepData, sleepSessionId);
    json["sleepSessionId"] = cj::text(sleepSessionId);
    putNightFields(json, *this);
    putIfPresent(json, "sleepScore", sleepScore);
    putIfPresent(json, "integration", integration);
    putIfPresent(json, "tags", tags);
    return finish(std::move(json));
}

SleepDataAttachment SleepDataAttachment::fromJson(const Json &map)
{
    // Read once and given to both members, which keeps them equal. Equality compares both, so code
    // that builds a record directly has to set the two alike to match one read from JSON.
    const QString nightId = cj::requireText(map, "sleepSessionId");
    return {.sleepStart = cj::requireDateTime(map, "sleepStart"),
            .id = nightId,
            .sleepSessionId = nightId,
            .sleepEnd = cj::requireDateTime(map, "sleepEnd"),
            .totalSleepMinutes = cj::readInteger(map, "totalSleepMinutes"),
            .sleepScore = cj::readInteger(map, "sleepScore"),
            .sleepQuality = cj::readText(map, "sleepQuality"),
            .integration = cj::readText(map, "integration"),
            .tags = cj::readObjectList(map, "tags")};
}

Json SleepDataAttachment::toContextJson() const
{
    Json json = begin(AgentAttachmentType::sleepData, sleepSessionId);
    // Gives the agent times, minutes and quality; score, integration and tags stay in the stored
    // form.
    putNightFields(json, *this);
    return json;
}

QString SleepDataAttachment::getDisplayName() const
{
    // A night is named after the day it began: sleep from 23:00 on 2025-03-04 to 07:00 on
    // 2025-03-05 shows as "Sleep: 2025-03-04".
    return QStringLiteral("Sleep: ") + attachmentDateLabel(sleepStart);
}

// Daily activity

QString DailyActivityAttachment::id() const
{
    // The time and the integration play no part, so two records of the same day have the same id
    // even when they come from different sources.
    return QStringLiteral("daily_activity_") + attachmentDateLabel(date);
}

Json DailyActivityAttachment::toJson() const
{
    Json json = begin(AgentAttachmentType::dailyActivity, id());
    putDayFields(json, *this);
    putIfPresent(json, "integration", integration);
    putIfPresent(json, "tags", tags);
    return finish(std::move(json));
}

DailyActivityAttachment DailyActivityAttachment::fromJson(const Json &map)
{
    // No id is read, since id() makes it again from the date. A changed date thus changes the id
    // without further work.
    return {.date = cj::requireDateTime(map, "date"),
            .integration = cj::readText(map, "integration"),
            .steps = cj::readInteger(map, "steps"),
            .caloriesBurned = cj::readInteger(map, "caloriesBurned"),
            .activeMinutes = cj::readInteger(map, "activeMinutes"),
            .tags = cj::readObjectList(map, "tags")};
}

Json DailyActivityAttachment::toContextJson() const
{
    // Built by hand instead of with begin(), so this context form carries the type but no id,
    // unlike those of the other records.
    Json json = Json::object();
    json["type"] = attachmentTypeValue(AgentAttachmentType::dailyActivity).toStdString();
    putDayFields(json, *this);
    return json;
}

QString DailyActivityAttachment::getDisplayName() const
{
    return QStringLiteral("Activity: ") + attachmentDateLabel(date);
}

// Training template

Json TrainingSessionTemplateAttachment::toJson() const
{
    Json json = begin(AgentAttachmentType::trainingSessionTemplate, templateId);
    json["templateId"] = cj::text(templateId);
    putTemplateFields(json, *this);
    return finish(std::move(json));
}

TrainingSessionTemplateAttachment TrainingSessionTemplateAttachment::fromJson(const Json &map)
{
    // A template needs both its id and its name; the other three may be missing and then stay
    // unset.
    return {.templateId = cj::requireText(map, "templateId"),
            .templateName = cj::requireText(map, "templateName"),
            .workoutType = cj::readText(map, "workoutType"),
            .phaseCount = cj::readInteger(map, "phaseCount"),
            .description = cj::readText(map, "description")};
}

Json TrainingSessionTemplateAttachment::toContextJson() const
{
    Json json = begin(AgentAttachmentType::trainingSessionTemplate, templateId);
    // Differs from the stored form only by the missing "templateId" key and the finish() step.
    putTemplateFields(json, *this);
    return json;
}

QString TrainingSessionTemplateAttachment::getDisplayName() const
{
    return QStringLiteral("Template: ") + templateName;
}

// Planned session

Json PlannedTrainingSessionAttachment::toJson() const
{
    Json json = begin(AgentAttachmentType::plannedTrainingSession, plannedSessionId);
    json["plannedSessionId"] = cj::text(plannedSessionId);
    putPlannedFields(json, *this);
    return finish(std::move(json));
}

PlannedTrainingSessionAttachment PlannedTrainingSessionAttachment::fromJson(const Json &map)
{
    // Status is kept as free text and not checked against a list of known words.
    return {.sessionName = cj::requireText(map, "sessionName"),
            .scheduledDate = cj::requireDateTime(map, "scheduledDate"),
            .plannedSessionId = cj::requireText(map, "plannedSessionId"),
            .templateId = cj::readText(map, "templateId"),
            .status = cj::readText(map, "status"),
            .estimatedDurationMinutes = cj::readInteger(map, "estimatedDurationMinutes"),
            .workoutType = cj::readText(map, "workoutType")};
}

Json PlannedTrainingSessionAttachment::toContextJson() const
{
    Json json = begin(AgentAttachmentType::plannedTrainingSession, plannedSessionId);
    putPlannedFields(json, *this);
    return json;
}

QString PlannedTrainingSessionAttachment::getDisplayName() const
{
    return sessionName + QStringLiteral(" • ") + attachmentDateLabel(scheduledDate);
}

// Previews

QString previewText(const TrainingSessionAttachment &attachment)
{
    // Previews use DateFormatHelper's date and not attachmentDateLabel(), so the same item may
    // show its date differently here than in its display name.
    return attachment.sportType.value_or(QStringLiteral("Training")) + QStringLiteral(" on ")
           + DateFormatHelper::formatDate(attachment.startTime);
}

QString previewText(const SleepDataAttachment &attachment)
{
    // Goes by the start of the sleep, as the display name does, so the two name the same night.
    return QStringLiteral("Sleep on ") + DateFormatHelper::formatDate(attachment.sleepStart);
}

QString previewText(const DailyActivityAttachment &attachment)
{
    return QStringLiteral("Daily activity on ") + DateFormatHelper::formatDate(attachment.date);
}

QString previewText(const PlannedTrainingSessionAttachment &attachment)
{
    return attachment.sessionName + QStringLiteral(" on ")
           + DateFormatHelper::formatDate(attachment.scheduledDate);
}

} // namespace tavrolo::agent_chat
