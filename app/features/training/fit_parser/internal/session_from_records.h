#pragma once

#include "features/training/fit_parser/internal/lap_samples.h"
#include "features/training/model/lap.h"
#include "features/training/model/training_sub_session.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The one sub-session of an activity file that has records but no session message.
namespace tavrolo::fit_parser {

/// Where the built sub-session lies: from the first to the last timed record, widened to take
/// in the laps (start and end in milliseconds).
struct RecordedSpan
{
    std::int64_t startMillis = 0;
    std::int64_t endMillis = 0;
};

/// The span of the timed records and laps; none without a timed record.
[[nodiscard]] std::optional<RecordedSpan> recordedSpanOf(std::span<const RecordView> records,
                                                         std::span<const training::Lap> laps);

/// A sub-session over `span` named after `sport` (a FIT sport number; "Unknown", as a session
/// message without sport, when none), without totals yet.
[[nodiscard]] training::TrainingSubSession subSessionOverRecords(const RecordedSpan &span,
                                                                 std::optional<std::int64_t> sport);

/// The built sub-session with the totals of its laps' samples: the distance the samples end
/// at, averages and maxima of the records, and the laps' values where the records have none;
/// calories, ascent and descent are the laps' sums.
[[nodiscard]] training::TrainingSubSession
withTotalsOfLaps(const training::TrainingSubSession &subSession,
                 const std::vector<training::Lap> &laps);

} // namespace tavrolo::fit_parser
