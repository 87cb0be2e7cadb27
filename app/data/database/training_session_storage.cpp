#include "data/database/training_session_storage.h"

#include "data/database/query.h"
#include "data/database/session.h"

#include <QSet>

#include <array>

namespace tavrolo::database {

namespace {

// Session columns no saved session carries; an update in place leaves them as stored.
constexpr std::array<const char *, 3> columnsTheSaveKeeps{"name", "polar_rpe", "zone_revision_id"};

/// Updates a sub-session or lap row in place, or inserts it. A row whose id another session
/// holds is taken over only when overriding.
template<typename Row>
void writeChildRow(Session &session, const Row &row, bool overrideExisting)
{
    using D = typename Row::Definition;
    const auto stored = session.selectFirst<D>(Query{.where = equals(&Row::id, row.id)});
    if (!stored) {
        session.insert(row);
    } else if (stored->sessionId == row.sessionId || overrideExisting) {
        session.replace(row);
    }
}

/// writeChildRow for each row, with what the caller found under their ids. What was found
/// holds until a row of this save writes the same id.
template<typename Row>
void writeChildRows(Session &session,
                    const std::vector<Row> &rows,
                    const std::vector<StoredChildRow> &found,
                    bool overrideExisting)
{
    QSet<QString> written;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row &row = rows[i];
        const StoredChildRow known =
            i < found.size() && !written.contains(row.id) ? found[i] : StoredChildRow::Unknown;
        written.insert(row.id);
        switch (known) {
        case StoredChildRow::Absent:
            session.insert(row);
            break;
        case StoredChildRow::OfThisSession:
            session.replace(row);
            break;
        case StoredChildRow::Unknown:
            writeChildRow(session, row, overrideExisting);
            break;
        }
    }
}

/// Deletes the session's rows of a child table that the new rows no longer hold.
template<typename Row>
void deleteDroppedChildren(Session &session, const QString &sessionId, const std::vector<Row> &rows)
{
    using D = typename Row::Definition;
    QSet<QString> kept;
    for (const Row &row : rows)
        kept.insert(row.id);
    for (const Row &stored :
         session.selectRows<D>(Query{.where = equals(&Row::sessionId, sessionId)})) {
        if (!kept.contains(stored.id))
            session.deleteWhere<D>(equals(&Row::id, stored.id));
    }
}

// A device listed in two roles keeps the first, as the key allows one row per device.
void writeSessionDevices(Session &session,
                         const QString &sessionId,
                         const std::vector<TrainingSessionDeviceEntity> &devices)
{
    using Entity = TrainingSessionDeviceEntity;
    QSet<std::int64_t> listed;
    for (const Entity &device : devices)
        listed.insert(device.deviceId);
    for (const Entity &stored : session.selectRows<TrainingSessionDevices>(
             Query{.where = equals(&Entity::sessionId, sessionId)})) {
        if (!listed.contains(stored.deviceId))
            session.deleteWhere<TrainingSessionDevices>(
                allOf({equals(&Entity::sessionId, sessionId),
                       equals(&Entity::deviceId, stored.deviceId)}));
    }
    QSet<std::int64_t> written;
    for (const Entity &device : devices) {
        if (written.contains(device.deviceId))
            continue;
        written.insert(device.deviceId);
        if (!session.replace(device))
            session.insert(device);
    }
}

} // namespace

void SaveTrainingSession::operator()(Session &session) const
{
    const QString &id = stored.session.id;
    // Rows are updated in place, never deleted and inserted again: the rows that refer to the
    // session (its devices, best efforts, estimates) stay. A new session, the usual case, is
    // one insert; one that the insert leaves out is updated, and one that neither stores is
    // inserted plainly, which raises what stops it.
    bool wasStored = false;
    if (!session.insertUnlessStopped(stored.session)) {
        wasStored = session.replace(stored.session, columnsTheSaveKeeps);
        if (!wasStored)
            session.insert(stored.session);
    }
    // Sub-session and lap rows are written with their session row and deleted with it: a
    // session stored for the first time has none to drop, and the search for them reads the
    // whole of both tables.
    if (wasStored)
        deleteDroppedChildren(session, id, stored.subSessions);
    writeChildRows(session, stored.subSessions, subSessionsFound, overrideExisting);
    if (wasStored)
        deleteDroppedChildren(session, id, stored.laps);
    writeChildRows(session, stored.laps, lapsFound, overrideExisting);
    if (!stored.devices.empty())
        writeSessionDevices(session, id, stored.devices);
}

void DeleteTrainingSession::operator()(Session &session) const
{
    session.deleteWhere<TrainingSessions>(equals(&TrainingSessionEntity::id, sessionId));
    session.deleteWhere<TrainingSessionSessions>(
        equals(&TrainingSessionSessionEntity::sessionId, sessionId));
    session.deleteWhere<TrainingSessionLaps>(equals(&SessionLap::sessionId, sessionId));
}

} // namespace tavrolo::database
