#pragma once

#include "common/result.h"
#include "features/routes/gpx_error.h"
#include "features/routes/gpx_route_files.h"
#include "features/routes/route_point_input.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace tavrolo::routes {

/// Lets the user pick a GPX file and reads its route. No value when the user cancels; fails
/// with the file, decoding or GPX error of the picked file. Stores nothing: the caller opens
/// the route editor with the route.
QCoro::Task<common::Result<std::optional<ImportedGpxRoute>, GpxError>> importGpxRouteFromPicker();

/// Lets the user choose where to save the route and writes its GPX file there. True when the
/// file was written, false when the user cancelled; fails with the write error, leaving a file
/// that was there unchanged.
QCoro::Task<common::Result<bool, GpxError>>
exportGpxRouteWithPicker(QString name, std::vector<RoutePointInput> points);

} // namespace tavrolo::routes
