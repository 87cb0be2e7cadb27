#pragma once

#include "common/date_time.h"
#include "features/integrations/integration_services.h"
#include "features/integrations/intervals/intervals_activity.h"
#include "features/integrations/intervals/intervals_activity_parser.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace tavrolo::intervals {

class IntervalsApiClient;

/// The athlete's training zones, pulled after the activities. Found in the registry; absent,
/// the run skips the phase.
class IntervalsZoneSyncPhase
{
public:
    virtual ~IntervalsZoneSyncPhase() = default;
    /// The failure's message, none on success.
    virtual QCoro::Task<std::optional<QString>>
    syncZones(std::shared_ptr<IntervalsApiClient> client) = 0;
};

struct IntervalsPlannedSyncSuccess
{
    int workoutsPulled = 0;
    int sessionsPulled = 0;
};

struct IntervalsPlannedSyncPartial
{
    int completedPhases = 0;
    int failedPhases = 0;
};

struct IntervalsPlannedSyncFailure
{
    QString message;
};

using IntervalsPlannedSyncResult = std::
    variant<IntervalsPlannedSyncSuccess, IntervalsPlannedSyncPartial, IntervalsPlannedSyncFailure>;

/// The two-way planned-session sync, run only while the planning settings switch it on.
class IntervalsPlannedSessionSyncPhase
{
public:
    virtual ~IntervalsPlannedSessionSyncPhase() = default;
    virtual QCoro::Task<bool> isEnabled() = 0;
    virtual QCoro::Task<IntervalsPlannedSyncResult>
    syncPlannedSessions(std::shared_ptr<IntervalsApiClient> client,
                        common::DateTime start,
                        common::DateTime end) = 0;
};

struct IntervalsWellnessCounts
{
    int stress = 0;
    int sensing = 0;
    int sleep = 0;
};

/// The wellness records of the range.
class IntervalsWellnessSyncPhase
{
public:
    virtual ~IntervalsWellnessSyncPhase() = default;
    virtual QCoro::Task<IntervalsWellnessCounts>
    syncWellness(std::shared_ptr<IntervalsApiClient> client,
                 common::DateTime start,
                 common::DateTime end) = 0;
};

/// Stream batches and the pause between them, waited on the clock (none: the shared one).
struct IntervalsSyncPacing
{
    int batchSize = 5;
    std::chrono::milliseconds pause{2000};
    std::shared_ptr<runtime::Clock> clock{};
};

/// One Intervals sync of the range: the activities with their streams (batches of five, a
/// pause between batches, parsed on the registry's worker pool) become training sessions saved
/// one by one; then zones, planned sessions and wellness, whose failures never change the
/// outcome; then the metric catalogue is refreshed. A failed fetch, conversion or save of one
/// activity costs only that activity (or its samples). Never throws.
QCoro::Task<integrations::SyncOutcome> intervalsBaseSync(runtime::ServiceRegistry &registry,
                                                         integrations::SyncRange range,
                                                         IntervalsSyncPacing pacing = {});

/// Registers the run as the "intervals" provider sync.
void registerIntervalsSync(runtime::ServiceRegistry &registry);

} // namespace tavrolo::intervals
