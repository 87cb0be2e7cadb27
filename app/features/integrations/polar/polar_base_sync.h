#pragma once

#include "common/date_time.h"
#include "features/integrations/device_service.h"
#include "features/integrations/integration_services.h"
#include "features/integrations/polar/polar_backend.h"
#include "features/integrations/polar/polar_sensing_sync.h"
#include "features/integrations/polar/polar_sleep_sync.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

namespace tavrolo::polar_integration {

/// The steps of one part, in their order. Sleep, cardio load and sensing are this module's;
/// training, daily activity and 24/7 heart rate live in other modules and are injected.
struct PolarSyncSteps
{
    PolarSleepStep sleep;
    PolarCardioLoadStep cardioLoad;
    /// The recent training sessions; handles its own failures.
    std::function<QCoro::Task<void>()> training;
    PolarSensingStep sensing;
    std::function<QCoro::Task<void>(
        common::DateTime start, common::DateTime end, integrations::DeviceService devices)>
        activity;
    std::function<QCoro::Task<void>(common::DateTime start, common::DateTime end)> heartRate;
};

/// The application's steps: this module's over the backend and the registry's stores, the
/// training sessions through the registry's database and the save-training-session road, the
/// activity and 24/7 heart-rate legs.
[[nodiscard]] PolarSyncSteps defaultPolarSyncSteps(runtime::ServiceRegistry &registry,
                                                   PolarBackend backend);

/// One part of a run: two local midnights, the start no later than the end.
struct PolarSyncPart
{
    common::DateTime start;
    common::DateTime end;

    bool operator==(const PolarSyncPart &) const = default;
};

/// The range's parts, newest first: each at most 28 days, an older part ending on the day the
/// next newer one starts. None when the range's start and end fall on one calendar day or the
/// end is earlier.
[[nodiscard]] std::vector<PolarSyncPart> polarSyncParts(const integrations::SyncRange &range);

/// One Polar sync of the range: per part the nights, cardio load, the recent training (only
/// in a part that starts within the last 28 days), bio-sensing, daily activity and 24/7 heart
/// rate, with progress under "polar" in the registry's SyncLoadingController. An error that
/// reaches the run fails it with the user text of its type (the sleep entry failed); what was
/// stored before stays and later parts are not fetched. A cancelled token fails it too.
QCoro::Task<integrations::SyncOutcome> polarBaseSync(integrations::SyncRange range,
                                                     runtime::ServiceRegistry &registry,
                                                     PolarSyncSteps steps,
                                                     PolarBackend backend);

/// Registers the run as the "polar" provider sync over the registry's database and backend
/// client, each run with its own cancel token from the registry's RunningSyncs (when there is
/// one), so that a restart can stop it.
void registerPolarSync(runtime::ServiceRegistry &registry);

} // namespace tavrolo::polar_integration
