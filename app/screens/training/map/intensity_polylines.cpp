/*
 * Turns a session's laps into coloured track pieces for a map. The value range is taken over the
 * whole session first, so every lap shares one scale. Then, lap by lap, each stretch between two
 * positions takes the value nearest in time to its start, which is normalised, placed on the
 * gradient and merged with its neighbours while the colour stays the same. Samples have to be in
 * time order before the nearest one is looked up, because that lookup is a binary search.
 */
#include "screens/training/map/intensity_polylines.h"

#include "features/training/model/lap.h"
#include "features/training/model/training_sub_session.h"
#include "features/training/util/sorted_samples.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavrolo::training_map {
namespace {

// Pairs the series' parallel times and values by index, widening each value to double so that
// integer and real series share the code that follows.
template<typename V>
std::vector<IntensitySample> toIntensitySamples(const training::TimeSeries<V> &series)
{
    const auto micros = series.micros();
    const auto values = series.values();
    std::vector<IntensitySample> samples;
    samples.reserve(series.size());
    for (std::size_t i = 0; i < series.size(); ++i) {
        samples.push_back({micros[i], static_cast<double>(values[i])});
    }
    // Sorting is skipped for a series already in order. The stable sort keeps samples with equal
    // times in their stored order.
    if (!series.isAscending()) {
        std::stable_sort(samples.begin(), samples.end(), [](const auto &a, const auto &b) {
            return a.micros < b.micros;
        });
    }
    return samples;
}

/// Calls `visit` with every value of the lap's series for `source` as a double.
template<typename Visit>
void forEachLapValue(const training::Lap &lap, IntensitySource source, Visit visit)
{
    // Generic because the laps' series differ in element type.
    const auto each = [&visit](const auto &series) {
        for (const auto value : series.values()) {
            visit(static_cast<double>(value));
        }
    };
    switch (source) {
    case IntensitySource::heartRate:
        each(lap.hrSamples());
        break;
    case IntensitySource::power:
        each(lap.powerSamples());
        break;
    case IntensitySource::speed:
        each(lap.speedSamples());
        break;
    case IntensitySource::pace:
        each(lap.paceSamples());
        break;
    case IntensitySource::cadence:
        each(lap.cadenceSamples());
        break;
    case IntensitySource::altitude:
        each(lap.altitudeSamples());
        break;
    case IntensitySource::none:
        break;
    }
}

// The piece being built: `color` is empty exactly when no run is open, and consecutive points are
// joined by stretches of that one colour.
struct IntensityRun
{
    std::vector<maps::GeoPoint> points;
    std::optional<RealColor> color;

    // Closes the run and leaves it empty for reuse. A run without a colour or with fewer than two
    // points adds nothing.
    void flushInto(std::vector<PolylineData> &pieces)
    {
        if (points.size() >= 2 && color) {
            pieces.push_back({points, *color, 4.0});
        }
        points.clear();
        color.reset();
    }
};

double normalisedIntensity(double value, const IntensityRange &range, IntensitySource source)
{
    // Equal ends would divide by zero below, so a flat or empty range puts every value in the
    // middle of the scale.
    if (!range.hasData || range.min == range.max) {
        return 0.5;
    }
    const double t = std::clamp((value - range.min) / (range.max - range.min), 0.0, 1.0);
    // A low pace is a fast one, so the scale is turned round for it: in a range of 240 to 360, a
    // pace of 270 gives t = 0.25 and returns 0.75.
    return source == IntensitySource::pace ? std::clamp(1.0 - t, 0.0, 1.0) : t;
}

// Walks the stretches between neighbouring positions. With stretches A-B and B-C in one colour and
// C-D in another, the pieces are A, B, C and C, D.
void appendLapPieces(std::vector<PolylineData> &pieces,
                     const training::Lap &lap,
                     const IntensityColorGradient &gradient,
                     const IntensityRange &range,
                     IntensitySource source)
{
    const auto positions = training::sortedSamples(lap.positionSamples());
    if (positions.size() < 2) {
        return;
    }
    // Only this lap's samples are searched. A lap without samples of the source is therefore drawn
    // wholly in the missing colour, even when other laps have values.
    const auto samples = lapIntensitySamples(lap, source);
    const RealColor missing = RealColor::fromArgb(missingIntensityArgb);
    IntensityRun run;
    for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
        const auto value = nearestIntensitySample(samples, positions.micros[i]);
        // A NaN sample has no place on the scale: it is drawn as missing.
        const RealColor color =
            value && !std::isnan(*value)
                ? colorForNormalizedIntensity(gradient, normalisedIntensity(*value, range, source))
                : missing;
        const maps::GeoPoint from{positions.values[i].latitude, positions.values[i].longitude};
        const maps::GeoPoint to{positions.values[i + 1].latitude,
                                positions.values[i + 1].longitude};
        if (!run.color) {
            run.points = {from, to};
            run.color = color;
        } else if (*run.color == color) {
            // `from` is already the run's last point, so only the far end is added.
            run.points.push_back(to);
        } else {
            // The new run starts at the point where the old one ended, so the track shows no gap
            // at a colour change.
            run.flushInto(pieces);
            run.points = {from, to};
            run.color = color;
        }
    }
    // The last run is still open when the loop ends; without this the end of the lap would be
    // lost.
    run.flushInto(pieces);
}

} // namespace

