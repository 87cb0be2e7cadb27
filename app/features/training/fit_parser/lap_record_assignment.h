#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavrolo::fit_parser {

/// A lap as the record assignment sees it: its span in microseconds since the epoch and the
/// class of laps equal to it in value (equal laps never count as each other's neighbour).
struct LapSpan
{
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::size_t valueClass = 0;
};

/// For every lap, the indices of the records that belong to it, in record order.
///
/// A record belongs to a lap when start < t <= end. A record that does not is still given to
/// the lap unless another lap (of another value class) holds t with both ends included, or
/// lies strictly nearer to t; the nearness is start - t before a lap and t - end otherwise.
/// So records before the first lap go to the first, a record on the shared boundary of two
/// adjoining laps goes to the earlier one, and a record in a gap goes to the nearer lap (to
/// both when equally near).
///
/// Runs in O((records + laps) log(records + laps)) plus the size of the answer: the
/// membership of a time depends only on where it falls among the sorted lap boundaries, so
/// it is worked out once per boundary interval that holds a record, in one sweep. A lap
/// whose end lies before its start is taken to end at its start.
///
/// Nested or stacked laps can give every record to every lap; none is returned when the
/// answer would hold more than `maxMemberships` entries, before it is built.
[[nodiscard]] std::optional<std::vector<std::vector<std::size_t>>>
assignRecordsToLaps(std::span<const LapSpan> laps,
                    std::span<const std::int64_t> recordTimes,
                    std::size_t maxMemberships);

} // namespace tavrolo::fit_parser
