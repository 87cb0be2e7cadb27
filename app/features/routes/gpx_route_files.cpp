/*
 * Reads a GPX file into a named route and writes a route out as GPX. An import passes through
 * bytes, decoded text and parsed content, and the first stage that fails ends it with its own
 * error. The size limit is applied to the bytes, before any decoding.
 */
#include "features/routes/gpx_route_files.h"

#include "features/routes/gpx_route_parser.h"
#include "features/routes/gpx_route_writer.h"

#include <QFile>
#include <QSaveFile>

namespace tavrolo::routes {
namespace {

GpxError formatError(const QString &message)
{
    return {GpxErrorKind::Format, message};
}

GpxError tooLarge()
{
    return formatError(QStringLiteral("The file is larger than 50 MB."));
}

common::Result<QByteArray, GpxError> readFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return common::Failure{
            GpxError{GpxErrorKind::File,
                     QStringLiteral("Cannot read %1: %2").arg(path, file.errorString())}};
    // Rejects an oversized file before loading its content into memory.
    if (file.size() > maxGpxFileBytes)
        return common::Failure{tooLarge()};
    // Read one byte past the limit, so a file that grows meanwhile is still caught.
    QByteArray bytes = file.read(maxGpxFileBytes + 1);
    if (bytes.size() > maxGpxFileBytes)
        return common::Failure{tooLarge()};
    return bytes;
}

// Bytes already in memory win over the path, which is then not opened. With neither, the result is
// an empty array, not an error.
common::Result<QByteArray, GpxError> pickedBytes(const PickedGpxFile &file)
{
    if (file.bytes) {
        if (file.bytes->size() > maxGpxFileBytes)
            return common::Failure{tooLarge()};
        return *file.bytes;
    }
    if (file.path)
        return readFileBytes(*file.path);
    return QByteArray();
}

} // namespace

QString routeNameFromFileName(const QString &fileName)
{
    // Only the last extension goes: "ride.v2.gpx" gives "ride.v2". A name without a dot, or ending
    // in one, is kept whole.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0 || dot == fileName.size() - 1)
        return fileName;
    return fileName.left(dot);
}

common::Result<ImportedGpxRoute, GpxError> importGpxRoute(const PickedGpxFile &file)
{
    auto bytes = pickedBytes(file);
    if (!bytes)
        return common::Failure{bytes.error()};
    auto text = decodeGpxBytes(bytes.value());
    if (!text)
        return common::Failure{text.error()};
    // Catches text of nothing but whitespace, which would otherwise go to the parser.
    if (text.value().trimmed().isEmpty())
        return common::Failure{formatError(QStringLiteral("Selected file is empty."))};
    auto content = parseGpxRoute(text.value());
    if (!content)
        return common::Failure{content.error()};
    // The name inside the GPX wins; the file name serves only when there is none.
    QString name = content.value().name.value_or(routeNameFromFileName(file.fileName));
    return ImportedGpxRoute{std::move(name), std::move(content.value().points)};
}

QByteArray gpxExportBytes(const QString &name, const std::vector<RoutePointInput> &points)
{
    // A blank name is exported as "route".
    const QString trimmed = name.trimmed();
    return writeGpxRoute(trimmed.isEmpty() ? QStringLiteral("route") : trimmed, points).toUtf8();
}

common::Result<void, GpxError>
exportGpxRoute(const QString &path, const QString &name, const std::vector<RoutePointInput> &points)
{
    const QByteArray bytes = gpxExportBytes(name, points);
    QSaveFile file(path);
    // The order matters: QSaveFile writes to a temporary file and replaces the target only in
    // commit(). A failed open or a short write stops before that, leaving an existing file at the
    // path as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return common::Failure{
            GpxError{GpxErrorKind::File,
                     QStringLiteral("Cannot write %1: %2").arg(path, file.errorString())}};
    return common::Success{};
}

} // namespace tavrolo::routes
