/*
 * Turns session and route data into what the map's session cards and menu show: lookups by session
 * id, text lines, a readable chip text colour, and menu entries with their position. The functions
 * keep no state between calls. Route groups name their members by position, so the groups and
 * routes passed together must follow the same order.
 */
#include "screens/training/map/multi_session_map_rules.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::training_map {

const session_routes::TrainingSessionWithTags *
sessionOfRoute(const std::vector<session_routes::TrainingSessionWithTags> &sessions,
               const QString &sessionId)
{
    const auto found = std::find_if(sessions.begin(), sessions.end(), [&](const auto &session) {
        return session.trainingSession().id() == sessionId;
    });
    // The result points into the caller's vector and is valid only while that vector lives and is
    // not reallocated.
    if (found != sessions.end())
        return &*found;
    return sessions.empty() ? nullptr : &sessions.front();
}

std::vector<maps::SessionRoute> routeGroupOfSession(const std::vector<RouteGroup> &groups,
                                                    const std::vector<maps::SessionRoute> &routes,
                                                    const QString &sessionId)
{
    for (const RouteGroup &group : groups) {
        const bool holds = std::any_of(
            group.sessionIndexes.begin(), group.sessionIndexes.end(), [&](std::size_t index) {
                // An index past the end of the routes is skipped, here and when the members are
                // collected. With 3 routes, a group of positions 1 and 4 can match only through 1
                // and yields one route.
                return index < routes.size() && routes[index].sessionId == sessionId;
            });
        if (!holds)
            continue;
        std::vector<maps::SessionRoute> members;
        for (const std::size_t index : group.sessionIndexes) {
            if (index < routes.size())
                members.push_back(routes[index]);
        }
        return members;
    }
    return {};
}

RouteCardLines routeCardLines(const maps::SessionRoute &route)
{
    // The day is taken after conversion to local time, so a session at 23:30 UTC shows the next
    // day in a zone two hours ahead. A distance of 5250 gives "Distance: 5.25 km".
    return {.sportType = route.sportType,
            .date = QStringLiteral("Date: ")
                    + route.date.toLocal().date().toString(QStringLiteral("yyyy-MM-dd")),
            .distance = QStringLiteral("Distance: %1 km")
                            .arg(QString::number(route.distance / 1000.0, 'f', 2))};
}

std::optional<QString> similarSessionsLine(const QVariant &similarCount)
{
    // Checks the stored type instead of trying a conversion, so a double, a numeric string or an
    // invalid variant gives no line.
    const auto type = similarCount.typeId();
    if (type != QMetaType::Int && type != QMetaType::LongLong && type != QMetaType::UInt
        && type != QMetaType::ULongLong)
        return std::nullopt;
    const qlonglong count = similarCount.toLongLong();
    if (count <= 0)
        return std::nullopt;
    return QStringLiteral("Similar sessions: %1").arg(count);
}

QColor tagChipTextColor(const QColor &background)
{
    // Relative luminance of the sRGB colour.
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    // The channels are weighted by how bright they look. Pure green reaches 0.7152 and gets black
    // text, pure red only 0.2126 and gets white.
    const double luminance = 0.2126 * linear(background.redF())
                             + 0.7152 * linear(background.greenF())
                             + 0.0722 * linear(background.blueF());
    return luminance > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

bool offersFullScreen(const QString &sessionType)
{
    return sessionType == QLatin1String("graph") || sessionType == QLatin1String("sleepList")
           || sessionType == QLatin1String("trainingList");
}

std::vector<kit::TavroloMenuItem> mapSessionMenuItems(const QString &sessionType,
                                                      std::function<void()> onShowSession,
                                                      std::function<void()> onShowFullScreen)
{
    std::vector<kit::TavroloMenuItem> items;
    items.push_back(
        {.label = QStringLiteral("Show training session"), .action = std::move(onShowSession)});
    // For other types onShowFullScreen is dropped unused, and the menu has one entry.
    if (offersFullScreen(sessionType)) {
        items.push_back(
            {.label = QStringLiteral("Show full screen"), .action = std::move(onShowFullScreen)});
    }
    return items;
}

kit::MenuPosition mapSessionMenuPosition(QPoint offset, QSize screen)
{
    // Right and bottom are distances from the opposite screen edges, not coordinates. An offset of
    // (100, 200) on an 800 by 600 screen gives right 700 and bottom 400.
    return {.left = static_cast<double>(offset.x()),
            .top = static_cast<double>(offset.y()),
            .right = static_cast<double>(screen.width() - offset.x()),
            .bottom = static_cast<double>(screen.height() - offset.y())};
}

} // namespace tavrolo::training_map
