/*
 * Rewrites the stored best efforts of one session and builds the query that ranks efforts across
 * sessions.
 */
#include "data/database/power_best_effort_storage.h"

#include "data/database/session.h"

namespace tavrolo::database {

void ReplacePowerBestEfforts::operator()(Session &session) const
{
    // Deleting first removes efforts that the new list no longer has; an empty list just clears
    // the session.
    session.deleteWhere<PowerBestEfforts>(equals(&PowerBestEffort::sessionId, sessionId));
    for (const PowerBestEffortsCompanion &effort : efforts)
        session.insert(effort, InsertMode::InsertOrReplace);
}

Query powerBestEffortRanking(const QString &sportType, std::int64_t durationSeconds)
{
    // The session id settles ties, so the cut at the limit falls on the same rows each time.
    return {.where = allOf({equals(&PowerBestEffort::sportType, sportType),
                            equals(&PowerBestEffort::durationSeconds, durationSeconds)}),
            .orderBy = {orderBy(&PowerBestEffort::avgPowerW, SortOrder::Descending),
                        orderBy(&PowerBestEffort::sessionStartAt, SortOrder::Descending),
                        orderBy(&PowerBestEffort::sessionId)},
            .limit = powerBestEffortRankingSize};
}

} // namespace tavrolo::database
