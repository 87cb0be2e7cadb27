/*
 * Checks how deletion marks, a map from domain to item key to deletion time, are kept as one JSON
 * file in a folder, merged and asked whether an item counts as deleted. The tests write raw JSON
 * and load it, or save marks and compare the exact bytes, so the file format itself is pinned.
 * Marking takes no time argument, so the fixture installs a manual clock as the shared one and the
 * expected times follow from it. Merging and the deleted check work on maps built in memory and
 * touch no file.
 */
#include "data/storage/icloud_config_tombstones.h"

#include "qt_printers.h"
#include "runtime/clock.h"
#include "support/file_io.h"
#include "support/log_capture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavrolo::storage {
namespace {

using tavrolo::testing::readFileBytes;
using tavrolo::testing::writeFile;

using common::DateTime;

const QString tombstoneFile = QString::fromUtf16(ICloudConfigTombstones::fileName);

class ICloudConfigTombstonesTest : public ::testing::Test
{
protected:
    // Must run before a test marks anything: the times expected in the file are those of this
    // clock.
    void SetUp() override { runtime::Clock::setShared(m_clock); }

    // Takes the manual clock out again, so that a later test in the same process does not run on
    // this one's time.
    void TearDown() override { runtime::Clock::setShared({}); }

    [[nodiscard]] QString marksPath() const { return m_folder.filePath(tombstoneFile); }

