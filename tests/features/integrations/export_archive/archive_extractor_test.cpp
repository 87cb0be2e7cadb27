/*
 * Drives the zip extractor with archives crafted on disk and checks the files it writes, the
 * progress fractions, the log and the error texts. The fixture owns one work directory and points
 * the extraction context at a folder inside it, so a path that climbs out still lands where a test
 * can see it. A test writes its archive first, may then damage it, and extracts last. What comes
 * back is read from two places: the returned result and the lists that the extraction fills in the
 * context. Failure cases also search the temp root for folders left behind.
 */
#include "features/integrations/export_archive/archive_extractor.h"

#include "support/log_capture.h"
#include "zip_builder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tavrolo::export_archive {
namespace {

using testing::CraftedZipEntry;
using testing::writeZip;

// Everything under `root`, as relative paths, links listed and not followed.
QStringList treeOf(const QString &root)
{
    QStringList result;
    // Hidden and System bring in dot files, FIFOs and broken links, which QDir leaves out by
    // default; without them an unwanted special file could be on disk and the comparison would
    // still pass.
    QDirIterator it(root,
                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        result << QDir(root).relativeFilePath(it.next());
    // QDirIterator promises no order, so only the sorted list can be compared with a literal one.
    result.sort();
    return result;
}

class ArchiveExtractorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_work.isValid());
        QDir().mkpath(tempRoot());
        m_context.tempRoot = tempRoot();
    }

    // Two levels below m_work: an entry that climbs one or two steps out of its extraction folder
    // ends in tmp/inner or tmp, still inside the directory that the fixture deletes.
    [[nodiscard]] QString tempRoot() const { return m_work.filePath(QStringLiteral("tmp/inner")); }

    [[nodiscard]] QString zipPath(const QString &name = QStringLiteral("export.zip")) const
    {
        return m_work.filePath(name);
    }

    // Matches by the name prefix of extraction folders. An empty list means either that none was
    // made or that they were removed; the limit test tells the two apart through
    // context.tempDirectories.
    [[nodiscard]] QStringList leftovers() const
    {
        return QDir(tempRoot())
            .entryList({QStringLiteral("garmin_extract_*")}, QDir::AllEntries | QDir::Hidden);
    }

    // Deletes its whole content with the fixture, so a test that extracts successfully needs no
    // cleanup of its own.
    QTemporaryDir m_work;
    ExtractionContext m_context;
};

TEST(EntryNameTest, RefusesEveryUnsafeFormAndCleansTheRest)
{
    ArchiveLimits limits;
    // 32 folders and the file make 33 parts, which is refused; deepOk has 31 folders and the file,
    // 32 parts, and passes. The pair fixes the depth limit from both sides.
    const QString deep = QStringLiteral("d/").repeated(32) + QStringLiteral("f");
    const QString deepOk = QStringLiteral("d/").repeated(31) + QStringLiteral("f");

    // A backslash counts as a separator before the parts are judged: "a\b.json" becomes
    // "a/b.json", and for the same reason "a\..\x" is refused as a climb. Doubled and trailing
    // slashes are dropped, while a "." part is refused, not dropped.
    const struct
    {
        QString name;
        QString relative; // empty: refused
    } cases[] = {
        {QStringLiteral("ok.json"), QStringLiteral("ok.json")},
        {QStringLiteral("a\\b.json"), QStringLiteral("a/b.json")},
        {QStringLiteral("dir/"), QStringLiteral("dir")},
        {QStringLiteral("a//b"), QStringLiteral("a/b")},
        {deepOk, deepOk},
        {QStringLiteral("../evil"), {}},
        {QStringLiteral("/abs"), {}},
        {QStringLiteral("\\abs"), {}},
        {QStringLiteral("a\\..\\x"), {}},
        {QStringLiteral("a/./b"), {}},
        {QStringLiteral("."), {}},
        {QStringLiteral("C:evil"), {}},
        {QStringLiteral("c:\\evil"), {}},
        {QStringLiteral("a\nb"), {}},
        {QStringLiteral("a") + QChar(0x7f), {}},
        {deep, {}},
        {QStringLiteral("x").repeated(1025), {}},
        {QString(), {}},
    };

    for (const auto &c : cases) {
        QString relative;
        const QString refusal = refuseEntryName(c.name, limits, &relative);
        if (c.relative.isEmpty()) {
            // A refusal only has to give some reason; its wording is not fixed here, and the
            // output path is not looked at.
            EXPECT_FALSE(refusal.isEmpty()) << c.name.toStdString();
        } else {
            EXPECT_TRUE(refusal.isEmpty()) << c.name.toStdString() << ": " << refusal.toStdString();
            EXPECT_EQ(relative, c.relative);
        }
    }
}

