#pragma once

#include "common/result.h"
#include "features/routes/gpx_error.h"
#include "features/routes/route_point_input.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace tavrolo::routes {

/// What a GPX file holds of a route.
struct GpxRouteContent
{
    /// In file order, consecutive duplicates dropped; never empty.
    std::vector<RoutePointInput> points;
    /// The first name element's trimmed text; none when missing or blank.
    std::optional<QString> name;
};

/// The track points of the GPX text (all tracks and segments as one list), else its route
/// points; waypoints are never read. Fails with the XML error, or with "No GPX track or route
/// points found in file." when no point has valid coordinates.
[[nodiscard]] common::Result<std::vector<RoutePointInput>, GpxError>
parseGpxRoutePoints(const QString &text);

/// The first name element of the GPX text in document order, trimmed; none when missing,
/// blank or when the text is not XML.
[[nodiscard]] std::optional<QString> parseGpxRouteName(const QString &text);

/// Points and name from one reading of the text.
[[nodiscard]] common::Result<GpxRouteContent, GpxError> parseGpxRoute(const QString &text);

/// The bytes as UTF-8 text, a leading byte-order mark dropped; any invalid sequence fails.
[[nodiscard]] common::Result<QString, GpxError> decodeGpxBytes(const QByteArray &bytes);

/// A decimal number with optional sign, fraction and exponent, whitespace around it allowed;
/// none for anything else (names such as NaN included) and for values out of range.
[[nodiscard]] std::optional<double> parseGpxDecimal(QStringView text);

} // namespace tavrolo::routes
