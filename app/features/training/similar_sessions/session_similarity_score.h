#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace tavrolo::similar_sessions {

/// How much one candidate looks like the target, overall and per factor (each 0 to 1).
struct SessionSimilarityScore
{
    double overallScore = 0.0;
    double typeScore = 0.0;
    double durationScore = 0.0;
    double distanceScore = 0.0;
    double hrScore = 0.0;
    /// 0 without route data.
    double routeScore = 0.0;
    /// Both sessions have at least one position.
    bool hasRouteData = false;
    double typeWeight = 0.0;
    double durationWeight = 0.0;
    double distanceWeight = 0.0;
    double hrWeight = 0.0;
    double routeWeight = 0.0;

    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toString() const;

    bool operator==(const SessionSimilarityScore &) const = default;
};

} // namespace tavrolo::similar_sessions
