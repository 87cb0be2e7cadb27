#pragma once

#include "fit/data_message.h"

#include <optional>

namespace tavrolo::fit {

/// "schedule" (28): places a workout on a date for a device.
class ScheduleMessage final : public DataMessage
{
public:
    static constexpr std::uint16_t kGlobalId = 28;

    /// A message for writing: no definition, every field growable and empty.
    [[nodiscard]] static ScheduleMessage create();

    /// The message as a schedule, when it is one.
    [[nodiscard]] static std::optional<ScheduleMessage> from(const DataMessage &message);

    /// A `Manufacturer` number.
    FitStatus setManufacturer(std::int64_t value) { return setFieldValue(0, value); }

    FitStatus setProduct(std::int64_t value) { return setFieldValue(1, value); }

    FitStatus setSerialNumber(std::int64_t value) { return setFieldValue(2, value); }

    /// Unix milliseconds (UTC), stored as FIT seconds.
    FitStatus setTimeCreated(std::int64_t value) { return setFieldValue(3, value); }

    /// A FIT schedule type number.
    FitStatus setType(std::int64_t value) { return setFieldValue(5, value); }

    /// Stored as given: this field has no epoch shift.
    FitStatus setScheduledTime(std::int64_t value) { return setFieldValue(6, value); }

private:
    explicit ScheduleMessage(DataMessage message)
        : DataMessage(std::move(message))
    {}
};

} // namespace tavrolo::fit
