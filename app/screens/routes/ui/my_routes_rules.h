#pragma once

#include "data/database/saved_routes_table.h"
#include "ui_kit/kit/icons.h"

#include <QString>

#include <optional>

namespace tavrolo::routes {

struct GpxError;

/// What the saved-routes page shows, the first that applies.
enum class MyRoutesView { Loading, Error, List, Empty };

[[nodiscard]] MyRoutesView
myRoutesView(bool isLoading, const QString &errorMessage, bool hasRoutes);

/// "+ New Route" and "Import GPX" are offered only on windows that are not of phone size.
[[nodiscard]] bool showsRouteCreationButtons(double windowWidth);

/// The sport type with its first character in upper case, the rest as it is.
[[nodiscard]] QString routeSportLabel(const QString &sportType);

/// "↑245 m"; empty without a gain or with a gain of 0.
[[nodiscard]] QString routeElevationText(std::optional<double> elevationGain);

/// The sport label and the distance, then the elevation when there is one, joined by " · ".
[[nodiscard]] QString routeInformationLine(const database::SavedRoute &route);

/// "1 run", "3 runs"; empty for no run.
[[nodiscard]] QString routeRunLine(int runCount);

/// The row's icon by the sport type compared in lower case; the generic route icon for any
/// other sport.
[[nodiscard]] kit::Icon routeSportIcon(const QString &sportType);

/// The generic route icon (also the empty page's).
[[nodiscard]] kit::Icon genericRouteIcon();

/// The snackbar text of a failed GPX import.
[[nodiscard]] QString gpxImportFailedText(const GpxError &error);

} // namespace tavrolo::routes
