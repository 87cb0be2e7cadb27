/*
 * Looks up where a session began, going no further than its very first lap.
 */
#include "features/training/climbs/start_of_session_position.h"

#include "features/training/model/training_session.h"

namespace tavrolo::climbs {

std::optional<training::Coordinate>
startOfSessionOrDefault(const training::TrainingSession &session)
{
    // The checks run left to right, since front() on an empty container is undefined.
    if (session.sessions().empty() || session.sessions().front().laps().empty()) {
        return std::nullopt;
    }
    const auto &positions = session.sessions().front().laps().front().positionSamples();
    if (positions.isEmpty()) {
        return std::nullopt;
    }
    return positions.valueAt(0);
}

} // namespace tavrolo::climbs