RealColor RealColor::fromArgb(std::uint32_t argb)
{
    const auto channel = [argb](int shift) { return ((argb >> shift) & 0xFFU) / 255.0; };
    return {channel(24), channel(16), channel(8), channel(0)};
}

QColor RealColor::toQColor() const
{
    // QColor takes alpha last, while RealColor stores it first.
    return QColor::fromRgbF(static_cast<float>(red),
                            static_cast<float>(green),
                            static_cast<float>(blue),
                            static_cast<float>(alpha));
}

// `t` is not clamped here; a value outside 0..1 would extrapolate beyond the two colours.
RealColor lerpColor(const RealColor &from, const RealColor &to, double t)
{
    const auto lerp = [t](double a, double b) { return a + (b - a) * t; };
    return {lerp(from.alpha, to.alpha),
            lerp(from.red, to.red),
            lerp(from.green, to.green),
            lerp(from.blue, to.blue)};
}

const IntensityColorGradient &unifiedIntensityGradient()
{
    // Built on the first call and kept, so the returned reference stays valid. The initialiser
    // follows the member order, low, high, then middle stops, not the order along the scale.
    static const IntensityColorGradient gradient{
        RealColor::fromArgb(0xFF2196F3),
        RealColor::fromArgb(0xFFD32F2F),
        {RealColor::fromArgb(0xFF4CAF50), RealColor::fromArgb(0xFFFF9800)},
    };
    return gradient;
}

const std::map<IntensitySource, IntensityColorGradient> &defaultIntensityColorGradients()
{
    static const auto gradients = [] {
        std::map<IntensitySource, IntensityColorGradient> map;
        for (const auto source : allIntensitySources) {
            if (source != IntensitySource::none) {
                map.emplace(source, unifiedIntensityGradient());
            }
        }
        return map;
    }();
    return gradients;
}

// Takes in every lap, including those without positions, so a lap that is not drawn can still
// widen the scale.
IntensityRange sessionIntensityRange(const training::TrainingSession &session,
                                     IntensitySource source)
{
    // Both start beyond ordinary values so that the first sample replaces them; `seen` keeps these
    // starting values from being returned when there was no usable sample.
    double minimum = std::numeric_limits<double>::max();
    double maximum = -std::numeric_limits<double>::infinity();
    bool seen = false;
    for (const auto &subSession : session.sessions()) {
        for (const auto &lap : subSession.laps()) {
            forEachLapValue(lap, source, [&](double value) {
                // A NaN would poison the range of the whole session; it is left out.
                if (std::isnan(value)) {
                    return;
                }
                minimum = std::min(minimum, value);
                maximum = std::max(maximum, value);
                seen = true;
            });
        }
    }
    return seen ? IntensityRange{minimum, maximum, true} : IntensityRange{};
}

std::vector<IntensitySample> sortedIntensitySamples(const training::IntSeries &series)
{
    return toIntensitySamples(series);
}

std::vector<IntensitySample> sortedIntensitySamples(const training::RealSeries &series)
{
    return toIntensitySamples(series);
}

