/*
 * Converts planned sessions to and from database rows and hands every load, stream, save and
 * delete to one shared AggregateStore. PlannedSessionAggregate gives that store its tables, sort
 * order, messages and conversions; its toRow and fromRow forward to the public toEntity and
 * fromEntity. Tag ids travel beside the row, not in it. The date range query narrows the rows in
 * the database first and then applies withinDays to what was read.
 */
#include "features/planning/data/sqlite_planned_training_session_repository.h"

#include "common/ordered_json_parse.h"
#include "data/database/planned_session_tags_table.h"
#include "features/planning/data/internal/aggregate_store.h"
#include "features/planning/data/internal/stored_columns.h"

namespace tavrolo::planning {

namespace internal {

/// Planned sessions hold no parsed trees worth keeping between loads.
struct NoReadCache
{
    struct Trees
    {};

    void keep(Trees, bool) {}
};

struct PlannedSessionAggregate
{
    using Value = PlannedTrainingSession;
    using Owner = database::PlannedTrainingSessionEntities;
    using Links = database::PlannedSessionTags;

    static constexpr auto ownerColumn = &database::PlannedSessionTag::plannedSessionId;
    static constexpr const char *migrationKey = database::import_keys::plannedTrainingSessions;
    static constexpr const char *legacyFileName = "planned_training_sessions.json";
    static constexpr const char *notAnArrayMessage = "Planned sessions JSON must be an array";
    static constexpr const char *importedItems = "planned sessions";
    static constexpr const char *logName = "SqlitePlannedTrainingSessionRepository";
    static constexpr const char *severalLinkedMessage =
        "Several planned sessions are linked to Intervals event %1";
    // A session nests only its integration map and that map's own values.
    static constexpr int maxNestedDepth = 2;
    using ReadCache = NoReadCache;

    // The id breaks ties: two sessions scheduled for the same instant, with ids a and b, come back
    // as a then b, so the order does not vary between loads.
    static std::vector<database::OrderTerm> ordering()
    {
        return {database::orderBy(&database::PlannedTrainingSessionEntity::scheduledDate),
                database::orderBy(&database::PlannedTrainingSessionEntity::id)};
    }

    static database::PlannedTrainingSessionEntity toRow(const Value &value)
    {
        return SqlitePlannedTrainingSessionRepository::toEntity(value);
    }

    static Value fromRow(const database::PlannedTrainingSessionEntity &row,
                         const std::vector<QString> &tags,
                         const NoReadCache &)
    {
        return SqlitePlannedTrainingSessionRepository::fromEntity(row, tags);
    }

    static void
    noteUsed(NoReadCache::Trees &, const database::PlannedTrainingSessionEntity &, const Value &)
    {}

