#pragma once

#include "features/integrations/device_service.h"
#include "features/integrations/polar/polar_backend.h"
#include "features/integrations/polar/polar_sleep_sync.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

namespace tavrolo::polar_integration::internal {

/// Stores one record of a step: true when it was stored, false when it was passed over.
using StoreRecord = std::function<QCoro::Task<bool>(Json record)>;

/// A save of one record with the run's devices as a StoreRecord: each record it saves counts as
/// stored.
[[nodiscard]] StoreRecord
storingWithDevices(std::function<QCoro::Task<void>(Json record, integrations::DeviceService)> save,
                   integrations::DeviceService devices);

/// How a step's records are stored.
struct RecordSaving
{
    /// Logged with the error of a record that could not be stored.
    QString failureLog;
    /// A failure once the run is cancelled ends the step instead of counting as skipped.
    bool failureEndsCancelledRun = false;
};

/// Stores the records one after another, the run's cancel read before each; a record whose
/// store throws is counted as skipped and logged, and the next one follows.
QCoro::Task<PolarStepCount> storeEachRecord(PolarBackend polar,
                                            std::vector<Json> records,
                                            StoreRecord store,
                                            RecordSaving saving);

/// The fetch awaited, then its records stored as storeEachRecord stores them; a failed fetch is
/// logged as `fetchFailure` followed by its text, and stores nothing. The step's lambda returns
/// this task: every argument is held by value for the whole run.
QCoro::Task<PolarStepCount> storeFetchedRecords(PolarBackend polar,
                                                QCoro::Task<PolarFetch> fetching,
                                                QString fetchFailure,
                                                StoreRecord store,
                                                RecordSaving saving);

} // namespace tavrolo::polar_integration::internal
