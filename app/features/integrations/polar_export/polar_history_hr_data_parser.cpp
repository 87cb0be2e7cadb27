/*
 * Turns the text of a 24/7 heart-rate file into one record per day. The bound function decodes the
 * text and passes the document to parseHrData, which can also be called with a document decoded
 * elsewhere. A sample that does not fit is dropped alone, while an unreadable date refuses the
 * whole file.
 */
#include "features/integrations/polar_export/polar_history_hr_data_parser.h"

#include "features/integrations/polar_export/polar_history_data_parser.h"
#include "features/training/polar_import/polar_json_reading.h"

#include <chrono>

namespace tavrolo::polar_export {

using common::DateTime;
using polar_import::JsonShapeError;
using polar_import::member;
using polar_import::roundedInteger;

HrDataParse parseHrDataFromJsonString(std::optional<DateTime> start, std::optional<DateTime> end)
{
    // The range is captured by value, so the function can run on a worker after the caller has
    // returned.
    return [start, end](const QString &text) {
        const auto decoded = decodeExportJson(text);
        if (!decoded.is_object())
            throw JsonShapeError("a 24/7 heart-rate file is not a JSON object");
        return parseHrData(decoded, start, end);
    };
}

std::vector<samplestore::ContinuousHrData> parseHrData(const nlohmann::ordered_json &decoded,
                                                       const std::optional<DateTime> &start,
                                                       const std::optional<DateTime> &end)
{
    std::vector<samplestore::ContinuousHrData> days;
    const auto &deviceDays = member(decoded, "deviceDays");
    if (!deviceDays.is_array())
        return days;

    SkippedValues skipped;
    for (const auto &day : deviceDays) {
        const auto &dateValue = member(day, "date");
        const auto &samples = member(day, "samples");
        if (dateValue.is_null() || !samples.is_array())
            continue;
        const auto date =
            dateValue.is_string()
                ? DateTime::tryParse(QString::fromStdString(dateValue.get<std::string>()))
                : std::nullopt;
        // Throwing here also discards the days already read.
        if (!date)
            throw JsonShapeError("a 24/7 heart-rate day has no parsable \"date\"");
        // A date that reads as midnight lies before a start of 15:00 on the same day, so that day
        // is left out.
        if ((start && *date < *start) || (end && *date > *end))
            continue;

        const DateTime midnight = DateTime::local(date->year(), date->month(), date->day());
        std::map<DateTime, int> beats;
        for (const auto &sample : samples) {
            // Nulls are passed over before roundedInteger, so they do not enter the skipped count.
            if (member(sample, "heartRate").is_null()
                || member(sample, "secondsFromDayStart").is_null())
                continue;
            const auto heartRate = roundedInteger(sample, "heartRate");
            const auto seconds = roundedInteger(sample, "secondsFromDayStart");
            if (heartRate.notANumber || seconds.notANumber) {
                skipped.add();
                continue;
            }
            // A time past a million days would overflow the instant; no day reaches it.
            if (*heartRate.value < 1 || *seconds.value < 0 || *heartRate.value > INT32_MAX
                || *seconds.value > 86'400'000'000)
                continue;
            // Two samples at the same second share a key, and the later one stays.
            beats[midnight.add(std::chrono::seconds(*seconds.value))] =
                static_cast<int>(*heartRate.value);
        }
        if (!beats.empty())
            days.emplace_back(std::move(beats), *date, QStringLiteral("polar"));
    }
    skipped.report("Polar 24/7 heart rate");
    return days;
}

} // namespace tavrolo::polar_export
