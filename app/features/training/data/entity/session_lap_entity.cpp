/*
 * Flattens a lap into its table row, sharing the summary columns with sessions and sub-sessions.
 */
#include "features/training/data/entity/session_lap_entity.h"

#include "features/training/data/entity/summary_columns.h"
#include "features/training/model/lap.h"

namespace tavrolo::training {

database::SessionLap fromModelLap(const QString &sessionId, const Lap &lap)
{
    const LapFields &l = lap.fields();
    database::SessionLap row;
    row.id = l.id;
    row.sessionId = sessionId;
    row.subSessionId = l.subSessionId;
    // Lower-cased as for a session, so stored types compare without regard to the model's casing.
    row.type = l.type.toLower();
    copySummaryColumns(l, row);
    return row;
}

} // namespace tavrolo::training
