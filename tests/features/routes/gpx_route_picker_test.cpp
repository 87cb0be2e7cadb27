/*
 * Drives GPX import and export end to end, with a scripted picker in place of the dialogs and a
 * temporary folder as the disk. The fixture puts the fake picker into the process-wide service
 * registry, since neither function under test takes a picker as an argument. A test sets the path
 * the fake should answer with, awaits the task, then checks the result, the recorded dialog
 * requests or the files left behind. A path left unset plays the part of a cancelled dialog.
 */
#include "features/routes/gpx_route_picker.h"

#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/fake_file_picker.h"
#include "support/file_io.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrolo::routes {
namespace {

using tavrolo::testing::awaitTask;
using tavrolo::testing::FakeFilePicker;

// The three points mix a fractional, an absent and a negative elevation, so a round trip must keep
// "no elevation" apart from a number.
const std::vector<RoutePointInput> hillLoop{
    {60.1699, 24.9384, 10.5}, {60.1710, 24.9400, std::nullopt}, {-33.5, 151.25, -2.0}};

class GpxRoutePickerTest : public ::testing::Test
{
protected:
    // Members are initialised before this body runs, so the picker already exists when it is
    // registered under its interface type.
    GpxRoutePickerTest() { runtime::ServiceRegistry::instance().put<platform::FilePicker>(picker); }

    ~GpxRoutePickerTest() override
    {
        // The registry outlives the fixture; an entry left in it would reach later tests of the
        // same process.
        runtime::ServiceRegistry::instance().remove<platform::FilePicker>();
    }

    [[nodiscard]] QString file(const QString &name) const { return folder.filePath(name); }

    [[nodiscard]] QStringList filesInFolder() const
    {
        return QDir(folder.path()).entryList(QDir::Files);
    }

    std::shared_ptr<FakeFilePicker> picker = std::make_shared<FakeFilePicker>();
    QTemporaryDir folder;
};

TEST_F(GpxRoutePickerTest, CancelledDialogsReadAndWriteNothing)
{
    const auto imported = awaitTask(importGpxRouteFromPicker());
    ASSERT_TRUE(imported);
    // Cancelling is a success that holds no route, not an error, hence the check on the outer
    // result first and the optional second.
    EXPECT_FALSE(imported.value().has_value());

    const auto exported =
        awaitTask(exportGpxRouteWithPicker(QStringLiteral("Ride: 10/5"), hillLoop));
    ASSERT_TRUE(exported);
    EXPECT_FALSE(exported.value());
    EXPECT_TRUE(filesInFolder().isEmpty());

    // The fake records requests in call order: index 0 is the import above, index 1 the export.
    ASSERT_EQ(picker->requests.size(), 2u);
    EXPECT_EQ(picker->requests[0].extensions, (QStringList{"gpx", "xml"}));
    EXPECT_EQ(picker->requests[1].title, QStringLiteral("Export GPX"));
    // The colon and the slash each become an underscore while the space stays.
    EXPECT_EQ(picker->requests[1].suggestedName, QStringLiteral("Ride_ 10_5.gpx"));
    EXPECT_EQ(picker->requests[1].extensions, QStringList{"gpx"});
}

TEST_F(GpxRoutePickerTest, AnExportedRouteImportsBackEqual)
{
    picker->savePath = file(QStringLiteral("exported.gpx"));
    const auto exported =
        awaitTask(exportGpxRouteWithPicker(QStringLiteral(" Hill  loop "), hillLoop));
    ASSERT_TRUE(exported);
    EXPECT_TRUE(exported.value());

    picker->openPath = picker->savePath;
    const auto imported = awaitTask(importGpxRouteFromPicker());
    ASSERT_TRUE(imported) << imported.error().message.toStdString();
    ASSERT_TRUE(imported.value().has_value());
    // The outer blanks are gone and the double space inside has shrunk to one.
    EXPECT_EQ(imported.value()->name, QStringLiteral("Hill loop"));
    // The points are compared without a tolerance, so the written text must carry every coordinate
    // at full precision.
    EXPECT_EQ(imported.value()->points, hillLoop);
}

TEST_F(GpxRoutePickerTest, AnUnnamedTrackIsNamedAfterItsFile)
{
    // The track below has no name element, so the name comes from the file, without its extension.
    picker->openPath = file(QStringLiteral("Morning ride.gpx"));
    tavrolo::testing::writeFile(
        *picker->openPath,
        "<gpx><trk><trkseg><trkpt lat=\"1\" lon=\"2\"/><trkpt lat=\"3\" lon=\"4\"/>"
        "</trkseg></trk></gpx>");
    const auto imported = awaitTask(importGpxRouteFromPicker());
    ASSERT_TRUE(imported);
    ASSERT_TRUE(imported.value().has_value());
    EXPECT_EQ(imported.value()->name, QStringLiteral("Morning ride"));
    EXPECT_EQ(imported.value()->points.size(), 2u);
}

TEST_F(GpxRoutePickerTest, UnreadableOrMalformedFilesFailWithTheirError)
{
    struct Case
    {
        // Serves both as the file's base name and as the label of a failed check.
        const char *name;
        /// Absent: the picked file does not exist.
        std::optional<QByteArray> content;
        GpxErrorKind kind;
        // Compared as a prefix, which leaves the rest of the text, such as a path, open.
        const char *display;
    };

    // Blank content is reported apart from broken XML, and well-formed XML without track or route
    // points apart from both. The byte FF can never occur in UTF-8, so that file fails at
    // decoding.
    const Case cases[] = {
        {"missing", std::nullopt, GpxErrorKind::File, "Cannot read "},
        {"not xml", QByteArray("<gpx><trk>"), GpxErrorKind::InvalidXml, ""},
        {"waypoints only",
         QByteArray("<gpx><wpt lat=\"1\" lon=\"2\"/></gpx>"),
         GpxErrorKind::Format,
         "FormatException: No GPX track or route points found in file."},
        {"blank",
         QByteArray("  \n"),
         GpxErrorKind::Format,
         "FormatException: Selected file is empty."},
        {"not utf-8", QByteArray("<gpx>\xFF</gpx>"), GpxErrorKind::Decoding, ""},
    };
    for (const Case &c : cases) {
        picker->openPath = file(QString::fromUtf8(c.name) + QStringLiteral(".gpx"));
        if (c.content)
            tavrolo::testing::writeFile(*picker->openPath, *c.content);
        const auto imported = awaitTask(importGpxRouteFromPicker());
        ASSERT_FALSE(imported) << c.name;
        EXPECT_EQ(imported.error().kind, c.kind) << c.name;
        EXPECT_FALSE(imported.error().message.isEmpty()) << c.name;
        EXPECT_TRUE(imported.error().displayText().startsWith(QString::fromUtf8(c.display)))
            << c.name << ": " << imported.error().displayText().toStdString();
    }
}

TEST_F(GpxRoutePickerTest, AFailedWriteIsAnErrorAndWritesNothing)
{
    // The parent folder is never created, so the file cannot be opened for writing.
    picker->savePath = file(QStringLiteral("no-such-folder/route.gpx"));
    const auto exported = awaitTask(exportGpxRouteWithPicker(QStringLiteral("x"), hillLoop));
    ASSERT_FALSE(exported);
    EXPECT_EQ(exported.error().kind, GpxErrorKind::File);
    EXPECT_TRUE(exported.error().displayText().startsWith(QStringLiteral("Cannot write ")));
    EXPECT_TRUE(filesInFolder().isEmpty());
}

} // namespace
} // namespace tavrolo::routes
