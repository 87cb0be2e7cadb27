/*
 * Turns a session's altitude samples into chart points, then derives the window, pixel positions,
 * label text and fill colour used to draw them. The point list feeds the range function, and that
 * range in turn is what maps a single point to a pixel, from which the label's corner is offset.
 * The functions keep no state, so the caller has to pass the same range for drawing and for
 * placing the label.
 */
#include "screens/training/charts/elevation_profile_model.h"

#include "features/training/model/training_session.h"
#include "screens/training/charts/chart_variables.h"
#include "screens/training/charts/session_chart_palettes.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::training_charts {

namespace {

constexpr double pillOffset = 25.0;
constexpr ArgbColor elevationBlue{0xFF2196F3U};

} // namespace

std::vector<chart_core::ChartSpot> elevationProfileSpots(const training::TrainingSession &session)
{
    std::vector<chart_core::ChartSpot> spots;
    for (const auto &sub : session.sessions()) {
        for (const auto &lap : sub.laps()) {
            const auto &altitude = lap.altitudeSamples();
            const auto micros = altitude.micros();
            const auto values = altitude.values();
            for (std::size_t i = 0; i < micros.size(); ++i) {
                // A NaN or infinite altitude drops that point; one NaN kept here would spread into
                // the minimum, maximum and margin.
                if (std::isfinite(values[i])) {
                    spots.push_back({static_cast<double>(micros[i]) / 1000.0, values[i]});
                }
            }
        }
    }
    // Laps may overlap in time; a stable sort keeps lap order between equal times.
    std::ranges::stable_sort(spots, {}, &chart_core::ChartSpot::x);
    return spots;
}

ElevationRange elevationRange(const std::vector<chart_core::ChartSpot> &spots)
{
    if (spots.empty()) {
        return {};
    }
    // The x limits come from the first and last spot, so the input must already be sorted by x;
    // the altitudes are searched in full.
    const auto [low, high] = std::ranges::minmax(spots, {}, &chart_core::ChartSpot::y);
    // Altitudes from 100 to 200 give a margin of 10, so the window runs from 90 to 210.
    const double margin = (high.y - low.y) * 0.1;
    ElevationRange range{spots.front().x, spots.back().x, low.y - margin, high.y + margin};
    if (!(range.maxY > range.minY)) {
        range.minY -= 1;
        range.maxY += 1;
    }
    if (!(range.maxX > range.minX)) {
        range.minX -= 1;
        range.maxX += 1;
    }
    return range;
}

std::optional<QPointF>
pixelForSpot(QSizeF size, chart_core::ChartSpot spot, const ElevationRange &range)
{
    const double spanX = range.maxX - range.minX;
    const double spanY = range.maxY - range.minY;
    // The default range returned for an empty list has zero spans and ends here, before the
    // divisions.
    if (!(spanX > 0) || !(spanY > 0)) {
        return std::nullopt;
    }
    const double fx = std::clamp((spot.x - range.minX) / spanX, 0.0, 1.0);
    const double fy = std::clamp((spot.y - range.minY) / spanY, 0.0, 1.0);
    // With a range of 90 to 210 and a height of 200, altitude 180 gives fy 0.75 and a pixel y of
    // 50.
    return QPointF(fx * size.width(), size.height() - fy * size.height());
}

QPointF pillLabelOrigin(QPointF pixel)
{
    return pixel - QPointF(pillOffset, pillOffset);
}

QString altitudeLabel(double altitude)
{
    return QStringLiteral("Alt ") + roundedInteger(altitude) + QStringLiteral(" m");
}

chart_core::ArgbColor elevationFillColor(bool dark)
{
    return withAlpha(elevationBlue, dark ? 0.2 : 0.15);
}

} // namespace tavrolo::training_charts
