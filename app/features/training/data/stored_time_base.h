#pragma once

#include <cstdint>

namespace tavrolo::training {

class TrainingSession;

/// The session with the times it was stored with: a session read from storage has every
/// time (sample keys included) moved forward by its UTC offset; this moves them back, so
/// saving it again never adds the offset twice. Other sessions come back unchanged.
[[nodiscard]] TrainingSession withStoredTimes(const TrainingSession &session);

/// The instants, in microseconds since the epoch as the sample store keys its samples, from
/// the earliest start to the latest end of the session, its sub-sessions and its laps.
struct StoredSpan
{
    std::int64_t startUs = 0;
    std::int64_t endUs = 0;

    bool operator==(const StoredSpan &) const = default;
};

/// The span the session itself covers; samples stamped outside it were recorded after (or
/// before) the session and count in none of its figures.
[[nodiscard]] StoredSpan storedSessionSpan(const TrainingSession &session);

} // namespace tavrolo::training
