#pragma once

#include "core/metric_query/metric_value.h"

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>

#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

namespace tavrolo::content_widgets {

/// One point of a recorded route, with the time key of the sample it came from.
struct CrumbTrailLocation
{
    double latitude = 0.0;
    double longitude = 0.0;
    std::int64_t time = 0;

    bool operator==(const CrumbTrailLocation &) const = default;
};

/// The trail a session row carries under "crumbTrailLocations" (maps of "latitude",
/// "longitude" and "time"); entries without both coordinates are skipped, and a row without
/// the list gives an empty trail.
[[nodiscard]] std::vector<CrumbTrailLocation> crumbTrailOf(const metric_query::Row &row);

inline constexpr QColor crumbTrailStartColor{0x4C, 0xAF, 0x50};
inline constexpr QColor crumbTrailEndColor{0xF4, 0x43, 0x36};
inline constexpr double crumbTrailDotRadius = 6.0;

/// The trail's points in a box, north up: scaled alike in both directions so that the trail
/// fills 80 % of the limiting side, and centred. A trail without extent (all points on one
/// spot) sits at the box's centre.
[[nodiscard]] std::vector<QPointF> crumbTrailPoints(const std::vector<CrumbTrailLocation> &trail,
                                                    QSizeF box);

/// Whether the trail is drawn as a line: at least two points that are not all on one spot.
[[nodiscard]] bool crumbTrailHasLine(const std::vector<CrumbTrailLocation> &trail);

/// A trail laid out in a box once, to be painted many times.
struct CrumbTrailSketch
{
    QPainterPath line; ///< empty when the trail has no line
    std::optional<QPointF> start{}, end{};

    [[nodiscard]] bool isEmpty() const { return !start; }
};

[[nodiscard]] CrumbTrailSketch crumbTrailSketch(const std::vector<CrumbTrailLocation> &trail,
                                                QSizeF box);

/// Paints the sketch with its top-left corner at `origin`: the line, a green dot at the start
/// and a red one at the end (on top). An empty sketch paints nothing.
void paintCrumbTrailSketch(QPainter &painter,
                           const CrumbTrailSketch &sketch,
                           QPointF origin,
                           const QColor &color,
                           double strokeWidth = 1.5);

} // namespace tavrolo::content_widgets
