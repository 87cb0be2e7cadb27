/*
 * Generates random heartbeat outlines and turns them into points to draw. generateEcgTrace joins
 * the outline from randomizedBeat with random sine terms, and ecgVertices samples both and scales
 * them to a box. Randomness enters only through the passed draw, so the same sequence of numbers
 * gives the same trace.
 */
#include "ui_kit/kit/loading/ecg_trace.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavrolo::kit {

namespace {
constexpr double kEdge = 1.5;
constexpr double kStepsPerWidth = 64;

/// Unlike std::clamp, a lower bound above the upper one is not undefined: the upper bound wins.
double clampTo(double value, double low, double high)
{
    return std::min(std::max(value, low), high);
}

double signedDraw(const UniformDraw &draw)
{
    // Maps [0, 1) to [-1, 1), so a feature can move either way from its nominal place.
    return 2 * draw() - 1;
}

struct NoiseRange
{
    double amplitudeSpread, amplitudeBase, frequencySpread, frequencyBase;
};

constexpr std::array<NoiseRange, 3> kNoiseRanges{{
    {0.05, 0.04, 0.7, 1.0},
    {0.03, 0.02, 0.9, 2.2},
    {0.018, 0.01, 1.6, 4.0},
}};
} // namespace

std::array<EcgPoint, 10> randomizedBeat(double variability, const UniformDraw &draw)
{
    const double v = variability;
    std::array<double, 8> z{};
    // The eight numbers are drawn up front in a fixed order, which ties each feature to one place
    // in the sequence.
    for (double &value : z)
        value = signedDraw(draw);
    const double q = clampTo(0.27 + 0.012 * v * z[0], 0.245, 0.285);
    // The lower bounds keep q, r and s at least 0.018 apart, so the outline cannot fold back. At
    // variability 1, q can reach 0.282 while r draws 0.286; r is then raised to 0.300.
    const double r = clampTo(0.30 + 0.014 * v * z[1], q + 0.018, 0.318);
    const double s = clampTo(0.33 + 0.012 * v * z[2], r + 0.018, 0.355);
    const double t = clampTo(0.66 + 0.04 * v * z[3], 0.6, 0.71);
    const double qDepth = clampTo(-0.15 * (1 + 0.45 * v * z[4]), -0.24, -0.08);
    const double rHeight = clampTo(1 + 0.2 * v * z[5], 0.78, 1.15);
    const double sDepth = clampTo(-0.35 * (1 + 0.32 * v * z[6]), -0.5, -0.2);
    const double tHeight = clampTo(0.3 * (1 + 0.38 * v * z[7]), 0.17, 0.42);
    // The inner points at height 0 hold the baseline on either side of the features. Their bounds
    // keep them at least 0.01 from the neighbouring feature, so x rises strictly from 0 to 1.
    return {{
        {0, 0},
        {clampTo(q - 0.035, 0.2, q - 0.01), 0},
        {q, qDepth},
        {r, rHeight},
        {s, sDepth},
        {clampTo(s + 0.04, s + 0.01, 0.4), 0},
        {clampTo(t - 0.08, 0.52, t - 0.02), 0},
        {t, tHeight},
        {clampTo(t + 0.08, t + 0.02, 0.78), 0},
        {1, 0},
    }};
}

EcgTrace generateEcgTrace(const UniformDraw &draw)
{
    EcgTrace trace;
    trace.points = randomizedBeat(std::clamp(1.0, 0.0, 1.4), draw);
    for (std::size_t i = 0; i < kNoiseRanges.size(); ++i) {
        const NoiseRange &range = kNoiseRanges[i];
        const double r1 = draw();
        const double r2 = draw();
        const double r3 = draw();
        trace.noise[i] = {r1 * range.amplitudeSpread + range.amplitudeBase,
                          r2 * range.frequencySpread + range.frequencyBase,
                          r3 * 2 * std::numbers::pi};
    }
    return trace;
}

std::vector<QPointF> ecgVertices(const EcgTrace &trace, double width, double height)
{
    const double mid = height / 2;
    // For a height of 14, mid is 7 and the amplitude (7 - 1.5) * 0.85 = 4.675, so an outline
    // height of 1 lies at y = 2.325.
    const double amplitude = (mid - kEdge) * 0.85;
    const double low = kEdge;
    // std::clamp is undefined when its low bound exceeds its high one; a box lower than 3 flattens
    // to y = 1.5 instead.
    const double high = std::max(kEdge, height - kEdge);
    std::vector<QPointF> vertices;
    vertices.reserve(72);
    for (std::size_t i = 0; i + 1 < trace.points.size(); ++i) {
        const EcgPoint from = trace.points[i];
        // Steps follow the segment's width: 0.035 * 64 = 2.24 gives 2. The minimum of 1 keeps the
        // division by steps valid for a very narrow segment.
        const EcgPoint to = trace.points[i + 1];
        const int steps =
            std::max(1, static_cast<int>(std::lround((to.x - from.x) * kStepsPerWidth)));
        // A segment starts where the one before it ended, so all but the first skip j = 0 and no
        // joint is added twice.
        for (int j = i == 0 ? 0 : 1; j <= steps; ++j) {
            const double f = static_cast<double>(j) / steps;
            const double x = from.x + (to.x - from.x) * f;
            // Screen y grows downwards, so the outline height is subtracted.
            const double base = mid - (from.y + (to.y - from.y) * f) * amplitude;
            double noise = 0;
            for (const EcgNoiseTerm &term : trace.noise)
                noise += term.amplitude
                         * std::sin(2 * std::numbers::pi * term.frequency * x + term.phase);
            const double y = std::clamp(base + noise * trace.noiseScale * amplitude, low, high);
            vertices.emplace_back(x * width, y);
        }
    }
    return vertices;
}

double ecgFade(double progress)
{
    if (progress < 0.08)
        return progress / 0.08;
    // Progress 0.96 gives 0.04 / 0.08 = 0.5, and 1 gives 0.
    if (progress > 0.92)
        return (1 - progress) / 0.08;
    return 1.0;
}

bool ecgBeatWrapped(double previous, double current)
{
    // A fall from 0.98 to 0.01 counts as a wrap; a step back from 0.6 to 0.4 does not.
    return current < previous - 0.5;
}

} // namespace tavrolo::kit
