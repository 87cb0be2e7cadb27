/*
 * Tests the service that links planned sessions to recorded training sessions: making and removing
 * links, completing the plan, copying template tags, and answering status and match queries. The
 * fixture builds on the stored sessions fixture and lets the link repository, the plan repository
 * and the service share its one database, which it also puts in the registry. Tests store plans
 * and sessions first, link them, and then read the link table directly, so a refused link can be
 * told from one that was stored.
 */
#include "data/database/abstract_tags_table.h"
#include "data/database/session_links_table.h"
#include "features/planning/data/session_links/session_link_repository.h"
#include "features/planning/data/session_links/session_linking_service.h"
#include "features/planning/data/sqlite_planned_training_session_repository.h"
#include "features/planning/data/sqlite_training_session_template_repository.h"
#include "features/tags/session_tag_service.h"
#include "support/log_capture.h"
#include "tests/features/tags/recording_session_tags.h"
#include "tests/features/training/data/stored_sessions_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::planning {
namespace {

using common::DateTime;
using logging::LogLevel;
using tavrolo::testing::awaitTask;

class SessionLinksTest : public training::testing::StoredSessionsTest
{
protected:
    // Overriding SetUp hides the base version from gtest, so it has to be called here for the
    // inherited fixture to be prepared.
    void SetUp() override
    {
        StoredSessionsTest::SetUp();
        // The shared pointer has an empty owner: it points at m_database but never deletes it. The
        // database belongs to the base class, whose members are destroyed after the ones declared
        // here, so the pointer stays valid for them.
        m_registry.put<database::TavroloDatabase>(m_shared);
    }

    // Returns the plan as it was passed in, not as read back. Its template id is tempo, and only
    // the first test saves a template of that id.
    PlannedTrainingSession storePlan(const char *id, DateTime scheduled)
    {
        PlannedTrainingSession plan{.id = QString::fromLatin1(id),
                                    .templateId = QStringLiteral("tempo"),
                                    .scheduledDate = scheduled,
                                    .createdDate = DateTime::local(2024, 1, 1)};
        awaitTask(m_plans->savePlannedSession(plan));
        return plan;
    }

    [[nodiscard]] std::vector<database::SessionLinkEntity> rows()
    {
        return awaitTask(m_database.select(database::SessionLinksTable{}));
    }

