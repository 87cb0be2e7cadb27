/*
 * Filters out records with implausible times, keeping the order of the rest.
 */
#include "features/training/fit_parser/internal/record_window.h"

#include <algorithm>

namespace tavrolo::fit_parser {

std::size_t
dropRecordsFarOutside(std::vector<RecordView> &records, std::int64_t start, std::int64_t end)
{
    constexpr std::int64_t kHourMicros = 3'600'000'000;
    // Times are bounded far inside the 64-bit range (microsFromMillis), so these sums hold.
    const std::int64_t margin = std::max(end - start, kHourMicros);
    // A span from 10:00 to 10:20 keeps 09:00 to 11:20, limits included; one of three hours keeps
    // three more on either side.
    const std::int64_t earliest = start - margin;
    const std::int64_t latest = end + margin;
    const auto kept = std::remove_if(records.begin(), records.end(), [&](const RecordView &r) {
        return r.hasTime && (r.micros < earliest || r.micros > latest);
    });
    // Counted before erase, which invalidates the iterator.
    const auto dropped = static_cast<std::size_t>(records.end() - kept);
    records.erase(kept, records.end());
    return dropped;
}

} // namespace tavrolo::fit_parser
