#pragma once

#include "common/date_time.h"
#include "data/database/companion.h"
#include "data/database/table.h"

#include <QString>

#include <optional>

namespace tavrolo::database {

struct RouteSessionMatches;

/// A link between a saved route and a training session that followed it.
struct RouteSessionMatch
{
    using Definition = RouteSessionMatches;

    QString routeId;
    /// A plain value: deleting the session leaves it.
    QString sessionId;
    /// 0 to 1: 1.0 for the same route hash or the route's own session, at least 0.75 by
    /// shape, 0.0 when added by hand.
    std::optional<double> similarityScore;
    common::DateTime matchedAt;
};

/// The `route_session_matches` table, one row per (route, session) pair. Written by
/// insert-or-update on that pair, so storing a pair again replaces its score and time.
struct RouteSessionMatches
{
    using Row = RouteSessionMatch;
    static constexpr const char *tableName = "route_session_matches";
    static constexpr const char *rowClassName = "RouteSessionMatch";
    static constexpr const char *companionClassName = "RouteSessionMatchesCompanion";

    static constexpr auto columns = std::tuple{
        column(&RouteSessionMatch::routeId,
               "route_id",
               "routeId",
               {.constraints = "REFERENCES saved_routes (id)"}),
        column(&RouteSessionMatch::sessionId, "session_id", "sessionId"),
        column(&RouteSessionMatch::similarityScore, "similarity_score", "similarityScore"),
        column(&RouteSessionMatch::matchedAt, "matched_at", "matchedAt"),
    };
    static constexpr Key primaryKey{{"route_id", "session_id"}};
};

using RouteSessionMatchesTable = Table<RouteSessionMatches>;
using RouteSessionMatchesCompanion = Companion<RouteSessionMatches>;

} // namespace tavrolo::database
