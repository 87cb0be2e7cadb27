#pragma once

#include "features/training/model/time_series.h"
#include "features/training/model/training_session.h"
#include "screens/training/map/intensity_source.h"
#include "ui_kit/maps/geo_point.h"

#include <QColor>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace tavrolo::training_map {

/// A colour with real channels, so interpolated colours keep their exact value and two colours
/// are equal only when every channel is; converted to a QColor for painting.
struct RealColor
{
    double alpha = 1.0;
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;

    static RealColor fromArgb(std::uint32_t argb);
    [[nodiscard]] QColor toQColor() const;
    bool operator==(const RealColor &) const = default;
};

/// Each channel moved linearly from `from` (t = 0) to `to` (t = 1).
RealColor lerpColor(const RealColor &from, const RealColor &to, double t);

/// A colour scale from normalised 0 to 1; the middle stops are evenly spaced.
struct IntensityColorGradient
{
    RealColor lowColor;
    RealColor highColor;
    std::vector<RealColor> midColors;
};

/// Blue, green, orange, red.
const IntensityColorGradient &unifiedIntensityGradient();
/// Every source but none mapped to the unified gradient.
const std::map<IntensitySource, IntensityColorGradient> &defaultIntensityColorGradients();

/// The grey of track pieces without samples of the chosen series.
inline constexpr std::uint32_t missingIntensityArgb = 0xFF9E9E9E;

struct IntensityRange
{
    double min = 0.0;
    double max = 0.0;
    bool hasData = false;

    bool operator==(const IntensityRange &) const = default;
};

struct IntensitySample
{
    std::int64_t micros = 0;
    double value = 0.0;
};

/// One coloured piece of track: at least two points in time order.
struct PolylineData
{
    std::vector<maps::GeoPoint> points;
    RealColor color;
    double strokeWidth = 4.0;
};

IntensityRange sessionIntensityRange(const training::TrainingSession &session,
                                     IntensitySource source);

std::vector<IntensitySample> sortedIntensitySamples(const training::IntSeries &series);
std::vector<IntensitySample> sortedIntensitySamples(const training::RealSeries &series);
/// The lap's series for `source`, sorted; empty for none.
std::vector<IntensitySample> lapIntensitySamples(const training::Lap &lap, IntensitySource source);

/// The value of the sample nearest in time; a tie goes to the earlier sample.
std::optional<double> nearestIntensitySample(const std::vector<IntensitySample> &sorted,
                                             std::int64_t micros);

/// `value` clamped to 0..1 and placed on the gradient's stops.
RealColor colorForNormalizedIntensity(const IntensityColorGradient &gradient, double value);

/// The track cut into runs of equal colour, lap by lap, in track order; empty for none.
std::vector<PolylineData> buildIntensityPolylines(const IntensityColorGradient &gradient,
                                                  const training::TrainingSession &session,
                                                  IntensitySource source);

} // namespace tavrolo::training_map
