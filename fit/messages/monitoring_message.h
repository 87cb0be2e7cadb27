#pragma once

#include "fit/data_message.h"

#include <cstdint>
#include <optional>

namespace tavrolo::fit {

/// "monitoring" (55): one sample of all-day tracking.
class MonitoringMessage final : public DataMessage
{
public:
    static constexpr std::uint16_t kGlobalId = 55;

    /// The message as a monitoring sample, when it is one.
    [[nodiscard]] static std::optional<MonitoringMessage> from(const DataMessage &message);

    /// Unix milliseconds.
    [[nodiscard]] std::optional<std::int64_t> timestamp() const { return integerValue(253); }

    /// kcal.
    [[nodiscard]] std::optional<std::int64_t> calories() const { return integerValue(1); }

    /// Metres.
    [[nodiscard]] std::optional<double> distance() const { return doubleValue(2); }

    /// The cycle count while the activity type counts steps (walking or running); nothing
    /// for strokes or an unknown activity.
    [[nodiscard]] std::optional<std::int64_t> steps() const;

    /// Seconds.
    [[nodiscard]] std::optional<double> activeTime() const { return doubleValue(4); }

    [[nodiscard]] std::optional<std::int64_t> activityLevel() const { return integerValue(7); }

    /// kcal.
    [[nodiscard]] std::optional<std::int64_t> activeCalories() const { return integerValue(19); }

    /// bpm.
    [[nodiscard]] std::optional<std::int64_t> heartRate() const { return integerValue(27); }

    [[nodiscard]] std::optional<double> intensity() const { return doubleValue(28); }

    [[nodiscard]] std::optional<std::int64_t> moderateActivityMinutes() const
    {
        return integerValue(33);
    }

    [[nodiscard]] std::optional<std::int64_t> vigorousActivityMinutes() const
    {
        return integerValue(34);
    }

private:
    explicit MonitoringMessage(DataMessage message)
        : DataMessage(std::move(message))
    {}
};

} // namespace tavrolo::fit
