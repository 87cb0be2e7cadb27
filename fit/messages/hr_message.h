#pragma once

#include "fit/data_message.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrolo::fit {

/// "hr" (132): heart rates a strap stored while the watch could not receive them (a swim),
/// sent after the activity. Each beat time is an event time in 1/1024 s of the strap's clock;
/// a message with a timestamp and one event time ties that clock to the file's time.
class HrMessage final : public DataMessage
{
public:
    static constexpr std::uint16_t kGlobalId = 132;

    /// The message as heart-rate events, when it is one.
    [[nodiscard]] static std::optional<HrMessage> from(const DataMessage &message);

    /// Unix milliseconds; nothing when absent or invalid.
    [[nodiscard]] std::optional<std::int64_t> timestamp() const { return integerValue(253); }

    /// Seconds after the timestamp; nothing when absent or invalid.
    [[nodiscard]] std::optional<double> fractionalTimestamp() const { return doubleValue(0); }

    /// The heart rates, one per event (nothing for an invalid slot).
    [[nodiscard]] std::vector<std::optional<std::int64_t>> filteredBpm() const;

    /// The full event times, in 1/1024 s as stored.
    [[nodiscard]] std::vector<std::optional<std::uint32_t>> eventTimestampTicks() const;

    /// The packed 12-bit event times as stored bytes: not unpacked here.
    [[nodiscard]] std::vector<std::uint8_t> eventTimestamp12() const;

private:
    explicit HrMessage(DataMessage message)
        : DataMessage(std::move(message))
    {}
};

} // namespace tavrolo::fit