TEST_F(ArchiveExtractorTest, WritesOnlySafeRegularEntriesInsideItsFolder)
{
    // Nine entries, five of them refused. The last two name the same file once the backslash is
    // converted, and the later one has to win. libzip does not add two entries with an identical
    // name, so the different spelling is what lets the duplicate into the archive.
    writeZip(zipPath(),
             {{"../evil", "climbed"},
              {"/abs", "absolute"},
              {"a\\..\\x", "backslash climb"},
              {"link", "/etc/passwd", S_IFLNK | 0777},
              {"fifo", "", S_IFIFO | 0644},
              {"ok.json", "[]"},
              {"sub/", ""},
              {"sub/deep.fit", "first"},
              {"sub\\deep.fit", "replaced"}});
    std::vector<double> fractions;
    auto result =
        extractZipToTempIo(zipPath(), m_context, [&](double f) { fractions.push_back(f); });
    ASSERT_TRUE(result) << result.error().toStdString();
    const QString folder = result.value().tempDirectory;
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith(QStringLiteral("garmin_extract_")));
    // The extraction also records its folder in the caller's context, so the folder can be found
    // for cleanup without the result.
    EXPECT_EQ(m_context.tempDirectories, QStringList{folder});
    EXPECT_EQ(treeOf(folder),
              (QStringList{QStringLiteral("ok.json"),
                           QStringLiteral("sub"),
                           QStringLiteral("sub/deep.fit")}));
    QFile ok(folder + QStringLiteral("/sub/deep.fit"));
    ASSERT_TRUE(ok.open(QIODevice::ReadOnly));
    EXPECT_EQ(ok.readAll(), "replaced");
    // Nothing climbed out next to the folder or its parent.
    EXPECT_EQ(QDir(tempRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(folder).fileName()});
    EXPECT_FALSE(QFileInfo::exists(m_work.filePath(QStringLiteral("tmp/evil"))));
    // Qt's permission flags use one hex digit per class, so 0x0077 masks read, write and execute
    // for group and others. The octal 077 known from chmod would test the wrong bits.
    EXPECT_EQ(QFileInfo(folder).permissions() & 0x0077, 0) << "only the owner reaches the folder";
    // Refused entries advance the progress too: nine entries report 1/9 up to 9/9, and a closing
    // 1.0 makes ten calls.
    ASSERT_EQ(fractions.size(), 10u);
    EXPECT_DOUBLE_EQ(fractions.front(), 1.0 / 9);
    EXPECT_DOUBLE_EQ(fractions.back(), 1.0);
}

