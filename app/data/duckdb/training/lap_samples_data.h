#pragma once

#include "common/date_time.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tavrolo::samplestore {

/// A columnar time series: ascending UTC times (µs since the epoch) and one value per time.
template<typename T>
struct SampleSeries
{
    std::vector<std::int64_t> timesUs;
    std::vector<T> values;

    [[nodiscard]] bool empty() const { return timesUs.empty(); }

    [[nodiscard]] std::size_t size() const { return timesUs.size(); }

    [[nodiscard]] common::DateTime timeAt(std::size_t index) const
    {
        return common::DateTime::fromMicrosecondsSinceEpoch(timesUs[index], true);
    }

    void append(std::int64_t timeUs, T value)
    {
        timesUs.push_back(timeUs);
        values.push_back(value);
    }

    bool operator==(const SampleSeries &) const = default;
};

struct GeoPoint
{
    double latitude = 0;
    double longitude = 0;

    bool operator==(const GeoPoint &) const = default;
};

/// The stored samples of one session as the reader returns them. Series of columns that were
/// not requested are empty; steps and active energy are never filled.
struct LapSamplesData
{
    SampleSeries<int> hrSamples;
    SampleSeries<double> altitudeSamples;
    SampleSeries<GeoPoint> positionSamples;
    SampleSeries<double> distanceSamples;
    SampleSeries<double> speedSamples;
    SampleSeries<int> stepSamples;
    SampleSeries<double> activeEnergySamples;
    SampleSeries<double> cadenceSamples;
    SampleSeries<double> powerSamples;

    bool operator==(const LapSamplesData &) const = default;
};

/// One session's samples under its relational id.
struct SessionSamples
{
    QString sessionId;
    LapSamplesData samples;
};

} // namespace tavrolo::samplestore
