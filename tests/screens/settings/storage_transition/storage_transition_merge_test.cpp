/*
 * Checks how the configuration files of a cloud folder and a local folder are merged. Tests write
 * JSON into two temporary folders, run the merge with the local folder as source and target at
 * once, and read the local folder back. Items are matched by id and the later time wins; deletions
 * are kept as marks with a time, so they compete with edits in the same way. The last case uses
 * the asynchronous service in place of the plain folder merge, because it looks at how a failure
 * is reported.
 */
#include "data/storage/icloud_config_tombstones.h"
#include "features/custom_metrics/custom_metric.h"
#include "features/dashboard/dashboard.h"
#include "features/planning/planned_training_session.h"
#include "screens/settings/storage_transition/storage_transition_config_merge_service.h"
#include "support/await_task.h"
#include "support/file_io.h"
#include "support/log_capture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tavrolo::settings::storage_transition::merge_test {
namespace {

using Json = nlohmann::ordered_json;
using common::DateTime;
using tavrolo::testing::awaitTask;

// Three times a month apart; the tests depend on their order and not on the dates themselves.
const DateTime t1 = DateTime::utc(2026, 1, 1);
const DateTime t2 = DateTime::utc(2026, 2, 1);
const DateTime t3 = DateTime::utc(2026, 3, 1);

class StorageTransitionMergeTest : public ::testing::Test
{
protected:
    // Takes raw bytes, so a test can also store text that is not valid JSON.
    static void write(const QString &folder, const QString &path, const QByteArray &bytes)
    {
        tavrolo::testing::writeFile(QDir(folder).filePath(path), bytes);
    }

    static void write(const QString &folder, const QString &path, const Json &json)
    {
        write(folder, path, QByteArray::fromStdString(json.dump()));
    }

