/*
 * Turns the bytes of a monitoring file into one day's record. The decoded messages are filtered
 * and sorted by time, then folded one after another into running totals, while heart-rate and
 * activity-level samples go straight into the record. The totals are converted and copied over
 * only after the last message. Sorting has to come first because the day is taken from the
 * earliest message.
 */
#include "fit/health_files/monitoring_parser.h"

#include "fit/fit_file.h"
#include "fit/health_files/internal/message_reading.h"
#include "fit/messages/monitoring_message.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace tavrolo::health_files {

namespace {

using common::DateTime;
using fit::MonitoringMessage;

// Built only for messages that decode and have a timestamp, so sorting and sampling need no
// further check of the time.
struct TimedMonitoring
{
    DateTime time;
    MonitoringMessage message;
};

// The counters accumulate over the day, so each total is the largest value seen.
struct DayTotals
{
    std::int64_t steps = 0;
    std::int64_t calories = 0;
    std::int64_t activeCalories = 0;
    double distance = 0.0;
    std::int64_t activeTime = 0;
    std::int64_t moderateMinutes = 0;
    std::int64_t vigorousMinutes = 0;
    std::int64_t heartRateSum = 0;
    std::int64_t heartRateCount = 0;
    // Empty until the first accepted reading, since a starting 0 would stay the minimum for good.
    std::optional<std::int64_t> minHeartRate;
    std::optional<std::int64_t> maxHeartRate;
};

// An absent value leaves the total alone, and as the totals start at 0 a negative value is never
// taken.
void keepLargest(std::int64_t &largest, const std::optional<std::int64_t> &value)
{
    if (value && *value > largest)
        largest = *value;
}

std::vector<TimedMonitoring> sortedMonitoring(const fit::FitFile &file)
{
    std::vector<TimedMonitoring> messages;
    for (const auto *message : internal::messagesOf(file, MonitoringMessage::kGlobalId)) {
        auto monitoring = MonitoringMessage::from(*message);
        if (!monitoring)
            continue;
        if (const auto millis = monitoring->timestamp()) {
            messages.push_back(
                {DateTime::fromMillisecondsSinceEpoch(*millis, false), std::move(*monitoring)});
        }
    }
    // Stable, so messages with equal times keep their file order when their samples are set.
    std::ranges::stable_sort(messages, [](const TimedMonitoring &a, const TimedMonitoring &b) {
        return a.time.isBefore(b.time);
    });
    return messages;
}

void addMessage(DayTotals &totals, ParsedDailyActivity &day, const TimedMonitoring &timed)
{
    const auto &message = timed.message;
    keepLargest(totals.steps, message.steps());
    keepLargest(totals.calories, message.calories());
    keepLargest(totals.activeCalories, message.activeCalories());
    keepLargest(totals.moderateMinutes, message.moderateActivityMinutes());
    keepLargest(totals.vigorousMinutes, message.vigorousActivityMinutes());
    // The finite check keeps an infinite distance from becoming a maximum that nothing could
    // replace.
    if (const auto distance = message.distance();
        distance && std::isfinite(*distance) && *distance > totals.distance) {
        totals.distance = *distance;
    }
    // The total holds whole seconds, so 90.7 is stored as 90. The finite check has to precede the
    // cast, which is undefined for infinity or NaN.
    if (const auto activeTime = message.activeTime();
        activeTime && std::isfinite(*activeTime)
        && *activeTime > static_cast<double>(totals.activeTime)) {
        totals.activeTime = static_cast<std::int64_t>(*activeTime);
    }
    // A reading of 0 is skipped, as it would pull down both the minimum and the mean.
    if (const auto heartRate = message.heartRate(); heartRate && *heartRate > 0) {
        totals.heartRateSum += *heartRate;
        ++totals.heartRateCount;
        day.hrSamples.set(timed.time, *heartRate);
        totals.minHeartRate = std::min(totals.minHeartRate.value_or(*heartRate), *heartRate);
        totals.maxHeartRate = std::max(totals.maxHeartRate.value_or(*heartRate), *heartRate);
    }
    if (const auto level = message.activityLevel())
        day.activityClassSamples.set(timed.time, *level);
}

std::optional<ParsedDailyActivity> parseMonitoringFile(const fit::FitFile &file)
{
    if (!internal::hasMessage(file, internal::fileIdMessage))
        return std::nullopt; // "No FileIdMessage found"
    const auto messages = sortedMonitoring(file);
    if (messages.empty())
        return std::nullopt;

    ParsedDailyActivity day;
    // A file that runs past midnight still counts as the day of its first message.
    day.date = messages.front().time.startOfDay();
    day.summaryId = u"garmin_activity_" + day.date.date().toString(Qt::ISODate);
    DayTotals totals;
    for (const auto &timed : messages)
        addMessage(totals, day, timed);

    day.steps = totals.steps;
    day.distanceInMeters = totals.distance;
    day.activeTimeInSeconds = totals.activeTime;
    day.activeKilocalories = totals.activeCalories;
    // What is left of the total after the active part: 2100 and 450 give 1650.
    day.bmrKilocalories = totals.calories - totals.activeCalories;
    day.minHeartRateInBeatsPerMinute = totals.minHeartRate.value_or(0);
    day.maxHeartRateInBeatsPerMinute = totals.maxHeartRate.value_or(0);
    // Rounds to the nearest whole number: readings of 60 and 61 give 121 / 2 = 60.5, stored as 61.
    // SummaryBuilder truncates its mean instead, so the two would differ here.
    day.averageHeartRateInBeatsPerMinute =
        totals.heartRateCount == 0 ? 0
                                   : std::llround(static_cast<double>(totals.heartRateSum)
                                                  / static_cast<double>(totals.heartRateCount));
    day.moderateIntensityDurationInSeconds = totals.moderateMinutes * 60;
    day.vigorousIntensityDurationInSeconds = totals.vigorousMinutes * 60;
    return day;
}

} // namespace

std::optional<ParsedDailyActivity> parseMonitoring(fit::ByteView bytes)
{
    // The try block spans decoding and message reading, so a std::exception from either becomes an
    // empty result.
    try {
        const auto file = fit::FitFile::fromBytes(bytes, {.verifyCrc = false});
        if (!file)
            return std::nullopt;
        return parseMonitoringFile(*file);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<ParsedDailyActivity> parseDailyActivity(fit::ByteView bytes)
{
    return parseMonitoring(bytes);
}

} // namespace tavrolo::health_files
