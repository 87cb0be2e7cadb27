/*
 * Turns the days of a daily summary JSON array into flat, ordered records with fixed key names.
 * parseGarminUdsJsonData passes the file's text to parseGarminUdsJsonText, which insists on an
 * array and calls parseUdsRecord for each object in it. Small helpers read the nested stress,
 * respiration, hydration and body battery objects and fill gaps with defaults, so records share
 * one set of keys. One NumberReader per day gathers rejected numbers for a single warning, while a
 * wrongly typed date, start time or flag throws and costs only that day.
 */
#include "features/integrations/garmin_export/uds_parser.h"

#include "common/date_time.h"
#include "common/json_member.h"
#include "features/integrations/export_archive/garmin_file.h"
#include "features/integrations/garmin_export/internal/export_file_reading.h"
#include "features/integrations/garmin_export/internal/json_values.h"
#include "logging/log_manager.h"

#include <stdexcept>

namespace tavrolo::garmin_export {

namespace {

using internal::Json;
using internal::NumberReader;

// The result refers either into day or to a shared empty object, so callers can read on without a
// null check. It must not be used once day is gone.
const Json &objectOrEmpty(const Json &day, const char *key, const char *failure)
{
    // Static because it is returned by reference; an ordinary local would be destroyed before the
    // caller reads it.
    static const Json empty = Json::object();
    const auto *found = common::presentJsonMember(day, key);
    if (!found)
        return empty;
    // Only a member of the wrong type is worth a warning; an absent one just means a day without
    // such data.
    if (!found->is_object()) {
        logging::getLogger().warning(QString::fromUtf8(failure));
        return empty;
    }
    return *found;
}

// Takes the figures of the first aggregator whose type is TOTAL. Without such an entry every
// figure stays 0.
Json stressData(const Json &day, NumberReader &numbers)
{
    static constexpr const char *keys[] = {"averageStressLevel",
                                           "maxStressLevel",
                                           "stressDuration",
                                           "restDuration",
                                           "activityDuration",
                                           "lowDuration",
                                           "mediumDuration",
                                           "highDuration",
                                           "uncategorizedDuration"};
    Json result = Json::object();
    // Each key gets a value before the early return, because parseUdsRecord reads the result
    // through the const operator[], which requires the key to exist.
    for (const char *key : keys)
        result[key] = 0;
    const Json &stress = objectOrEmpty(day, "allDayStress", "Failed to parse stress data");
    const auto *list = common::jsonMember(stress, "aggregatorList");
    if (!list || !list->is_array())
        return result;
    for (const Json &element : *list) {
        // An element without a type compares as null here and is skipped like one of another type.
        if (!element.is_object() || element.value("type", Json()) != "TOTAL")
            continue;
        // A TOTAL entry with an averageStressLevel of 31 and no maxStressLevel gives 31 and 0.
        for (const char *key : keys)
            result[key] = numbers.integer(element, key).value_or(0);
        break;
    }
    return result;
}

// A missing or rejected number becomes 0.0, so the result holds every requested key and can be
// indexed while const. The empty object from objectOrEmpty therefore gives all zeros.
Json realsOf(const Json &object, std::initializer_list<const char *> keys, NumberReader &numbers)
{
    Json result = Json::object();
    for (const char *key : keys)
        result[key] = numbers.real(object, key).value_or(0.0);
    return result;
}

// Keeps every object of the stat list in source order. Missing texts become empty strings and
// missing values 0, so each stat has the same four keys.
Json bodyBatteryData(const Json &day, NumberReader &numbers)
{
    const Json &battery = objectOrEmpty(day, "bodyBattery", "Failed to parse body battery data");
    Json result = Json::object();
    result["chargedValue"] = numbers.integer(battery, "chargedValue").value_or(0);
    result["drainedValue"] = numbers.integer(battery, "drainedValue").value_or(0);
    result["bodyBatteryVersion"] = numbers.real(battery, "bodyBatteryVersion").value_or(0.0);
    // Set before the early return, so a day without a stat list still carries an empty array.
    result["statList"] = Json::array();
    const auto *list = common::jsonMember(battery, "bodyBatteryStatList");
    if (!list || !list->is_array())
        return result;
    for (const Json &element : *list) {
        if (!element.is_object())
            continue;
        Json stat = Json::object();
        stat["type"] =
            internal::text(element, "bodyBatteryStatType").value_or(QString()).toStdString();
        stat["value"] = numbers.integer(element, "statsValue").value_or(0);
        stat["status"] =
            internal::text(element, "bodyBatteryStatus").value_or(QString()).toStdString();
        stat["timestamp"] =
            internal::text(element, "statTimestamp").value_or(QString()).toStdString();
        result["statList"].push_back(std::move(stat));
    }
    return result;
}

// An absent flag counts as false, but a value of another type throws, unlike a bad number, which
// only falls back to its default.
bool boolean(const Json &day, const char *key)
{
    const auto *found = common::presentJsonMember(day, key);
    if (!found)
        return false;
    if (!found->is_boolean())
        throw std::invalid_argument(std::string(key) + " is not a boolean");
    return found->get<bool>();
}

// Text that does not parse as a date is logged and gives 0, which keeps the day; a value that is
// not text throws and loses it.
std::int64_t startTimeInSeconds(const Json &day)
{
    bool wrongType = false;
    const auto start = internal::text(day, "wellnessStartTimeLocal", &wrongType);
    if (wrongType)
        throw std::invalid_argument("wellnessStartTimeLocal is not text");
    if (!start)
        return 0;
    const auto parsed = common::DateTime::tryParse(*start);
    if (!parsed) {
        logging::getLogger().warning(QStringLiteral("Failed to parse wellnessStartTimeLocal: ")
                                     + *start);
        return 0;
    }
    // Integer division drops the milliseconds: 1700000000999 becomes 1700000000.
    return parsed->millisecondsSinceEpoch() / 1000;
}

} // namespace

// Halving as a double keeps the fraction until rounding: 48 and 121 give 84.5 and then 85, where
// integer division would give 84. A bound missing from the day arrives as 0 and yields 0 instead
// of half the other bound.
std::int64_t calculateAverageHeartRate(std::int64_t min, std::int64_t max)
{
    if (min <= 0 || max <= 0)
        return 0;
    return internal::roundHalfAwayFromZero(static_cast<double>(min + max) / 2.0);
}

// There are two ways to fail: a missing date returns nothing after a warning, and a wrongly typed
// date, start time or flag throws std::invalid_argument, which a direct caller has to catch.
std::optional<Json> parseUdsRecord(const Json &day)
{
    bool wrongType = false;
    const auto date = internal::text(day, "calendarDate", &wrongType);
    if (wrongType)
        throw std::invalid_argument("calendarDate is not text");
    if (!date) {
        logging::getLogger().warning(QStringLiteral("UDS record missing calendarDate"));
        return std::nullopt;
    }
    // Shared with the helpers, so rejects from nested objects are gathered too. The check of
    // dropped has to stay after the last numeric read.
    NumberReader numbers;
    auto count = [&](const char *key, std::int64_t fallback = 0) {
        return numbers.integer(day, key).value_or(fallback);
    };
    auto real = [&](const char *key) { return numbers.real(day, key).value_or(0.0); };

    const std::int64_t minHr = count("minHeartRate");
    const std::int64_t maxHr = count("maxHeartRate");
    // Held in minutes and written twice, as it is and times 60; a day without a goal gets 150 and
    // 9000.
    const std::int64_t intensityGoal = count("userIntensityMinutesGoal", 150);
    const double floorsUp = real("floorsAscendedInMeters");
    const Json stress = stressData(day, numbers);
    const Json &respirationSource =
        objectOrEmpty(day, "respiration", "Failed to parse respiration data");
    const Json respiration =
        realsOf(respirationSource,
                {"avgWakingRespirationValue", "highestRespirationValue", "lowestRespirationValue"},
                numbers);
    const Json &hydrationSource = objectOrEmpty(day, "hydration", "Failed to parse hydration data");
    const Json hydration = realsOf(
        hydrationSource, {"valueInML", "goalInML", "sweatLossInML", "activityIntakeInML"}, numbers);
    const Json bodyBattery = bodyBatteryData(day, numbers);

    Json r = Json::object();
    const std::string calendarDate = date->toStdString();
    r["summaryId"] = "garmin_uds_" + calendarDate;
    r["calendarDate"] = calendarDate;
    r["activityType"] = "DAILY_UDS";
    r["activeKilocalories"] = count("activeKilocalories");
    r["bmrKilocalories"] = count("bmrKilocalories");
    r["steps"] = count("totalSteps");
    r["stepsGoal"] = count("dailyStepGoal");
    r["distanceInMeters"] = real("totalDistanceMeters");
    // The seconds of 24 hours, written for each day regardless of its content.
    r["durationInSeconds"] = 86400;
    r["activeTimeInSeconds"] = count("activeSeconds");
    r["startTimeInSeconds"] = startTimeInSeconds(day);
    r["startTimeOffsetInSeconds"] = 0;
    // Minutes become seconds: 35 gives 2100.
    r["moderateIntensityDurationInSeconds"] = count("moderateIntensityMinutes") * 60;
    r["vigorousIntensityDurationInSeconds"] = count("vigorousIntensityMinutes") * 60;
    r["floorsClimbed"] = static_cast<std::int64_t>(std::trunc(floorsUp));
    r["floorsClimbedGoal"] = count("userFloorsAscendedGoal", 10);
    r["minHeartRateInBeatsPerMinute"] = minHr;
    r["maxHeartRateInBeatsPerMinute"] = maxHr;
    r["averageHeartRateInBeatsPerMinute"] = calculateAverageHeartRate(minHr, maxHr);
    r["restingHeartRateInBeatsPerMinute"] = count("restingHeartRate");
    r["timeOffsetHeartRateSamples"] = "{}";
    r["intensityDurationGoalInSeconds"] = intensityGoal * 60;
    r["averageStressLevel"] = stress["averageStressLevel"];
    r["maxStressLevel"] = stress["maxStressLevel"];
    r["stressDurationInSeconds"] = stress["stressDuration"];
    r["restStressDurationInSeconds"] = stress["restDuration"];
    r["activityStressDurationInSeconds"] = stress["activityDuration"];
    r["lowStressDurationInSeconds"] = stress["lowDuration"];
    r["mediumStressDurationInSeconds"] = stress["mediumDuration"];
    r["stressQualifier"] = "uds_parsed";
    r["uuid"] = internal::text(day, "uuid").value_or(QString()).toStdString();
    r["userProfilePk"] = count("userProfilePK");
    r["highlyActiveSeconds"] = count("highlyActiveSeconds");
    r["floorsDescendedInMeters"] = real("floorsDescendedInMeters");
    r["userIntensityMinutesGoal"] = intensityGoal;
    r["userFloorsAscendedGoal"] = r["floorsClimbedGoal"];
    r["currentDayRestingHeartRate"] = count("currentDayRestingHeartRate");
    r["restingHeartRateTimestamp"] = count("restingHeartRateTimestamp");
    r["avgRespirationValue"] = respiration["avgWakingRespirationValue"];
    r["maxRespirationValue"] = respiration["highestRespirationValue"];
    r["minRespirationValue"] = respiration["lowestRespirationValue"];
    r["hydrationIntakeInMl"] = hydration["valueInML"];
    r["hydrationGoalInMl"] = hydration["goalInML"];
    r["sweatLossInMl"] = hydration["sweatLossInML"];
    // Stored as JSON text and not as a nested object, so a reader has to parse this field again.
    r["bodyBatteryData"] = bodyBattery.dump();
    for (const char *key : {"includesWellnessData",
                            "includesActivityData",
                            "includesAllDayPulseOx",
                            "includesSleepPulseOx"})
        r[key] = boolean(day, key);
    // The record is still returned; the rejected values were replaced by their defaults above.
    if (!numbers.dropped.isEmpty())
        logging::getLogger().warning(
            QStringLiteral("Ignored ") + QString::number(numbers.dropped.size())
            + QStringLiteral(" values that are not numbers or out of range in the UDS record of ")
            + *date + QStringLiteral(": ") + numbers.dropped.join(QStringLiteral(", ")));
    return r;
}

std::optional<std::vector<Json>> parseGarminUdsJsonText(std::string_view text, const QString &path)
{
    auto &log = logging::getLogger();
    auto parsed = common::parseCappedJson(text, export_archive::GarminFile::jsonCaps());
    if (!parsed || !parsed.value().is_array()) {
        log.error(QStringLiteral("Failed to parse UDS JSON file: ") + path,
                  parsed ? QStringLiteral("not a JSON array")
                         : QString::fromStdString(parsed.error()));
        return std::nullopt;
    }
    const Json document = std::move(parsed.value());
    std::vector<Json> records;
    for (const Json &element : document) {
        if (!element.is_object())
            continue;
        // Caught per element, so one malformed day is logged and the days after it are still read.
        try {
            if (auto record = parseUdsRecord(element))
                records.push_back(std::move(*record));
        } catch (const std::exception &error) {
            log.error(QStringLiteral("Failed to parse UDS record"),
                      QString::fromUtf8(error.what()));
        }
    }
    log.info(QStringLiteral("Successfully parsed ") + QString::number(records.size())
             + QStringLiteral(" UDS records from ") + path);
    // Comes after the info line, so a file without usable days still logs its count of 0.
    if (records.empty())
        return std::nullopt;
    return records;
}

std::optional<std::vector<Json>> parseGarminUdsJsonData(const export_archive::GarminFile &file)
{
    return internal::parseExportTextFile(
        file, QStringLiteral("Failed to parse UDS JSON file: "), &parseGarminUdsJsonText);
}

} // namespace tavrolo::garmin_export
