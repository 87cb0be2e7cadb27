/*
 * Hands the profiles from before and after a save to the zone history and turns an error thrown
 * there into returned text, so that the caller needs no handler of its own.
 */
#include "features/settings/athlete_zone_history.h"

#include "logging/log_manager.h"
#include "runtime/tasks.h"

namespace tavrolo::settings {

QCoro::Task<QString> recordSavedZonesIn(std::shared_ptr<AthleteZoneHistory> history,
                                        AthleteSettings before,
                                        AthleteSettings saved)
{
    // Without a history the answer is the same empty text as after a successful recording.
    if (!history)
        co_return QString();
    QString failure;
    try {
        auto recording = history->recordSavedZones(std::move(before), std::move(saved));
        co_await std::move(recording);
    } catch (...) {
        failure = runtime::errorMessage();
    }
    if (!failure.isEmpty())
        logging::getLogger().error(QStringLiteral("Failed to record the zone revisions: ")
                                   + failure);
    co_return failure;
}

} // namespace tavrolo::settings
