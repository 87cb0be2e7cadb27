#pragma once

#include "data/database/database_fwd.h"
#include "runtime/runtime_fwd.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::polar_import {

/// Stores one session; throws when storing fails.
using SaveSession = std::function<QCoro::Task<void>(training::TrainingSession)>;

/// Fetches the account's recent Polar exercises through the backend client of the registry,
/// skips those already stored under "polar" (and repeats within the answer), and hands each
/// new one to `saveSession`, one after another. An exercise that cannot be read is logged and
/// skipped. Returns the sessions handed over and stored, in answer order. Throws only when the
/// registry holds no HTTP client.
QCoro::Task<std::vector<training::TrainingSession>>
syncRecentPolarJson(runtime::ServiceRegistry &registry,
                    database::TavroloDatabase &database,
                    SaveSession saveSession);

} // namespace tavrolo::polar_import
