#pragma once

#include "features/training/model/training_session.h"
#include "runtime/runtime_fwd.h"
#include "screens/training/map/session_map_markers.h"
#include "screens/training/map/session_map_track.h"
#include "ui_kit/maps/map_polyline.h"

#include <qcoro/qcorotask.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace tavrolo::training_map {

/// What a session's map reads from every position sample, worked out once: a long track takes
/// milliseconds to walk, which the window's thread is spared by preparing it elsewhere.
struct PreparedSessionMap
{
    /// The lines of the input it was prepared for, and that input's key.
    std::vector<maps::MapPolyline> lines;
    std::size_t linesKey = 0;
    SessionCameraTarget camera;
    std::vector<LapChangeMarker> lapMarkers;
};

/// The lines of `input`, the camera target and the lap markers of its session; safe on any
/// thread while the session lives.
[[nodiscard]] PreparedSessionMap prepareSessionMap(const SessionMapLineInput &input);

/// prepareSessionMap on the pool for the session (`input.session` is not read), or on the
/// caller's thread without a running pool.
[[nodiscard]] QCoro::Task<std::shared_ptr<const PreparedSessionMap>>
prepareSessionMapOnPool(std::shared_ptr<runtime::WorkerPool> pool,
                        training::TrainingSession session,
                        SessionMapLineInput input);

} // namespace tavrolo::training_map