    // Gives nullopt only when the file cannot be opened. A file that opens but holds broken JSON
    // makes the parser throw, which fails the test instead of passing for a missing file.
    static std::optional<Json> read(const QString &folder, const QString &path)
    {
        QFile in(QDir(folder).filePath(path));
        if (!in.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        return Json::parse(in.readAll().toStdString());
    }

    // The local folder is passed twice, as second source and as target, so the merge writes over
    // files it also reads.
    StorageTransitionConfigMergeResult mergeIntoLocal() const
    {
        return StorageTransitionConfigMergeService::mergeFolders(
            m_cloud.path(), m_local.path(), m_local.path());
    }

    // The id is fixed, so two metrics made here are the same item to the merge and differ only in
    // name and time.
    static Json metric(const char *name, const DateTime &updated)
    {
        custom_metrics::CustomMetric metric{.id = QStringLiteral("m1"),
                                            .name = QString::fromUtf8(name),
                                            .expression = QStringLiteral("a")};
        metric.updatedAt = updated;
        return metric.toMap();
    }

    // The scheduled and created dates are the same for every session made here, which leaves the
    // modification time as the only one that can decide a merge.
    static Json plannedSession(const char *notes, std::optional<DateTime> modified)
    {
        planning::PlannedTrainingSession session;
        session.id = QStringLiteral("p1");
        session.templateId = QStringLiteral("t1");
        session.scheduledDate = t1;
        session.createdDate = t1;
        session.notes = QString::fromUtf8(notes);
        session.modifiedDate = modified;
        return session.toMap();
    }

    // The id is a parameter because dashboards are stored one to a file, named after their id.
    static Json dashboard(const char *id, const DateTime &updated)
    {
        dashboard::Dashboard board{.name = QStringLiteral("Board"), .id = QString::fromUtf8(id)};
        board.updatedAt = updated;
        return board.toMap();
    }

    QTemporaryDir m_local;
    QTemporaryDir m_cloud;
    tavrolo::testing::LogCapture m_log;
};

TEST_F(StorageTransitionMergeTest, EqualTimesKeepTheLocalItemAndCountOneConflict)
{
    write(m_local.path(),
          QStringLiteral("custom_metrics.json"),
          Json::array({metric("custom.local", t1)}));
    write(m_cloud.path(),
          QStringLiteral("custom_metrics.json"),
          Json::array({metric("custom.cloud", t1)}));
    const auto result = mergeIntoLocal();
    // There is a summary for each of ten kinds of entry, and tests pick them by position: custom
    // metrics at 1 and chats at 9. A new kind placed before these would shift the numbers.
    ASSERT_EQ(result.summaries.size(), 10u);
    // Both sides hold "m1" with the same time. The local one is kept, and the clash is still
    // counted once.
    EXPECT_EQ(result.summaries[1].conflictCount, 1);
    EXPECT_EQ(result.totalConflictCount(), 1);
    const auto merged = read(m_local.path(), QStringLiteral("custom_metrics.json"));
    ASSERT_TRUE(merged);
    ASSERT_EQ(merged->size(), 1u);
    EXPECT_EQ((*merged)[0]["name"], "custom.local");
    // Entries neither side has are written empty.
    EXPECT_EQ(read(m_local.path(), QStringLiteral("saved_filters.json")), Json::array());
}

TEST_F(StorageTransitionMergeTest, PlannedSessionsWithoutUpdateTimesFollowTheirModificationTime)
{
    write(m_local.path(),
          QStringLiteral("planned_training_sessions.json"),
          Json::array({plannedSession("local", t1)}));
    write(m_cloud.path(),
          QStringLiteral("planned_training_sessions.json"),
          Json::array({plannedSession("cloud", t2)}));
    (void)mergeIntoLocal();
    const auto merged = read(m_local.path(), QStringLiteral("planned_training_sessions.json"));
    ASSERT_TRUE(merged);
    ASSERT_EQ(merged->size(), 1u);
    // The cloud copy was modified at t2, after the local t1. A merge that went by the created date
    // would see a tie and keep "local".
    EXPECT_EQ((*merged)[0]["notes"], "cloud");
}

TEST_F(StorageTransitionMergeTest, ADashboardDeletedLocallyStaysDeletedUnlessTheCloudChangedItLater)
{
    // Both dashboards are marked as deleted at t2. The copies of "old" date from t1, before the
    // deletion, so even the local file goes. The cloud copy of "edited" changed at t3, after it,
    // and comes back.
    ASSERT_TRUE(storage::ICloudConfigTombstones::save(
        m_local.path(),
        {{QStringLiteral("dashboards"),
          {{QStringLiteral("old"), t2}, {QStringLiteral("edited"), t2}}}}));
    write(m_local.path(), QStringLiteral("dashboards/old.json"), dashboard("old", t1));
    write(m_cloud.path(), QStringLiteral("dashboards/old.json"), dashboard("old", t1));
    write(m_cloud.path(), QStringLiteral("dashboards/edited.json"), dashboard("edited", t3));
    (void)mergeIntoLocal();
    EXPECT_FALSE(QFile::exists(m_local.filePath(QStringLiteral("dashboards/old.json"))));
    EXPECT_TRUE(QFile::exists(m_local.filePath(QStringLiteral("dashboards/edited.json"))));
    const auto marks = storage::ICloudConfigTombstones::load(m_local.path());
    // The mark has to survive the merge: the cloud may still hold its t1 copy, and without the
    // mark the next merge would bring the dashboard back.
    EXPECT_TRUE(marks.at(QStringLiteral("dashboards")).contains(QStringLiteral("old")));
}

TEST_F(StorageTransitionMergeTest, ChatsAreCopiedAsTextUnderTheirIdsWithoutTheIndex)
{
    // This chat has no id of its own and takes it from the file name, so it lands under the same
    // name in the local folder.
    write(m_cloud.path(),
          QStringLiteral("chats/named-by-file.json"),
          Json{{"title", "no id"}, {"updatedAt", "2026-01-01T00:00:00.000Z"}});
    // A time that cannot be read leaves nothing to compare by, so this chat is left out; it does
    // not count as a conflict either.
    write(m_cloud.path(),
          QStringLiteral("chats/bad-time.json"),
          Json{{"id", "bad-time"}, {"updatedAt", "soon"}});
    write(m_local.path(), QStringLiteral("chats/_index.json"), Json::array());
    const auto result = mergeIntoLocal();
    EXPECT_EQ(result.summaries[9].conflictCount, 0);
    EXPECT_TRUE(QFile::exists(m_local.filePath(QStringLiteral("chats/named-by-file.json"))));
    EXPECT_FALSE(QFile::exists(m_local.filePath(QStringLiteral("chats/bad-time.json"))));
    // The index written above is gone after the merge and is not treated as a chat called
    // "_index".
    EXPECT_FALSE(QFile::exists(m_local.filePath(QStringLiteral("chats/_index.json"))));
}

// An id names a file of its own in the target: one that climbs out of the folder is skipped.
TEST_F(StorageTransitionMergeTest, AnIdThatIsNoFileNameIsSkippedWithAWarning)
{
    // The file names are ordinary; it is the ids inside that lead out. From dashboards,
    // "../escape" would end up directly in the local folder, and from chats, "../../chat" would
    // end up beside it. The two checks below look at exactly these places.
    write(m_cloud.path(), QStringLiteral("dashboards/escape.json"), dashboard("../escape", t1));
    write(m_cloud.path(),
          QStringLiteral("chats/escape.json"),
          Json{{"id", "../../chat"}, {"updatedAt", "2026-01-01T00:00:00.000Z"}});
    (void)mergeIntoLocal();
    EXPECT_FALSE(QFile::exists(QDir(m_local.path()).filePath(QStringLiteral("escape.json"))));
    EXPECT_FALSE(QFile::exists(QDir(m_local.path()).filePath(QStringLiteral("../chat.json"))));
    EXPECT_TRUE(
        QDir(m_local.filePath(QStringLiteral("dashboards"))).entryList(QDir::Files).isEmpty());
    // At least one warning for the dashboard and one for the chat.
    EXPECT_GE(m_log.messages(logging::LogLevel::Warning).size(), 2);
}

TEST_F(StorageTransitionMergeTest, ABackupLeftByAnInterruptedWriteTakesTheFilesNameAgain)
{
    // Only the backup exists, as after a write that stopped between moving the old file away and
    // putting the new one in place. The merge must give it back its name before reading, or the
    // setting would be lost.
    write(m_local.path(),
          QStringLiteral("settings/athlete_settings.json.bak"),
          Json{{"maxHeartRate", 190}});
    (void)mergeIntoLocal();
    const auto settings = read(m_local.path(), QStringLiteral("settings/athlete_settings.json"));
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["maxHeartRate"], 190);
    EXPECT_FALSE(
        QFile::exists(m_local.filePath(QStringLiteral("settings/athlete_settings.json.bak"))));
}

TEST_F(StorageTransitionMergeTest, UndecodableJsonFailsTheMergeAndTheMarksAreNotWritten)
{
    // The text breaks off after "[{", so it cannot be parsed. The error must name the file, so
    // that the user can tell which one is damaged.
    write(m_cloud.path(), QStringLiteral("saved_filters.json"), QByteArray("[{"));
    ASSERT_TRUE(storage::ICloudConfigTombstones::save(
        m_cloud.path(), {{QStringLiteral("filters"), {{QStringLiteral("gone"), t1}}}}));
    StorageTransitionConfigMergeService service;
    const auto result = awaitTask(service.mergeICloudIntoLocal(m_cloud.path(), m_local.path()));
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().contains("saved_filters.json")) << result.error().toStdString();
    // The cloud's mark must not reach the local folder when the merge fails. Marks without the
    // merged items would record deletions for a merge that did not happen.
    EXPECT_TRUE(storage::ICloudConfigTombstones::load(m_local.path()).empty());
}

} // namespace
} // namespace tavrolo::settings::storage_transition::merge_test
