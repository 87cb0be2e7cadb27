/*
 * Turns a saved route and the page's loading state into the texts, icons and view choice that the
 * page displays. The functions keep no state of their own, so none has to be called before
 * another. routeInformationLine() builds on the label and elevation functions beside it and leaves
 * out the elevation, separator included, when that text is empty.
 */
#include "screens/routes/ui/my_routes_rules.h"

#include "common/ui_util.h"
#include "features/routes/gpx_error.h"
#include "screens/training/charts/session_chart_texts.h"

#include <QStringList>

#include <array>
#include <string_view>

namespace tavrolo::routes {

namespace {

constexpr kit::Icon runningIcon{0xE3B9};
constexpr kit::Icon cyclingIcon{0xE1D2};
constexpr kit::Icon hikingIcon{0xE231};
constexpr kit::Icon swimmingIcon{0xE283};
constexpr kit::Icon routeIcon{0xE111};

struct SportIconRow
{
    std::string_view sport;
    kit::Icon icon;
};

// Keys have to be lower case, because routeSportIcon() lowers the sport type it looks up but not
// these. Different spellings of a sport, such as "run" and "running", get a row each and share the
// icon.
constexpr std::array<SportIconRow, 8> sportIcons{{
    {"running", runningIcon},
    {"run", runningIcon},
    {"cycling", cyclingIcon},
    {"biking", cyclingIcon},
    {"cycle", cyclingIcon},
    {"hiking", hikingIcon},
    {"swimming", swimmingIcon},
    {"swim", swimmingIcon},
}};

} // namespace

MyRoutesView myRoutesView(bool isLoading, const QString &errorMessage, bool hasRoutes)
{
    // The order of the tests matters: loading hides an earlier error, and an error hides routes
    // that are already held.
    if (isLoading)
        return MyRoutesView::Loading;
    if (!errorMessage.isEmpty())
        return MyRoutesView::Error;
    return hasRoutes ? MyRoutesView::List : MyRoutesView::Empty;
}

bool showsRouteCreationButtons(double windowWidth)
{
    return !common::isMobileSize(windowWidth);
}

QString routeSportLabel(const QString &sportType)
{
    if (sportType.isEmpty())
        return sportType;
    return sportType.left(1).toUpper() + sportType.mid(1);
}

QString routeElevationText(std::optional<double> elevationGain)
{
    if (!elevationGain || *elevationGain == 0.0)
        return {};
    // Rounded to whole metres, so 244.6 gives "↑245 m".
    return QStringLiteral("↑") + QString::number(*elevationGain, 'f', 0) + QStringLiteral(" m");
}

QString routeInformationLine(const database::SavedRoute &route)
{
    QStringList parts{routeSportLabel(route.sportType),
                      training_charts::formatRouteDistance(route.totalDistance)};
    if (const QString elevation = routeElevationText(route.elevationGain); !elevation.isEmpty())
        parts.append(elevation);
    return parts.join(QStringLiteral(" · "));
}

QString routeRunLine(int runCount)
{
    if (runCount <= 0)
        return {};
    return QString::number(runCount)
           + (runCount == 1 ? QStringLiteral(" run") : QStringLiteral(" runs"));
}

kit::Icon routeSportIcon(const QString &sportType)
{
    // Kept in a local because name only points into these bytes and must not outlive them.
    const QByteArray lowered = sportType.toLower().toUtf8();
    const std::string_view name(lowered.constData(), static_cast<std::size_t>(lowered.size()));
    for (const SportIconRow &row : sportIcons) {
        if (row.sport == name)
            return row.icon;
    }
    return routeIcon;
}

kit::Icon genericRouteIcon()
{
    return routeIcon;
}

QString gpxImportFailedText(const GpxError &error)
{
    return QStringLiteral("Import failed: ") + error.displayText();
}

} // namespace tavrolo::routes
