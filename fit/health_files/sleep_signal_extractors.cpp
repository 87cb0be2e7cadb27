/*
 * Reads the device and the four signals of a night out of a decoded file. Each signal extractor
 * feeds a SummaryBuilder with the values that fall in the given window and then finishes it into
 * samples and statistics. Most of the work goes through one shared collector; HRV and SpO2 add
 * loops of their own, for fractional values and for messages that pack several readings. Heart
 * rate and HRV turn to a second kind of message only if the first gave nothing.
 */
#include "fit/field_value.h"
#include "fit/health_files/health_message_numbers.h"
#include "fit/health_files/internal/message_reading.h"
#include "fit/health_files/sleep_parser.h"

#include <array>
#include <cmath>

namespace tavrolo::health_files {

namespace {

using common::DateTime;
using namespace health_messages;
using internal::kTimestampField;
using internal::localTimeOf;
using internal::messagesOf;
using internal::SummaryBuilder;

// Both ends count, so a reading at the very moment of the first or last sleep level is included.
bool inWindow(const DateTime &time, const DateTime &start, const DateTime &end)
{
    const auto micros = time.microsecondsSinceEpoch();
    return micros >= start.microsecondsSinceEpoch() && micros <= end.microsecondsSinceEpoch();
}

// Adds every message of `globalId` whose time and value are present and whose time lies in
// the window.
void collectTimed(SummaryBuilder &builder,
                  const fit::FitFile &file,
                  std::uint16_t globalId,
                  int timeField,
                  int valueField,
                  const DateTime &start,
                  const DateTime &end)
{
    // The builder is not reset, so several calls can gather different message kinds into one
    // summary.
    for (const auto *message : messagesOf(file, globalId)) {
        const auto time = localTimeOf(*message, timeField);
        const auto value = message->integerValue(valueField);
        if (time && value && inWindow(*time, start, end))
            builder.accept(*time, *value);
    }
}

// device_type 0-7 by number; any other is "unknown".
constexpr std::array<const char16_t *, 8> kDeviceTypes = {u"watch",
                                                          u"bike_computer",
                                                          u"cycling_speed_sensor",
                                                          u"cycling_cadence_sensor",
                                                          u"cycling_power_sensor",
                                                          u"speed_sensor",
                                                          u"cadence_sensor",
                                                          u"power_meter"};

// Gives the number as text, not a name looked up from it.
QString decimalOrUnknown(const std::optional<std::int64_t> &value)
{
    return value ? QString::number(*value) : QStringLiteral("Unknown");
}

} // namespace

ParsedDevice extractDeviceInfo(const fit::FitFile &file)
{
    const auto devices = messagesOf(file, kDeviceInfo);
    if (devices.empty()) {
        return {QStringLiteral("Garmin"),
                QStringLiteral("Unknown"),
                QStringLiteral("Unknown"),
                QStringLiteral("watch")};
    }
    const auto &device = *devices.front();
    // A message without a type counts as 0, "watch", the same type as a file without any device
    // message.
    const auto type = device.integerValue(1).value_or(0);
    // The range is tested before the lookup, since at() would throw: type 7 gives "power_meter",
    // type 8 or -1 gives "unknown".
    const QString deviceType = type >= 0 && type < static_cast<std::int64_t>(kDeviceTypes.size())
                                   ? QString::fromUtf16(kDeviceTypes.at(type))
                                   : QStringLiteral("unknown");
    // The order 2, 4, 3 follows the members of ParsedDevice: manufacturer, product, serial number.
    return {decimalOrUnknown(device.integerValue(2)),
            decimalOrUnknown(device.integerValue(4)),
            decimalOrUnknown(device.integerValue(3)),
            deviceType};
}

SignalSummary extractHrData(const fit::FitFile &file, const DateTime &start, const DateTime &end)
{
    constexpr int kMonitoringHeartRate = 27;
    constexpr int kRecordHeartRate = 3;
    SummaryBuilder builder;
    collectTimed(builder, file, kMonitoring, kTimestampField, kMonitoringHeartRate, start, end);
    // The two sources are never mixed: a single monitoring value in the window is enough to leave
    // the record messages unread.
    if (!builder.hasValues())
        collectTimed(builder, file, kRecord, kTimestampField, kRecordHeartRate, start, end);
    // finish() can be called only on an rvalue, hence the move; the builder is not used
    // afterwards.
    return std::move(builder).finish();
}

SignalSummary extractHrvData(const fit::FitFile &file, const DateTime &start, const DateTime &end)
{
    SummaryBuilder builder;
    // Read as a real number and then cut to an integer, so 45.9 counts as 45. The finite check
    // comes before the cast, which is undefined for infinity or NaN.
    for (const auto *message : messagesOf(file, kHrvValue)) {
        const auto time = localTimeOf(*message, kTimestampField);
        const auto value = message->doubleValue(0);
        if (time && value && std::isfinite(*value) && inWindow(*time, start, end))
            builder.accept(*time, static_cast<std::int64_t>(*value));
    }
    if (builder.hasValues())
        return std::move(builder).finish();
    // hrv messages carry no time: the whole file counts, but no samples can be placed.
    for (const auto *message : messagesOf(file, kHrv)) {
        // One message can hold several intervals in seconds; each is counted in whole
        // milliseconds, so 0.8125 becomes 812.
        for (const auto &element : message->arrayValues(0)) {
            const auto seconds = fit::asDouble(element);
            if (seconds && std::isfinite(*seconds))
                builder.count(static_cast<std::int64_t>(*seconds * 1000.0));
        }
    }
    return std::move(builder).finish();
}

SignalSummary extractSpo2Data(const fit::FitFile &file, const DateTime &start, const DateTime &end)
{
    constexpr int kProcessingInterval = 0;
    constexpr int kHsaReadings = 1;
    SummaryBuilder builder;
    // Single readings and the blocks below share one builder, so the statistics cover both.
    collectTimed(builder, file, kSpo2Data, kTimestampField, 0, start, end);
    for (const auto *message : messagesOf(file, kHsaSpo2Data)) {
        const auto time = localTimeOf(*message, kTimestampField);
        if (!time)
            continue;
        const auto interval = message->integerValue(kProcessingInterval);
        // A missing, zero or negative interval becomes one second, which keeps the readings of a
        // block at separate, ascending times.
        const std::int64_t step = interval && *interval >= 1 ? *interval : 1;
        const auto readings = message->arrayValues(kHsaReadings);
        for (std::size_t j = 0; j < readings.size(); ++j) {
            const auto reading = fit::asInteger(readings[j]);
            // The index sets the time even where a reading has no integer value, so a gap does not
            // shift the later ones. In a block at 01:00:00 with a step of 60, the reading at index
            // 2 belongs to 01:02:00.
            const auto at = time->add(std::chrono::seconds(static_cast<std::int64_t>(j) * step));
            // The window is tested for each reading, so a block that begins before the night still
            // adds the readings that fall inside it.
            if (reading && inWindow(at, start, end))
                builder.accept(at, *reading);
        }
    }
    return std::move(builder).finish();
}

SignalSummary
extractStressData(const fit::FitFile &file, const DateTime &start, const DateTime &end)
{
    // Stress messages are placed by a time field of their own, not by the common timestamp field
    // the other extractors use.
    constexpr int kStressValue = 0;
    constexpr int kStressTime = 1;
    SummaryBuilder builder;
    collectTimed(builder, file, kStressLevel, kStressTime, kStressValue, start, end);
    return std::move(builder).finish();
}

} // namespace tavrolo::health_files
