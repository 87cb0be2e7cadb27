#pragma once

#include "features/training/garmin_sync/garmin_file_info.h"
#include "runtime/runtime_fwd.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::garmin_sync {

/// Stores one session; throws when storing fails.
using SaveSession = std::function<QCoro::Task<void>(training::TrainingSession)>;

/// Imports the activity FIT files among `files`, one after another and at least 100 ms apart:
/// downloads each through the registry's backend client, parses it on a worker thread, stores
/// the session with `saveSession` and keeps a raw copy under "files/<yyyy-MM-dd>". Returns the
/// entries imported, in input order; a file that fails is logged and left for the next sync.
QCoro::Task<std::vector<GarminTavroloFileInfo>>
syncGarminFitFiles(runtime::ServiceRegistry &registry,
                   std::vector<GarminTavroloFileInfo> files,
                   SaveSession saveSession);

} // namespace tavrolo::garmin_sync
