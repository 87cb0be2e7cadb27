#pragma once

#include "features/training/session_routes/training_session_with_tags.h"
#include "screens/training/map/route_grouping.h"
#include "ui_kit/kit/menu/tavrolo_menu_item.h"
#include "ui_kit/kit/overlay/placement.h"
#include "ui_kit/maps/session_route.h"

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::training_map {

/// The session a route was made from: the first with its id, else the first of the list; null
/// only for an empty list.
[[nodiscard]] const session_routes::TrainingSessionWithTags *
sessionOfRoute(const std::vector<session_routes::TrainingSessionWithTags> &sessions,
               const QString &sessionId);

/// The routes of the first group, in group order, that holds the session; empty when none does.
[[nodiscard]] std::vector<maps::SessionRoute>
routeGroupOfSession(const std::vector<RouteGroup> &groups,
                    const std::vector<maps::SessionRoute> &routes,
                    const QString &sessionId);

/// The lines both session cards open with.
struct RouteCardLines
{
    QString sportType;
    /// "Date: " and the local date as 2024-05-31.
    QString date;
    /// "Distance: " and the kilometres with two decimals.
    QString distance;

    bool operator==(const RouteCardLines &) const = default;
};

[[nodiscard]] RouteCardLines routeCardLines(const maps::SessionRoute &route);

/// "Similar sessions: <n>" when the hover info's "similarCount" is an integer above 0.
[[nodiscard]] std::optional<QString> similarSessionsLine(const QVariant &similarCount);

/// Black on colours whose luminance is above 0.5, else white.
[[nodiscard]] QColor tagChipTextColor(const QColor &background);

/// Whether the session menu offers "Show full screen": only for these listing types, which a
/// training session's sport type never is.
[[nodiscard]] bool offersFullScreen(const QString &sessionType);

/// "Show training session" and, where offered, "Show full screen".
[[nodiscard]] std::vector<kit::TavroloMenuItem>
mapSessionMenuItems(const QString &sessionType,
                    std::function<void()> onShowSession,
                    std::function<void()> onShowFullScreen);

/// The menu anchored at the offset, reaching to the right and bottom of the screen.
[[nodiscard]] kit::MenuPosition mapSessionMenuPosition(QPoint offset, QSize screen);

} // namespace tavrolo::training_map
