/*
 * Offers saving of best efforts without a repository at hand: each call builds a short-lived one
 * with default ids and clock and passes the session on.
 */
#include "features/training/power_curve/power_curve_service.h"

#include "features/training/model/training_session.h"
#include "features/training/power_curve/power_curve_repository.h"

namespace tavrolo::training {

QCoro::Task<void> PowerCurveService::upsertSessionBestEfforts(database::TavroloDatabase &database,
                                                              TrainingSession session)
{
    // Lives in the coroutine's frame, so it outlasts the awaited task, which still uses its
    // members.
    PowerCurveRepository repository(database);
    co_await repository.upsertSessionBestEfforts(std::move(session));
}

database::ReplacePowerBestEfforts
PowerCurveService::sessionBestEffortsBody(database::TavroloDatabase &database,
                                          const TrainingSession &session)
{
    PowerCurveRepository repository(database);
    return repository.sessionBestEffortsBody(session);
}

} // namespace tavrolo::training