TEST_F(ArchiveExtractorTest, AnEmptyArchiveReportsCompletion)
{
    // Has to exist before the extraction runs, or the Info message checked at the end is not
    // captured.
    testing::LogCapture log;
    writeZip(zipPath(), {});
    // libzip writes no file for an archive without entries; the empty archive is its 22-byte
    // end record.
    if (!QFileInfo::exists(zipPath()))
        testing::writeFile(zipPath(), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    std::vector<double> fractions;
    auto result =
        extractZipToTempIo(zipPath(), m_context, [&](double f) { fractions.push_back(f); });
    ASSERT_TRUE(result) << result.error().toStdString();
    // With no entries there is no fraction per entry, so the closing 1.0 is the only call. A
    // computed 0/0 would be NaN and fail this comparison.
    EXPECT_EQ(fractions, std::vector<double>{1.0});
    EXPECT_TRUE(log.messages(logging::LogLevel::Info)
                    .contains(QStringLiteral("Successfully extracted 0 files to ")
                              + result.value().tempDirectory));
}

TEST_F(ArchiveExtractorTest, ALimitOrADamagedEntryFailsAndLeavesNoFolder)
{
    // Lies above the 1 MiB floor of the ratio check, so the row that uses it fails under the
    // default limits and its limit function changes nothing.
    const QByteArray zeros(2 << 20, '\0'); // 2 MiB that deflate to a few KiB

    const struct
    {
        const char *what;
        std::vector<CraftedZipEntry> entries;
        std::function<void(ArchiveLimits &)> limit;
        bool cancel = false;
    } cases[] = {
        {"too many entries",
         {{"a", "1"}, {"b", "2"}, {"c", "3"}},
         [](ArchiveLimits &l) { l.maxEntries = 2; }},
        {"an entry over its limit",
         {{"a", "1"}, {"big", QByteArray(100, 'x')}},
         [](ArchiveLimits &l) { l.maxEntryBytes = 99; }},
        {"more than the free space",
         {{"a", QByteArray(600, 'x')}, {"b", QByteArray(600, 'x')}},
         [](ArchiveLimits &l) {
             // 2000 bytes free less 1000 in reserve leave 1000. The first entry of 600 fits, the
             // second brings the sum to 1200 and goes over. The total limit in the next row is
             // crossed by the same sums.
             l.freeSpaceOverride = 2000;
             l.freeSpaceReserve = 1000;
         }},
        {"more than the total limit",
         {{"a", QByteArray(600, 'x')}, {"b", QByteArray(600, 'x')}},
         [](ArchiveLimits &l) { l.maxTotalBytes = 1000; }},
        {"a bomb over the ratio", {{"ok", "1"}, {"zeros", zeros}}, [](ArchiveLimits &) {}},
        {"a cancel", {{"a", "1"}}, [](ArchiveLimits &) {}, true},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeZip(zipPath(), c.entries);
        // The context collects folders and carries the cancel flag, so each row needs a fresh one;
        // with a shared context the count of 1 below would grow from row to row.
        ExtractionContext context;
        context.tempRoot = tempRoot();
        c.limit(context.limits);
        // Set before the call, so the outcome does not depend on timing between threads.
        context.cancelled->store(c.cancel);
        auto result = extractZipToTempIo(zipPath(), context);
        EXPECT_FALSE(result);
        // The path stays in the list after the folder itself is gone from disk, so a caller that
        // cleans up by this list will meet paths that no longer exist.
        EXPECT_EQ(context.tempDirectories.size(), 1) << "registered before writing";
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    }
}

TEST_F(ArchiveExtractorTest, ManySmallEntriesStopAtTheRatioOfTheWholeWithNothingLeft)
{
    // Each entry stays under the 1 MiB floor, yet the entries together grow about a thousand
    // times; the padded archive passes the check of the whole and stops at the running totals.
    const testing::RawZipEntry small = testing::rawEntry("zeros", QByteArray(1'000'000, '\0'));
    // Computed instead of random, so each run writes the same bytes. Stored uncompressed, these 2
    // MiB enlarge the archive and pull the ratio of the whole down: about 202 MB out of roughly
    // 2.3 MB is below 100:1.
    QByteArray noise(2 << 20, '\0');
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919 + (i >> 8) * 104729) & 0xff);

    const struct
    {
        const char *what;
        int entries;
        bool padded;
        QString error;
    } cases[] = {
        {"a 3.4 MB archive", 3'400, false, QStringLiteral("Archive expands too far: ")},
        {"small entries before a large stored one",
         200,
         true,
         QStringLiteral("Archive expands too far: ")},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<testing::RawZipEntry> entries;
        for (int i = 0; i < c.entries; ++i) {
            // The copy shares its payload buffer, as QByteArray is implicitly shared, so thousands
            // of entries cost little memory. Only the name has to differ.
            testing::RawZipEntry entry = small;
            entry.name = "day" + QByteArray::number(i) + ".json";
            entries.push_back(entry);
        }
        // The order matters. With the noise last, the small entries are read while little
        // compressed data has been counted, about 1000:1. With the noise first, its 2 MiB would
        // count from the start and the running ratio would stay below 100:1.
        if (c.padded)
            entries.push_back(testing::rawEntry("noise.bin", noise, true));
        testing::writeRawZip(zipPath(), entries);
        if (!c.padded) {
            // Guards the setup: 3,400 payloads of about 1 KB and their headers should land in this
            // range.
            EXPECT_GT(QFileInfo(zipPath()).size(), 3'000'000);
            EXPECT_LT(QFileInfo(zipPath()).size(), 4'000'000);
        }
        ExtractionContext context;
        context.tempRoot = tempRoot();
        // Far above what the ratio lets through, yet small enough that a missed ratio does
        // not fill the disk.
        context.limits.maxTotalBytes = std::int64_t{1} << 30;
        // A pretended 1 TiB of free space keeps a nearly full disk from ending the extraction for
        // a reason other than the ratio.
        context.limits.freeSpaceOverride = std::int64_t{1} << 40;
        auto result = extractZipToTempIo(zipPath(), context);
        ASSERT_FALSE(result);
        // The full text is compared because the total limit would refuse 3.4 GB against 1 GiB as
        // well; only the message shows that the ratio stopped it.
        EXPECT_EQ(result.error().toStdString(), QString(c.error + zipPath()).toStdString());
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    }
}

