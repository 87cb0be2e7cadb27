/*
 * Reads heart-rate events out of array fields, one output entry per stored slot. Invalid slots
 * keep their place, so entries can still be matched by index.
 */
#include "fit/messages/hr_message.h"

#include <cmath>

namespace tavrolo::fit {

namespace {

constexpr int kFilteredBpm = 6;
constexpr int kEventTimestamp = 9;
constexpr int kEventTimestamp12 = 10;
constexpr double kTicksPerSecond = 1024.0;

} // namespace

std::optional<HrMessage> HrMessage::from(const DataMessage &message)
{
    if (message.globalId() != kGlobalId || message.isGeneric()) {
        return std::nullopt;
    }
    return HrMessage(message);
}

std::vector<std::optional<std::int64_t>> HrMessage::filteredBpm() const
{
    std::vector<std::optional<std::int64_t>> values;
    for (const FieldValue &value : arrayValues(kFilteredBpm)) {
        values.push_back(asInteger(value));
    }
    return values;
}

// Undoes the scaling of the decoded seconds: 2.5 s times 1024 gives 2560 ticks. Rounding before
// the cast keeps a tiny floating-point error from dropping a tick.
std::vector<std::optional<std::uint32_t>> HrMessage::eventTimestampTicks() const
{
    std::vector<std::optional<std::uint32_t>> values;
    for (const FieldValue &value : arrayValues(kEventTimestamp)) {
        const auto seconds = asDouble(value);
        // Decoded as raw / 1024: the raw ticks come back exactly.
        values.push_back(seconds ? std::optional<std::uint32_t>(
                             static_cast<std::uint32_t>(std::llround(*seconds * kTicksPerSecond)))
                                 : std::nullopt);
    }
    return values;
}

std::vector<std::uint8_t> HrMessage::eventTimestamp12() const
{
    // Every byte counts: 0xFF is as much part of a packed time as any other value.
    std::vector<std::uint8_t> bytes;
    for (const FieldValue &value : arrayValues(kEventTimestamp12)) {
        const auto byte = asInteger(value);
        // A slot that reads as nothing becomes 0xFF again. Skipping it would shift the bytes after
        // it and garble the 12-bit times, which cross byte borders.
        bytes.push_back(static_cast<std::uint8_t>(byte.value_or(0xFF)));
    }
    return bytes;
}

} // namespace tavrolo::fit
