/*
 * Saves small files through saveTavroloFile and checks on disk where they land, what a second save
 * does and which names are refused. The fixture's m_app supplies the folder that the expected
 * paths start from, and awaitTask turns each asynchronous save into a result that tests true on
 * success and then holds the written path.
 */
#include "data/storage/raw_file_copy.h"

#include "qt_printers.h"
#include "support/await_task.h"
#include "support/file_io.h"
#include "support/temp_app_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrolo::storage {
namespace {

using tavrolo::testing::readFileBytes;

using tavrolo::testing::awaitTask;

class RawFileCopyTest : public ::testing::Test
{
protected:
    tavrolo::testing::TempAppFolder m_app;
};

TEST_F(RawFileCopyTest, FileLandsInItsDayFolderAndASecondSaveReplacesIt)
{
    const QString day = rawCopySubFolder(QDate(2024, 3, 5));
    EXPECT_EQ(day, u"2024-03-05"_qs);
    // The literal is split because \x10 followed by f would be read as one longer hex escape; 2 +
    // 5 bytes give the length 7.
    const auto first = awaitTask(saveTavroloFile(u"a.fit"_qs,
                                                 QByteArray("\x0e\x10"
                                                            "first",
                                                            7),
                                                 day));
    ASSERT_TRUE(first) << first.error().toString().toStdString();
    // The returned path is compared as text, so links in the temporary folder's own path are
    // resolved first.
    const QString expected = QDir(m_app.path()).canonicalPath() + u"/files/2024-03-05/a.fit"_qs;
    EXPECT_EQ(*first, expected);

    ASSERT_TRUE(awaitTask(saveTavroloFile(u"a.fit"_qs, "second", day)));
    EXPECT_EQ(readFileBytes(expected), QByteArray("second"));
    ASSERT_TRUE(awaitTask(saveTavroloFile(u"a.fit"_qs, "other day", u"2024-03-06"_qs)));
    EXPECT_EQ(readFileBytes(expected), QByteArray("second"));
    EXPECT_EQ(readFileBytes(m_app.filePath(u"files/2024-03-06/a.fit"_qs)), QByteArray("other day"));
    // Hidden files are listed too, so a temporary file left behind by either save would fail the
    // comparison.
    EXPECT_EQ(QDir(m_app.filePath(u"files/2024-03-05"_qs)).entryList(QDir::Files | QDir::Hidden),
              QStringList{u"a.fit"_qs});
}

TEST_F(RawFileCopyTest, NamesThatAreNotPlainFileNamesAreRefused)
{
    struct Case
    {
        QString fileName;
        QString subFolder;
    };

    const Case cases[] = {
        {u"../x.fit"_qs, u"2024-03-05"_qs},
        {u"sub/x.fit"_qs, u"2024-03-05"_qs},
        {u"..\\x.fit"_qs, u"2024-03-05"_qs},
        {u"/etc/passwd"_qs, u"2024-03-05"_qs},
        {QString(), u"2024-03-05"_qs},
        {u"."_qs, u"2024-03-05"_qs},
        {u".."_qs, u"2024-03-05"_qs},
        {u"x"_qs + QChar(u'\0') + u".fit"_qs, u"2024-03-05"_qs},
        {u"x.fit"_qs, u".."_qs},
        {u"x.fit"_qs, u"../../outside"_qs},
        {u"x.fit"_qs, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fileName.toStdString() + " in " + c.subFolder.toStdString());
        EXPECT_FALSE(awaitTask(saveTavroloFile(c.fileName, "bytes", c.subFolder)));
    }
    // Where refused names would have landed: ../x.fit under the day folder and x.fit with an empty
    // subfolder both give files/x.fit, while the subfolder .. gives x.fit beside files.
    EXPECT_FALSE(QFile::exists(m_app.filePath(u"files/x.fit"_qs)));
    EXPECT_FALSE(QFile::exists(m_app.filePath(u"x.fit"_qs)));
}

TEST_F(RawFileCopyTest, LinksLeadingOutOfTheFolderAreRefused)
{
    QTemporaryDir outside;
    ASSERT_TRUE(QDir().mkpath(m_app.filePath(u"files/2024-03-05"_qs)));
    // The link's target does not exist, so a write that followed the link would create target.fit
    // in outside.
    ASSERT_TRUE(QFile::link(outside.filePath(u"target.fit"_qs),
                            m_app.filePath(u"files/2024-03-05/a.fit"_qs)));
    // Here the day folder itself is the link, so even a plain file name would end up in outside.
    ASSERT_TRUE(QFile::link(outside.path(), m_app.filePath(u"files/2024-03-07"_qs)));

    EXPECT_FALSE(awaitTask(saveTavroloFile(u"a.fit"_qs, "bytes", u"2024-03-05"_qs)));
    EXPECT_FALSE(awaitTask(saveTavroloFile(u"b.fit"_qs, "bytes", u"2024-03-07"_qs)));
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
}

} // namespace
} // namespace tavrolo::storage
