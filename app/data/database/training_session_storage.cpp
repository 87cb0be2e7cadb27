#include "data/database/training_session_storage.h"

#include "data/database/query.h"
#include "data/database/session.h"

namespace tavrolo::database {

namespace {
template<typename Row>
void insertAll(Session &session, const std::vector<Row> &rows, InsertMode mode)
{
    for (const Row &row : rows)
        session.insert(row, mode);
}
} // namespace

void SaveTrainingSession::operator()(Session &session) const
{
    DeleteTrainingSession{stored.session.id}(session);
    const InsertMode mode =
        overrideExisting ? InsertMode::InsertOrReplace : InsertMode::InsertOrIgnore;
    session.insert(stored.session, mode);
    insertAll(session, stored.subSessions, mode);
    insertAll(session, stored.laps, mode);
    if (stored.devices.empty())
        return;
    // The cascade has removed them already; the delete keeps the save right on its own. A
    // device listed in two roles keeps the first, as the key allows one row per device.
    session.deleteWhere<TrainingSessionDevices>(
        equals(&TrainingSessionDeviceEntity::sessionId, stored.session.id));
    insertAll(session, stored.devices, InsertMode::InsertOrIgnore);
}

void DeleteTrainingSession::operator()(Session &session) const
{
    session.deleteWhere<TrainingSessions>(equals(&TrainingSessionEntity::id, sessionId));
    session.deleteWhere<TrainingSessionSessions>(
        equals(&TrainingSessionSessionEntity::sessionId, sessionId));
    session.deleteWhere<TrainingSessionLaps>(equals(&SessionLap::sessionId, sessionId));
}

} // namespace tavrolo::database
