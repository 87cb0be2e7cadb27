#pragma once

#include "fit/data_message.h"

#include <optional>
#include <vector>

namespace tavrolo::fit {

/// "hsa_wrist_temperature_data" (409): a block of wrist-temperature samples.
class HsaWristTemperatureDataMessage final : public DataMessage
{
public:
    static constexpr std::uint16_t kGlobalId = 409;

    /// The message as this class, when it is one.
    [[nodiscard]] static std::optional<HsaWristTemperatureDataMessage>
    from(const DataMessage &message);

    /// Every sample in degrees Celsius, a slot holding the invalid marker as nothing; nothing
    /// at all when the record has no samples field.
    [[nodiscard]] std::optional<std::vector<std::optional<double>>> value() const;

private:
    explicit HsaWristTemperatureDataMessage(DataMessage message)
        : DataMessage(std::move(message))
    {}
};

} // namespace tavrolo::fit
