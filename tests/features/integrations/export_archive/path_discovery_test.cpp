/*
 * Runs the Garmin and Polar path discovery on export folders and archives built on disk, and
 * checks which folders come back and which temporary ones were made. Tests hand in a context whose
 * temp root lies in the fixture's own directory. A successful discovery leaves its temporary
 * folders to the caller, so the tests remove them and then check that the root is empty; a failed
 * one has to remove them itself. The last test sends the same work through a worker pool and
 * checks on which thread the progress arrives.
 */
#include "features/integrations/export_archive/garmin_path_discovery.h"
#include "features/integrations/export_archive/polar_path_discovery.h"
#include "runtime/worker_pool.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "zip_builder.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tavrolo::export_archive {
namespace {

using testing::writeFile;
using testing::writeZip;

class PathDiscoveryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_work.isValid());
        QDir().mkpath(tempRoot());
    }

    [[nodiscard]] QString tempRoot() const { return m_work.filePath(QStringLiteral("tmp")); }

    [[nodiscard]] QString path(const QString &relative) const { return m_work.filePath(relative); }

    // Takes the base by value and replaces only the temp root, so a test can preset limits or
    // start from the Polar settings and still keep its folders inside m_work.
    [[nodiscard]] ExtractionContext context(ExtractionContext base = {}) const
    {
        base.tempRoot = tempRoot();
        return base;
    }

    // Lists everything instead of matching a prefix, because Garmin and Polar extraction folders
    // are named differently.
    [[nodiscard]] QStringList leftovers() const
    {
        return QDir(tempRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // The parts of the folders below their temporary folder, for order-free comparison.
    static QStringList tails(QStringList folders, const QStringList &temps)
    {
        for (QString &folder : folders) {
            // Temporary folder names differ from run to run, so "<temp folder>/a/b" becomes
            // "<tmp>/a/b". After the replacement the path no longer starts with a temp path, so
            // the remaining rounds leave it alone.
            for (const QString &temp : temps) {
                if (folder.startsWith(temp))
                    folder = QStringLiteral("<tmp>") + folder.mid(temp.size());
            }
        }
        folders.sort();
        return folders;
    }

    QTemporaryDir m_work;
};

TEST_F(PathDiscoveryTest, AnExportWithUploadedArchivesFindsTheirFitFoldersAtAnyDepth)
{
    const QString root = path(QStringLiteral("export"));
    const QString connect = root + QStringLiteral("/DI_CONNECT");
    writeZip(connect + QStringLiteral("/DI-Connect-Uploaded-Files/UploadedFiles_0-_Part1.zip"),
             {{"a/b/c/123.fit", "fit"}, {"a/b/456.FIT", "fit"}, {"other/readme.txt", "x"}});
    writeZip(connect + QStringLiteral("/DI-Connect-Uploaded-Files/UploadedFiles_0-_Part2.zip"),
             {{"789.fit", "fit"},
              // An archive inside an uploaded archive is not unpacked.
              {"nested.zip", "PK"}});
    // Lies beside the archives; its folder is absent from the expected FIT folders below.
    writeFile(connect + QStringLiteral("/DI-Connect-Uploaded-Files/loose.fit"));
    writeFile(connect + QStringLiteral("/DI-Connect-Wellness/notes.json"));
    writeFile(connect + QStringLiteral("/DI-Connect-Aggregator/UDSFile_2024.json"), "[]");
    writeFile(connect + QStringLiteral("/DI-Connect-User/heartRateZones.json"), "[]");

    auto result = discoverFitFilePaths(root, {}, context());
    ASSERT_TRUE(result) << result.error().toStdString();
    const auto &found = result.value();
    // One folder for each uploaded archive. Unpacking nested.zip as well would need a third, and
    // its two bytes are no readable archive.
    ASSERT_EQ(found.tempDirectories.size(), 2);
    EXPECT_EQ(leftovers().size(), 2);
    // The bare "<tmp>" comes from Part2, which holds 789.fit at its root; the other two come from
    // Part1. The folder "other" has no FIT file and "a" holds one only further down, so neither is
    // listed.
    EXPECT_EQ(tails(found.fitDirectories, found.tempDirectories),
              (QStringList{QStringLiteral("<tmp>"),
                           QStringLiteral("<tmp>/a/b"),
                           QStringLiteral("<tmp>/a/b/c")}));
    // The wellness folder holds no relevant file; the user folder is not looked at once the
    // DI_CONNECT folders gave something.
    EXPECT_EQ(found.jsonDirectories,
              QStringList{connect + QStringLiteral("/DI-Connect-Aggregator")});

    // The caller owns the folders after a success, and this call is what empties the temp root.
    cleanupTempDirectories(found.tempDirectories);
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(PathDiscoveryTest, DamagedEntriesOfEveryArchiveAreNamedInTheResult)
{
    const QString uploads = path(QStringLiteral("export/DI_CONNECT/DI-Connect-Uploaded-Files"));
    // The damaged entry is stored uncompressed, so the marker can be found in the archive's bytes.
    writeZip(uploads + QStringLiteral("/UploadedFiles_0.zip"),
             {{"1.fit", "fit"}, {"2.fit", "MARKERMARKERMARKER", 0, true}});
    testing::damageMarker(uploads + QStringLiteral("/UploadedFiles_0.zip"));
    auto garmin = discoverFitFilePaths(path(QStringLiteral("export")), {}, context());
    ASSERT_TRUE(garmin) << garmin.error().toStdString();
    // The archive's name is part of the text, since a discovery can unpack several archives and an
    // entry name alone would not tell which one is meant.
    EXPECT_EQ(garmin.value().damagedEntries,
              QStringList{QStringLiteral("UploadedFiles_0.zip: 2.fit")});
    cleanupTempDirectories(garmin.value().tempDirectories);

    writeZip(path(QStringLiteral("polar.zip")),
             {{"user/a.json", "{}"}, {"user/b.json", "MARKERMARKERMARKER", 0, true}});
    testing::damageMarker(path(QStringLiteral("polar.zip")));
    auto polar =
        discoverJsonFilePaths(path(QStringLiteral("polar.zip")), context(polarExtractionContext()));
    ASSERT_TRUE(polar) << polar.error().toStdString();
    EXPECT_EQ(polar.value().damagedEntries, QStringList{QStringLiteral("polar.zip: user/b.json")});
    // The intact user/a.json is enough for its folder to be found, although user/b.json next to it
    // was skipped.
    EXPECT_EQ(polar.value().jsonDirectories.size(), 1);
    cleanupTempDirectories(polar.value().tempDirectories);
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(PathDiscoveryTest, AChosenArchiveIsUnpackedWithItsArchivesOneLevelDeep)
{
    // The outer archive holds an export whose root lists archives of FIT files.
    QTemporaryDir staging;
    // Built in a separate directory and embedded below as plain bytes, so the inner archive exists
    // only inside the chosen one.
    writeZip(staging.filePath(QStringLiteral("inner.zip")),
             {{"run/1.fit", "fit"}, {"deeper.zip", "PK"}});
    QFile inner(staging.filePath(QStringLiteral("inner.zip")));
    ASSERT_TRUE(inner.open(QIODevice::ReadOnly));
    writeZip(path(QStringLiteral("Export.ZIP")), {{"inner.zip", inner.readAll()}});

    std::vector<double> fractions;
    auto result = discoverFitFilePaths(
        path(QStringLiteral("Export.ZIP")), [&](double f) { fractions.push_back(f); }, context());
    ASSERT_TRUE(result) << result.error().toStdString();
    // The chosen archive gives the first folder and inner.zip the second. A third would mean that
    // deeper.zip was opened too.
    EXPECT_EQ(result.value().tempDirectories.size(), 2) << "the chosen archive and the inner one";
    // Relies on the order of creation: index 0 is the chosen archive, index 1 the inner one.
    EXPECT_EQ(result.value().fitDirectories,
              QStringList{result.value().tempDirectories[1] + QStringLiteral("/run")});
    EXPECT_EQ(fractions.back(), 1.0);
    cleanupTempDirectories(result.value().tempDirectories);
}

TEST_F(PathDiscoveryTest, AFolderWithFitFilesIsTheOnlyOneFound)
{
    // The search ends at the first folder that holds FIT files itself, so fits/sub is not reported
    // although it has one. The JSON file beside a.fit puts the same folder in both lists.
    writeFile(path(QStringLiteral("fits/a.fit")));
    writeFile(path(QStringLiteral("fits/sub/b.fit")));
    writeFile(path(QStringLiteral("fits/sleepData.json")));
    auto result = discoverFitFilePaths(path(QStringLiteral("fits")), {}, context());
    ASSERT_TRUE(result);
    EXPECT_EQ(result.value().fitDirectories, QStringList{path(QStringLiteral("fits"))});
    EXPECT_EQ(result.value().jsonDirectories, QStringList{path(QStringLiteral("fits"))});
    EXPECT_TRUE(result.value().tempDirectories.isEmpty());
}

TEST_F(PathDiscoveryTest, FailuresCarryTheirMessageAndRemoveEveryFolderMade)
{
    // Declared before the loop so that it sees the errors of all rows, which are counted at the
    // end.
    testing::LogCapture log;
    writeFile(path(QStringLiteral("notes.txt")));
    QDir().mkpath(path(QStringLiteral("empty/sub")));
    // Step 4 extracts one good archive and then meets a damaged one: the whole discovery fails.
    writeZip(path(QStringLiteral("walked/a.zip")), {{"x.txt", "x"}});
    writeFile(path(QStringLiteral("walked/b.zip")), "damaged");
    // Above its entry limit the chosen archive fails too.
    writeZip(path(QStringLiteral("many.zip")), {{"1.fit", "1"}, {"2.fit", "2"}});
    ExtractionContext small;
    // The archive has two entries, one more than this allows.
    small.limits.maxEntries = 1;

    const struct
    {
        QString path;
        ExtractionContext context;
        QString message; // empty: the reader's own text
    } cases[] = {
        {path(QStringLiteral("notes.txt")),
         context(),
         QStringLiteral(
             "Selected file is not a zip file. Please select a .zip file or a directory.")},
        {path(QStringLiteral("none")),
         context(),
         QStringLiteral("Invalid path type: ") + path(QStringLiteral("none"))},
        {path(QStringLiteral("empty")),
         context(),
         QStringLiteral("No .fit or .json files found in the selected path. Please check your "
                        "Garmin export data.")},
        {path(QStringLiteral("walked")), context(), {}},
        {path(QStringLiteral("many.zip")), context(small), {}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        auto result = discoverFitFilePaths(c.path, {}, c.context);
        ASSERT_FALSE(result);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(result.error(), c.message);
        }
        // Checked inside the loop because the rows share one temp root; a single check at the end
        // could not name the row that left a folder.
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    }
    // Five rows, one error each. The count compares whole messages, so a text with details added
    // would not be counted.
    EXPECT_EQ(log.messages(logging::LogLevel::Error)
                  .count(QStringLiteral("Failed to discover FIT "
                                        "file paths")),
              5);
}

TEST_F(PathDiscoveryTest, WalksNeverFollowLinks)
{
    writeFile(path(QStringLiteral("elsewhere/a.fit")));
    writeFile(path(QStringLiteral("elsewhere/sleepData.json")));
    QDir().mkpath(path(QStringLiteral("chosen")));
    // One link leads to a directory and the other to a file, since a walk could skip the first and
    // still take the second as a FIT file.
    ASSERT_TRUE(
        QFile::link(path(QStringLiteral("elsewhere")), path(QStringLiteral("chosen/link"))));
    ASSERT_TRUE(
        QFile::link(path(QStringLiteral("elsewhere/a.fit")), path(QStringLiteral("chosen/b.fit"))));
    // With both links ignored the folder counts as empty, and that is a failure for the Garmin
    // discovery.
    EXPECT_FALSE(discoverFitFilePaths(path(QStringLiteral("chosen")), {}, context()));
    auto polar =
        discoverJsonFilePaths(path(QStringLiteral("chosen")), context(polarExtractionContext()));
    ASSERT_TRUE(polar);
    // Finding nothing is a success with an empty list here, unlike in the Garmin discovery, so
    // callers have to check the list itself.
    EXPECT_TRUE(polar.value().jsonDirectories.isEmpty());
}

TEST_F(PathDiscoveryTest, PolarFindsEveryJsonFolderInTextOrder)
{
    // The climbing name "../up.json" is left out without failing the archive, so the two sound
    // files are still found.
    writeZip(
        path(QStringLiteral("polar.ZIP")),
        {{"training-session-1.json", "{}"}, {"account-data.json", "{}"}, {"../up.json", "{}"}});
    auto zipped =
        discoverJsonFilePaths(path(QStringLiteral("polar.ZIP")), context(polarExtractionContext()));
    ASSERT_TRUE(zipped) << zipped.error().toStdString();
    ASSERT_EQ(zipped.value().tempDirectories.size(), 1);
    EXPECT_TRUE(QFileInfo(zipped.value().tempDirectories[0])
                    .fileName()
                    .startsWith(QStringLiteral("polar_extract_")));
    // Both JSON files lie at the root of the archive, so the only JSON folder is the temporary
    // folder itself.
    EXPECT_EQ(zipped.value().jsonDirectories, zipped.value().tempDirectories);
    cleanupTempDirectories(zipped.value().tempDirectories);

    // Created with b before a, so the expected order cannot come from creation. Folder a holds two
    // JSON files but is listed once, and c has none and is left out.
    writeFile(path(QStringLiteral("export/b/x.json")));
    writeFile(path(QStringLiteral("export/a/y.JSON")));
    writeFile(path(QStringLiteral("export/a/z.json")));
    writeFile(path(QStringLiteral("export/z.json")));
    writeFile(path(QStringLiteral("export/c/readme.txt")));
    auto folder =
        discoverJsonFilePaths(path(QStringLiteral("export")), context(polarExtractionContext()));
    ASSERT_TRUE(folder);
    // Text order puts a parent before its subfolders, because its path is a prefix of theirs.
    EXPECT_EQ(folder.value().jsonDirectories,
              (QStringList{path(QStringLiteral("export")),
                           path(QStringLiteral("export/a")),
                           path(QStringLiteral("export/b"))}));
    EXPECT_TRUE(folder.value().tempDirectories.isEmpty());

    writeFile(path(QStringLiteral("notes.txt")));

    // The type is the word that the error message uses for the path: an existing file that is no
    // zip, and a path that does not exist.
    const struct
    {
        QString path;
        QString type;
    } refused[] = {{path(QStringLiteral("notes.txt")), QStringLiteral("file")},
                   {path(QStringLiteral("none")), QStringLiteral("notFound")}};

    for (const auto &c : refused) {
        auto result = discoverJsonFilePaths(c.path, context(polarExtractionContext()));
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(),
                  QStringLiteral("Unsupported path type: ") + c.type + QStringLiteral(" for ")
                      + c.path);
    }
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(PathDiscoveryTest, TheWorkerPoolRunsTheDiscoveryAndOnlyProgressComesBack)
{
    writeZip(path(QStringLiteral("export.zip")),
             {{"1.fit", "1"}, {"2.fit", "2"}, {"3.fit", "3"}, {"4.fit", "4"}});
    runtime::WorkerPool pool;
    // Lives on the test's thread, and that decides where the progress callback runs.
    QObject receiver;
    std::vector<double> fractions;
    std::vector<QThread *> threads;
    auto result = testing::awaitTask(discoverFitFilePathsOn(
        pool,
        path(QStringLiteral("export.zip")),
        &receiver,
        [&](double f) {
            // Neither vector needs a lock, because the callback runs on the thread that reads them
            // afterwards; the loop over threads checks this.
            fractions.push_back(f);
            threads.push_back(QThread::currentThread());
        },
        context()));
    // Progress calls may still wait in this thread's event queue when the task is done; without
    // this the last fractions could be missing.
    QCoreApplication::processEvents();
    ASSERT_TRUE(result) << result.error().toStdString();
    // Four entries give 1/4 up to 4/4, then the closing 1.0 follows, so the last value appears
    // twice.
    EXPECT_EQ(fractions, (std::vector<double>{0.25, 0.5, 0.75, 1.0, 1.0}));
    for (QThread *thread : threads)
        EXPECT_EQ(thread, QThread::currentThread());
    cleanupTempDirectories(result.value().tempDirectories);

    // A cancel set before the work starts ends it and removes its folder.
    ExtractionContext cancelled = context();
    cancelled.cancelled->store(true);
    // Neither a receiver nor a callback is required; the task still reports its outcome through
    // the result.
    auto stopped = testing::awaitTask(
        discoverFitFilePathsOn(pool, path(QStringLiteral("export.zip")), nullptr, {}, cancelled));
    EXPECT_FALSE(stopped);
    EXPECT_TRUE(leftovers().isEmpty());
}

} // namespace
} // namespace tavrolo::export_archive
