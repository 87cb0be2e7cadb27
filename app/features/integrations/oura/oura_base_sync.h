#pragma once

#include "common/date_time.h"
#include "features/integrations/device_service.h"
#include "features/integrations/integration_services.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

namespace tavrolo::http {
class HttpCancelToken;
}

namespace tavrolo::oura_integration {

/// The legs of the run that live in other modules, injected so the run can be tested without
/// them. Each may throw; the run logs it and goes on.
struct OuraSyncSteps
{
    std::function<QCoro::Task<void>(common::DateTime start, common::DateTime end)> continuousHr;
    std::function<QCoro::Task<void>(
        common::DateTime start, common::DateTime end, integrations::DeviceService devices)>
        activity;
    std::function<QCoro::Task<void>(common::DateTime start, common::DateTime end)> tags;
};

/// The application's legs over the registry: continuous heart rate, daily activity, tags.
[[nodiscard]] OuraSyncSteps defaultOuraSyncSteps(runtime::ServiceRegistry &registry);

/// The range cut into spans of exactly 28 days, newest first: the first ends at the range's
/// end, each next one where the previous began, the last is the first not starting after the
/// range's start. None for an empty range.
[[nodiscard]] std::vector<integrations::SyncRange> ouraSyncChunks(common::DateTime start,
                                                                  common::DateTime end);

/// "Saved <n> sleep records" while in progress, else "Completed syncing <n> sleep records";
/// " (failed: <k>)" added when some failed.
[[nodiscard]] QString _ouraSleepRecordsProgressMessage(int failed, bool inProgress, int saved);

/// One Oura sync of the range, chunk after chunk: the nights, then heart rate, daily activity,
/// tags and sensing side by side, then stress. Reports to the registry's SyncLoadingController
/// under "oura". A failure of a step is reported or logged and the run goes on; only an error
/// outside them (or a cancelled token between chunks) fails it ("Oura sync failed").
QCoro::Task<integrations::SyncOutcome>
ouraBaseSync(integrations::SyncRange range,
             runtime::ServiceRegistry &registry,
             OuraSyncSteps steps,
             std::shared_ptr<http::HttpCancelToken> cancel = {});

/// Registers the run as the "oura" provider sync, each run with its own cancel token from the
/// registry's RunningSyncs (when there is one), so that a restart can stop it.
void registerOuraSync(runtime::ServiceRegistry &registry);

} // namespace tavrolo::oura_integration
