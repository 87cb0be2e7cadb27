#pragma once

#include "features/routes/route_point_input.h"

#include <QString>

#include <vector>

namespace tavrolo::routes {

/// The GPX 1.1 document of a route: the name under metadata and the track, one track segment
/// with a point per input point; numbers in their shortest exact form ("24.0", "1.5e-7").
[[nodiscard]] QString writeGpxRoute(const QString &name,
                                    const std::vector<RoutePointInput> &points);

/// The suggested export file name: the trimmed name ("route" when blank) with ".gpx", each of
/// < > : " / \ | ? * replaced by "_".
[[nodiscard]] QString suggestedGpxFileName(const QString &name);

/// The file name with each of < > : " / \ | ? * replaced by "_".
[[nodiscard]] QString sanitizeFileName(const QString &fileName);

} // namespace tavrolo::routes