std::vector<IntensitySample> lapIntensitySamples(const training::Lap &lap, IntensitySource source)
{
    switch (source) {
    case IntensitySource::heartRate:
        return sortedIntensitySamples(lap.hrSamples());
    case IntensitySource::power:
        return sortedIntensitySamples(lap.powerSamples());
    case IntensitySource::speed:
        return sortedIntensitySamples(lap.speedSamples());
    case IntensitySource::pace:
        return sortedIntensitySamples(lap.paceSamples());
    case IntensitySource::cadence:
        return sortedIntensitySamples(lap.cadenceSamples());
    case IntensitySource::altitude:
        return sortedIntensitySamples(lap.altitudeSamples());
    case IntensitySource::none:
        break;
    }
    return {};
}

// Binary search that needs `sorted` ascending by time. Where several samples share the requested
// time, the one the search meets first is returned.
std::optional<double> nearestIntensitySample(const std::vector<IntensitySample> &sorted,
                                             std::int64_t micros)
{
    if (sorted.empty()) {
        return std::nullopt;
    }
    std::ptrdiff_t low = 0;
    auto high = static_cast<std::ptrdiff_t>(sorted.size()) - 1;
    while (high >= low) {
        const std::ptrdiff_t mid = (low + high) / 2;
        const auto &sample = sorted[static_cast<std::size_t>(mid)];
        if (sample.micros == micros) {
            return sample.value;
        }
        if (sample.micros < micros) {
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    // The search has ended with `high` just before the requested time and `low` just after it. A
    // negative `high` means the time precedes every sample.
    if (high < 0) {
        return sorted.front().value;
    }
    if (low < static_cast<std::ptrdiff_t>(sorted.size())) {
        const auto &after = sorted[static_cast<std::size_t>(low)];
        const auto &before = sorted[static_cast<std::size_t>(high)];
        // With samples at 100 and 200, a time of 160 is 40 from the later and 60 from the earlier,
        // so the later wins; at 150 the strict comparison fails and the earlier is kept.
        return after.micros - micros < micros - before.micros ? after.value : before.value;
    }
    // Past the last sample its value is held, however long ago it was.
    return sorted.back().value;
}

RealColor colorForNormalizedIntensity(const IntensityColorGradient &gradient, double value)
{
    // std::clamp would let a NaN through, and the cast to an index below is undefined for it, so
    // it counts as 0.
    const double t = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    std::vector<RealColor> stops;
    stops.reserve(gradient.midColors.size() + 2);
    stops.push_back(gradient.lowColor);
    stops.insert(stops.end(), gradient.midColors.begin(), gradient.midColors.end());
    stops.push_back(gradient.highColor);
    const auto segments = static_cast<std::ptrdiff_t>(stops.size()) - 1;
    if (segments == 1) {
        return lerpColor(stops[0], stops[1], t);
    }
    const double width = 1.0 / static_cast<double>(segments);
    // With four stops the width is 1/3: t = 0.5 gives index 1 and local 0.5, halfway between the
    // second and third stops. At t = 1 the division reaches 3, which is clamped to the last
    // segment so that `at + 1` stays in bounds.
    const auto index = std::clamp(
        static_cast<std::ptrdiff_t>(std::floor(t / width)), std::ptrdiff_t{0}, segments - 1);
    // The clamp absorbs rounding error at segment borders.
    const double local = std::clamp((t - static_cast<double>(index) * width) / width, 0.0, 1.0);
    const auto at = static_cast<std::size_t>(index);
    return lerpColor(stops[at], stops[at + 1], local);
}

std::vector<PolylineData> buildIntensityPolylines(const IntensityColorGradient &gradient,
                                                  const training::TrainingSession &session,
                                                  IntensitySource source)
{
    if (source == IntensitySource::none) {
        return {};
    }
    // Must cover the whole session before any lap is coloured, or equal values would differ in
    // colour between laps.
    const auto range = sessionIntensityRange(session, source);
    std::vector<PolylineData> pieces;
    for (const auto &subSession : session.sessions()) {
        for (const auto &lap : subSession.laps()) {
            // Each lap opens and closes its own runs, so no line is drawn from one lap's end to
            // the next one's start.
            appendLapPieces(pieces, lap, gradient, range, source);
        }
    }
    return pieces;
}

} // namespace tavrolo::training_map
