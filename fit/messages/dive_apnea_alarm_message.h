#pragma once

#include "fit/data_message.h"

#include <optional>

namespace tavrolo::fit {

/// "dive_apnea_alarm" (393): an alarm of apnea dives, laid out as "dive_alarm".
class DiveApneaAlarmMessage final : public DataMessage
{
public:
    static constexpr std::uint16_t kGlobalId = 393;

    /// The message as this class, when it is one.
    [[nodiscard]] static std::optional<DiveApneaAlarmMessage> from(const DataMessage &message);

    /// The alarm's number; nothing when absent or invalid.
    [[nodiscard]] std::optional<std::int64_t> id() const { return integerValue(6); }

private:
    explicit DiveApneaAlarmMessage(DataMessage message)
        : DataMessage(std::move(message))
    {}
};

} // namespace tavrolo::fit
