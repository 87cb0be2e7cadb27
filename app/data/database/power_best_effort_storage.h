#pragma once

#include "data/database/power_best_efforts_table.h"
#include "data/database/query.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tavrolo::database {

class Session;

/// Transaction body: replaces all best efforts of one session. A later effort of the same
/// sport and duration replaces an earlier one of the list; other sessions are not touched.
struct ReplacePowerBestEfforts
{
    QString sessionId;
    /// Each names `sessionId`.
    std::vector<PowerBestEffortsCompanion> efforts;

    void operator()(Session &session) const;
};

inline constexpr std::int64_t powerBestEffortRankingSize = 25;

/// The best efforts of one sport and duration over all sessions: highest average power
/// first, then the later session, then the session id; at most 25.
[[nodiscard]] Query powerBestEffortRanking(const QString &sportType, std::int64_t durationSeconds);

} // namespace tavrolo::database
