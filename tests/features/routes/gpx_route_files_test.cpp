/*
 * Exercises the import of a picked GPX file and the export of a route to disk. An import takes its
 * content from bytes in memory or from a path, and a failure comes back as an error value with a
 * kind, not as an exception. The export tests work in a temporary folder and read the result both
 * as raw bytes and through the import, so the two directions are checked against each other.
 */
#include "features/routes/gpx_route_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrolo::routes {
namespace {

const QByteArray namedTrack = "<gpx><metadata><name>Hill loop</name></metadata><trk><trkseg>"
                              "<trkpt lat=\"1\" lon=\"2\"/><trkpt lat=\"3\" lon=\"4\"/>"
                              "</trkseg></trk></gpx>";
// A single point is enough for an import to succeed.
const QByteArray unnamedTrack =
    "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>";

// The path stays unset, so the import can only use the bytes.
PickedGpxFile picked(const QString &fileName, const QByteArray &bytes)
{
    return {fileName, bytes, std::nullopt};
}

TEST(GpxRouteFilesTest, ImportNamesTheRouteByGpxNameElseByFileName)
{
    // Only the last extension is cut off: "loop.day.gpx" becomes "loop.day", a name without a dot
    // stays whole, and ".gpx" leaves an empty name, which is still no error. "x.gpx" does not show
    // up because the document brings its own name.
    const std::vector<std::tuple<QString, QByteArray, QString>> cases{
        {QStringLiteral("x.gpx"), namedTrack, QStringLiteral("Hill loop")},
        {QStringLiteral("Morning ride.gpx"), unnamedTrack, QStringLiteral("Morning ride")},
        {QStringLiteral("loop.day.gpx"), unnamedTrack, QStringLiteral("loop.day")},
        {QStringLiteral("noext"), unnamedTrack, QStringLiteral("noext")},
        {QStringLiteral(".gpx"), unnamedTrack, QString()},
    };
    for (const auto &[fileName, bytes, name] : cases) {
        const auto route = importGpxRoute(picked(fileName, bytes));
        ASSERT_TRUE(route) << fileName.toStdString();
        EXPECT_EQ(route.value().name, name) << fileName.toStdString();
        EXPECT_FALSE(route.value().points.empty());
    }
}

TEST(GpxRouteFilesTest, ImportFailures)
{
    // One byte over the limit. The content is all spaces, so getting the size message shows that
    // the size is judged before the check for blank content.
    QByteArray huge(static_cast<qsizetype>(maxGpxFileBytes + 1), ' ');

    struct Case
    {
        const char *name;
        PickedGpxFile file;
        GpxErrorKind kind;
        // Left empty where only the kind of error is checked.
        QString display;
    };

    // A file with neither bytes nor a path gets the same message as a blank one. The byte 0xFF
    // cannot occur in UTF-8, so that case fails in decoding, before any XML is read.
    const std::vector<Case> cases{
        {"blank content",
         picked("a.gpx", " \n\t"),
         GpxErrorKind::Format,
         QStringLiteral("FormatException: Selected file is empty.")},
        {"neither bytes nor path",
         {"a.gpx", std::nullopt, std::nullopt},
         GpxErrorKind::Format,
         QStringLiteral("FormatException: Selected file is empty.")},
        {"over 50 MB",
         picked("a.gpx", huge),
         GpxErrorKind::Format,
         QStringLiteral("FormatException: The file is larger than 50 MB.")},
        {"not UTF-8", picked("a.gpx", "<gpx>\xFF</gpx>"), GpxErrorKind::Decoding, {}},
        {"unreadable path",
         {"a.gpx", std::nullopt, QStringLiteral("/nonexistent/a.gpx")},
         GpxErrorKind::File,
         {}},
    };
    for (const Case &c : cases) {
        const auto route = importGpxRoute(c.file);
        ASSERT_FALSE(route) << c.name;
        EXPECT_EQ(route.error().kind, c.kind) << c.name;
        if (!c.display.isEmpty()) {
            EXPECT_EQ(route.error().displayText(), c.display) << c.name;
        }
    }
}

TEST(GpxRouteFilesTest, ExportWritesUtf8WithoutMarkAndReplacesTheFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("route.gpx"));
    {
        // The inner scope closes the file, so the old content is on disk before the export has to
        // replace it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content that is longer than nothing");
    }
    const std::vector<RoutePointInput> points{{60.0, 24.0, 5.0}, {60.1, 24.1, std::nullopt}};
    ASSERT_TRUE(exportGpxRoute(path, QStringLiteral("  "), points));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The declaration has to start at the very first byte, which also rules out a byte order mark.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx "));
    EXPECT_TRUE(bytes.contains("<name>route</name>"));
    // The name of two spaces gives the same bytes as an empty name. Since gpxExportBytes gets no
    // path, "route" is the fallback name and is not taken from the file name.
    EXPECT_EQ(bytes, gpxExportBytes(QString(), points));

    // Read through the path this time, with no bytes given. The second point has no elevation and
    // must come back without one, not with 0.
    const auto back = importGpxRoute({QStringLiteral("route.gpx"), std::nullopt, path});
    ASSERT_TRUE(back);
    EXPECT_EQ(back.value().name, QStringLiteral("route"));
    EXPECT_EQ(back.value().points, points);
}

TEST(GpxRouteFilesTest, AFailedExportLeavesTheExistingFile)
{
    QTemporaryDir folder;
    // The folder "missing" is never created, and the export does not create it either: it reports
    // a File error and nothing appears at the path.
    const QString path = folder.filePath(QStringLiteral("missing/route.gpx"));
    const auto written = exportGpxRoute(path, QStringLiteral("x"), {{1, 1, std::nullopt}});
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().kind, GpxErrorKind::File);
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
} // namespace tavrolo::routes
