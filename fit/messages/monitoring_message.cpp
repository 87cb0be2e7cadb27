/*
 * Narrows a message to a monitoring sample and derives steps from its cycle count.
 */
#include "fit/messages/monitoring_message.h"

namespace tavrolo::fit {

namespace {

constexpr int kCycles = 3;
constexpr int kActivityType = 5;
// The activity types whose cycles are steps: walking and running.
constexpr std::int64_t kWalking = 6;
constexpr std::int64_t kRunning = 1;

} // namespace

std::optional<MonitoringMessage> MonitoringMessage::from(const DataMessage &message)
{
    if (message.globalId() != kGlobalId || message.isGeneric()) {
        return std::nullopt;
    }
    return MonitoringMessage(message);
}

std::optional<std::int64_t> MonitoringMessage::steps() const
{
    const auto activityType = integerValue(kActivityType);
    // An absent activity type differs from both constants, so it gives nothing too. Type 6 with
    // 120 cycles gives 120 steps; type 2 gives nothing.
    if (activityType != kWalking && activityType != kRunning) {
        return std::nullopt;
    }
    return integerValue(kCycles);
}

} // namespace tavrolo::fit