    QTemporaryDir m_folder;
    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>(
        QDateTime::fromSecsSinceEpoch(1709647629, Qt::UTC)); // 2024-03-05T14:07:09Z
    tavrolo::testing::LogCapture m_logs;
};

TEST_F(ICloudConfigTombstonesTest, LoadKeepsOnlyWellFormedMarks)
{
    // The 123 ms show that fractions of a second survive parsing.
    const DateTime march5 = DateTime::utc(2024, 3, 5, 14, 7, 9, 123);

    struct Case
    {
        const char *name;
        std::optional<QByteArray> content;
        DeletionMarks expected;
        int warnings;
    };

    // Content that parses but has the wrong shape is dropped silently; the one row that warns is
    // the one that is not JSON. In the last row both chats entries fail, so the whole domain goes,
    // while d1 next to it stays.
    const Case cases[] = {
        {"missing file", std::nullopt, {}, 0},
        {"blank file", " \n ", {}, 0},
        {"top-level array", R"([{"dashboards":{"d1":"2024-03-05T14:07:09.123Z"}}])", {}, 0},
        {"invalid JSON", R"({"dashboards":)", {}, 1},
        {"domain holding a string and a good domain",
         R"({"filters":"x","dashboards":{"d1":"2024-03-05T14:07:09.123Z"}})",
         {{u"dashboards"_qs, {{u"d1"_qs, march5}}}},
         0},
        {"unparsable and non-text marks are dropped with their empty domain",
         R"({"chats":{"c1":"yesterday","c2":17},"dashboards":{"d1":"2024-03-05T14:07:09.123Z"}})",
         {{u"dashboards"_qs, {{u"d1"_qs, march5}}}},
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the previous row's file, so that a row without content really meets a
        // missing file.
        QFile::remove(marksPath());
        if (c.content) {
            writeFile(marksPath(), *c.content);
        }
        m_logs.clear();
        EXPECT_EQ(ICloudConfigTombstones::load(m_folder.path()), c.expected);
        EXPECT_EQ(m_logs.messages(logging::LogLevel::Warning).size(), c.warnings);
    }
    // An empty folder path gives no marks.
    EXPECT_TRUE(ICloudConfigTombstones::load(QString()).empty());
}

TEST_F(ICloudConfigTombstonesTest, SaveWritesCompactUtcTimesAndLeavesOutEmptyDomains)
{
    // The empty chats domain must not reach the file.
    const DeletionMarks marks{
        {u"chats"_qs, {}},
        {u"dashboards"_qs, {{u"d1"_qs, DateTime::utc(2024, 3, 5, 14, 7, 9, 123)}}}};
    // The folder settings/nested does not exist yet, so saving has to create it.
    ASSERT_TRUE(ICloudConfigTombstones::save(m_folder.filePath(u"settings/nested"_qs), marks));
    EXPECT_EQ(readFileBytes(m_folder.filePath(u"settings/nested/"_qs + tombstoneFile)),
              QByteArray(R"({"dashboards":{"d1":"2024-03-05T14:07:09.123Z"}})"));
    // Saving to an empty folder path reports success, so a true result does not prove that a file
    // was written.
    EXPECT_TRUE(ICloudConfigTombstones::save(QString(), marks));
}

TEST_F(ICloudConfigTombstonesTest, DroppedMarkIsNotWrittenBackByTheNextMark)
{
    // The unparsable time is dropped on loading. Marking d1 then rewrites the whole file from what
    // was loaded, so chats disappears.
    writeFile(marksPath(), R"({"chats":{"c1":"not a time"}})");
    ASSERT_TRUE(ICloudConfigTombstones::markDeleted(u"dashboards"_qs, u"d1"_qs, m_folder.path()));
    // The clock stands on a whole second, which is still written with three decimals.
    EXPECT_EQ(readFileBytes(marksPath()),
              QByteArray(R"({"dashboards":{"d1":"2024-03-05T14:07:09.000Z"}})"));
}

TEST_F(ICloudConfigTombstonesTest, MarkingTwiceKeepsTheLaterTimeAndAnEmptyKeyMarksNothing)
{
    ASSERT_TRUE(ICloudConfigTombstones::markDeleted(u"filters"_qs, u"f1"_qs, m_folder.path()));
    m_clock->advance(std::chrono::seconds(90));
    ASSERT_TRUE(ICloudConfigTombstones::markDeleted(u"filters"_qs, u"f1"_qs, m_folder.path()));
    // An empty key succeeds and adds no entry.
    ASSERT_TRUE(ICloudConfigTombstones::markDeleted(u"filters"_qs, QString(), m_folder.path()));
    // 14:07:09 plus 90 seconds is 14:08:39, the time of the second call.
    const DeletionMarks expected{
        {u"filters"_qs, {{u"f1"_qs, DateTime::utc(2024, 3, 5, 14, 8, 39)}}}};
    EXPECT_EQ(ICloudConfigTombstones::load(m_folder.path()), expected);
}

TEST_F(ICloudConfigTombstonesTest, MergeKeepsTheStrictlyLaterMarkAndEveryDomain)
{
    const DateTime early = DateTime::utc(2024, 3, 5, 10);
    const DateTime late = DateTime::utc(2024, 3, 5, 11);
    // The same instant as early but held as local time, so isUtc() can tell the two apart below.
    const DateTime sameInstantLocal = early.toLocal();
    // Key a is later in the second map and key b in the first, so the result cannot come from
    // preferring one side.
    const DeletionMarks first{{u"dashboards"_qs, {{u"a"_qs, early}, {u"b"_qs, late}}},
                              {u"chats"_qs, {}}};
    const DeletionMarks second{{u"dashboards"_qs, {{u"a"_qs, late}, {u"b"_qs, early}}},
                               {u"filters"_qs, {{u"f"_qs, sameInstantLocal}}}};
    // The empty chats domain survives a merge, although load and save leave empty domains out.
    const DeletionMarks expected{{u"chats"_qs, {}},
                                 {u"dashboards"_qs, {{u"a"_qs, late}, {u"b"_qs, late}}},
                                 {u"filters"_qs, {{u"f"_qs, sameInstantLocal}}}};
    EXPECT_EQ(ICloudConfigTombstones::merge(first, second), expected);

    // Equal instants keep the mark met first.
    const DeletionMarks utcFirst{{u"filters"_qs, {{u"f"_qs, early}}}};
    const auto merged = ICloudConfigTombstones::merge(utcFirst, second);
    EXPECT_TRUE(merged.at(u"filters"_qs).at(u"f"_qs).isUtc());
}

TEST_F(ICloudConfigTombstonesTest, ItemChangedStrictlyAfterItsMarkIsAliveAgain)
{
    const DateTime mark = DateTime::utc(2024, 3, 5, 12);
    const DeletionMarks marks{{u"dashboards"_qs, {{u"d1"_qs, mark}}}};

    struct Case
    {
        const char *name;
        QString domain;
        QString key;
        std::optional<DateTime> updatedAt;
        bool deleted;
    };

    // The mark stands at 12:00:00: a change at 11:59:59 or 12:00:00 leaves the item deleted, one
    // at 12:00:01 revives it. An item without a change time stays deleted. The filters row uses
    // the marked key d1 to show that the domain is part of the lookup.
    const Case cases[] = {
        {"no mark for the key", u"dashboards"_qs, u"d2"_qs, std::nullopt, false},
        {"no mark in the domain", u"filters"_qs, u"d1"_qs, std::nullopt, false},
        {"no change time", u"dashboards"_qs, u"d1"_qs, std::nullopt, true},
        {"changed at the mark", u"dashboards"_qs, u"d1"_qs, mark, true},
        {"changed before the mark",
         u"dashboards"_qs,
         u"d1"_qs,
         mark.subtract(std::chrono::seconds(1)),
         true},
        {"changed a second later",
         u"dashboards"_qs,
         u"d1"_qs,
         mark.add(std::chrono::seconds(1)),
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ICloudConfigTombstones::isDeleted(marks, c.domain, c.key, c.updatedAt),
                  c.deleted);
    }
}

} // namespace
} // namespace tavrolo::storage
