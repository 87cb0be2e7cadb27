#pragma once

#include "data/samplestore/routes/route_point_store.h"
#include "ui_kit/chart_core/chart_annotations.h"
#include "ui_kit/chart_core/chart_canvas_types.h"

#include <QColor>

#include <optional>
#include <span>
#include <vector>

namespace tavrolo::routes {

/// A section's stretch on the elevation profile, in kilometres from the start.
struct ElevationSectionBand
{
    double startKm = 0.0;
    double endKm = 0.0;
    QColor color{};

    bool operator==(const ElevationSectionBand &) const = default;
};

/// One chart point (kilometres, metres) per route point that has both a distance and an
/// elevation, in order.
[[nodiscard]] std::vector<chart_core::ChartSpot>
routeElevationSpots(std::span<const samplestore::RoutePoint> points);

struct ElevationYRange
{
    double min = 0.0;
    double max = 0.0;

    bool operator==(const ElevationYRange &) const = default;
};

/// The lowest and highest elevation widened by 5 % of their gap plus a metre on each side.
[[nodiscard]] ElevationYRange routeElevationYRange(std::span<const chart_core::ChartSpot> spots);

/// The bands behind the curve: one per section at 30 % opacity, then the selection (when both
/// ends are given, in either order) in orange at 25 %.
[[nodiscard]] std::vector<chart_core::ChartVerticalBand>
routeElevationBands(std::span<const ElevationSectionBand> sections,
                    std::optional<double> selectionStartKm,
                    std::optional<double> selectionEndKm);

/// The distance in kilometres a tap at x in a box of the width points at, clamped to the route.
[[nodiscard]] double
routeElevationTapDistance(std::span<const chart_core::ChartSpot> spots, double x, double width);

} // namespace tavrolo::routes
