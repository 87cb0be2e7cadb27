#pragma once

#include "fit/data_message.h"

#include <optional>

namespace tavrolo::fit {

/// "bike_profile" (6): one bicycle set up on a device.
class BikeProfileMessage final : public DataMessage
{
public:
    static constexpr std::uint16_t kGlobalId = 6;

    /// The message as this class, when it is one.
    [[nodiscard]] static std::optional<BikeProfileMessage> from(const DataMessage &message);

    /// The bike's number on the device; nothing when absent or invalid.
    [[nodiscard]] std::optional<std::int64_t> id() const { return integerValue(14); }

private:
    explicit BikeProfileMessage(DataMessage message)
        : DataMessage(std::move(message))
    {}
};

} // namespace tavrolo::fit
