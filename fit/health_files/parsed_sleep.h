#pragma once

#include "common/date_time.h"
#include "fit/health_files/parsed_device.h"
#include "fit/health_files/parsed_sleep_phase.h"
#include "fit/health_files/timed_samples.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace tavrolo::health_files {

/// One night read from a sleep FIT file. Times are local; phase durations are whole seconds,
/// heart rate bpm, HRV milliseconds, SpO2 percent.
struct ParsedSleep
{
    using OptInt = std::optional<std::int64_t>;
    using OptReal = std::optional<double>;

    QString id;
    common::DateTime date;
    QString integration;
    ParsedDevice device;
    common::DateTime startTime;
    common::DateTime endTime;
    common::Microseconds duration{0};
    std::int64_t hrAverage = 0;
    std::int64_t hrMax = 0;
    OptInt hrMin;
    std::int64_t hrvAverage = 0;
    std::int64_t hrvMax = 0;
    OptInt hrvMin;
    OptInt remSleepDuration;
    OptInt deepSleepDuration;
    OptInt lightSleepDuration;
    OptInt awakeDuration;
    OptReal breathingMax;
    OptReal breathingMin;
    double breathingAverage = 0.0;
    OptInt spo2Max;
    OptInt spo2Min;
    OptInt spo2Average;
    OptInt stressMax;
    OptInt stressMin;
    OptInt stressAverage;
    OptReal sleepScore;
    OptReal readinessScore;
    OptReal latency;
    TimedSamples<std::int64_t> hrSamples;
    TimedSamples<std::int64_t> hrvSamples;
    TimedSamples<double> breathingSamples;
    TimedSamples<std::int64_t> spo2Samples;
    TimedSamples<std::int64_t> stressSamples;
    TimedSamples<ParsedSleepPhase> hypnogram;
    OptInt overallSleepScore;
    OptInt sleepQualityScore;
    OptInt sleepRecoveryScore;
    OptInt sleepDurationScore;
    OptInt deepSleepScore;
    OptInt lightSleepScore;
    OptInt remSleepScore;
    OptInt combinedAwakeScore;
    OptInt awakeTimeScore;
    OptInt awakeningsCountScore;
    OptInt sleepRestlessnessScore;
    OptInt interruptionsScore;
    OptInt awakeningsCount;
    OptReal averageStressDuringSleep;

    /// Keys are the field names in field order; times as local ISO texts, the duration in
    /// whole seconds, phases by name, empty values as null.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    /// "ParsedSleep(id, start - end)".
    [[nodiscard]] QString toString() const;

    bool operator==(const ParsedSleep &) const = default;
};

} // namespace tavrolo::health_files
