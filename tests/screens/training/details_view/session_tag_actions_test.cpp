/*
 * Runs the session tag actions against in-memory doubles and checks both the notice handed back
 * and the records written. Each test bundles a recording tag service, a fake catalogue, a fixed
 * clock and a counting id source into the services argument, awaits the action to completion, then
 * inspects what the doubles captured. Adding a typed name goes through the catalogue first and the
 * assignment second, so failures are injected at either stage to see how far the write got.
 * Assigning an existing tag, building menu entries and removing a tag are covered too.
 */
#include "screens/training/details_view/session_tag_actions.h"

#include "features/tags/session_tag_service.h"
#include "features/tags/session_tag_writes.h"
#include "support/await_task.h"
#include "tests/features/tags/recording_session_tags.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace tavrolo::training_details_view {
namespace {

using tags::testing::RecordingSessionTags;
using tavrolo::testing::awaitTask;

class FakeCatalogue final : public tags::SaveAbstractTagUseCase
{
public:
    std::vector<database::AbstractTag> saved;
    enum class Failing { none, failure, exception } failing = Failing::none;

    QCoro::Task<common::Result<void, tags::TagFailure>> call(database::AbstractTag tag) override
    {
        // Thrown inside a coroutine, so the exception is held by the task and surfaces when the
        // caller awaits it, not at the call itself.
        if (failing == Failing::exception) {
            throw std::runtime_error("disk full");
        }
        if (failing == Failing::failure) {
            co_return common::Failure{tags::TagFailure{QStringLiteral("disk full")}};
        }
        // Reached only when no failure is selected, so saved holds successful writes alone.
        saved.push_back(tag);
        co_return common::noValueSuccess;
    }
};

class SessionTagActionsTest : public ::testing::Test
{
protected:
    // The id lambda captures this, so the returned services must not be used after the fixture is
    // gone. Repeated calls share the same doubles and the same id counter.
    TagWriteServices services()
    {
        return {m_service,
                m_catalogue,
                [] { return std::int64_t{1'750'000'000'123}; },
                [this] { return QStringLiteral("uuid-%1").arg(++m_uuids); }};
    }

