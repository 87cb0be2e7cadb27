/*
 * Gathers everything a session's map needs into one value, either directly on the calling thread
 * or as a job handed to the worker pool, whose result is shared as an immutable object.
 */
#include "screens/training/map/session_map_preparation.h"

#include "runtime/worker_pool.h"

namespace tavrolo::training_map {

PreparedSessionMap prepareSessionMap(const SessionMapLineInput &input)
{
    PreparedSessionMap prepared;
    // Without a session the result keeps its defaults: no lines, key 0, and a camera with neither
    // centre nor bounds.
    if (input.session == nullptr) {
        return prepared;
    }
    prepared.lines = buildSessionMapLines(input);
    prepared.linesKey = sessionMapLinesKey(input);
    prepared.camera = sessionCameraTarget(*input.session);
    prepared.lapMarkers = lapChangeMarkers(*input.session);
    return prepared;
}

QCoro::Task<std::shared_ptr<const PreparedSessionMap>>
prepareSessionMapOnPool(std::shared_ptr<runtime::WorkerPool> pool,
                        training::TrainingSession session,
                        SessionMapLineInput input)
{
    // The copies travel with the work: the caller's session may be gone when it runs.
    const auto prepare = [](training::TrainingSession copy, SessionMapLineInput of) {
        // `of` still carries the caller's pointer, so it is redirected to the copy this call owns;
        // the prepared result keeps no pointer to either.
        of.session = &copy;
        return std::make_shared<const PreparedSessionMap>(prepareSessionMap(of));
    };
    co_return co_await runtime::runOnPool(
        std::move(pool), prepare, std::move(session), std::move(input));
}

} // namespace tavrolo::training_map
