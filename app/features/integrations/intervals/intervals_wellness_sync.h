#pragma once

#include "common/date_time.h"
#include "data/database/database_fwd.h"
#include "features/integrations/intervals/intervals_api_client.h"
#include "features/integrations/intervals/intervals_base_sync.h"
#include "features/integrations/intervals/intervals_wellness.h"
#include "runtime/runtime_fwd.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace tavrolo::intervals {

/// Stores one row map of a wellness day: insert, or update every written column of the row
/// with the same "id" (missing values as NULL); `synced_at` keeps the time of the first store.
/// Throws for an "id" that is no text or no ISO-8601 date, a value of the wrong kind and
/// database errors.
using SaveIntervalsWellnessRow = std::function<QCoro::Task<void>(IntervalsObject row)>;

[[nodiscard]] SaveIntervalsWellnessRow
saveIntervalsStressJson(std::shared_ptr<database::TavroloDatabase> database);
[[nodiscard]] SaveIntervalsWellnessRow
saveIntervalsSensingJson(std::shared_ptr<database::TavroloDatabase> database);
[[nodiscard]] SaveIntervalsWellnessRow
saveIntervalsSleepJson(std::shared_ptr<database::TavroloDatabase> database);

/// Fetches the wellness days of a range and stores each day's stress, sensing, sleep and
/// activity rows. A failed listing, an unreadable value and a failed save are counted in
/// `errors` and cost only what they touch; the call never throws for them.
class IntervalsWellnessSyncService final
{
public:
    explicit IntervalsWellnessSyncService(std::shared_ptr<IntervalsApiClient> client);

    QCoro::Task<WellnessSyncResult>
    syncWellness(std::shared_ptr<database::TavroloDatabase> database,
                 common::DateTime start,
                 common::DateTime end) const;

private:
    std::shared_ptr<IntervalsApiClient> m_client;
};

/// The wellness step of the Intervals sync over the registry's relational database.
class IntervalsWellnessSync final : public IntervalsWellnessSyncPhase
{
public:
    explicit IntervalsWellnessSync(runtime::ServiceRegistry &registry);

    QCoro::Task<IntervalsWellnessCounts> syncWellness(std::shared_ptr<IntervalsApiClient> client,
                                                      common::DateTime start,
                                                      common::DateTime end) override;

private:
    runtime::ServiceRegistry *m_registry;
};

/// Registers IntervalsWellnessSync as the sync's wellness step.
void registerIntervalsWellnessSync(runtime::ServiceRegistry &registry);

} // namespace tavrolo::intervals
