#pragma once

#include "data/database/route_sections_table.h"
#include "data/database/section_efforts_table.h"
#include "data/samplestore/routes/route_point_store.h"
#include "features/routes/route_plan.h"
#include "screens/routes/ui/route_elevation_profile.h"
#include "screens/routes/ui/route_map_layers.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::routes {

/// A section's summary on the route page.
struct SectionStats
{
    std::optional<QString> best{};
    std::optional<QString> average{};
    int attempts = 0;

    bool operator==(const SectionStats &) const = default;
};

/// The summary of a section's efforts (fastest first): the best time, the average of the
/// efforts that have a time, and how many there are.
[[nodiscard]] SectionStats sectionStats(const std::vector<database::SectionEffort> &efforts);

/// The colour of the section at a position: six colours in turn.
[[nodiscard]] QColor sectionPaletteColor(std::size_t position);
[[nodiscard]] std::vector<QColor> sectionPalette(std::size_t sectionCount);

[[nodiscard]] std::vector<SectionOverlay>
sectionOverlays(const std::vector<database::RouteSection> &sections);
/// Start and end km of each section; an index past the points or a point without a distance
/// gives 0.
[[nodiscard]] std::vector<ElevationSectionBand>
sectionElevationBands(const std::vector<database::RouteSection> &sections,
                      const std::vector<samplestore::RoutePoint> &points);

/// The point nearest a distance along the route; a tie goes to the earlier point.
[[nodiscard]] int nearestPointIndexForDistanceKm(const std::vector<samplestore::RoutePoint> &points,
                                                 double km);

/// The climb from one index to another: the rises between neighbours with elevations.
[[nodiscard]] double
sectionElevationGainBetween(const std::vector<samplestore::RoutePoint> &points, int start, int end);

/// The section with the edited name and range, or none when the input is not valid: an empty
/// name, an index that is no whole number, a start below 0, an end past the points or a start
/// not below the end.
[[nodiscard]] std::optional<database::RouteSection>
editedSection(const database::RouteSection &section,
              const QString &name,
              const QString &startText,
              const QString &endText,
              const std::vector<samplestore::RoutePoint> &points);

/// "2.40 km · ↑86 m · Best: 7:42 · Avg: 8:15 · 6 runs".
[[nodiscard]] QString sectionSummary(const database::RouteSection &section,
                                     const SectionStats &stats);

/// "2024-03-07".
[[nodiscard]] QString formatRouteDate(const common::DateTime &date);
/// Whole metres of a gain; "-" when absent or 0.
[[nodiscard]] QString routeElevationGainText(std::optional<double> gain);
/// "2024-05-01 - 2024-05-07 · 7d · 1/day · Exploration".
[[nodiscard]] QString routePlanSubtitle(const RoutePlan &plan);
[[nodiscard]] QString routePlanFocusLabel(RoutePlanFocus focus);

/// Whether a point has both an elevation and a distance: the profile can be drawn.
[[nodiscard]] bool hasElevationProfile(const std::vector<samplestore::RoutePoint> &points);

} // namespace tavrolo::routes
