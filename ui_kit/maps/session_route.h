#pragma once

#include "common/date_time.h"
#include "core/widget_spec/model_read_error.h"
#include "ui_kit/maps/geo_point.h"

#include <QColor>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace tavrolo::maps {

using widget_spec::Json;

/// A tag shown with a route.
struct SessionTagData
{
    QString id;
    QString name;
    std::optional<QColor> color;

    /// {"id", "name", "color": 32-bit ARGB or null}
    [[nodiscard]] Json toMap() const;
    bool operator==(const SessionTagData &) const = default;
};

/// One lap of a route on the map (not the stored lap row).
struct SessionLap
{
    std::vector<GeoPoint> points;
    common::DateTime startTime;
    common::DateTime endTime;

    [[nodiscard]] Json toMap() const;
    bool operator==(const SessionLap &) const = default;
};

/// The route of one training session as the session map draws it.
struct SessionRoute
{
    QString sessionId;
    std::vector<GeoPoint> points;
    QString sportType;
    common::DateTime date;
    std::optional<QString> title;
    double distance = 0.0;
    std::chrono::microseconds duration{0};
    std::vector<SessionTagData> tags;
    std::vector<SessionLap> laps;
    std::optional<GeoPoint> startPosition;
    std::optional<GeoPoint> endPosition;

    /// The points drawn and fitted: the laps' points in lap order when there are laps.
    [[nodiscard]] std::vector<GeoPoint> drawnPoints() const;

    /// The keys in their order; "color" is always null, "duration" in whole seconds.
    [[nodiscard]] Json toMap() const;
    bool operator==(const SessionRoute &) const = default;
};

std::size_t qHash(const SessionTagData &tag, std::size_t seed = 0);
std::size_t qHash(const SessionLap &lap, std::size_t seed = 0);
std::size_t qHash(const SessionRoute &route, std::size_t seed = 0);

} // namespace tavrolo::maps
