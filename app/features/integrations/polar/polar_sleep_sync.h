#pragma once

#include "common/date_time.h"
#include "common/result.h"
#include "data/database/polar_sleeps_table.h"
#include "features/integrations/device_service.h"
#include "features/integrations/polar/polar_backend.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::polar_integration {

/// The records of one fetch, or the text the user reads of its failure.
using PolarFetch = common::Result<std::vector<Json>, QString>;

/// How many records a step stored and how many it logged and skipped.
struct PolarStepCount
{
    int stored = 0;
    int skipped = 0;

    bool operator==(const PolarStepCount &) const = default;
};

/// The nights from `start` to `end` (both days included), each with the nightly-recharge
/// record of its date merged in (the recharge's value wins for a key in both). A span that
/// ends today and starts no earlier than 28 days before today is asked for whole (the two
/// lists); any other day by day, 200 ms before and after each day's two requests, where a day
/// whose request fails is logged and left out and a status other than 200 adds nothing. A
/// whole-window answer other than 200 (204: no nights), a body of the wrong shape or a failed
/// whole-window request gives a failure. Throws only PolarSyncCancelled.
QCoro::Task<PolarFetch>
fetchPolarSleepForRange(PolarBackend backend, common::DateTime start, common::DateTime end);

/// Stores one night (the record with its recharge values) and its series; throws for a
/// missing or mistyped required key or a series the sample store cannot read, before the
/// night's row is written.
using SavePolarSleep =
    std::function<QCoro::Task<void>(Json night, integrations::DeviceService devices)>;

/// The night saver over the stores: the series (heart rate, HRV, breathing, hypnogram) to the
/// sample store, the Polar device row of "device_id", then the polar_sleeps row upserted by
/// its date. Drops the cached sleep averages.
[[nodiscard]] SavePolarSleep savePolarSleepJson(PolarStores stores);

/// The sleep step of one part: fetches and saves each night; a night that cannot be stored is
/// logged ("Failed to save polar sleep") and skipped, a failed fetch is logged and stores
/// nothing. Throws only PolarSyncCancelled.
using PolarSleepStep = std::function<QCoro::Task<PolarStepCount>(
    common::DateTime start, common::DateTime end, integrations::DeviceService devices)>;

[[nodiscard]] PolarSleepStep syncPolarSleepForRange(PolarBackend backend, SavePolarSleep save);

/// A series as the sample store's JSON text: none for null, an empty object or list and the
/// texts "", "{}" and "[]"; any other value as its JSON text.
[[nodiscard]] std::optional<QString> encodeNonEmptyPolarSeries(const Json &value);

/// The polar_sleeps row of a night record; throws for a missing or mistyped required key.
/// `deviceId` is the devices row of "device_id" as text ("" without one).
[[nodiscard]] database::PolarSleep polarSleepRow(const Json &night, const QString &deviceId);

} // namespace tavrolo::polar_integration
