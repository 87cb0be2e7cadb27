#pragma once

#include "features/training/model/lap.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace tavrolo::training {
class TrainingSession;
}

// A multisport file can list one lap under several legs (a summary leg over the first hours and
// the leg of the sport done then); a user reads each lap once, under the leg it was done in.
namespace tavrolo::training_details_view {

struct LegLaps
{
    /// The leg's place among the session's sub-sessions.
    std::size_t leg = 0;
    /// The leg's sport as stored ("running", "transition").
    QString legType;
    std::vector<training::Lap> laps;
};

/// Every lap of the session once, under the shortest leg that holds it (the same start and end
/// make the same lap), in the order of the legs and of their laps; legs left without a lap are
/// not listed.
[[nodiscard]] std::vector<LegLaps> lapsByLeg(const training::TrainingSession &session);

/// The laps of `lapsByLeg` in one list.
[[nodiscard]] std::vector<training::Lap> distinctLaps(const training::TrainingSession &session);

} // namespace tavrolo::training_details_view
