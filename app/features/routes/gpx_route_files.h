#pragma once

#include "common/result.h"
#include "features/routes/gpx_error.h"
#include "features/routes/route_point_input.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::routes {

/// GPX files above this size are refused before they are parsed.
inline constexpr qint64 maxGpxFileBytes = 50LL * 1024 * 1024;

/// What a file dialog delivered for one picked file: its name and its loaded bytes, or only
/// its path.
struct PickedGpxFile
{
    QString fileName;
    std::optional<QByteArray> bytes;
    std::optional<QString> path;
};

/// A route read from a GPX file.
struct ImportedGpxRoute
{
    /// The GPX name, else the file name without its last extension; may be empty.
    QString name;
    /// In file order; never empty.
    std::vector<RoutePointInput> points;
};

/// The route of a picked file. Fails with "Selected file is empty." for blank content, with a
/// format error for a file above 50 MB, and with the decoding, file or GPX error otherwise.
[[nodiscard]] common::Result<ImportedGpxRoute, GpxError> importGpxRoute(const PickedGpxFile &file);

/// The file name without a final dot and the non-dot characters after it.
[[nodiscard]] QString routeNameFromFileName(const QString &fileName);

/// The route's GPX text under the trimmed name ("route" when blank), as UTF-8 without a
/// byte-order mark.
[[nodiscard]] QByteArray gpxExportBytes(const QString &name,
                                        const std::vector<RoutePointInput> &points);

/// Writes the route's GPX file to the path, replacing a file that is there; an existing file
/// stays unchanged when the write fails.
[[nodiscard]] common::Result<void, GpxError> exportGpxRoute(
    const QString &path, const QString &name, const std::vector<RoutePointInput> &points);

} // namespace tavrolo::routes
