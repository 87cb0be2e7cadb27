#pragma once

#include "features/training/fit_parser/internal/lap_samples.h"
#include "fit/messages/hr_message.h"

#include <cstdint>
#include <span>
#include <vector>

// Heart rates a strap stored apart from the records (a swim, where the watch cannot receive
// them), and their merge into the records.
namespace tavrolo::fit_parser {

/// One stored heart rate at its time in microseconds since the epoch.
struct HeartRateEvent
{
    std::int64_t micros = 0;
    std::int64_t bpm = 0;

    bool operator==(const HeartRateEvent &) const = default;
};

/// The 12-bit values packed little-endian into `bytes` (two values in three bytes), as many
/// as whole ones fit.
[[nodiscard]] std::vector<std::uint16_t> unpack12BitValues(std::span<const std::uint8_t> bytes);

/// The events of the hr messages in file order. The full event times set the running event
/// time; each packed 12-bit one gives its low 12 bits and the running time moves on to it,
/// rolling over, as the FIT SDK unpacks them. A message with a timestamp and one event time
/// ties the strap's clock to the file's; events before such a message are left out.
[[nodiscard]] std::vector<HeartRateEvent> heartRateEvents(std::span<const fit::HrMessage> messages);

/// Gives each record without a heart rate of its own the mean (rounded) of the events after
/// the previous record that took some, up to its own time, as the FIT SDK merges them; the
/// first record takes those of the second before it.
void mergeHeartRateEvents(std::vector<RecordView> &records, std::vector<HeartRateEvent> events);

} // namespace tavrolo::fit_parser
