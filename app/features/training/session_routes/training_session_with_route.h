#pragma once

#include "common/date_time.h"
#include "core/metric_query/metric_value.h"
#include "features/training/model/time_series.h"
#include "features/training/session_routes/tag_model.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tavrolo::session_routes {

using Track = std::vector<training::Coordinate>;
/// Session id to its positions in time order, in insertion order.
using RoutePoints = std::vector<std::pair<QString, Track>>;
/// Column name to value, in selection order; nulls are left out.
using ExtraData = std::vector<std::pair<QString, metric_query::Value>>;

/// One stored session reduced to what the multi-session map draws and filters on.
struct TrainingSessionWithRoute
{
    QString id;
    QString type;
    QString integration;
    common::DateTime startTime;
    common::DateTime endTime;
    std::optional<double> totalDistance;
    std::optional<std::int64_t> durationSeconds;
    RoutePoints routePoints;
    std::vector<TagModel> tags;
    /// Shared by sessions that start at the same place (5 decimals of latitude and longitude).
    QString routeHash;
    ExtraData extraData;

    /// The first coordinate of the first non-empty track.
    [[nodiscard]] std::optional<training::Coordinate> startPosition() const;
    /// Each tag's custom name, else its type code, in tag order.
    [[nodiscard]] QStringList tagNames() const;

    /// Extra date-time values are written as ISO 8601 text.
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toJson() const;
    /// The flat integration-prefixed form the metric filters read.
    [[nodiscard]] metric_query::Row toFilterableMap() const;

    bool operator==(const TrainingSessionWithRoute &) const = default;
};

/// "60.12346_24.98765" from the start position, else the session id.
[[nodiscard]] QString routeHashFor(const QString &sessionId,
                                   const std::optional<training::Coordinate> &startPosition);

} // namespace tavrolo::session_routes
