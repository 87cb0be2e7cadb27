/*
 * Converts between planned sessions and calendar events without any storage access. Outgoing, a
 * session becomes an event that carries the session id as its external id. Incoming, a new event
 * becomes a session through intervalsEventToPlannedSession, with mayTakeExternalId deciding
 * beforehand whether that external id may serve as the session id, and an event for an existing
 * session goes through updateSessionFromEvent. The two incoming paths share the reading of the
 * start but differ on a bad one: creation throws, an update keeps the old date.
 */
#include "features/integrations/intervals/intervals_event_mapping.h"

#include "common/json_member.h"
#include "features/integrations/intervals/intervals_workout_mapping.h"
#include "logging/log_manager.h"

#include <chrono>

namespace tavrolo::intervals {

namespace {

// A start that is not a text is returned as its JSON form, such as "true", rather than as nullopt.
// The callers then handle it in their parsing step instead of mistaking it for an event without a
// start.
std::optional<QString> eventStartText(const IntervalsObject &event)
{
    const auto *start = common::presentJsonMember(event, "start_date_local");
    if (!start)
        return std::nullopt;
    if (!start->is_string())
        return QString::fromStdString(start->dump());
    return QString::fromStdString(start->get<std::string>());
}

} // namespace

QString toLocalIso8601(const common::DateTime &dateTime)
{
    // Zone and fractions of a second are left out. The zero padding keeps the widths fixed, so
    // March is "03".
    return QStringLiteral("%1-%2-%3T%4:%5:%6")
        .arg(dateTime.year(), 4, 10, QLatin1Char('0'))
        .arg(dateTime.month(), 2, 10, QLatin1Char('0'))
        .arg(dateTime.day(), 2, 10, QLatin1Char('0'))
        .arg(dateTime.hour(), 2, 10, QLatin1Char('0'))
        .arg(dateTime.minute(), 2, 10, QLatin1Char('0'))
        .arg(dateTime.second(), 2, 10, QLatin1Char('0'));
}

IntervalsObject plannedSessionToIntervalsEvent(qint64 workoutId,
                                               const planning::PlannedTrainingSession &session,
                                               qint64 durationSeconds)
{
    IntervalsObject event = IntervalsObject::object();
    event["external_id"] = session.id.toStdString();
    event["start_date_local"] = toLocalIso8601(session.scheduledDate).toStdString();
    // The end may fall on the next day: a start at 2024-03-05T23:30:00 with 3600 seconds ends at
    // 2024-03-06T00:30:00.
    event["end_date_local"] =
        toLocalIso8601(session.scheduledDate.add(std::chrono::seconds(durationSeconds)))
            .toStdString();
    event["plan_workout_id"] = workoutId;
    event["category"] = "WORKOUT";
    return event;
}

// Event "42" at millisecond 1700000000000 gives "intervals_evt_42_1700000000000". The same event
// at the same millisecond gives the same id again, so distinct ids depend on the event id and the
// time passed in.
QString generateSessionId(const std::optional<QString> &eventId, const common::DateTime &now)
{
    const QString millis = QString::number(now.millisecondsSinceEpoch());
    if (!eventId)
        return QStringLiteral("intervals_evt_") + millis;
    return QStringLiteral("intervals_evt_") + *eventId + u'_' + millis;
}

std::optional<QString> eventExternalId(const IntervalsObject &event)
{
    const auto *external = common::jsonMember(event, "external_id");
    if (!external || !external->is_string())
        return std::nullopt;
    return QString::fromStdString(external->get<std::string>());
}

bool mayTakeExternalId(const IntervalsObject &event,
                       const std::optional<planning::PlannedTrainingSession> &holder)
{
    if (!holder || !holder->integration)
        return true;
    const integrations::IntegrationMetadata &link = *holder->integration;
    // The check that the link has an external id comes before the comparison because two empty
    // optionals compare equal: a link without an id would otherwise match an event without one.
    return link.source == QLatin1String(intervalsLinkSource) && link.externalId
           && link.externalId == intervalsIdText(event);
}

planning::PlannedTrainingSession intervalsEventToPlannedSession(const IntervalsObject &event,
                                                                const QString &templateId,
                                                                const common::DateTime &now,
                                                                bool takeExternalId)
{
    const std::optional<QString> eventId = intervalsIdText(event);
    planning::PlannedTrainingSession made;
    const std::optional<QString> external = takeExternalId ? eventExternalId(event) : std::nullopt;
    made.id = external ? *external : generateSessionId(eventId, now);
    made.templateId = templateId;
    if (const std::optional<QString> start = eventStartText(event)) {
        const std::optional<common::DateTime> parsed = common::DateTime::tryParse(*start);
        // A new session has no earlier date to fall back on, so a start that cannot be parsed ends
        // the conversion here.
        if (!parsed)
            throw IntervalsMappingError(
                QString(QStringLiteral("Event start is not a date-time: ") + *start).toStdString());
        made.scheduledDate = *parsed;
    } else {
        made.scheduledDate = now;
    }
    made.createdDate = now;
    // The link records the event's own id even when the session took the external id as its id.
    // mayTakeExternalId relies on this to recognise the same event later.
    made.integration = integrations::IntegrationMetadata{
        .source = QString::fromLatin1(intervalsLinkSource),
        .externalId = eventId,
        .lastSynced = std::nullopt,
        .lastModifiedBySource = intervalsUpdatedTime(event),
    };
    return made;
}

planning::PlannedTrainingSession
updateSessionFromEvent(const IntervalsObject &event,
                       planning::PlannedTrainingSession session,
                       const std::optional<common::DateTime> &remoteUpdated,
                       const QString &templateId,
                       const common::DateTime &now)
{
    // An event without a start leaves the scheduled date as it was, without a warning. The session
    // is a copy, so the caller's object changes only if the result is assigned back.
    if (const std::optional<QString> start = eventStartText(event)) {
        if (const std::optional<common::DateTime> parsed = common::DateTime::tryParse(*start))
            session.scheduledDate = *parsed;
        else
            logging::getLogger().warning(
                QStringLiteral("Failed to parse start_date_local for event"));
    }
    session.templateId = templateId;
    markPulled(session, remoteUpdated, now);
    return session;
}

} // namespace tavrolo::intervals