TEST_F(ArchiveExtractorTest, ADamagedEntryIsSkippedWithAWarningAndTheOthersWritten)
{
    // The fourth field stores broken.json uncompressed, so "MARKER" stands literally in the file
    // for damageMarker to find and change.
    writeZip(
        zipPath(),
        {{"first.json", "1"}, {"broken.json", "MARKERMARKERMARKER", 0, true}, {"last.json", "3"}});
    testing::damageMarker(zipPath());

    testing::LogCapture log;
    auto result = extractZipToTempIo(zipPath(), m_context);
    ASSERT_TRUE(result) << result.error().toStdString();
    // Also shows that no partly written broken.json stays behind.
    EXPECT_EQ(treeOf(result.value().tempDirectory),
              (QStringList{QStringLiteral("first.json"), QStringLiteral("last.json")}));
    EXPECT_EQ(result.value().damagedEntries, QStringList{QStringLiteral("broken.json")});
    // The context puts the archive's name in front, because one context can gather the entries of
    // several archives; the result speaks of a single archive and does without.
    EXPECT_EQ(m_context.damagedEntries, QStringList{QStringLiteral("export.zip: broken.json")});
    EXPECT_TRUE(log.messages(logging::LogLevel::Warning)
                    .contains(QStringLiteral("Skipped 1 damaged entries of export.zip: "
                                             "broken.json")))
        << log.messages(logging::LogLevel::Warning).join(u'\n').toStdString();
}

TEST_F(ArchiveExtractorTest, TheRatioCountsOnlyEntriesAboveItsFloor)
{
    // 512 KiB of zeros grows far beyond 200:1 but stays below the 1 MiB floor.
    writeZip(zipPath(), {{"zeros", QByteArray(512 << 10, '\0')}});
    auto result = extractZipToTempIo(zipPath(), m_context);
    ASSERT_TRUE(result) << result.error().toStdString();
    EXPECT_EQ(QFileInfo(result.value().tempDirectory + QStringLiteral("/zeros")).size(), 512 << 10);
}

TEST_F(ArchiveExtractorTest, AMissingOrDamagedArchiveFailsWithItsReason)
{
    auto missing = extractZipToTempIo(zipPath(QStringLiteral("none.zip")), m_context);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), QStringLiteral("Zip file does not exist: ") + zipPath("none.zip"));
    // A missing file is noticed before a folder is made, so nothing is registered.
    EXPECT_TRUE(m_context.tempDirectories.isEmpty());

    // This file exists, so it gets past the check above and fails only when it is read as an
    // archive.
    testing::writeFile(zipPath(QStringLiteral("bad.zip")), "not an archive");
    EXPECT_FALSE(extractZipToTempIo(zipPath(QStringLiteral("bad.zip")), m_context));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(ArchiveExtractorTest, ExtractsEveryArchiveOfAFolderByName)
{
    const QString folder = m_work.filePath(QStringLiteral("uploads"));
    // Written in reverse of the expected order, so the result cannot match merely by creation
    // order. "A.ZIP" also shows that the suffix is matched without regard to case.
    writeZip(folder + QStringLiteral("/b.zip"), {{"two.fit", "2"}});
    writeZip(folder + QStringLiteral("/A.ZIP"), {{"one.fit", "1"}});
    testing::writeFile(folder + QStringLiteral("/notes.txt"));
    auto result = extractAllZipsInDirectoryIo(folder, m_context);
    ASSERT_TRUE(result) << result.error().toStdString();
    ASSERT_EQ(result.value().size(), 2u);
    EXPECT_EQ(result.value()[0].first, QStringLiteral("A.ZIP"));
    EXPECT_TRUE(QFileInfo::exists(result.value()[0].second.tempDirectory + "/one.fit"));
    EXPECT_EQ(result.value()[1].first, QStringLiteral("b.zip"));
    EXPECT_EQ(m_context.tempDirectories.size(), 2);

    // A path that does not exist must be passed over without trouble, as a list may name folders
    // that a failed extraction has already removed.
    cleanupTempDirectories(m_context.tempDirectories + QStringList{QStringLiteral("/no/such")});
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(ArchiveExtractorTest, CleanupRemovesLinksButNotWhatTheyPointAt)
{
    const QString outside = m_work.filePath(QStringLiteral("keep/precious.txt"));
    testing::writeFile(outside);
    const QString folder = tempRoot() + QStringLiteral("/garmin_extract_x");
    QDir().mkpath(folder);
    // The link points at a directory, so a recursive removal that followed it would delete
    // precious.txt.
    ASSERT_TRUE(QFile::link(m_work.filePath(QStringLiteral("keep")), folder + "/link"));
    cleanupTempDirectory(folder);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(outside));
}

} // namespace
} // namespace tavrolo::export_archive