    tavrolo::testing::LogCapture m_log;
    // The fixture owns the database; the stores share it without owning it.
    std::shared_ptr<database::TavroloDatabase> m_shared{std::shared_ptr<void>{}, &m_database};
    std::shared_ptr<DatabaseSessionLinkRepository> m_links =
        std::make_shared<DatabaseSessionLinkRepository>(m_shared);
    std::shared_ptr<SqlitePlannedTrainingSessionRepository> m_plans =
        std::make_shared<SqlitePlannedTrainingSessionRepository>(m_shared, QString());
    // Stays last, because its initializer uses the pointers above, and members are built in the
    // order of declaration.
    SessionLinkingService m_service{m_links, m_plans, m_shared, m_registry};
};

TEST_F(SessionLinksTest, AManualLinkCompletesThePlanAtTheSessionStartAndCopiesTemplateTags)
{
    (void)awaitTask(
        m_database.insert(database::AbstractTag{.id = QStringLiteral("hills"),
                                                .tagTypeCode = QStringLiteral("hills"),
                                                .customName = std::nullopt,
                                                .integration = QStringLiteral("tavrolo"),
                                                .color = QStringLiteral("0xFF3B82F6")}));
    SqliteTrainingSessionTemplateRepository templates(m_shared, QString());
    awaitTask(templates.saveTemplate(TrainingSessionTemplate{.id = QStringLiteral("tempo"),
                                                             .title = QStringLiteral("Tempo"),
                                                             .tagIds = {QStringLiteral("hills")}}));
    const auto tagService = std::make_shared<tags::testing::RecordingSessionTags>();
    // The service was built before this registration, so it has to look the tag service up when a
    // link is made.
    m_registry.put<tags::SessionTagService>(tagService);
    const training::TrainingSession run = training::testsessions::session("run", 0);
    save(run);
    storePlan("p1", run.startTime().toLocal());
    storePlan("p2", run.startTime().toLocal());

    EXPECT_TRUE(awaitTask(m_service.createManualLink(QStringLiteral("p1"), QStringLiteral("run"))));
    // A second link of either side answers false and stores nothing.
    EXPECT_FALSE(awaitTask(m_service.createManualLink(QStringLiteral("p1"), QStringLiteral("x"))));
    EXPECT_FALSE(
        awaitTask(m_service.createManualLink(QStringLiteral("p2"), QStringLiteral("run"))));
    // Each refusal names the side that was taken: p1 when it was paired with x, run when it was
    // paired with p2.
    EXPECT_TRUE(m_log.messages(LogLevel::Warning)
                    .contains(QStringLiteral("Planned session p1 is already linked")));
    EXPECT_TRUE(m_log.messages(LogLevel::Warning)
                    .contains(QStringLiteral("Training session run is already linked")));

    const auto stored = rows();
    ASSERT_EQ(stored.size(), 1U);
    // No note was passed, so the service supplied its own.
    EXPECT_EQ(stored[0].notes, std::optional(QStringLiteral("Manually linked by user")));
    EXPECT_EQ(stored[0].linkType, database::SessionLinkType::Manual);
    // Both plans have the same scheduled time, and the list breaks such ties by id, so p1 comes
    // first.
    const PlannedTrainingSession completed = awaitTask(m_plans->getPlannedSessions()).at(0);
    EXPECT_EQ(completed.status, PlannedSessionStatus::completed);
    ASSERT_TRUE(completed.completedDate);
    // Completion takes the start of the run, not the moment of linking. Seconds since the epoch
    // compare the same instant whether it is held as local time or UTC.
    EXPECT_EQ(completed.completedDate->secondsSinceEpoch(), run.startTime().secondsSinceEpoch());

    // Three links were tried and one tag was assigned, so the refused ones copied nothing.
    ASSERT_EQ(tagService->assigned.size(), 1U);
    const database::Tag &tag = tagService->assigned[0];
    // The tag id joins the session id and the catalogue id, run and hills, with an underscore.
    EXPECT_EQ(tag.id, QStringLiteral("run_hills"));
    EXPECT_EQ(tag.sessionId, std::optional(QStringLiteral("run")));
    EXPECT_EQ(tag.startTime.secondsSinceEpoch(), run.startTime().secondsSinceEpoch());
    EXPECT_EQ(tag.comment, std::optional(QStringLiteral("Copied from planned session template")));

    EXPECT_EQ(awaitTask(m_links->getLinkedPlannedSession(QStringLiteral("run"))),
              std::optional(QStringLiteral("p1")));
    const auto details = awaitTask(m_service.getExistingLinkDetails(QStringLiteral("p1")));
    ASSERT_TRUE(details);
    EXPECT_EQ(details->trainingSession.id(), QStringLiteral("run"));
    EXPECT_TRUE(awaitTask(m_service.removeLink(stored[0].id)));
    EXPECT_TRUE(rows().empty());
    // Removing the link does not reopen the plan.
    EXPECT_EQ(awaitTask(m_plans->getPlannedSessions()).at(0).status,
              PlannedSessionStatus::completed);
}

TEST_F(SessionLinksTest, AMissingTrainingRowStillLinksWarnsAndCompletesNow)
{
    storePlan("p1", DateTime::local(2025, 3, 1, 7));
    // One second of slack is needed because stored times drop their fraction. A completion at
    // 10:00:00.750 is kept as 10:00:00, which would lie before a limit taken at 10:00:00.700.
    const auto before = DateTime::now().subtract(std::chrono::seconds(1));
    EXPECT_TRUE(awaitTask(m_service.createManualLink(
        QStringLiteral("p1"), QStringLiteral("gone"), QStringLiteral("by hand"))));
    // A note from the caller takes the place of the default text.
    EXPECT_EQ(rows().at(0).notes, std::optional(QStringLiteral("by hand")));
    EXPECT_TRUE(m_log.messages(LogLevel::Warning)
                    .contains(QStringLiteral("Training session gone not found")));
    // With no session row to take a start time from, the plan is completed at the current time,
    // and only a lower limit can be checked.
    const PlannedTrainingSession completed = awaitTask(m_plans->getPlannedSessions()).at(0);
    ASSERT_TRUE(completed.completedDate);
    EXPECT_TRUE(*completed.completedDate >= before);
}

TEST_F(SessionLinksTest, TwoConcurrentLinksOfOnePlanStoreOneRow)
{
    storePlan("p1", DateTime::local(2025, 3, 1, 7));
    // Both tasks exist before either is awaited, so they can overlap. Which one wins is left open,
    // hence the check that the answers differ and that one row remains.
    auto first = m_service.createManualLink(QStringLiteral("p1"), QStringLiteral("a"));
    auto second = m_service.createManualLink(QStringLiteral("p1"), QStringLiteral("b"));
    const bool firstStored = awaitTask(std::move(first));
    const bool secondStored = awaitTask(std::move(second));
    EXPECT_NE(firstStored, secondStored);
    EXPECT_EQ(rows().size(), 1U);
}

TEST_F(SessionLinksTest, StatusAndMatchesComeFromTheStoredLinks)
{
    const training::TrainingSession early = training::testsessions::session("early", 0);
    const training::TrainingSession late = training::testsessions::session("late", 7200);
    save(early);
    save(late);
    const PlannedTrainingSession linked = storePlan("p1", early.startTime().toLocal());
    const PlannedTrainingSession open = storePlan("p2", early.startTime().toLocal());
    // Linked to another plan: no longer a candidate.
    EXPECT_TRUE(awaitTask(m_links->createSessionLink(SessionLink{
        .plannedSessionId = QStringLiteral("p1"), .trainingSessionId = QStringLiteral("early")})));

    const auto statuses = awaitTask(m_service.getSessionLinkingStatus({linked, open}));
    ASSERT_EQ(statuses.size(), 2);
    // value() answers a default for a key that is absent, just like the status expected for p2, so
    // the size check above is what shows that an unlinked plan gets its own entry.
    EXPECT_EQ(statuses.value(QStringLiteral("p1")),
              (SessionLinkStatus{true, QStringLiteral("early")}));
    EXPECT_EQ(statuses.value(QStringLiteral("p2")), SessionLinkStatus{});

    // Both sessions are stored, but early already belongs to p1, which leaves late as the one
    // match for p2.
    const auto matches = awaitTask(m_service.getPossibleMatchesForPlannedSession(open));
    ASSERT_EQ(matches.size(), 1U);
    EXPECT_EQ(matches[0].id(), QStringLiteral("late"));
}

} // namespace
} // namespace tavrolo::planning
