#pragma once

#include "data/samplestore/sample_series.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tavrolo::samplestore {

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
