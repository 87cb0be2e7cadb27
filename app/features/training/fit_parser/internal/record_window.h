#pragma once

#include "features/training/fit_parser/internal/lap_samples.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrolo::fit_parser {

/// Removes the records whose timestamp lies before `start` or after `end` (microseconds since
/// the epoch) by more than the span's own length, or an hour when that is more: a damaged
/// clock value, which would otherwise stretch the samples over years. Records without a
/// timestamp stay. Gives the number removed.
std::size_t
dropRecordsFarOutside(std::vector<RecordView> &records, std::int64_t start, std::int64_t end);

} // namespace tavrolo::fit_parser
