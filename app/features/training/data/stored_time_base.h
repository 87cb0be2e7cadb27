#pragma once

namespace tavrolo::training {

class TrainingSession;

/// The session with the times it was stored with: a session read from storage has every
/// time (sample keys included) moved forward by its UTC offset; this moves them back, so
/// saving it again never adds the offset twice. Other sessions come back unchanged.
[[nodiscard]] TrainingSession withStoredTimes(const TrainingSession &session);

} // namespace tavrolo::training
