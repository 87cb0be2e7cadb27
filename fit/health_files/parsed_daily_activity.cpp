/*
 * Renders a day's record as ordered JSON and as a one-line text, leaving the time formats and
 * sample maps to the helpers in record_json.h.
 */
#include "fit/health_files/parsed_daily_activity.h"

#include "fit/health_files/internal/record_json.h"

namespace tavrolo::health_files {

nlohmann::ordered_json ParsedDailyActivity::toJson() const
{
    using internal::isoText;
    using internal::samplesJson;
    // The library makes an object of this list only because every entry is a pair that starts with
    // a string; one entry of another shape would turn the whole into an array. The ordered type
    // keeps the keys as listed.
    return {
        {"summaryId", summaryId.toStdString()},
        {"date", isoText(date)},
        {"steps", steps},
        {"distanceInMeters", distanceInMeters},
        {"activeTimeInSeconds", activeTimeInSeconds},
        {"activeKilocalories", activeKilocalories},
        {"bmrKilocalories", bmrKilocalories},
        {"minHeartRateInBeatsPerMinute", minHeartRateInBeatsPerMinute},
        {"maxHeartRateInBeatsPerMinute", maxHeartRateInBeatsPerMinute},
        {"averageHeartRateInBeatsPerMinute", averageHeartRateInBeatsPerMinute},
        {"moderateIntensityDurationInSeconds", moderateIntensityDurationInSeconds},
        {"vigorousIntensityDurationInSeconds", vigorousIntensityDurationInSeconds},
        {"floorsClimbed", floorsClimbed},
        {"hrSamples", samplesJson(hrSamples)},
        {"activityClassSamples", samplesJson(activityClassSamples)},
        {"averageStressLevel", averageStressLevel},
        {"maxStressLevel", maxStressLevel},
        {"restStressDurationInSeconds", restStressDurationInSeconds},
        {"activityStressDurationInSeconds", activityStressDurationInSeconds},
    };
}

QString ParsedDailyActivity::toString() const
{
    // A day starts at midnight, so a parsed record reads like
    // "ParsedDailyActivity(garmin_activity_2024-03-05, 2024-03-05 00:00:00.000)".
    return u"ParsedDailyActivity(" + summaryId + u", " + internal::shortText(date) + u")";
}

} // namespace tavrolo::health_files
