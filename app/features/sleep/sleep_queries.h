#pragma once

#include "common/date_time.h"
#include "features/sleep/sleep.h"
#include "features/sleep/sleep_mappers.h"
#include "features/sleep/sleep_services.h"

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace tavrolo::sleep {

struct SleepRangeOptions
{
    /// "oura", "polar", "apple_health" or "garmin"; all four when none.
    std::optional<QString> integration{};
    /// Oura naps are left out.
    bool longSleepOnly = false;
};

/// The nights of a range by the providers' own rules (Oura and Apple Health by their end up to
/// a day after `end`, Polar by their start, Garmin by calendar day), without sample-store
/// series, latest end first. Another provider name gives none; query errors reach the caller.
QCoro::Task<std::vector<Sleep>> getSleepForRange(SleepServices services,
                                                 common::DateTime start,
                                                 common::DateTime end,
                                                 SleepRangeOptions options = {});

/// The nights of the date's day (00:00:00 to 23:59:59) by the same rules.
QCoro::Task<std::vector<Sleep>> getSleepForDate(SleepServices services,
                                                common::DateTime date,
                                                std::optional<QString> integration = std::nullopt);

/// One night with its sample-store series, by the id the search rows give (a Polar night's
/// date may carry "-polar"); without an integration Polar, Oura, Garmin and Apple Health are
/// tried in turn. None for an unknown id or integration. The sample store never fails it.
QCoro::Task<std::optional<Sleep>>
getSleepById(SleepServices services, QString id, std::optional<QString> integration = std::nullopt);

/// All series of one night from the sample store; none without an open store or when the read
/// fails (logged).
QCoro::Task<SleepSamplesPtr> fetchDuckDbSamples(
    std::shared_ptr<samplestore::AbstractDuckDbService> store, QString source, QString id);

} // namespace tavrolo::sleep
