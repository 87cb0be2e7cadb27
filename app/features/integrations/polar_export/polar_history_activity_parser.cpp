/*
 * Turns one day of exported activity JSON into a DailyActivity. The text entry point decodes and
 * then joins the entry point for decoded JSON, which runs parseDay: summary totals first, then
 * time per activity level, then the MET and step samples placed on the file's date. One
 * SkippedValues counter travels through the parse and is reported once at its end. Neither entry
 * point lets a parsing exception out: it is logged and the result is empty, as it is for a day
 * without a date or without activity.
 */
#include "features/integrations/polar_export/polar_history_activity_parser.h"

#include "features/integrations/polar_export/polar_history_data_parser.h"
#include "features/training/polar_import/polar_duration.h"
#include "features/training/polar_import/polar_json_reading.h"
#include "logging/log_manager.h"

#include <QDebug>

#include <chrono>
#include <cmath>

namespace tavrolo::polar_export {

using common::DateTime;
using polar_import::JsonShapeError;
using polar_import::member;
using polar_import::optionalText;
using Json = nlohmann::ordered_json;

namespace {

// A MET value the export writes for minutes without a reading.
constexpr double kPlaceholderMet = 0.875;

const Json &objectOrEmpty(const Json &object, const char *key)
{
    // Static, so the returned reference stays valid after the call. A null section reads as empty
    // and the rest of the day is still used, while a section of another type throws and gives up
    // the day.
    static const Json kEmpty = Json::object();
    const auto &value = member(object, key);
    if (value.is_null())
        return kEmpty;
    if (!value.is_object())
        throw JsonShapeError(std::string("\"") + key + "\" is not an object");
    return value;
}

// A value that is no number costs only itself: it is counted as skipped and read as 0, and the day
// goes on.
std::int64_t integerOrZero(const Json &object, const char *key, SkippedValues &skipped)
{
    const auto read = polar_import::roundedInteger(object, key);
    if (read.notANumber)
        skipped.add();
    return read.value.value_or(0);
}

// "07:15:30.500" on `day`; nothing for fewer than three parts or a time outside the day.
std::optional<DateTime> timeOnDay(const QString &localTime, const DateTime &day)
{
    const auto parts = localTime.split(u':');
    if (parts.size() < 3)
        return std::nullopt;
    bool hourOk = false, minuteOk = false, secondOk = false;
    const int hour = parts[0].toInt(&hourOk);
    const int minute = parts[1].toInt(&minuteOk);
    // The fraction is cut off, not rounded: "30.500" gives 30. Parts after the third are ignored.
    const int second = parts[2].section(u'.', 0, 0).toInt(&secondOk);
    // Two outcomes on purpose of scale: a part that is no integer throws and ends the whole day,
    // while a number out of range, as in "24:00:00", loses just its sample.
    if (!hourOk || !minuteOk || !secondOk)
        throw JsonShapeError("a \"localTime\" part is not an integer");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    return DateTime::local(day.year(), day.month(), day.day(), hour, minute, second);
}

// Calls `read` with the sample and a function that works out its time on demand. A sample dropped
// for its value never has its time parsed, so a malformed time there does not end the day. That
// function refers to locals of the loop and must not be kept beyond the call.
template<typename Read>
void readSamples(const Json &samples, const char *key, const DateTime &day, Read read)
{
    const auto &list = member(samples, key);
    if (!list.is_array())
        return;
    for (const auto &sample : list) {
        const auto localTime = optionalText(sample, "localTime");
        if (!localTime)
            continue;
        read(sample, [&]() { return timeOnDay(*localTime, day); });
    }
}

std::optional<activity::DailyActivity> parseDay(const Json &file, SkippedValues &skipped)
{
    const auto dateText = optionalText(file, "date");
    // A missing date gives nothing quietly, whereas one that does not parse throws and is logged
    // by parseActivity.
    if (!dateText)
        return std::nullopt;
    const auto parsedDate = DateTime::tryParse(*dateText);
    if (!parsedDate)
        throw JsonShapeError("\"date\" is not a date");
    const DateTime date = *parsedDate;

    const auto &summary = objectOrEmpty(file, "summary");
    const auto &samples = objectOrEmpty(file, "samples");
    const auto &levels = polar_import::arrayMember(summary, "activityLevels", false);

    activity::DailyActivity day;
    day.date = date;
    day.integration = QStringLiteral("polar");
    day.steps = integerOrZero(summary, "stepCount", skipped);
    day.caloriesTotal = integerOrZero(summary, "calories", skipped);
    day.inactivityAlerts = integerOrZero(summary, "inactivityAlertCount", skipped);
    const double dailyMet = parseNumeric(member(summary, "dailyMetMinutes"));
    const double stepsDistance = parseNumeric(member(summary, "stepsDistance"));
    const double meters = stepsDistance * 1000.0;
    // A distance of 5.234 gives 5234. The bound lies just under the 64-bit limit of about 9.22e18,
    // beyond which llround has no defined result; such values, infinities and NaN become 0.
    day.equivalentWalkingDistanceMeters =
        std::isfinite(meters) && std::fabs(meters) < 9e18 ? std::llround(meters) : 0;

    // The two moderate levels add up, as do the two vigorous ones: 600 and 300 seconds give 900.
    // For the other levels a repeated entry replaces the earlier one. Names are compared letter
    // for letter, and an unlisted one changes nothing.
    for (const auto &level : levels) {
        const auto name = optionalText(level, "level");
        const auto duration = optionalText(level, "duration");
        if (!name || !duration)
            continue;
        const std::int64_t seconds =
            std::chrono::duration_cast<std::chrono::seconds>(polar_import::parseDuration(*duration))
                .count();
        if (*name == u"NON_WEAR")
            day.nonWearTime = seconds;
        else if (*name == u"SEDENTARY")
            day.sedentaryTime = seconds;
        else if (*name == u"LIGHT")
            day.lowActivityTime = seconds;
        else if (*name == u"CONTINUOS_MODERATE" || *name == u"INTERMITTENT_MODERATE")
            day.mediumActivityTime += seconds;
        else if (*name == u"CONTINUOS_VIGOROUS" || *name == u"INTERMITTENT_VIGOROUS")
            day.highActivityTime += seconds;
        else if (*name == u"SLEEP")
            day.restingTime = seconds;
    }

    activity::MetSeries mets;
    readSamples(samples, "mets", date, [&](const Json &sample, const auto &time) {
        const double value = parseNumeric(member(sample, "value"));
        // Comparing for equality works because 0.875 is 7/8, which a double holds exactly.
        if (value == kPlaceholderMet)
            return;
        if (const auto at = time())
            mets[*at] = value;
    });
    activity::StepSeries steps;
    readSamples(samples, "steps", date, [&](const Json &sample, const auto &time) {
        const auto value = polar_import::roundedInteger(sample, "value");
        if (value.notANumber) {
            skipped.add();
            return;
        }
        // Zero and missing counts are left out, so a day of zeros yields no step series and can
        // still count as empty below. This check also guarantees that the value read a few lines
        // on exists.
        if (value.value.value_or(0) == 0)
            return;
        if (const auto at = time())
            steps[*at] = *value.value;
    });

    day.averageMetMinutes = dailyMet;
    // Must run before the series is moved away. A daily figure of 0 is replaced by the mean of the
    // kept samples: 1.0, 1.5 and 3.5 give 2.0, with placeholders already left out.
    if (dailyMet == 0 && !mets.empty()) {
        double sum = 0;
        for (const auto &[time, value] : mets)
            sum += value;
        day.averageMetMinutes = sum / static_cast<double>(mets.size());
    }
    if (!mets.empty())
        day.metSamples.push_back(std::move(mets));
    if (!steps.empty())
        day.stepSamples.push_back(std::move(steps));

    // Non-wear, sedentary and resting time, alerts and distance do not count here: a day holding
    // nothing else is treated as empty. The test relies on empty series not having been added
    // above.
    if (day.steps == 0 && day.caloriesTotal == 0 && day.lowActivityTime == 0
        && day.mediumActivityTime == 0 && day.highActivityTime == 0 && day.stepSamples.empty()
        && day.metSamples.empty())
        return std::nullopt;
    return day;
}

} // namespace

std::optional<activity::DailyActivity> parseActivityFromJsonString(const QString &text)
{
    Json decoded;
    try {
        decoded = decodeExportJson(text);
        if (!decoded.is_object())
            throw JsonShapeError("a daily-activity file is not a JSON object");
    } catch (const std::exception &error) {
        logging::getLogger().error(QStringLiteral("Error parsing activity data: ")
                                       + QString::fromUtf8(error.what()),
                                   QString::fromUtf8(error.what()));
        return std::nullopt;
    }
    // Outside the try because parseActivity catches its own exceptions, which keeps a decoding
    // error and a parsing error apart in the log.
    return parseActivity(decoded);
}

std::optional<activity::DailyActivity> parseActivity(const Json &file)
{
    SkippedValues skipped;
    try {
        auto day = parseDay(file, skipped);
        // Reached for an empty day too, but not when parseDay throws; then the warning below is
        // the only trace and the count is dropped.
        skipped.report("Polar daily activity");
        return day;
    } catch (const std::exception &error) {
        qWarning().noquote() << QStringLiteral("Error parsing activity: ")
                                    + QString::fromUtf8(error.what());
        return std::nullopt;
    }
}

} // namespace tavrolo::polar_export
