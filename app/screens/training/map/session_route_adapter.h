#pragma once

#include "features/training/session_routes/training_session_with_tags.h"
#include "ui_kit/maps/session_route.h"

#include <vector>

namespace tavrolo::training_map {

/// Turns stored sessions into the routes the session map draws.
struct SessionRouteAdapter
{
    /// Every position of every lap in order; one route lap per lap that has positions; the
    /// start from the first sub-session whose first lap has positions, the end from the last
    /// one whose last lap has; tag colours parsed as stored colour text (none when unparsable).
    [[nodiscard]] static maps::SessionRoute
    toSessionRoute(const session_routes::TrainingSessionWithTags &session);

    [[nodiscard]] static std::vector<maps::SessionRoute>
    toSessionRoutes(const std::vector<session_routes::TrainingSessionWithTags> &sessions);
};

} // namespace tavrolo::training_map
