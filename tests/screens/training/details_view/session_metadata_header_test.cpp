/*
 * Tests the parts around the details page that read or change stored sessions: saving notes, the
 * card with recent training and the header with notes and a line on missing samples. The fixture
 * gets its database and registry from its base class, and a test that needs samples opens the
 * sample store as well. Calls that return tasks go through awaitTask, so a step has ended before
 * the next begins. The header tests need no database and build their registry by hand.
 */
#include "screens/training/details_view/session_metadata_header.h"

#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "data/samplestore/duckdb_connection.h"
#include "data/samplestore/duckdb_service.h"
#include "details_view_fakes.h"
#include "features/training/data/save_session.h"
#include "features/training/data/sessions_awaiting_samples.h"
#include "screens/training/details_view/session_details_controller_lease.h"
#include "screens/training/details_view/session_notes_save.h"
#include "screens/training/details_view/training_card_with_future.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/registered_sample_store.h"
#include "support/registry_database_test.h"
#include "support/scoped_time.h"
#include "tests/features/training/data/session_fixture.h"
#include "ui_kit/content_widgets/recent_card_widgets.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::training_details_view {
namespace {

using tavrolo::testing::awaitTask;
using namespace std::chrono_literals;

OptimalZoneLookup withoutOptimalZone()
{
    return [](QString) -> QCoro::Task<std::optional<optimal_zone::OptimalZoneResult>> {
        co_return std::nullopt;
    };
}

class StoredSessionTest : public tavrolo::testing::RegistryDatabaseTest
{
protected:
    void SetUp() override { testing::putAthleteSettingsStore(registry); }

    void TearDown() override
    {
        // Closed before the registry goes; tests that did not open the store have a null pointer
        // here.
        if (store) {
            awaitTask(store->close());
        }
    }

    void openSampleStore() { store = tavrolo::testing::openRegisteredSampleStore(registry); }

    std::int64_t sampleRows()
    {
        return *awaitTask(store->executeWithConnection([](samplestore::Connection &connection) {
            return connection.query("SELECT COUNT(*) FROM training_samples").firstInt64();
        }));
    }

    void save(const training::TrainingSession &session)
    {
        awaitTask(training::saveTrainingSession(*database, registry, session));
    }

    database::TrainingSessionEntity row(const QString &id)
    {
        // Dereferences the result, so the id must have a row.
        return *awaitTask(database->selectFirst(
            database::TrainingSessionsTable{},
            database::Query{.where = database::equals(&database::TrainingSessionEntity::id, id)}));
    }

    // Closed in TearDown; the registry's share of it goes with the registry.
    std::shared_ptr<samplestore::DuckDBService> store;
};

TEST_F(StoredSessionTest, SavingNotesOfAnOpenPageKeepsWhatWasStoredSinceItOpened)
{
    // Opened before the save so that the samples have somewhere to go and can be counted.
    openSampleStore();
    const training::TrainingSession session = training::testsessions::session("s1");
    save(session);
    const std::int64_t samples = sampleRows();
    SessionDetailsControllerLease page(registry, session, withoutOptimalZone());
    // Stored after the page read its session: a whole re-save of the page's copy would undo it.
    database::TrainingSessionsCompanion rated;
    rated.set(&database::TrainingSessionEntity::userRpe,
              std::optional<QString>(QStringLiteral("7")));
    awaitTask(database->update(
        rated, database::equals(&database::TrainingSessionEntity::id, QStringLiteral("s1"))));
    // Read after the rating was written, so the comparison of whole rows below fails if the save
    // brings back the page's older copy.
    auto expected = row(QStringLiteral("s1"));

    const NotesSaveOutcome outcome =
        awaitTask(saveSessionNotes(registry, QStringLiteral("s1"), QStringLiteral(" tired legs ")));

    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(outcome.message, QStringLiteral("Session Notes updated."));
    // The spaces around the text are kept: notes are stored as given, untrimmed.
    expected.notes = QStringLiteral(" tired legs ");
    EXPECT_EQ(row(QStringLiteral("s1")), expected);
    EXPECT_EQ(sampleRows(), samples);
    // The open page learns of the save through the registry, without being reopened.
    EXPECT_EQ(page.controller()->session().notes(), QStringLiteral(" tired legs "));
}

TEST_F(StoredSessionTest, AFailedNotesSaveReportsTheErrorAndChangesNothing)
{
    save(training::testsessions::session("s1"));
    const auto before = row(QStringLiteral("s1"));
    // No row has this id; the outcome carries the error text, and the row that does exist must
    // stay as it was.
    const NotesSaveOutcome unknown =
        awaitTask(saveSessionNotes(registry, QStringLiteral("gone"), QStringLiteral("x")));
    EXPECT_FALSE(unknown.saved);
    EXPECT_EQ(unknown.message,
              QStringLiteral("Failed to update Notes: No stored training session with id gone"));
    EXPECT_EQ(row(QStringLiteral("s1")), before);

    // Leaves the fixture's database out of reach: the save finds its stores through the registry
    // it is given.
    runtime::ServiceRegistry empty;
    const NotesSaveOutcome noDatabase =
        awaitTask(saveSessionNotes(empty, QStringLiteral("s1"), QStringLiteral("x")));
    EXPECT_FALSE(noDatabase.saved);
    // An absent store reads as a sentence, never as the registry's text.
    EXPECT_EQ(noDatabase.message,
              QStringLiteral("Failed to update Notes: This feature is not available yet."));
}

TEST_F(StoredSessionTest, RecentTrainingCardCoversTheLastWeekAndTwoDaysAhead)
{
    struct Case
    {
        const char *what;
        // Seconds from the frozen now, negative for the past.
        std::vector<std::int64_t> startsFromNow;
        bool card;
    };

    const Case cases[] = {
        {"nothing stored", {}, false},
        {"36 hours ahead counts", {36 * 3600}, true},
        {"8 days ago is out", {-8 * 86400}, false},
        {"6 days ago is in", {-6 * 86400}, true},
    };
    const common::DateTime now = training::testrows::at(0);
    // Time stands still from here, so the card measures its window from the same now as the
    // offsets.
    tavrolo::testing::ScopedNow clock(now);
    int n = 0;
    QStringList stored;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one database, so the sessions of the case before are deleted first. The
        // exchange empties the list while the loop walks the old one.
        for (const QString &id : std::exchange(stored, {})) {
            awaitTask(training::deleteTrainingSession(*database, registry, id));
        }
        for (const std::int64_t start : c.startsFromNow) {
            // The counter runs on across the cases, giving r1, r2 and r3, so no id is used twice.
            const QByteArray id = "r" + QByteArray::number(++n);
            save(training::testsessions::session(id.constData(), start));
            stored << QString::fromLatin1(id);
        }
        TrainingCardWithFuture card(registry);
        ASSERT_TRUE(QTest::qWaitFor([&card] { return card.isLoaded(); }));
        // Gives the event loop its turns after the load, so that the children are looked up once
        // the widgets are in place.
        tavrolo::testing::settleEvents();
        EXPECT_EQ(card.findChild<content_widgets::TrainingCardWidget *>() != nullptr, c.card);
        const auto labels = card.findChildren<QLabel *>();
        const bool empty = std::any_of(labels.begin(), labels.end(), [](QLabel *label) {
            return label->text() == QLatin1String(TrainingCardWithFuture::emptyText);
        });
        // The card and the empty text exclude each other, and a case must show exactly one of
        // them.
        EXPECT_EQ(empty, !c.card);
    }
}

