/*
 * Measures distances and path lengths and flattens a session's laps into one position list. The
 * joined list keeps no lap borders, so a length taken over it includes the gaps between laps.
 */
#include "features/routes/route_geometry.h"

#include "features/training/model/training_session.h"
#include "features/training/session_db_scan/geo_distance.h"

#include <cmath>

namespace tavrolo::routes {

double pointDistanceMeters(const Coordinate &from, const Coordinate &to)
{
    const double meters = session_db_scan::geodesicDistanceMeters(from, to);
    // One NaN would otherwise turn the whole sum in routeLengthMeters into NaN.
    return std::isfinite(meters) ? meters : 0.0;
}

double routeLengthMeters(const std::vector<Coordinate> &positions)
{
    double length = 0.0;
    // Starting at 1 leaves empty and single-point lists at 0 without computing size minus one.
    for (std::size_t i = 1; i < positions.size(); ++i)
        length += pointDistanceMeters(positions[i - 1], positions[i]);
    return length;
}

std::vector<Coordinate> sessionPositions(const training::TrainingSession &session)
{
    std::vector<Coordinate> positions;
    for (const training::TrainingSubSession &subSession : session.sessions()) {
        for (const training::Lap &lap : subSession.laps()) {
            const auto values = lap.positionSamples().values();
            positions.insert(positions.end(), values.begin(), values.end());
        }
    }
    return positions;
}

bool sessionHasGpsData(const training::TrainingSession &session)
{
    return session.hasPositionSamples();
}

} // namespace tavrolo::routes
