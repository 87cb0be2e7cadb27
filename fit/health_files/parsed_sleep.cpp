/*
 * Renders a night's record as ordered JSON and as a one-line text. The JSON form nests the
 * device's own JSON and turns each sample series into an object keyed by local time. Optional
 * values pass through one helper that writes null, so the set of keys is the same for every night,
 * however little the file held.
 */
#include "fit/health_files/parsed_sleep.h"

#include "fit/health_files/internal/record_json.h"

namespace tavrolo::health_files {

// NOLINTNEXTLINE(readability-function-size): one line per field of the JSON form.
nlohmann::ordered_json ParsedSleep::toJson() const
{
    using internal::isoText;
    using internal::optionalJson;
    using internal::samplesJson;
    // Passed to samplesJson for the hypnogram, because the overload without a converter would
    // write an enum value as its number: "deep" rather than 1.
    const auto phaseName = [](ParsedSleepPhase phase) {
        return nlohmann::ordered_json(parsedSleepPhaseName(phase).toStdString());
    };
    // Plain and optional numbers differ for a night without readings: hrAverage and hrMax are
    // written as 0, while hrMin becomes null. A reader can therefore tell missing heart-rate data
    // by the null minimum. The entries must stay pairs led by a string, or the list would become a
    // JSON array.
    return {
        {"id", id.toStdString()},
        {"date", isoText(date)},
        {"integration", integration.toStdString()},
        {"device", device.toJson()},
        {"startTime", isoText(startTime)},
        {"endTime", isoText(endTime)},
        {"duration", static_cast<std::int64_t>(duration.count() / 1'000'000)},
        {"hrAverage", hrAverage},
        {"hrMax", hrMax},
        {"hrMin", optionalJson(hrMin)},
        {"hrvAverage", hrvAverage},
        {"hrvMax", hrvMax},
        {"hrvMin", optionalJson(hrvMin)},
        {"remSleepDuration", optionalJson(remSleepDuration)},
        {"deepSleepDuration", optionalJson(deepSleepDuration)},
        {"lightSleepDuration", optionalJson(lightSleepDuration)},
        {"awakeDuration", optionalJson(awakeDuration)},
        {"breathingMax", optionalJson(breathingMax)},
        {"breathingMin", optionalJson(breathingMin)},
        {"breathingAverage", breathingAverage},
        {"spo2Max", optionalJson(spo2Max)},
        {"spo2Min", optionalJson(spo2Min)},
        {"spo2Average", optionalJson(spo2Average)},
        {"stressMax", optionalJson(stressMax)},
        {"stressMin", optionalJson(stressMin)},
        {"stressAverage", optionalJson(stressAverage)},
        {"sleepScore", optionalJson(sleepScore)},
        {"readinessScore", optionalJson(readinessScore)},
        {"latency", optionalJson(latency)},
        {"hrSamples", samplesJson(hrSamples)},
        {"hrvSamples", samplesJson(hrvSamples)},
        {"breathingSamples", samplesJson(breathingSamples)},
        {"spo2Samples", samplesJson(spo2Samples)},
        {"stressSamples", samplesJson(stressSamples)},
        {"hypnogram", samplesJson(hypnogram, phaseName)},
        {"overallSleepScore", optionalJson(overallSleepScore)},
        {"sleepQualityScore", optionalJson(sleepQualityScore)},
        {"sleepRecoveryScore", optionalJson(sleepRecoveryScore)},
        {"sleepDurationScore", optionalJson(sleepDurationScore)},
        {"deepSleepScore", optionalJson(deepSleepScore)},
        {"lightSleepScore", optionalJson(lightSleepScore)},
        {"remSleepScore", optionalJson(remSleepScore)},
        {"combinedAwakeScore", optionalJson(combinedAwakeScore)},
        {"awakeTimeScore", optionalJson(awakeTimeScore)},
        {"awakeningsCountScore", optionalJson(awakeningsCountScore)},
        {"sleepRestlessnessScore", optionalJson(sleepRestlessnessScore)},
        {"interruptionsScore", optionalJson(interruptionsScore)},
        {"awakeningsCount", optionalJson(awakeningsCount)},
        {"averageStressDuringSleep", optionalJson(averageStressDuringSleep)},
    };
}

QString ParsedSleep::toString() const
{
    // For example "ParsedSleep(garmin_sleep_2024-03-05_2330, 2024-03-05 23:30:00.000 - 2024-03-06
    // 07:00:00.000)".
    return u"ParsedSleep(" + id + u", " + internal::shortText(startTime) + u" - "
           + internal::shortText(endTime) + u")";
}

} // namespace tavrolo::health_files