TEST_F(StoredSessionTest, RecentTrainingCardWithoutADatabaseShowsTheError)
{
    runtime::ServiceRegistry empty;
    TrainingCardWithFuture card(empty);
    // A failed load also counts as loaded, otherwise this wait would time out.
    ASSERT_TRUE(QTest::qWaitFor([&card] { return card.isLoaded(); }));
    tavrolo::testing::settleEvents();
    const auto labels = card.findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel *label) {
        return label->text() == QLatin1String(TrainingCardWithFuture::failedText);
    }));
}

TEST(SessionMetadataHeaderTest, NotesShowOnlyWhenThereAreSome)
{
    runtime::ServiceRegistry registry;
    training::TrainingSessionFields fields;
    fields.id = QStringLiteral("s1");
    SessionMetadataHeader without(training::TrainingSession(fields), registry);
    EXPECT_EQ(without.findChild<QLabel *>(QStringLiteral("session-notes")), nullptr);

    fields.notes = QStringLiteral("1\n2\n3\n4\n5\n6\n7");
    SessionMetadataHeader with(training::TrainingSession(fields), registry);
    const auto *notes = with.findChild<QLabel *>(QStringLiteral("session-notes"));
    ASSERT_NE(notes, nullptr);
    // Seven lines go in; the first five stay and the ellipsis follows the 5 directly.
    EXPECT_EQ(notes->text(), QStringLiteral("1\n2\n3\n4\n5…")) << "five lines at most";
    EXPECT_NE(with.findChild<QWidget *>(QStringLiteral("session-notes-edit")), nullptr);
}

TEST(SessionMetadataHeaderTest, ASessionFoundWithoutItsSamplesSaysSoUntilTheyAreSaved)
{
    runtime::ServiceRegistry registry;
    training::TrainingSessionFields fields;
    fields.id = QStringLiteral("lost");
    // The test keeps its share of the list, so the forget() further down changes what later
    // headers find in the registry.
    const auto missing = std::make_shared<training::SessionsMissingSamples>(
        std::vector<QString>{QStringLiteral("lost")});
    registry.put<training::SessionsMissingSamples>(missing);
    SessionMetadataHeader lost(training::TrainingSession(fields), registry);
    const auto *line = lost.findChild<QLabel *>(QStringLiteral("session-samples-missing"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QString::fromLatin1(SessionMetadataHeader::samplesMissingText));

    // A session not on the list gets no line, though the list is not empty.
    fields.id = QStringLiteral("whole");
    SessionMetadataHeader whole(training::TrainingSession(fields), registry);
    EXPECT_EQ(whole.findChild<QLabel *>(QStringLiteral("session-samples-missing")), nullptr);

    missing->forget(QStringLiteral("lost"));
    fields.id = QStringLiteral("lost");
    // Built anew after the change; the first header is not looked at again.
    SessionMetadataHeader saved(training::TrainingSession(fields), registry);
    EXPECT_EQ(saved.findChild<QLabel *>(QStringLiteral("session-samples-missing")), nullptr);
}

} // namespace
} // namespace tavrolo::training_details_view