    const TaggedSession m_session{QStringLiteral("run-1"),
                                  common::DateTime::fromSecondsSinceEpoch(1'750'000'000),
                                  common::DateTime::fromSecondsSinceEpoch(1'750'003'600)};
    std::shared_ptr<RecordingSessionTags> m_service = std::make_shared<RecordingSessionTags>();
    std::shared_ptr<FakeCatalogue> m_catalogue = std::make_shared<FakeCatalogue>();
    int m_uuids = 0;
};

TEST_F(SessionTagActionsTest, ATypedNameBecomesACatalogueTagAssignedOverTheSession)
{
    const auto notice =
        awaitTask(addTagToSession(services(), m_session, QStringLiteral("Long Run")));
    // Stops the test here if no notice came back, since the next line dereferences it.
    ASSERT_TRUE(notice);
    EXPECT_EQ(*notice, (TagNotice{false, QStringLiteral("Tag 'Long Run' added to session")}));

    ASSERT_EQ(m_catalogue->saved.size(), 1U);
    const database::AbstractTag &tag = m_catalogue->saved[0];
    // The id joins the fixed clock's 1750000000123 with the key of the typed name: "Long Run"
    // gives long_run.
    EXPECT_EQ(tag.id, QStringLiteral("session_1750000000123_long_run"));
    EXPECT_EQ(tag.tagTypeCode, QStringLiteral("long_run"));
    EXPECT_EQ(tag.customName, QStringLiteral("Long Run"));
    EXPECT_EQ(tag.integration, QStringLiteral("tavrolo"));
    EXPECT_EQ(tag.color, QStringLiteral("0xFF3B82F6"));

    ASSERT_EQ(m_service->assigned.size(), 1U);
    const database::Tag &assigned = m_service->assigned[0];
    EXPECT_EQ(assigned.id, QStringLiteral("uuid-1"));
    EXPECT_EQ(assigned.abstractTagId, tag.id);
    EXPECT_EQ(assigned.startTime, m_session.startTime);
    EXPECT_EQ(assigned.endTime, m_session.endTime);
    EXPECT_EQ(assigned.startDay, m_session.startTime);
    // The end day is expected to carry the session's start time, although endTime above carries
    // its end.
    EXPECT_EQ(assigned.endDay, m_session.startTime);
    EXPECT_EQ(assigned.sessionId, m_session.id);
    EXPECT_EQ(assigned.integration, QStringLiteral("tavrolo"));

    // Letters are lowered, and a tab becomes an underscore just as a space does.
    EXPECT_EQ(tagKeyOf(QStringLiteral("Hill\tRepeats x 5")), QStringLiteral("hill_repeats_x_5"));
    // An empty name yields no notice at all, rather than an error notice.
    EXPECT_FALSE(awaitTask(addTagToSession(services(), m_session, QString())));
    EXPECT_EQ(m_catalogue->saved.size(), 1U) << "an empty name writes nothing";
}

TEST_F(SessionTagActionsTest, AFailedCatalogueSaveStoresNoAssignment)
{
    // A returned failure and a thrown exception must produce the same notice. Both rounds share
    // one service, so the empty assignment list covers them together.
    for (const auto failing :
         {FakeCatalogue::Failing::failure, FakeCatalogue::Failing::exception}) {
        m_catalogue->failing = failing;
        const auto notice =
            awaitTask(addTagToSession(services(), m_session, QStringLiteral("Tempo")));
        ASSERT_TRUE(notice);
        EXPECT_EQ(*notice, (TagNotice{true, QStringLiteral("Failed to add tag: disk full")}));
        EXPECT_TRUE(m_service->assigned.empty());
    }
}

TEST_F(SessionTagActionsTest, AssignmentFailuresAreToldWithTheirMessage)
{
    // The catalogue still succeeds here, so the error comes from the assignment step and its
    // message is shown without the "Failed to add tag" prefix.
    m_service->failAssignWith = QStringLiteral("Tag already assigned");
    const database::AbstractTag easy{QStringLiteral("t1"),
                                     QStringLiteral("easy"),
                                     std::nullopt,
                                     QStringLiteral("tavrolo"),
                                     QStringLiteral("#22C55E")};
    EXPECT_EQ(awaitTask(addTagToSession(services(), m_session, QStringLiteral("Easy"))),
              (TagNotice{true, QStringLiteral("Tag already assigned")}));
    EXPECT_EQ(awaitTask(assignCatalogueTag(services(), m_session, easy)),
              (TagNotice{true, QStringLiteral("Tag already assigned")}));

    m_service->failAssignWith.reset();
    EXPECT_EQ(awaitTask(assignCatalogueTag(services(), m_session, easy)),
              (TagNotice{false, QStringLiteral("Tag 'easy' assigned.")}));
    // Exactly one record is expected after three attempts, so the two failed ones must leave
    // nothing behind.
    ASSERT_EQ(m_service->assigned.size(), 1U);
    EXPECT_EQ(m_service->assigned[0].abstractTagId, QStringLiteral("t1"));
    EXPECT_EQ(m_service->assigned[0].startTime, m_session.startTime);
    EXPECT_EQ(m_service->assigned[0].endTime, m_session.startTime)
        << "a menu assignment starts and ends at the session start";
}

TEST_F(SessionTagActionsTest, MenuEntriesAndRemoval)
{
    const auto entries = tagMenuEntries({{QStringLiteral("a"),
                                          QStringLiteral("easy"),
                                          QStringLiteral("Easy day"),
                                          {},
                                          QStringLiteral("0xFF22C55E")},
                                         {QStringLiteral("b"),
                                          QStringLiteral("race"),
                                          std::nullopt,
                                          {},
                                          QStringLiteral("not a colour")}});
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].label, QStringLiteral("Easy day"));
    // 0xFF22C55E is read as alpha FF followed by red 22, green C5 and blue 5E.
    EXPECT_EQ(entries[0].color, QColor(0x22, 0xC5, 0x5E));
    EXPECT_EQ(entries[1].label, QStringLiteral("race"));
    // Unparsable colour text falls back to 3B82F6, the same blue a newly typed tag is saved with.
    EXPECT_EQ(entries[1].color, QColor(0x3B, 0x82, 0xF6));

    awaitTask(removeSessionTag(services(), QStringLiteral("x1")));
    EXPECT_EQ(m_service->removed, QStringList{QStringLiteral("x1")});
    m_service->throwOnRemove = true;
    // The service's exception has to be absorbed inside the removal, because awaiting the task
    // would otherwise rethrow it here.
    EXPECT_NO_THROW(awaitTask(removeSessionTag(services(), QStringLiteral("x2"))));
}

} // namespace
} // namespace tavrolo::training_details_view
