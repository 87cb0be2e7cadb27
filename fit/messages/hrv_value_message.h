#pragma once

#include "fit/data_message.h"

#include <optional>

namespace tavrolo::fit {

/// "hrv_value" (371): one beat-to-beat interval.
class HrvValueMessage final : public DataMessage
{
public:
    static constexpr std::uint16_t kGlobalId = 371;

    /// The message as an HRV value, when it is one.
    [[nodiscard]] static std::optional<HrvValueMessage> from(const DataMessage &message);

    /// Milliseconds; nothing when absent or invalid.
    [[nodiscard]] std::optional<double> value() const { return doubleValue(0); }

private:
    explicit HrvValueMessage(DataMessage message)
        : DataMessage(std::move(message))
    {}
};

} // namespace tavrolo::fit
