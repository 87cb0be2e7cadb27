/*
 * Stores and queries links between planned and training sessions in one table, where either side
 * can be the search key. The public methods are thin: they pass a shared database pointer, a
 * member pointer naming the column to search and a failure text to a few free coroutines, which do
 * the work inside a read or a transaction. Those coroutines turn an exception into a log line and
 * a fallback of false, null or an empty list. `InsertSessionLinkIfUnlinked` is separate from this:
 * it is a transaction body for callers that must check and insert in one step, and it lets
 * exceptions through.
 */
#include "features/planning/data/session_links/session_link_repository.h"

#include "common/uuid.h"
#include "data/database/query.h"
#include "data/database/session.h"
#include "data/database/tavrolo_database.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

namespace tavrolo::planning {

using database::SessionLinkEntity;
using database::SessionLinks;

// A stored type other than `Automatic` is read as `Manual`, and `sessionLinkToEntity` does the
// same in the other direction. A new link type would need a case in both functions, or it would
// silently turn into `Manual`.
SessionLink sessionLinkFromEntity(const SessionLinkEntity &row)
{
    return SessionLink{
        .id = row.id,
        .plannedSessionId = row.plannedSessionId,
        .trainingSessionId = row.trainingSessionId,
        .linkType = row.linkType == database::SessionLinkType::Automatic
                        ? SessionLinkType::Automatic
                        : SessionLinkType::Manual,
        .createdDate = row.createdDate,
        .notes = row.notes,
    };
}

SessionLinkEntity sessionLinkToEntity(const SessionLink &link)
{
    return SessionLinkEntity{
        .id = link.id,
        .plannedSessionId = link.plannedSessionId,
        .trainingSessionId = link.trainingSessionId,
        .linkType = link.linkType == SessionLinkType::Automatic
                        ? database::SessionLinkType::Automatic
                        : database::SessionLinkType::Manual,
        .createdDate = link.createdDate,
        .notes = link.notes,
    };
}

namespace {

// The member pointer picks the side to search, so one helper serves both directions. `first` adds
// a limit of one row, for callers that need just one match; no order is set here, so with several
// links the query does not say which of them that is.
database::Query linksWhere(QString SessionLinkEntity::*column, const QString &id, bool first)
{
    database::Query query{.where = database::equals(column, id)};
    if (first)
        query.limit = 1;
    return query;
}

// Works on a session that is already open, which lets a plain read and the guarded insert's
// transaction share it.
bool hasLink(database::Session &session, QString SessionLinkEntity::*column, const QString &id)
{
    return session.selectFirst<SessionLinks>(linksWhere(column, id, true)).has_value();
}

// Its callers are catch handlers, where the exception being handled is still current for
// `errorMessage()`.
void logFailure(const QString &message)
{
    logging::getLogger().error(message, runtime::errorMessage());
}

} // namespace

// The planned side is checked first and decides the answer when both sides are taken. With P1–T1
// stored, P1–T2 and P1–T1 give `PlannedSessionLinked`, P2–T1 gives `TrainingSessionLinked`, and
// P2–T2 is inserted. A refusal is a normal return, not an exception, and nothing has been written
// by then.
LinkInsertOutcome InsertSessionLinkIfUnlinked::operator()(database::Session &session) const
{
    if (hasLink(session, &SessionLinkEntity::plannedSessionId, link.plannedSessionId))
        return LinkInsertOutcome::PlannedSessionLinked;
    if (hasLink(session, &SessionLinkEntity::trainingSessionId, link.trainingSessionId))
        return LinkInsertOutcome::TrainingSessionLinked;
    // Writes the row as it was handed in; id and creation date must have been set by the caller.
    session.insert(database::Companion<SessionLinks>::wholeRow(link));
    return LinkInsertOutcome::Created;
}

DatabaseSessionLinkRepository::DatabaseSessionLinkRepository(
    std::shared_ptr<database::TavroloDatabase> database)
    : m_database(std::move(database))
{}

namespace {

using DatabasePtr = std::shared_ptr<database::TavroloDatabase>;

// Inserts without looking for existing links of either session. The parameters are taken by value,
// so they live in the coroutine itself and stay valid after the caller has gone.
QCoro::Task<bool> createLink(DatabasePtr database, SessionLink link)
{
    try {
        // Id and creation date go together: a link without an id gets a new id and the current
        // time, replacing a date it may have carried, while a link with an id keeps both as given.
        if (link.id.isEmpty()) {
            link.id = common::generateUuidV4();
            link.createdDate = common::DateTime::now();
        }
        // Has to follow the step above, or the row would be stored with the empty id.
        const SessionLinkEntity row = sessionLinkToEntity(link);
        auto task = database->transaction([row](database::Session &session) {
            session.insert(database::Companion<SessionLinks>::wholeRow(row));
        });
        co_await std::move(task);
        logging::getLogger().debug(QStringLiteral("Created session link: ") + link.id);
        co_return true;
    } catch (...) {
        logFailure(QStringLiteral("Failed to create session link"));
    }
    co_return false;
}

// True when at least one row was removed. An unknown id deletes 0 rows and answers false without
// an error line; a failure answers false too, but logs one.
QCoro::Task<bool> deleteLink(DatabasePtr database, QString id)
{
    try {
        auto task = database->transaction([id](database::Session &session) {
            return session.deleteWhere<SessionLinks>(database::equals(&SessionLinkEntity::id, id));
        });
        const int deleted = co_await std::move(task);
        logging::getLogger().debug(QStringLiteral("Deleted session link: ") + id);
        co_return deleted > 0;
    } catch (...) {
        logFailure(QStringLiteral("Failed to delete session link: ") + id);
    }
    co_return false;
}

// A failed read answers false just like a session without links, so false does not prove that the
// session is free. The guarded insert makes its own check for that reason.
QCoro::Task<bool>
anyLink(DatabasePtr database, QString SessionLinkEntity::*column, QString id, QString failure)
{
    try {
        auto task = database->read(
            [column, id](database::Session &session) { return hasLink(session, column, id); });
        co_return co_await std::move(task);
    } catch (...) {
        logFailure(failure + id);
    }
    co_return false;
}

// Searches one column and returns the other from the same row: with a row P1–T7, searching
// `plannedSessionId` for P1 and answering `trainingSessionId` gives T7. Null means either no link
// or a failed read.
QCoro::Task<std::optional<QString>> otherSide(DatabasePtr database,
                                              QString SessionLinkEntity::*column,
                                              QString SessionLinkEntity::*answer,
                                              QString id,
                                              QString failure)
{
    try {
        auto task = database->read([column, answer, id](database::Session &session) {
            const auto row = session.selectFirst<SessionLinks>(linksWhere(column, id, true));
            return row ? std::optional<QString>((*row).*answer) : std::nullopt;
        });
        co_return co_await std::move(task);
    } catch (...) {
        logFailure(failure + id);
    }
    co_return std::nullopt;
}

// Reads without the limit, so several links of one session all come back. The rows are converted
// inside the read, and a failure gives an empty list, not a partial one.
QCoro::Task<std::vector<SessionLink>>
linksOf(DatabasePtr database, QString SessionLinkEntity::*column, QString id, QString failure)
{
    try {
        auto task = database->read([column, id](database::Session &session) {
            std::vector<SessionLink> links;
            for (const SessionLinkEntity &row :
                 session.selectRows<SessionLinks>(linksWhere(column, id, false)))
                links.push_back(sessionLinkFromEntity(row));
            return links;
        });
        co_return co_await std::move(task);
    } catch (...) {
        logFailure(failure + id);
    }
    co_return std::vector<SessionLink>{};
}

} // namespace

// Not a coroutine, like the methods below it: it copies the database pointer into the task, so the
// running work does not depend on this repository object staying alive.
QCoro::Task<bool> DatabaseSessionLinkRepository::createSessionLink(SessionLink link)
{
    return createLink(m_database, std::move(link));
}

QCoro::Task<bool> DatabaseSessionLinkRepository::deleteSessionLink(QString id)
{
    return deleteLink(m_database, std::move(id));
}

QCoro::Task<bool> DatabaseSessionLinkRepository::isPlannedSessionLinked(QString plannedSessionId)
{
    return anyLink(m_database,
                   &SessionLinkEntity::plannedSessionId,
                   std::move(plannedSessionId),
                   QStringLiteral("Failed to check if planned session is linked: "));
}

QCoro::Task<bool> DatabaseSessionLinkRepository::isTrainingSessionLinked(QString trainingSessionId)
{
    return anyLink(m_database,
                   &SessionLinkEntity::trainingSessionId,
                   std::move(trainingSessionId),
                   QStringLiteral("Failed to check if training session is linked: "));
}

QCoro::Task<std::optional<QString>>
DatabaseSessionLinkRepository::getLinkedTrainingSession(QString plannedSessionId)
{
    return otherSide(m_database,
                     &SessionLinkEntity::plannedSessionId,
                     &SessionLinkEntity::trainingSessionId,
                     std::move(plannedSessionId),
                     QStringLiteral("Failed to get linked training session for: "));
}

// The mirror of `getLinkedTrainingSession`, with search column and answer column swapped.
QCoro::Task<std::optional<QString>>
DatabaseSessionLinkRepository::getLinkedPlannedSession(QString trainingSessionId)
{
    return otherSide(m_database,
                     &SessionLinkEntity::trainingSessionId,
                     &SessionLinkEntity::plannedSessionId,
                     std::move(trainingSessionId),
                     QStringLiteral("Failed to get linked planned session for: "));
}

QCoro::Task<std::vector<SessionLink>>
DatabaseSessionLinkRepository::getLinksForPlannedSession(QString plannedSessionId)
{
    return linksOf(m_database,
                   &SessionLinkEntity::plannedSessionId,
                   std::move(plannedSessionId),
                   QStringLiteral("Failed to get links for planned session: "));
}

QCoro::Task<std::vector<SessionLink>>
DatabaseSessionLinkRepository::getLinksForTrainingSession(QString trainingSessionId)
{
    return linksOf(m_database,
                   &SessionLinkEntity::trainingSessionId,
                   std::move(trainingSessionId),
                   QStringLiteral("Failed to get links for training session: "));
}

} // namespace tavrolo::planning
