/*
 * Tests the SQLite store of planned sessions: date ranges, stored precision and order, tag checks,
 * integration lookup, the change stream and the one-time import of a legacy JSON list. The fixture
 * gives each test its own folder, log capture, database and store. The store does its import on
 * first use and not when it is built, so a test can still write the legacy file after the fixture
 * exists. Results are read through the store, while tag links and the import marker are read from
 * the database itself.
 */
#include "features/planning/data/sqlite_planned_training_session_repository.h"

#include "data/database/abstract_tags_table.h"
#include "data/database/import_markers.h"
#include "data/database/planned_session_tags_table.h"
#include "data/database/tavrolo_database.h"
#include "features/planning/data/planning_store_errors.h"
#include "runtime/tasks.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/temp_app_folder.h"
#include "support/texts_of.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tavrolo::planning {
namespace {

using common::DateTime;
using logging::LogLevel;
using namespace std::chrono_literals;
using tavrolo::testing::awaitTask;
using tavrolo::testing::waitFor;

// Reads the marker inside a database session. It bypasses the store because the first call of a
// store runs the import and would set the marker itself.
struct PlannedImportMarked
{
    bool operator()(database::Session &session) const
    {
        return database::isImportMarked(
            session, QString::fromLatin1(database::import_keys::plannedTrainingSessions));
    }
};

// The template id names nothing stored, and saves accept it all the same. The fixed creation date
// lets a test tell a date that was kept from one stamped at save time.
PlannedTrainingSession plan(const char *id, DateTime scheduled, std::vector<QString> tagIds = {})
{
    return {.id = QString::fromLatin1(id),
            .templateId = QStringLiteral("no such template"),
            .scheduledDate = scheduled,
            .createdDate = DateTime::local(2025, 1, 1),
            .tagIds = std::move(tagIds)};
}

QStringList idsOf(const std::vector<PlannedTrainingSession> &sessions)
{
    return tavrolo::testing::textsOf(sessions, &PlannedTrainingSession::id);
}

class SqlitePlannedSessionRepositoryTest : public ::testing::Test
{
protected:
    // Opening with WriteOnly drops earlier content, so a second call in one test swaps the file.
    // It is closed when the function returns, before the store reads it.
    void writeLegacy(const QByteArray &content) const
    {
        QFile file(m_folder.filePath(QStringLiteral("planned_training_sessions.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // A save refuses tag ids that the catalogue lacks, so tests add their tags here first.
    void addCatalogueTag(const char *id)
    {
        (void)awaitTask(
            m_database->insert(database::AbstractTag{.id = QString::fromLatin1(id),
                                                     .tagTypeCode = QString::fromLatin1(id),
                                                     .customName = std::nullopt,
                                                     .integration = QStringLiteral("tavrolo"),
                                                     .color = QStringLiteral("0xFF3B82F6")}));
    }

    // Like other calls of the store, the first one in a test also triggers the import.
    [[nodiscard]] std::vector<PlannedTrainingSession> list()
    {
        return awaitTask(m_store.getPlannedSessions());
    }

    [[nodiscard]] std::vector<database::PlannedSessionTag> links()
    {
        return awaitTask(m_database->select(database::PlannedSessionTagsTable{}));
    }

    tavrolo::testing::TempAppFolder m_folder;
    tavrolo::testing::LogCapture m_log;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    // Built from the database and folder above, so it has to stay below them.
    SqlitePlannedTrainingSessionRepository m_store{m_database, m_folder.path()};
};

// The five sessions sit around the edges of 10 March. The first query covers 00:00 up to, but not
// including, 00:00 of the 11th, so "before" at 23:59:59 and "next" at midnight fall out. Taken
// literally, its bounds of 18:00 to 08:00 would match nothing.
TEST_F(SqlitePlannedSessionRepositoryTest, ARangeHoldsWholeCalendarDaysOfBothBounds)
{
    awaitTask(m_store.savePlannedSession(plan("before", DateTime::local(2025, 3, 9, 23, 59, 59))));
    awaitTask(m_store.savePlannedSession(plan("early", DateTime::local(2025, 3, 10, 0, 0))));
    awaitTask(m_store.savePlannedSession(plan("noon", DateTime::local(2025, 3, 10, 12, 0))));
    awaitTask(m_store.savePlannedSession(plan("late", DateTime::local(2025, 3, 10, 23, 59))));
    awaitTask(m_store.savePlannedSession(plan("next", DateTime::local(2025, 3, 11, 0, 0))));

    // Start at 18:00 and end at 08:00 of the same day: the day is still whole.
    EXPECT_EQ(
        idsOf(awaitTask(m_store.getPlannedSessionsForDateRange(DateTime::local(2025, 3, 10, 18),
                                                               DateTime::local(2025, 3, 10, 8)))),
        QStringList({QStringLiteral("early"), QStringLiteral("noon"), QStringLiteral("late")}));
    // Here the bounds touch the 9th and the 11th, so all five return, ordered by scheduled time.
    EXPECT_EQ(idsOf(awaitTask(m_store.getPlannedSessionsForDateRange(
                  DateTime::local(2025, 3, 9, 23), DateTime::local(2025, 3, 11, 1)))),
              QStringList({QStringLiteral("before"),
                           QStringLiteral("early"),
                           QStringLiteral("noon"),
                           QStringLiteral("late"),
                           QStringLiteral("next")}));
}

TEST_F(SqlitePlannedSessionRepositoryTest, StoredValuesKeepWholeSecondsSortedTagsAndTheirOrder)
{
    addCatalogueTag("a");
    addCatalogueTag("b");
    const auto sameTime =
        DateTime::local(2025, 4, 2, 10, 15, 30).add(std::chrono::milliseconds(750));
    // Tag b is given twice and before a, so that removing duplicates and sorting both show.
    const PlannedTrainingSession saved =
        plan("s2", sameTime, {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b")});
    awaitTask(m_store.savePlannedSession(saved));
    // Saved after s2 with the same time but listed before it: ties go by id, not by order of
    // saving.
    awaitTask(m_store.savePlannedSession(plan("s1", sameTime)));
    awaitTask(m_store.savePlannedSession(plan("s0", DateTime::local(2025, 4, 3))));

    const auto stored = list();
    ASSERT_EQ(idsOf(stored),
              QStringList({QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s0")}));
    // The 750 milliseconds are cut off, not rounded, since rounding would give second 31. A
    // session read back can therefore differ from the one saved, which the next check confirms.
    EXPECT_EQ(stored[1].scheduledDate, DateTime::local(2025, 4, 2, 10, 15, 30));
    EXPECT_FALSE(stored[1] == saved);
    EXPECT_EQ(stored[1].tagIds, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    // The ids b, a, b make two link rows, one for each distinct tag.
    EXPECT_EQ(links().size(), 2U);
    EXPECT_EQ(stored[1].status, PlannedSessionStatus::scheduled);
}

TEST_F(SqlitePlannedSessionRepositoryTest, UnknownTagsRefuseTheSaveAndLeaveTheStoredSession)
{
    awaitTask(m_store.savePlannedSession(plan("s1", DateTime::local(2025, 5, 1))));
    PlannedTrainingSession changed =
        plan("s1", DateTime::local(2025, 6, 1), {QStringLiteral("b"), QStringLiteral("a")});
    // The try block lets the test compare the error text. ADD_FAILURE catches the case in which
    // nothing is thrown.
    try {
        awaitTask(m_store.savePlannedSession(changed));
        ADD_FAILURE() << "the save went through";
    } catch (const PlanningStateError &error) {
        // The unknown ids are listed sorted, although they were passed as b, a.
        EXPECT_STREQ(error.what(), "Bad state: Planned session references unknown tag IDs: [a, b]");
    }
    const auto stored = list();
    ASSERT_EQ(stored.size(), 1U);
    // The refused save also carried a new date. The old one is still stored, so nothing of that
    // save was kept.
    EXPECT_EQ(stored[0].scheduledDate, DateTime::local(2025, 5, 1));
}

TEST_F(SqlitePlannedSessionRepositoryTest, IdsDatesIntegrationLookupAndDelete)
{
    addCatalogueTag("a");
    const auto before = DateTime::now().subtract(std::chrono::seconds(1));
    // An empty id makes the store generate a UUID and stamp the creation date with the current
    // time, in place of the one from plan(). The sessions with ids below keep theirs.
    awaitTask(m_store.savePlannedSession(plan("", DateTime::local(2025, 5, 1))));
    PlannedTrainingSession fromIntervals =
        plan("iv", DateTime::local(2025, 5, 2), {QStringLiteral("a")});
    fromIntervals.integration = integrations::IntegrationMetadata{
        .source = QStringLiteral("intervals"), .externalId = QStringLiteral("e1")};
    awaitTask(m_store.savePlannedSession(fromIntervals));
    PlannedTrainingSession elsewhere = plan("other", DateTime::local(2025, 5, 3));
    elsewhere.integration = integrations::IntegrationMetadata{.source = QStringLiteral("garmin"),
                                                              .externalId = QStringLiteral("e2")};
    awaitTask(m_store.savePlannedSession(elsewhere));

    auto stored = list();
    ASSERT_EQ(stored.size(), 3U);
    EXPECT_EQ(stored[0].id.size(), 36);
    EXPECT_TRUE(stored[0].createdDate >= before);
    EXPECT_EQ(stored[1].createdDate, DateTime::local(2025, 1, 1).toUtc());

    // Lookup finds only links whose source is intervals. The external id e2 is stored too, but
    // under garmin, so it is not found.
    const auto found = awaitTask(m_store.getSessionByIntegrationId(QStringLiteral("e1")));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, QStringLiteral("iv"));
    EXPECT_EQ(found->integration->externalId, std::optional(QStringLiteral("e1")));
    EXPECT_FALSE(awaitTask(m_store.getSessionByIntegrationId(QStringLiteral("e2"))));

    // The store sets modifiedDate itself during an update. The limit it is compared with was taken
    // one second early, because stored times lose their fraction.
    awaitTask(m_store.updatePlannedSession(stored[1]));
    ASSERT_TRUE(list()[1].modifiedDate);
    EXPECT_TRUE(*list()[1].modifiedDate >= before);

    awaitTask(m_store.deletePlannedSession(QStringLiteral("iv")));
    // An unknown id is ignored without an error. The one link row belonged to iv and went with it,
    // so the table ends empty.
    awaitTask(m_store.deletePlannedSession(QStringLiteral("never stored")));
    EXPECT_EQ(list().size(), 2U);
    EXPECT_TRUE(links().empty());
}

TEST_F(SqlitePlannedSessionRepositoryTest, WithoutALegacyFileTheFirstCallMarksTheImport)
{
    EXPECT_TRUE(list().empty());
    // Even with nothing to import, the first call sets the marker. Loading planning settings
    // without a file does not.
    EXPECT_TRUE(awaitTask(m_database->read(PlannedImportMarked{})));
    // An empty import should pass quietly, so no message that mentions planned sessions may appear
    // at these levels.
    for (const LogLevel level : {LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
        for (const QString &message : m_log.messages(level))
            EXPECT_FALSE(message.contains(QStringLiteral("planned sessions")))
                << message.toStdString();
    }
    EXPECT_TRUE(m_log.messages(LogLevel::Error).isEmpty());
}

TEST_F(SqlitePlannedSessionRepositoryTest, TheLegacyFileIsImportedOnceOrKeptWhenUnreadable)
{
    // An object instead of a list: logged once, no marker, the file kept, the store usable.
    writeLegacy("{}");
    // This save meets the bad file first. The failed import is logged but does not stop the save,
    // and the listing after it adds no second error.
    awaitTask(m_store.savePlannedSession(plan("s1", DateTime::local(2025, 5, 1))));
    EXPECT_EQ(list().size(), 1U);
    const QStringList errors = m_log.messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Planned sessions JSON must be an array")));
    EXPECT_FALSE(awaitTask(m_database->read(PlannedImportMarked{})));
    EXPECT_TRUE(QFile::exists(m_folder.filePath(QStringLiteral("planned_training_sessions.json"))));

    // A readable file is imported with its known tags on the next run; a bad element is skipped.
    addCatalogueTag("a");
    writeLegacy(R"([{"id": "s1", "templateId": "t", "scheduledDate": 1735725600000,
                     "createdDate": 0, "tagIds": ["a", "gone"]},
                    {"id": "broken"}])");
    // A new store on the same database plays the next run. The failed attempt left no marker, so
    // the import is tried again.
    SqlitePlannedTrainingSessionRepository next(m_database, m_folder.path());
    const auto stored = awaitTask(next.getPlannedSessions());
    ASSERT_EQ(idsOf(stored), QStringList{QStringLiteral("s1")});
    // The row s1 existed with another template id, and the imported one replaced it. Planning
    // settings do the opposite and keep the stored row.
    EXPECT_EQ(stored[0].templateId, QStringLiteral("t"));
    // The import drops the unknown tag "gone" and keeps the session, where a normal save would
    // refuse it.
    EXPECT_EQ(stored[0].tagIds, std::vector<QString>{QStringLiteral("a")});
    EXPECT_TRUE(awaitTask(m_database->read(PlannedImportMarked{})));
    // The number counts the sessions imported, not the elements of the file: the broken one is
    // left out.
    EXPECT_TRUE(m_log.messages(LogLevel::Info)
                    .contains(QStringLiteral("Imported 1 planned sessions from JSON to SQLite")));
}

TEST_F(SqlitePlannedSessionRepositoryTest, TheStreamEmitsTheFullListAfterEveryChange)
{
    // The callback holds a reference to this vector. It is declared before the handle and so is
    // destroyed after it.
    std::vector<std::vector<PlannedTrainingSession>> lists;
    const auto handle = m_store.plannedSessionsStream(
        [&lists](std::vector<PlannedTrainingSession> sessions) {
            lists.push_back(std::move(sessions));
        },
        [](const QString &error) { ADD_FAILURE() << error.toStdString(); });
    // The first list arrives without a write, even though the store is empty.
    ASSERT_TRUE(waitFor([&] { return lists.size() == 1; }, 10s));
    EXPECT_TRUE(lists[0].empty());
    awaitTask(m_store.savePlannedSession(plan("s1", DateTime::local(2025, 5, 1))));
    awaitTask(m_store.savePlannedSession(plan("s2", DateTime::local(2025, 5, 2))));
    // One opening list and two saves make three. If the saves shared one emission, the count would
    // stop at two and the wait would run out.
    ASSERT_TRUE(waitFor([&] { return lists.size() == 3; }, 10s));
    awaitTask(m_store.deletePlannedSession(QStringLiteral("s1")));
    ASSERT_TRUE(waitFor([&] { return lists.size() == 4; }, 10s));
    EXPECT_EQ(idsOf(lists[3]), QStringList{QStringLiteral("s2")});
}

} // namespace
} // namespace tavrolo::planning