    using SaveBody = database::SavePlannedTrainingSession;
    using DeleteBody = database::DeletePlannedTrainingSession;
};

} // namespace internal

namespace {

using SessionStore = internal::AggregateStore<internal::PlannedSessionAggregate>;

// Both values go through one arg call, which fills the places in a single pass: an id that itself
// contains "%2" is printed as it is and does not swallow the reason.
[[noreturn]] void refuseRow(const database::PlannedTrainingSessionEntity &row, const QString &why)
{
    throw PlanningFormatError(QStringLiteral("Stored planned session %1: %2").arg(row.id, why));
}

// The stored text names a status exactly, else the session reads as scheduled.
PlannedSessionStatus statusOf(const QString &text)
{
    for (const auto &entry : plannedSessionStatusNames.values) {
        if (text == QLatin1String(entry.name))
            return entry.value;
    }
    // The unknown text is not kept: once such a session is written back, toEntity stores the name
    // of scheduled in its place.
    return PlannedSessionStatus::scheduled;
}

} // namespace

SqlitePlannedTrainingSessionRepository::SqlitePlannedTrainingSessionRepository(
    std::shared_ptr<database::TavroloDatabase> database,
    const QString &settingsFolderPath,
    std::shared_ptr<runtime::WorkerPool> pool)
    : m_store(
        std::make_shared<SessionStore>(std::move(database), settingsFolderPath, std::move(pool)))
{}

SqlitePlannedTrainingSessionRepository::~SqlitePlannedTrainingSessionRepository() = default;

// Leaves out `tagIds`: tags are rows of the link table, so storing this row alone does not store
// them.
database::PlannedTrainingSessionEntity
SqlitePlannedTrainingSessionRepository::toEntity(const PlannedTrainingSession &value)
{
    database::PlannedTrainingSessionEntity row;
    row.id = value.id;
    row.templateId = value.templateId;
    row.scheduledDate = value.scheduledDate;
    row.status = plannedSessionStatusNames.nameOf(value.status);
    row.notes = value.notes;
    row.completedDate = value.completedDate;
    row.createdDate = value.createdDate;
    row.modifiedDate = value.modifiedDate;
    row.garminScheduleId = value.garminScheduleId;
    internal::storeIntegration(row, value);
    row.trainingBlockId = value.trainingBlockId;
    internal::storeStamps(row, value);
    return row;
}

PlannedTrainingSession SqlitePlannedTrainingSessionRepository::fromEntity(
    const database::PlannedTrainingSessionEntity &row, std::vector<QString> tagIds)
{
    PlannedTrainingSession value;
    value.id = row.id;
    value.templateId = row.templateId;
    // Local time decides which day the session belongs to, since withinDays takes the date as the
    // value shows it. Stored as 22:30 UTC on 4 May, a session reads as 00:30 on 5 May in a UTC+2
    // zone and counts for 5 May.
    value.scheduledDate = row.scheduledDate.toLocal();
    value.status = statusOf(row.status);
    value.notes = row.notes;
    value.completedDate = internal::inUtc(row.completedDate);
    value.createdDate = row.createdDate.toUtc();
    value.modifiedDate = internal::inUtc(row.modifiedDate);
    value.garminScheduleId = row.garminScheduleId;
    // The callback throws, so a row with a malformed integration column yields no session at all
    // instead of one that has lost its link.
    value.integration = internal::integrationOf(
        row, [](const auto &stored, const QString &why) { refuseRow(stored, why); });
    value.tagIds = std::move(tagIds);
    value.trainingBlockId = row.trainingBlockId;
    internal::readStamps(value, row);
    return value;
}

std::vector<PlannedTrainingSession> SqlitePlannedTrainingSessionRepository::withinDays(
    const std::vector<PlannedTrainingSession> &sessions,
    const common::DateTime &start,
    const common::DateTime &end)
{
    // Each day is the calendar day of the value in its own zone kind.
    const QDate first = start.date();
    const QDate last = end.date();
    std::vector<PlannedTrainingSession> kept;
    for (const PlannedTrainingSession &session : sessions) {
        const QDate day = session.scheduledDate.date();
        // Times of day in the bounds do not matter: from 10 March 18:00 to 12 March 06:00 keeps
        // sessions at 10 March 07:00 and 12 March 20:00. With the start day after the end day
        // nothing is kept.
        if (day >= first && day <= last)
            kept.push_back(session);
    }
    return kept;
}

QCoro::Task<std::vector<PlannedTrainingSession>>
SqlitePlannedTrainingSessionRepository::getPlannedSessions()
{
    return m_store->load();
}

namespace {

// The parameters are taken by value because a coroutine keeps them in its frame: the shared_ptr
// holds the store alive across the co_await, and the dates outlast the caller's.
QCoro::Task<std::vector<PlannedTrainingSession>> sessionsWithinDays(
    std::shared_ptr<SessionStore> store, common::DateTime start, common::DateTime end)
{
    // Only the rows from the local midnight of the first day up to the one after the last day
    // are read: a session's day is the local day of its stored time, so these are exactly the
    // sessions of those days.
    using database::PlannedTrainingSessionEntity;
    const QDate first = start.date();
    const QDate last = end.date();
    const common::DateTime from = common::DateTime::local(first.year(), first.month(), first.day());
    // This bound is exclusive and one calendar day on, not 24 hours on, so a last day that a clock
    // change makes 23 or 25 hours long is still covered. For 3 to 5 June the range runs from 3
    // June 00:00 up to, but without, 6 June 00:00.
    const common::DateTime until =
        common::DateTime::local(last.year(), last.month(), last.day()).addCalendarDays(1);
    auto task = store->load(database::allOf(
        {database::greaterOrEqual(&PlannedTrainingSessionEntity::scheduledDate, from),
         database::lessThan(&PlannedTrainingSessionEntity::scheduledDate, until)}));
    const std::vector<PlannedTrainingSession> read = co_await std::move(task);
    co_return SqlitePlannedTrainingSessionRepository::withinDays(read, start, end);
}

} // namespace

QCoro::Task<std::vector<PlannedTrainingSession>>
SqlitePlannedTrainingSessionRepository::getPlannedSessionsForDateRange(common::DateTime start,
                                                                       common::DateTime end)
{
    // Not a coroutine itself: it passes a copy of `m_store` on, so the query does not depend on
    // `this` while it is suspended.
    return sessionsWithinDays(m_store, start, end);
}

std::shared_ptr<void>
SqlitePlannedTrainingSessionRepository::plannedSessionsStream(SessionsListener onSessions,
                                                              ErrorListener onError)
{
    return m_store->stream(std::move(onSessions), std::move(onError));
}

QCoro::Task<std::optional<PlannedTrainingSession>>
SqlitePlannedTrainingSessionRepository::getSessionByIntegrationId(QString externalId)
{
    return m_store->linkedToIntervals(std::move(externalId));
}

QCoro::Task<void>
SqlitePlannedTrainingSessionRepository::savePlannedSession(PlannedTrainingSession stored)
{
    // The store's task is returned as it is, and the session moves into the call instead of being
    // copied again.
    return m_store->add(std::move(stored));
}

QCoro::Task<void>
SqlitePlannedTrainingSessionRepository::updatePlannedSession(PlannedTrainingSession changed)
{
    return m_store->update(std::move(changed));
}

QCoro::Task<void> SqlitePlannedTrainingSessionRepository::deletePlannedSession(QString id)
{
    return m_store->remove(std::move(id));
}

} // namespace tavrolo::planning
