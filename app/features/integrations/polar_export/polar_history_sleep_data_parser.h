#pragma once

#include "common/date_time.h"
#include "data/samplestore/period/generic_period.h"
#include "features/integrations/polar_export/polar_history_nightly_recovery_parser.h"
#include "features/sleep/sleep.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::polar_export {

/// What every night of an import run reads besides its own file; shared, never changed, so
/// each worker gets pointers rather than copies.
struct PolarSleepInputs
{
    /// Only calendar dates count; both ends are included.
    std::optional<common::DateTime> start;
    std::optional<common::DateTime> end;
    /// The 24/7 heart rate of all files, sorted by timestamp (a night finds its records by
    /// binary search). Null when the run has none.
    std::shared_ptr<const std::vector<samplestore::GenericPeriodEntity>> hrData;
    std::shared_ptr<const std::map<common::DateTime, PolarNightlyRecoveryDataPoint>>
        nightlyRecoveryData;
    std::shared_ptr<const std::map<common::DateTime, PolarNightlyRecoverySampleDataPoint>>
        nightlyRecoverySamples;
};

/// The id's date format: "yyyy-MM-dd".
[[nodiscard]] QString dateFormatForId();

/// A sleep-result file's nights without score records. Throws JsonShapeError or nlohmann's
/// parse error when the text is no JSON array or a night breaks the shape; then no night counts.
[[nodiscard]] std::vector<sleep::Sleep>
parseSleepEntriesWithScoresAndHrFromJsonString(const QString &text, const PolarSleepInputs &inputs);

/// The same, each night with the score record under its "night" text when there is one.
[[nodiscard]] std::vector<sleep::Sleep> parseSleepEntriesWithScoresMapAndHrFromJsonString(
    const QString &text,
    const std::map<QString, nlohmann::ordered_json> &scores,
    const PolarSleepInputs &inputs);

/// Entries of "sleepResult" (the night) and "sleepScore" (its score record or null), in order;
/// nights outside the dates are left out.
[[nodiscard]] std::vector<sleep::Sleep>
parseSleepEntriesFromFileWithScoresAndHr(const nlohmann::ordered_json &entries,
                                         const PolarSleepInputs &inputs);

/// One night; nothing when it lies outside the dates. `score` is null without a score record.
[[nodiscard]] std::optional<sleep::Sleep>
parseSleepEntryWithScoreAndHr(const nlohmann::ordered_json &night,
                              const nlohmann::ordered_json &score,
                              const PolarSleepInputs &inputs);

} // namespace tavrolo::polar_export
