#pragma once

#include "common/date_time.h"
#include "features/sleep/sleep.h"

#include <chrono>
#include <initializer_list>
#include <span>
#include <utility>

namespace tavrolo::sleep::testing {

using common::DateTime;

/// A map filled in the given order.
template<typename T>
SampleMap<T> samplesOf(std::initializer_list<std::pair<DateTime, T>> entries)
{
    SampleMapBuilder<T> builder;
    for (const auto &[time, value] : entries)
        builder.set(time, value);
    return std::move(builder).build();
}

/// A series sampled every `stepMinutes` from `start` through `lastMinute`, each value
/// `valueAt(minute)` for its minute from the start.
template<typename T, typename ValueAt>
SampleMap<T> sampledEvery(int stepMinutes, DateTime start, int lastMinute, ValueAt valueAt)
{
    SampleMapBuilder<T> builder;
    for (int minute = 0; minute <= lastMinute; minute += stepMinutes)
        builder.set(start.add(std::chrono::minutes(minute)), valueAt(minute));
    return std::move(builder).build();
}

/// A hypnogram from its phase changes, each given by its minute from `start`.
inline SampleMap<SleepPhase> hypnogramOf(DateTime start,
                                         std::span<const std::pair<int, SleepPhase>> changes)
{
    SampleMapBuilder<SleepPhase> builder;
    for (const auto &[minute, phase] : changes)
        builder.set(start.add(std::chrono::minutes(minute)), phase);
    return std::move(builder).build();
}

/// A night with every field set to a value of its own.
inline Sleep fullNight()
{
    const DateTime start = DateTime::local(2024, 3, 4, 23, 10, 0, 250);
    SleepFields f;
    f.data = SleepData(Json{{"id", "n1"}, {"score", 81}});
    f.integrationData = Json{{"continuity", 2.5}};
    f.integration = QStringLiteral("oura");
    f.id = QStringLiteral("n1");
    f.type = QStringLiteral("long_sleep");
    f.date = DateTime::local(2024, 3, 5);
    f.startTime = start;
    f.endTime = DateTime::local(2024, 3, 5, 6, 30);
    f.startTimeFromMidnightMinutes = 1390;
    f.startTimeFromMidnightSeconds = 83400;
    f.endTimeFromMidnightMinutes = 390;
    f.endTimeFromMidnightSeconds = 23400;
    f.startTimeFromMidnightHours = 23;
    f.endTimeFromMidnightHours = 6;
    f.duration = 25000;
    f.hrAvg = 52;
    f.hrMax = 70;
    f.hrMin = 45;
    f.hrvAvg = 60;
    f.hrvMax = 90;
    f.hrvMin = 30;
    f.remSleepDuration = 5000;
    f.deepSleepDuration = 4000;
    f.lightSleepDuration = 14000;
    f.awakeDuration = 2000;
    f.unrecognizedSleepDuration = 10;
    f.breathingMax = 16.5;
    f.breathingMin = 12.25;
    f.breathingAvg = 14.0;
    f.sleepScore = 81;
    f.readinessScore = 77;
    f.latency = 600;
    f.weekday = QStringLiteral("Tuesday");
    f.weekdayNumber = 2;
    f.device = training::Device(training::DeviceFields{.id = 7});
    f.deviceId = QStringLiteral("7");
    f.hrSamples = samplesOf<int>({{start, 55}, {start.add(std::chrono::minutes(5)), 53}});
    f.hrvSamples = samplesOf<int>({{start, 61}});
    f.breathingSamples = samplesOf<double>({{start, 14.5}});
    f.hypnogram = samplesOf<SleepPhase>(
        {{start, SleepPhase::Light}, {start.add(std::chrono::minutes(5)), SleepPhase::Deep}});
    f.spo2Samples = samplesOf<int>({{start, 97}});
    f.stressSamples = samplesOf<int>({{start, 20}});
    f.stressAvg = 21;
    f.stressMin = 5;
    f.stressMax = 40;
    f.unmeasurableSleepDuration = 60;
    f.totalNapDuration = 900;
    f.startTimeOffsetInSeconds = 7200;
    f.totalTimeInBed = 26000;
    f.sleepScoreDuration = QStringLiteral("GOOD");
    f.sleepScoreStress = QStringLiteral("FAIR");
    f.sleepScoreAwakeCount = QStringLiteral("EXCELLENT");
    f.sleepScoreRemPercentage = QStringLiteral("POOR");
    f.sleepScoreRestlessness = QStringLiteral("GOOD");
    f.sleepScoreLightPercentage = QStringLiteral("FAIR");
    f.sleepScoreDeepPercentage = QStringLiteral("GOOD");
    f.providerKeyOverride = QStringLiteral("integration:oura");
    f.providerLabelOverride = QStringLiteral("Oura");
    return Sleep(std::move(f));
}

} // namespace tavrolo::sleep::testing
