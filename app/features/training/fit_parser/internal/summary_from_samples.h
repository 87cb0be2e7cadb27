#pragma once

#include "features/training/model/lap.h"

#include <vector>

// The summary values a lap message lacks, taken from the samples of its records.
namespace tavrolo::fit_parser {

/// Which summary values a lap message does not carry.
struct MissingSummary
{
    bool totalDistance = false;
    bool speedAvg = false;
    bool speedMax = false;
    bool hrAverage = false;
    bool hrMax = false;
    bool cadenceAverage = false;
    bool cadenceMax = false;
    bool powerAverage = false;
    bool powerMax = false;
};

template<typename Message>
[[nodiscard]] MissingSummary missingSummaryOf(const Message &message)
{
    return {.totalDistance = !message.totalDistance(),
            .speedAvg = !message.enhancedAvgSpeed() && !message.avgSpeed(),
            .speedMax = !message.enhancedMaxSpeed() && !message.maxSpeed(),
            .hrAverage = !message.avgHeartRate(),
            .hrMax = !message.maxHeartRate(),
            .cadenceAverage = !message.avgCadence(),
            .cadenceMax = !message.maxCadence(),
            .powerAverage = !message.avgPower(),
            .powerMax = !message.maxPower()};
}

/// The lap with the values its message lacks taken from its samples, and its pace values from
/// the speeds it then has. Its distance is how far its distance samples go beyond
/// `distanceBefore`, the distance the recording had reached before the lap.
[[nodiscard]] training::Lap withMissingFromSamples(const training::Lap &lap,
                                                   const MissingSummary &missing,
                                                   double distanceBefore);

/// The distance the lap's samples end at (the latest one); none without distance samples.
[[nodiscard]] std::optional<double> lastDistance(const training::Lap &lap);

} // namespace tavrolo::fit_parser
