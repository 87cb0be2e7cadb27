#pragma once

#include <QString>

#include <functional>

namespace tavrolo::routes {

/// Opens the page of one saved route; registered by the route page when it is installed.
/// Without it, screens show a route's name without a link.
struct SavedRoutePageOpener
{
    std::function<void(const QString &routeId, const QString &routeName)> open;
};

} // namespace tavrolo::routes
