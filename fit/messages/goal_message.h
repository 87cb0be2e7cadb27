#pragma once

#include "fit/data_message.h"

#include <optional>

namespace tavrolo::fit {

/// "goal" (15): one goal of the user.
class GoalMessage final : public DataMessage
{
public:
    static constexpr std::uint16_t kGlobalId = 15;

    /// The message as this class, when it is one.
    [[nodiscard]] static std::optional<GoalMessage> from(const DataMessage &message);

    /// The goal's amount, in the unit of its type; nothing when absent or invalid.
    [[nodiscard]] std::optional<std::int64_t> value() const { return integerValue(5); }

private:
    explicit GoalMessage(DataMessage message)
        : DataMessage(std::move(message))
    {}
};

} // namespace tavrolo::fit
