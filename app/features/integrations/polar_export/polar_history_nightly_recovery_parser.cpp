/*
 * Turns the JSON text of a nightly-recovery export file into two maps keyed by local calendar day,
 * one of night summaries and one of sample series. The callable built at the end of the code walks
 * the decoded list twice, first for summaries and then for series, so one entry can feed both
 * maps. Unusable entries are dropped one at a time, while text that is not a JSON list fails as a
 * whole. Values skipped inside an entry are counted separately and join the file's total only once
 * that entry is kept.
 */
#include "features/integrations/polar_export/polar_history_nightly_recovery_parser.h"

#include "common/number_list.h"
#include "features/integrations/polar_export/polar_history_data_parser.h"
#include "features/training/polar_import/polar_json_reading.h"

#include <chrono>
#include <cmath>
#include <vector>

namespace tavrolo::polar_export {

using common::DateTime;
using polar_import::JsonShapeError;
using polar_import::member;
using polar_import::roundedInteger;
using Json = nlohmann::ordered_json;

namespace {

// The integer keys of a summary; only "ansRate" and "meanNightlyRecoveryRmssd" are kept.
constexpr const char *kIntegerKeys[] = {
    "recoveryIndicator",
    "recoveryIndicatorSubLevel",
    "ansRate",
    "meanNightlyRecoveryRri",
    "meanNightlyRecoveryRmssd",
    "meanNightlyRecoveryRespirationInterval",
    "meanBaselineRri",
    "sdBaselineRri",
    "meanBaselineRmssd",
    "sdBaselineRmssd",
    "meanBaselineRespirationInterval",
    "sdBaselineRespirationInterval",
};

constexpr const char *kTextKeys[] = {"sleepTip", "vitalityTip", "exerciseTip"};

std::vector<double> valuesOf(const std::map<DateTime, double> &samples)
{
    std::vector<double> values;
    values.reserve(samples.size());
    for (const auto &[time, value] : samples)
        values.push_back(value);
    return values;
}

// Halves round away from zero, so 42.5 becomes 43.
std::int64_t rounded(double value)
{
    return static_cast<std::int64_t>(std::llround(value));
}

std::optional<DateTime> dateTimeOf(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    return DateTime::tryParse(QString::fromStdString(value.get<std::string>()));
}

// Drops the time of day, so that everything from one day shares one map key.
DateTime localDateOf(const DateTime &time)
{
    return DateTime::local(time.year(), time.month(), time.day());
}

// Empty when the entry cannot be used: no parsable night, a tip that is not text, or an
// "ansStatus" that is not a number. `skipped` may already have grown by then, so callers use its
// count only when a point comes back.
std::optional<PolarNightlyRecoveryDataPoint> summaryOf(const Json &entry, SkippedValues &skipped)
{
    const auto night = dateTimeOf(member(entry, "night"));
    if (!night)
        return std::nullopt;
    // The tips are checked for type but not stored; a number under "sleepTip" rejects the whole
    // summary, a null does not.
    for (const char *key : kTextKeys) {
        const auto &value = member(entry, key);
        if (!value.is_null() && !value.is_string())
            return std::nullopt;
    }
    PolarNightlyRecoveryDataPoint point;
    point.night = *night;
    const auto &ansStatus = member(entry, "ansStatus");
    if (!ansStatus.is_null()) {
        if (!ansStatus.is_number())
            return std::nullopt;
        point.ansStatus = ansStatus.get<double>();
    }
    // Every key is read, also those not kept, so that a wrong type under any of them is counted.
    // Unlike a bad tip, it does not reject the summary.
    for (const char *key : kIntegerKeys) {
        const auto read = roundedInteger(entry, key);
        if (read.notANumber)
            skipped.add();
        // The string_view makes this compare the text; two bare `const char *` would compare
        // addresses.
        if (std::string_view(key) == "ansRate")
            point.ansRate = read.value;
        else if (std::string_view(key) == "meanNightlyRecoveryRmssd")
            point.meanNightlyRecoveryRmssd = read.value;
    }
    return point;
}

// Reads one list of series into `samples`; throws on anything that should drop the entry.
void readSeries(const Json &entry,
                const char *key,
                std::int64_t defaultIntervalMillis,
                std::map<DateTime, double> &samples,
                std::optional<DateTime> &date,
                SkippedValues &skipped)
{
    const auto &list = member(entry, key);
    if (list.is_null())
        return;
    if (!list.is_array())
        throw JsonShapeError("a series list is not a list");
    for (const auto &series : list) {
        // An incomplete series is passed over, whereas a malformed one throws and costs the whole
        // entry.
        if (!series.is_object() || !series.contains("startTime") || !series.contains("samples"))
            continue;
        const auto start = dateTimeOf(series["startTime"]);
        if (!start)
            throw JsonShapeError("a series has no parsable \"startTime\"");
        const auto interval = roundedInteger(series, "samplingIntervalInMillis");
        if (interval.notANumber)
            skipped.add();
        const std::int64_t intervalMillis = interval.value.value_or(defaultIntervalMillis);
        // A series longer than a year per sample could not be placed in time.
        if (std::llabs(intervalMillis) > 31'622'400'000)
            throw JsonShapeError("\"samplingIntervalInMillis\" is out of range");
        const auto &values = series["samples"];
        if (!values.is_array())
            throw JsonShapeError("\"samples\" is not a list");
        // Each series overwrites the date, so the last one read decides the entry's day:
        // heart-rate variability starting at 23:50 and breathing starting at 00:05 are both filed
        // under the second day.
        date = localDateOf(*start);
        std::int64_t index = 0;
        for (const auto &value : values) {
            if (!value.is_number())
                throw JsonShapeError("a sample is not a number");
            // Sample times are derived from the position: at 301000 ms the third sample (index 2)
            // lies 602 seconds after the start.
            samples[start->add(std::chrono::milliseconds(index * intervalMillis))] =
                value.get<double>();
            ++index;
        }
    }
}

void readEntrySeries(const Json &entry,
                     std::map<DateTime, PolarNightlyRecoverySampleDataPoint> &sampleMap,
                     SkippedValues &skipped)
{
    // The entry's skipped values count only when the entry is kept.
    SkippedValues entrySkipped;
    PolarNightlyRecoverySampleDataPoint point;
    std::optional<DateTime> date;
    // The samples are collected in a local point, so a throw in the second list also discards what
    // the first one gave.
    try {
        readSeries(entry, "hrvData", 301'000, point.hrvSamples, date, entrySkipped);
        readSeries(
            entry, "breathingRateData", 300'000, point.breathingRateSamples, date, entrySkipped);
    } catch (const std::exception &) {
        return;
    }
    skipped.add(entrySkipped.count());
    // The date stays empty when no series was accepted. An entry for a day already in the map
    // replaces the earlier one.
    if (date && (!point.hrvSamples.empty() || !point.breathingRateSamples.empty()))
        sampleMap[*date] = std::move(point);
}

} // namespace

std::int64_t PolarNightlyRecoverySampleDataPoint::hrvAvg() const
{
    const auto values = valuesOf(hrvSamples);
    return values.empty() ? 0 : rounded(common::getAverageForNumberList(values));
}

std::int64_t PolarNightlyRecoverySampleDataPoint::hrvMin() const
{
    // Zero and negative samples are ignored here, though the average and maximum include them: 0,
    // 38.4 and 41 give 38. Without a positive sample the result is 0.
    std::optional<double> smallest;
    for (const auto &[time, value] : hrvSamples) {
        if (value > 0 && (!smallest || value < *smallest))
            smallest = value;
    }
    return smallest ? rounded(*smallest) : 0;
}

std::int64_t PolarNightlyRecoverySampleDataPoint::hrvMax() const
{
    const auto values = valuesOf(hrvSamples);
    return values.empty() ? 0 : rounded(common::getMaxForNumberList(values));
}

std::optional<PolarNightlyRecoveryDataPoint> parseNightlyRecoverySummary(const Json &entry)
{
    SkippedValues skipped;
    auto point = summaryOf(entry, skipped);
    if (point)
        skipped.report("Polar nightly recovery");
    return point;
}

NightlyRecoveryParse parseNightlyRecoveryFromJsonStringToMaps(std::optional<DateTime> start,
                                                              std::optional<DateTime> end)
{
    // The bounds are captured by value, so the callable can run after this function has returned.
    return [start, end](const QString &text) {
        const auto decoded = decodeExportJson(text);
        if (!decoded.is_array())
            throw JsonShapeError("a nightly-recovery file is not a JSON list");
        SkippedValues skipped;
        PolarNightlyRecoveryMaps result;
        for (const auto &entry : decoded) {
            if (!entry.is_object() || !entry.contains("night"))
                continue;
            SkippedValues entrySkipped;
            const auto point = summaryOf(entry, entrySkipped);
            // Both bounds are inclusive and compared with the night's full time, not its day.
            if (!point || (start && point->night < *start) || (end && point->night > *end))
                continue;
            skipped.add(entrySkipped.count());
            result.recoveryDataPoints[localDateOf(point->night)] = *point;
        }
        // This pass does not depend on the first: an entry without "night", or one outside the
        // bounds, can still supply series.
        for (const auto &entry : decoded) {
            if (entry.is_object()
                && (entry.contains("hrvData") || entry.contains("breathingRateData")))
                readEntrySeries(entry, result.recoverySamples, skipped);
        }
        skipped.report("Polar nightly recovery");
        return result;
    };
}

} // namespace tavrolo::polar_export
