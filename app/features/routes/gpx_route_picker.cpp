/*
 * Connects the platform's file dialogs with GPX import and export. Both coroutines suspend while
 * the dialog is open and do the file work after it returns a path. Cancelling counts as success,
 * so a failure means that reading or writing went wrong.
 */
#include "features/routes/gpx_route_picker.h"

#include "features/routes/gpx_route_writer.h"
#include "platform/file_picker.h"

#include <QFileInfo>

namespace tavrolo::routes {

QCoro::Task<common::Result<std::optional<ImportedGpxRoute>, GpxError>> importGpxRouteFromPicker()
{
    const auto picker = platform::filePicker();
    // Named, not braced in the call: g++ 12 miscompiles list temporaries inside co_await.
    const QStringList extensions{QStringLiteral("gpx"), QStringLiteral("xml")};
    const std::optional<QString> path =
        co_await picker->pickFileToOpen(QStringLiteral("Import GPX"), extensions);
    // A cancelled dialog gives a successful result around an empty optional, so callers have to
    // check the result first and the optional second.
    if (!path)
        co_return std::optional<ImportedGpxRoute>();
    auto route = importGpxRoute({QFileInfo(*path).fileName(), std::nullopt, *path});
    if (!route)
        co_return common::Failure{std::move(route).error()};
    std::optional<ImportedGpxRoute> imported(std::move(route).value());
    co_return imported;
}

// Name and points are taken by value because they are used again after the dialog closes, when
// references to the caller's objects might no longer be valid.
QCoro::Task<common::Result<bool, GpxError>>
exportGpxRouteWithPicker(QString name, std::vector<RoutePointInput> points)
{
    const auto picker = platform::filePicker();
    const QStringList extensions{QStringLiteral("gpx")};
    const std::optional<QString> path = co_await picker->pickSaveLocation(
        QStringLiteral("Export GPX"), suggestedGpxFileName(name), extensions);
    if (!path)
        co_return false;
    auto written = exportGpxRoute(*path, name, points);
    if (!written)
        co_return common::Failure{std::move(written).error()};
    co_return true;
}

} // namespace tavrolo::routes
