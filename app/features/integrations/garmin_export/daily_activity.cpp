/*
 * Builds the daily record of a decoded FIT day and merges JSON-derived with FIT-derived records
 * for days and nights. Both mergers start from a copy of the JSON record, settle the listed keys
 * with a chooser that fits their kind, and finish with addMissing for keys that only FIT has. The
 * converter writes the same key names that the daily merger reads, so a key renamed in one place
 * must be renamed in the other.
 */
#include "features/integrations/garmin_export/daily_activity.h"

#include "common/date_time.h"
#include "common/json_member.h"
#include "features/integrations/export_archive/garmin_file.h"
#include "features/integrations/garmin_export/internal/export_file_reading.h"
#include "features/integrations/garmin_export/internal/json_values.h"
#include "features/integrations/garmin_export/internal/sample_maps.h"
#include "fit/health_files/monitoring_parser.h"

#include <algorithm>
#include <span>

namespace tavrolo::garmin_export {

namespace {

using internal::Json;

// Keys settled by numeric. A number left out of this list still reaches the result through
// addMissing, but then a zero on the JSON side is no longer replaced by a positive FIT value.
const char *const dailyNumericKeys[] = {"activeKilocalories",
                                        "bmrKilocalories",
                                        "steps",
                                        "stepsGoal",
                                        "distanceInMeters",
                                        "durationInSeconds",
                                        "activeTimeInSeconds",
                                        "startTimeInSeconds",
                                        "startTimeOffsetInSeconds",
                                        "moderateIntensityDurationInSeconds",
                                        "vigorousIntensityDurationInSeconds",
                                        "floorsClimbed",
                                        "floorsClimbedGoal",
                                        "minHeartRateInBeatsPerMinute",
                                        "maxHeartRateInBeatsPerMinute",
                                        "averageHeartRateInBeatsPerMinute",
                                        "restingHeartRateInBeatsPerMinute",
                                        "intensityDurationGoalInSeconds",
                                        "averageStressLevel",
                                        "maxStressLevel",
                                        "stressDurationInSeconds",
                                        "restStressDurationInSeconds",
                                        "activityStressDurationInSeconds",
                                        "lowStressDurationInSeconds",
                                        "mediumStressDurationInSeconds"};

const char *const sleepNumericKeys[] = {"startTimeInSeconds",
                                        "startTimeOffsetInSeconds",
                                        "durationInSeconds",
                                        "totalNapDurationInSeconds",
                                        "unmeasurableSleepInSeconds",
                                        "deepSleepDurationInSeconds",
                                        "lightSleepDurationInSeconds",
                                        "remSleepInSeconds",
                                        "awakeDurationInSeconds",
                                        "hrvAverage",
                                        "hrvMin",
                                        "hrvMax",
                                        "stressAverage",
                                        "stressMin",
                                        "stressMax"};

// Keys whose values are objects and are united entry by entry, unlike the heart rate series of a
// day, which is kept as text.
const char *const sleepSeriesKeys[] = {"sleepLevelsMap",
                                       "heartRateSamples",
                                       "hrvSamples",
                                       "stressSamples",
                                       "timeOffsetSleepSpo2",
                                       "timeOffsetSleepRespiration"};

// Turns an absent key into null, so that the choosers below have one form of "nothing" to handle.
Json valueOf(const Json &record, const char *key)
{
    const Json *found = common::jsonMember(record, key);
    return found ? *found : Json(nullptr);
}

// JSON wins unless it is null, or zero while FIT is positive. Steps of 0 and 8000 give 8000, 5000
// and 8000 give 5000, and 0 and -1 give 0. With null on both sides the result is null.
Json numeric(const Json &j, const Json &f)
{
    if (j.is_null())
        return f;
    if (j.is_number() && f.is_number() && j.get<double>() == 0.0 && f.get<double>() > 0.0)
        return f;
    return j;
}

// A value that is not a string loses just like an empty one. When neither side has text the result
// is null, even if one side held an empty string.
Json preferString(const Json &a, const Json &b)
{
    if (a.is_string() && !a.get<std::string>().empty())
        return a;
    if (b.is_string() && !b.get<std::string>().empty())
        return b;
    return nullptr;
}

// Both sides are first brought to text, so an array and its dumped form are treated alike. The
// first wins unless it is blank and the second is not.
Json preferTimeSeriesString(Json a, Json b)
{
    if (!a.is_null() && !a.is_string())
        a = a.dump();
    if (!b.is_null() && !b.is_string())
        b = b.dump();
    auto blank = [](const Json &value) {
        if (value.is_null())
            return true;
        // get_ref throws for anything but a string; the dumps above make sure that only null or a
        // string arrives here.
        const auto &text = value.get_ref<const std::string &>();
        return text.empty() || text == "{}" || text == "[]";
    };
    if (blank(a) && !blank(b))
        return b;
    // Reached with a blank first value only when the second is blank too: "[]" and null give "[]",
    // while null on both sides falls through to "{}".
    if (!a.is_null())
        return a;
    if (!b.is_null())
        return b;
    return "{}";
}

// Takes one side whole and never mixes entries of the two. If neither has entries, the first is
// returned as it stands, unless it is null.
Json preferMap(const Json &a, const Json &b)
{
    if (a.is_object() && !a.empty())
        return a;
    if (b.is_object() && !b.empty())
        return b;
    return a.is_null() ? b : a;
}

// x's entries, then y's: y wins on a shared key.
Json mergeStringKeyedMap(const Json &x, const Json &y)
{
    if (!x.is_object() && !y.is_object())
        return nullptr;
    // A side that is not an object counts as empty. Assigning to an existing key replaces its
    // value in place, and new keys are appended.
    Json result = x.is_object() ? x : Json::object();
    if (y.is_object()) {
        for (const auto &[key, value] : y.items())
            result[key] = value;
    }
    return result;
}

// Tests for the key, not for a value: a key that a chooser has set to null counts as present and
// stays null.
void addMissing(Json &merged, const Json &fit)
{
    for (const auto &[key, value] : fit.items()) {
        if (!merged.contains(key))
            merged[key] = value;
    }
}

} // namespace

Json convertParsedDailyActivityToMap(const health_files::ParsedDailyActivity &p)
{
    const QString date = p.date.date().toString(QStringLiteral("yyyy-MM-dd"));
    const common::DateTime midnight =
        common::DateTime::local(p.date.year(), p.date.month(), p.date.day());
    // Turns a negative reading into 0, so -1 becomes 0 and 62 stays 62. In the merge such a 0
    // cannot displace a JSON value.
    auto nonNegative = [](std::int64_t value) { return std::max<std::int64_t>(value, 0); };

    // The series is a list of [offset, bpm] pairs, later stored as text such as
    // [[60,72],[120,75]].
    Json heartRate = Json::array();
    for (const auto &[offset, bpm] :
         internal::byOffset(p.hrSamples, midnight, [](std::int64_t v) { return Json(v); }))
        heartRate.push_back(Json::array({offset, bpm}));
    Json metadata = Json::object();
    metadata["activityClassSamples"] =
        p.activityClassSamples.empty()
            ? Json(nullptr)
            : internal::offsetObject(internal::byOffset(
                p.activityClassSamples, midnight, [](std::int64_t v) { return Json(v); }));

    Json r = Json::object();
    // Without an id of its own the day gets one made from its date, so decoding the same day again
    // yields the same id.
    r["summaryId"] =
        (p.summaryId.isEmpty() ? QStringLiteral("garmin_activity_") + date : p.summaryId)
            .toStdString();
    r["calendarDate"] = date.toStdString();
    r["activityType"] = "DAILY_FIT";
    r["activeKilocalories"] = p.activeKilocalories;
    r["bmrKilocalories"] = p.bmrKilocalories;
    r["steps"] = p.steps;
    // The fixed zeros here and below fill keys that the JSON record lacks. They never override a
    // JSON number, because numeric takes FIT only over null or when it is positive.
    r["stepsGoal"] = 0;
    r["distanceInMeters"] = p.distanceInMeters;
    // Always a full day, 24 × 3600 seconds, whatever span the samples cover.
    r["durationInSeconds"] = 86400;
    r["activeTimeInSeconds"] = p.activeTimeInSeconds;
    r["startTimeInSeconds"] = midnight.secondsSinceEpoch();
    r["startTimeOffsetInSeconds"] = static_cast<std::int64_t>(p.date.timeZoneOffset().count());
    r["moderateIntensityDurationInSeconds"] = p.moderateIntensityDurationInSeconds;
    r["vigorousIntensityDurationInSeconds"] = p.vigorousIntensityDurationInSeconds;
    r["floorsClimbed"] = p.floorsClimbed;
    r["floorsClimbedGoal"] = 0;
    r["minHeartRateInBeatsPerMinute"] = nonNegative(p.minHeartRateInBeatsPerMinute);
    r["maxHeartRateInBeatsPerMinute"] = nonNegative(p.maxHeartRateInBeatsPerMinute);
    r["averageHeartRateInBeatsPerMinute"] = nonNegative(p.averageHeartRateInBeatsPerMinute);
    r["restingHeartRateInBeatsPerMinute"] = 0;
    // No samples are written as "{}", which preferTimeSeriesString treats as blank, so any JSON
    // series with content wins.
    r["timeOffsetHeartRateSamples"] = p.hrSamples.empty() ? std::string("{}") : heartRate.dump();
    r["intensityDurationGoalInSeconds"] = 0;
    r["averageStressLevel"] = p.averageStressLevel;
    r["maxStressLevel"] = p.maxStressLevel;
    r["stressDurationInSeconds"] = 0;
    r["restStressDurationInSeconds"] = p.restStressDurationInSeconds;
    r["activityStressDurationInSeconds"] = p.activityStressDurationInSeconds;
    r["lowStressDurationInSeconds"] = 0;
    r["mediumStressDurationInSeconds"] = 0;
    r["stressQualifier"] = "fit_parsed";
    r["fitMetadata"] = std::move(metadata);
    return r;
}

std::optional<Json> parseDailyActivityFromFit(const export_archive::GarminFile &file)
{
    return internal::parseExportFitFile(file,
                                        QStringLiteral("Failed to parse daily activity FIT file: "),
                                        &health_files::parseDailyActivity,
                                        &convertParsedDailyActivityToMap);
}

namespace {

// The id and the day of both sources (a non-empty text wins), then their numbers.
void mergeIdDayAndNumbers(Json &merged, const Json &fit, std::span<const char *const> numericKeys)
{
    // Each key is read before it is overwritten in the same object. A key that both records lack
    // ends up present with null.
    for (const char *key : {"summaryId", "calendarDate"})
        merged[key] = preferString(valueOf(merged, key), valueOf(fit, key));
    for (const char *key : numericKeys)
        merged[key] = numeric(valueOf(merged, key), valueOf(fit, key));
}

} // namespace

std::optional<Json> mergeDailyActivityData(const std::optional<Json> &json,
                                           const std::optional<Json> &fit)
{
    // With one side absent the other is returned unchanged, without any chooser running; with both
    // absent the result is empty.
    if (!json || !fit)
        return json ? json : fit;
    Json m = *json;
    const Json &f = *fit;
    mergeIdDayAndNumbers(m, f, dailyNumericKeys);
    for (const char *key : {"activityType", "stressQualifier"})
        m[key] = preferString(valueOf(m, key), valueOf(f, key));
    m["timeOffsetHeartRateSamples"] = preferTimeSeriesString(
        valueOf(m, "timeOffsetHeartRateSamples"), valueOf(f, "timeOffsetHeartRateSamples"));
    // The argument order matters: the second map wins on shared keys, so JSON is passed last.
    m["fitMetadata"] = mergeStringKeyedMap(valueOf(f, "fitMetadata"), valueOf(m, "fitMetadata"));
    addMissing(m, f);
    return m;
}

std::optional<Json> mergeSleepData(const std::optional<Json> &json, const std::optional<Json> &fit)
{
    if (!json || !fit)
        return json ? json : fit;
    Json m = *json;
    const Json &f = *fit;
    mergeIdDayAndNumbers(m, f, sleepNumericKeys);
    m["validation"] = preferString(valueOf(m, "validation"), valueOf(f, "validation"));
    // FIT goes first so that JSON wins on equal keys: FIT {"0":60,"60":61} with JSON {"60":58}
    // gives {"0":60,"60":58}.
    for (const char *key : sleepSeriesKeys)
        m[key] = mergeStringKeyedMap(valueOf(f, key), valueOf(m, key));
    // The overall score is taken whole from one source, whereas sleepScores below is combined key
    // by key.
    m["overallSleepScore"] =
        preferMap(valueOf(m, "overallSleepScore"), valueOf(f, "overallSleepScore"));
    m["sleepScores"] = mergeStringKeyedMap(valueOf(f, "sleepScores"), valueOf(m, "sleepScores"));
    addMissing(m, f);
    return m;
}

} // namespace tavrolo::garmin_export
