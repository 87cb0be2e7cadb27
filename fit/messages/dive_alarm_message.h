#pragma once

#include "fit/data_message.h"

#include <optional>

namespace tavrolo::fit {

/// "dive_alarm" (262): a depth, time or speed alarm of a dive computer.
class DiveAlarmMessage final : public DataMessage
{
public:
    static constexpr std::uint16_t kGlobalId = 262;

    /// The message as this class, when it is one.
    [[nodiscard]] static std::optional<DiveAlarmMessage> from(const DataMessage &message);

    /// The alarm's number; nothing when absent or invalid.
    [[nodiscard]] std::optional<std::int64_t> id() const { return integerValue(6); }

private:
    explicit DiveAlarmMessage(DataMessage message)
        : DataMessage(std::move(message))
    {}
};

} // namespace tavrolo::fit
