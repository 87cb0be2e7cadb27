/*
 * Narrows a message to wrist-temperature data and reads its sample array.
 */
#include "fit/messages/hsa_wrist_temperature_data_message.h"

namespace tavrolo::fit {

std::optional<HsaWristTemperatureDataMessage>
HsaWristTemperatureDataMessage::from(const DataMessage &message)
{
    if (message.globalId() != kGlobalId || message.isGeneric()) {
        return std::nullopt;
    }
    return HsaWristTemperatureDataMessage(message);
}

std::optional<std::vector<std::optional<double>>> HsaWristTemperatureDataMessage::value() const
{
    constexpr int kValue = 1;
    // Checked first to tell no samples from bad ones: a missing or empty field gives nothing,
    // while three invalid slots give a vector of three empty entries.
    const auto field = getField(kValue);
    if (!field || field->size() == 0) {
        return std::nullopt;
    }
    std::vector<std::optional<double>> samples;
    for (const auto &sample : arrayValues(kValue)) {
        samples.push_back(asDouble(sample));
    }
    return samples;
}

} // namespace tavrolo::fit
