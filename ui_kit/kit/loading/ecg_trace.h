#pragma once

#include <QPointF>

#include <array>
#include <functional>
#include <vector>

namespace tavrolo::kit {

/// A uniform random number in [0, 1).
using UniformDraw = std::function<double()>;

/// A point of a beat: x a fraction of the width, y in units of the amplitude, up positive.
struct EcgPoint
{
    double x = 0;
    double y = 0;

    friend bool operator==(const EcgPoint &, const EcgPoint &) = default;
};

struct EcgNoiseTerm
{
    double amplitude = 0;
    double frequency = 0; ///< cycles across the width
    double phase = 0;     ///< radians
};

/// One beat's shape: ten outline points and three sine waves added over them.
struct EcgTrace
{
    std::array<EcgPoint, 10> points{};
    std::array<EcgNoiseTerm, 3> noise{};
    double noiseScale = 1.0;
};

/// The outline of one beat, each feature moved by up to `variability` of its spread; draws
/// eight numbers.
[[nodiscard]] std::array<EcgPoint, 10> randomizedBeat(double variability, const UniformDraw &draw);

/// A beat at full variability and its three noise terms; draws seventeen numbers.
[[nodiscard]] EcgTrace generateEcgTrace(const UniformDraw &draw);

/// The trace's vertices in a box of w by h, 64 steps per unit of width.
[[nodiscard]] std::vector<QPointF> ecgVertices(const EcgTrace &trace, double width, double height);

/// The strength of the drawn trace at progress p: it fades in and out over the first and last
/// 8 % of a beat.
[[nodiscard]] double ecgFade(double progress);

/// Whether a tick from `previous` to `current` begins a new beat (the controller wrapped).
[[nodiscard]] bool ecgBeatWrapped(double previous, double current);

} // namespace tavrolo::kit
