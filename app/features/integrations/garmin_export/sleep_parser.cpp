/*
 * Turns Garmin nights into sleep records of one shared shape, from two sources: the JSON array of
 * an export, which holds many nights, and a FIT sleep file, which holds one. On the JSON route the
 * text is parsed under size caps and each night is checked and converted on its own, so a bad
 * night is logged while the others go on. On the FIT route the decoded night is converted
 * directly. Both routes use the same table of sub-scores and the same score-to-word thresholds, so
 * a change to either shows in both kinds of record. Nothing is kept between calls.
 */
#include "features/integrations/garmin_export/sleep_parser.h"

#include "common/date_time.h"
#include "common/json_member.h"
#include "features/integrations/export_archive/garmin_file.h"
#include "features/integrations/garmin_export/internal/export_file_reading.h"
#include "features/integrations/garmin_export/internal/json_values.h"
#include "features/integrations/garmin_export/internal/sample_maps.h"
#include "fit/health_files/sleep_parser.h"
#include "logging/log_manager.h"

#include <chrono>
#include <stdexcept>

namespace tavrolo::garmin_export {

namespace {

using internal::Json;

// One sub-score of a night: the key it gets in the record, the member holding it in the export's
// JSON, and the field holding it in a decoded FIT night.
struct SubScore
{
    const char *key;
    const char *jsonSource;
    std::optional<std::int64_t> health_files::ParsedSleep::*fitSource;
};

// Both routes loop over this table, and the JSON type keeps insertion order, so the row order is
// also the order of the keys in a record.
const SubScore subScores[] = {
    {"totalDuration", "durationScore", &health_files::ParsedSleep::sleepDurationScore},
    {"stress", "recoveryScore", &health_files::ParsedSleep::sleepRecoveryScore},
    {"awakeCount", "awakeningsCountScore", &health_files::ParsedSleep::awakeningsCountScore},
    {"remPercentage", "remScore", &health_files::ParsedSleep::remSleepScore},
    {"restlessness", "restfulnessScore", &health_files::ParsedSleep::sleepRestlessnessScore},
    {"lightPercentage", "lightScore", &health_files::ParsedSleep::lightSleepScore},
    {"deepPercentage", "deepScore", &health_files::ParsedSleep::deepSleepScore},
};

// Sub-scores are stored as their word alone, wrapped in an object; the number is not kept.
Json qualifier(const QString &key)
{
    Json result = Json::object();
    result["qualifierKey"] = key.toStdString();
    return result;
}

// The GMT timestamps of the export carry no zone designator: they are UTC.
std::optional<common::DateTime> parseGmt(const QString &text)
{
    const QString trimmed = text.trimmed();
    // A sign counts as a zone offset only after the date's end; the dashes in "2024-03-05
    // 22:10:00" would otherwise pass for one. With neither separator the index is -1 and no sign
    // is looked for.
    const qsizetype timeAt = std::max(trimmed.indexOf(u'T'), trimmed.indexOf(u' '));
    const bool hasZone =
        trimmed.endsWith(u'Z') || trimmed.endsWith(u'z')
        || (timeAt >= 0
            && (trimmed.indexOf(u'+', timeAt) >= 0 || trimmed.indexOf(u'-', timeAt) >= 0));
    if (hasZone)
        return common::DateTime::tryParse(trimmed);
    if (auto utc = common::DateTime::tryParse(QString(trimmed + u'Z')))
        return utc;
    // Reached when the text does not parse with "Z" added. The clock fields are carried over
    // unchanged, so 22:10 read here becomes 22:10 UTC and is not shifted by the machine's zone.
    const auto local = common::DateTime::tryParse(trimmed);
    if (!local)
        return std::nullopt;
    return common::DateTime::utc(local->year(),
                                 local->month(),
                                 local->day(),
                                 local->hour(),
                                 local->minute(),
                                 local->second(),
                                 local->millisecond(),
                                 local->microsecond());
}

// The value keeps its JSON type; `fallback` serves only when the member is not present.
Json copied(const Json &night, const char *key, Json fallback)
{
    const auto *found = common::presentJsonMember(night, key);
    if (!found)
        return fallback;
    return *found;
}

/// The night in the form the store reads. Its numbers go through `numbers`: a real is rounded,
/// and one that is not a number or lies out of range is left out (a duration then reads 0, a
/// score as none), so that one value never costs the night.
Json jsonNight(const Json &night,
               const QString &date,
               const common::DateTime &start,
               internal::NumberReader &numbers)
{
    const auto seconds = [&night, &numbers](const char *key) {
        return numbers.integer(night, key).value_or(0);
    };
    // Stays 0 for a night without an end time. An end that is there but does not parse throws, and
    // the caller then skips the whole night.
    std::int64_t duration = 0;
    if (const auto end = internal::text(night, "sleepEndTimestampGMT")) {
        const auto parsed = parseGmt(*end);
        if (!parsed)
            throw std::invalid_argument("sleepEndTimestampGMT does not parse");
        // Microseconds to whole seconds: 22:00:00 to 06:30:00 is 30,600,000,000 / 1,000,000 =
        // 30600.
        duration = parsed->difference(start).count() / 1'000'000;
    }
    Json r = Json::object();
    r["summaryId"] = "garmin_sleep_" + date.toStdString();
    r["calendarDate"] = date.toStdString();
    r["startTimeInSeconds"] = start.millisecondsSinceEpoch() / 1000;
    r["durationInSeconds"] = duration;
    r["totalNapDurationInSeconds"] = 0;
    // The start is read as a GMT time and this route takes no local time from the night, so there
    // is no offset to record.
    r["startTimeOffsetInSeconds"] = 0;
    r["unmeasurableSleepInSeconds"] = seconds("unmeasurableSeconds");
    r["deepSleepDurationInSeconds"] = seconds("deepSleepSeconds");
    r["lightSleepDurationInSeconds"] = seconds("lightSleepSeconds");
    r["remSleepInSeconds"] = seconds("remSleepSeconds");
    r["awakeDurationInSeconds"] = seconds("awakeSleepSeconds");
    // This route fills in no phases, only the totals above; the phase map has entries only in
    // records made from FIT files.
    r["sleepLevelsMap"] = Json::object();
    r["validation"] = copied(night, "sleepWindowConfirmationType", "AUTO");
    r["timeOffsetSleepSpo2"] = nullptr;
    r["timeOffsetSleepRespiration"] = nullptr;
    const auto scores = night.find("sleepScores");
    if (scores != night.end() && scores->is_object()) {
        // The overall score decides for the sub-scores too: without a usable one, neither score
        // key is written, whereas the FIT route writes them as null.
        if (const auto overall = numbers.integer(*scores, "overallScore")) {
            Json overallScore = Json::object();
            overallScore["value"] = *overall;
            overallScore["qualifierKey"] = copied(*scores, "feedback", "UNKNOWN");
            r["overallSleepScore"] = std::move(overallScore);
            Json sub = Json::object();
            // Each table key is written here, with "UNKNOWN" for a missing or dropped score. A
            // remScore of 72 gives remPercentage the qualifier "GOOD".
            for (const SubScore &score : subScores) {
                const auto value = numbers.integer(*scores, score.jsonSource);
                sub[score.key] =
                    qualifier(value ? sleepScoreQualifier(*value) : QStringLiteral("UNKNOWN"));
            }
            r["sleepScores"] = std::move(sub);
        }
    }
    return r;
}

// Samples keyed by their seconds from `start`, as text: with a start at 22:00:00, a sample at
// 22:01:30 gets the key "90". No samples give null, not an empty object.
template<typename V>
Json sampleMap(const health_files::TimedSamples<V> &samples, const common::DateTime &start)
{
    if (samples.empty())
        return nullptr;
    return internal::offsetObject(internal::byOffset(samples, start, [](V v) { return Json(v); }));
}

// Keeps an absent value apart from a measured 0 by writing null.
Json optionalInt(const std::optional<std::int64_t> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

} // namespace

// The thresholds are tested from the highest down, so each test needs only its lower bound: 79
// fails the first and is "GOOD". The range is not checked, so a negative score is "POOR".
QString sleepScoreQualifier(std::int64_t score)
{
    if (score >= 80)
        return QStringLiteral("EXCELLENT");
    if (score >= 60)
        return QStringLiteral("GOOD");
    if (score >= 40)
        return QStringLiteral("FAIR");
    return QStringLiteral("POOR");
}

std::optional<std::vector<Json>> parseGarminSleepDataText(std::string_view text,
                                                          const QString &path)
{
    auto &log = logging::getLogger();
    auto parsed = common::parseCappedJson(text, export_archive::GarminFile::jsonCaps());
    // The parse result is tested first because its value may be read only on success; the message
    // below makes the same distinction.
    if (!parsed || !parsed.value().is_array()) {
        log.error(QStringLiteral("Failed to parse sleep data from ") + path,
                  parsed ? QStringLiteral("not a JSON array")
                         : QString::fromStdString(parsed.error()));
        return std::nullopt;
    }
    const Json document = std::move(parsed.value());
    if (document.empty()) {
        log.warning(QStringLiteral("Sleep data file is empty"));
        return std::nullopt;
    }
    std::vector<Json> records;
    for (const Json &night : document) {
        // The try sits inside the loop so that a throw costs one night. A record is appended only
        // once it is complete, so a failed night leaves nothing half-built behind.
        try {
            if (!night.is_object())
                throw std::invalid_argument("not an object");
            // Shared by the three reads below, which only ever set it to true, so one check covers
            // them all.
            bool wrongType = false;
            const auto start = internal::text(night, "sleepStartTimestampGMT", &wrongType);
            const auto date = internal::text(night, "calendarDate", &wrongType);
            // Read for its type alone. Without this, an end time that is not text would count as
            // absent in jsonNight and the night would be stored with a duration of 0.
            internal::text(night, "sleepEndTimestampGMT", &wrongType);
            if (wrongType)
                throw std::invalid_argument("a timestamp or the date is not text");
            // Tested after the types, since a value of the wrong type also reads as nothing and
            // would be reported as missing.
            if (!start || !date) {
                log.warning(QStringLiteral("Missing required sleep data fields, skipping record"));
                continue;
            }
            const auto startTime = parseGmt(*start);
            if (!startTime)
                throw std::invalid_argument("sleepStartTimestampGMT does not parse");
            // A new reader for each night, so the names it collects belong to this record; they
            // are complete only after jsonNight has returned.
            internal::NumberReader numbers;
            records.push_back(jsonNight(night, *date, *startTime, numbers));
            if (!numbers.dropped.isEmpty())
                log.warning(QStringLiteral("Ignored ") + QString::number(numbers.dropped.size())
                            + QStringLiteral(" values that are not numbers or out of range in the "
                                             "sleep record of ")
                            + *date + QStringLiteral(": ")
                            + numbers.dropped.join(QStringLiteral(", ")));
        } catch (const std::exception &error) {
            log.warning(QStringLiteral("Failed to transform sleep record"),
                        QString::fromUtf8(error.what()));
        }
    }
    log.info(QStringLiteral("Successfully parsed ") + QString::number(records.size())
             + QStringLiteral(" sleep records from ") + path);
    // A file whose nights were all skipped gives the same result as an unreadable one; only the
    // log tells them apart.
    if (records.empty())
        return std::nullopt;
    return records;
}

std::optional<std::vector<Json>> parseGarminSleepData(const export_archive::GarminFile &file)
{
    return internal::parseExportTextFile(
        file, QStringLiteral("Failed to parse sleep data from "), &parseGarminSleepDataText);
}

// The shared reader logs a file it cannot read; when the bytes do not decode as a night, it
// returns nothing without a log entry of its own.
std::optional<Json> parseSleepDataFromFit(const export_archive::GarminFile &file)
{
    return internal::parseExportFitFile(file,
                                        QStringLiteral("Failed to parse sleep FIT file: "),
                                        &health_files::parseSleep,
                                        &convertParsedSleepToMap);
}

Json convertParsedSleepToMap(const health_files::ParsedSleep &p)
{
    const QString date = p.date.date().toString(QStringLiteral("yyyy-MM-dd"));
    auto orZero = [](const std::optional<std::int64_t> &value) { return value.value_or(0); };
    Json r = Json::object();
    // The night's own id wins; otherwise the id is built from the date in the same form as on the
    // JSON route.
    r["summaryId"] = (p.id.isEmpty() ? QStringLiteral("garmin_sleep_") + date : p.id).toStdString();
    r["calendarDate"] = date.toStdString();
    r["startTimeInSeconds"] = p.startTime.secondsSinceEpoch();
    r["startTimeOffsetInSeconds"] = static_cast<std::int64_t>(p.startTime.timeZoneOffset().count());
    r["durationInSeconds"] = static_cast<std::int64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(p.duration).count());
    r["totalNapDurationInSeconds"] = 0;
    r["unmeasurableSleepInSeconds"] = 0;
    r["deepSleepDurationInSeconds"] = orZero(p.deepSleepDuration);
    r["lightSleepDurationInSeconds"] = orZero(p.lightSleepDuration);
    r["remSleepInSeconds"] = orZero(p.remSleepDuration);
    r["awakeDurationInSeconds"] = orZero(p.awakeDuration);
    // Phase names by seconds from the start: a phase entry 45 minutes into the night has the key
    // "2700".
    r["sleepLevelsMap"] = internal::offsetObject(
        internal::byOffset(p.hypnogram, p.startTime, [](health_files::ParsedSleepPhase phase) {
            return Json(health_files::parsedSleepPhaseName(phase).toStdString());
        }));
    r["validation"] = "FIT";
    r["timeOffsetSleepSpo2"] = sampleMap(p.spo2Samples, p.startTime);
    r["timeOffsetSleepRespiration"] = sampleMap(p.breathingSamples, p.startTime);
    // An average below 1, negatives included, is stored as 0.
    r["hrvAverage"] = p.hrvAverage < 1 ? 0 : p.hrvAverage;
    r["hrvMin"] = optionalInt(p.hrvMin);
    r["hrvMax"] = p.hrvMax;
    r["hrvSamples"] = sampleMap(p.hrvSamples, p.startTime);
    // The first average present is used; the second is a real and is rounded, so 27.5 becomes 28.
    // With neither, the key stays and holds null.
    if (p.stressAverage)
        r["stressAverage"] = *p.stressAverage;
    else if (p.averageStressDuringSleep)
        r["stressAverage"] = internal::roundHalfAwayFromZero(*p.averageStressDuringSleep);
    else
        r["stressAverage"] = nullptr;
    r["stressMin"] = optionalInt(p.stressMin);
    r["stressMax"] = optionalInt(p.stressMax);
    r["stressSamples"] = sampleMap(p.stressSamples, p.startTime);
    r["heartRateSamples"] = sampleMap(p.hrSamples, p.startTime);
    if (p.overallSleepScore) {
        Json overall = Json::object();
        overall["value"] = *p.overallSleepScore;
        overall["qualifierKey"] = sleepScoreQualifier(*p.overallSleepScore).toStdString();
        r["overallSleepScore"] = std::move(overall);
    } else {
        r["overallSleepScore"] = nullptr;
    }
    Json sub = Json::object();
    // Independent of the overall score here, and a missing sub-score leaves its key out instead of
    // reading "UNKNOWN". If none is present, the whole member becomes null.
    for (const SubScore &score : subScores) {
        if (const auto &value = p.*score.fitSource)
            sub[score.key] = qualifier(sleepScoreQualifier(*value));
    }
    r["sleepScores"] = sub.empty() ? Json(nullptr) : std::move(sub);
    r["deviceManufacturer"] = p.device.manufacturer.toStdString();
    r["deviceProduct"] = p.device.product.toStdString();
    r["deviceSerialNumber"] = p.device.serialNumber.toStdString();
    r["deviceType"] = p.device.deviceType.toStdString();
    return r;
}

} // namespace tavrolo::garmin_export
