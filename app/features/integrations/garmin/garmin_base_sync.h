#pragma once

#include "features/integrations/garmin/garmin_files.h"
#include "features/integrations/integration_services.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

namespace tavrolo::garmin_integration {

/// The two legs of the run that live in other modules, injected so the run can be tested
/// without them.
struct GarminSyncSteps
{
    /// Stores the dailies files; handles its own failures.
    std::function<QCoro::Task<void>(std::vector<GarminTavroloFileInfo>)> syncDailies;
    /// Imports the FIT files and returns those stored (the ones then deleted from the backend).
    std::function<QCoro::Task<std::vector<GarminTavroloFileInfo>>(
        std::vector<GarminTavroloFileInfo>)>
        syncFitFiles;
};

/// The application's legs over the registry: the daily-activity sync and the FIT import that
/// saves through the save-training-session use case.
[[nodiscard]] GarminSyncSteps defaultGarminSyncSteps(runtime::ServiceRegistry &registry);

/// One Garmin sync of everything the backend lists (the range is not used): sleep with HRV,
/// stress, dailies, then the FIT files, deleting those stored. Reports progress to the
/// registry's SyncLoadingController. A cancelled token or any error that reaches the run
/// fails it ("Garmin sync failed"); deletes not yet made are then never made.
QCoro::Task<integrations::SyncOutcome>
garminBaseSync(integrations::SyncRange range,
               runtime::ServiceRegistry &registry,
               GarminSyncSteps steps,
               std::shared_ptr<http::HttpCancelToken> cancel = {});

/// Registers the run as the "garmin" provider sync, each run with its own cancel token from
/// the registry's RunningSyncs (when there is one), so that a restart can stop it.
void registerGarminSync(runtime::ServiceRegistry &registry);

} // namespace tavrolo::garmin_integration
