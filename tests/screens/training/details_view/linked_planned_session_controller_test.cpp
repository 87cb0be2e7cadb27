/*
 * Exercises the controller that finds the planned session behind a finished one and can remove
 * that link. load follows a chain from link to plan to template, and the block has content only
 * when the whole chain is found. unlink, which works on the loaded link, reports its result as an
 * outcome value. LinkWorld supplies fake stores through a registry, and the tests change those
 * fakes or the registry before the call under test. The colour and date helpers of the block are
 * checked at the end.
 */
#include "screens/training/details_view/linked_planned_session_controller.h"

#include "planning_fakes.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace tavrolo::training_details_view {
namespace {

using tavrolo::testing::awaitTask;
using namespace planning;
using testing::FakeLinks;
using testing::FakePlans;
using testing::FakeTemplates;

SessionLink linkTo(const char *id, const char *planId, SessionLinkType type)
{
    // The third value is the session id, the same "t1" the controllers here are created with.
    return {QString::fromLatin1(id), QString::fromLatin1(planId), QStringLiteral("t1"), type};
}

/// Two links of the session, their plans and templates in registered stores.
struct LinkWorld
{
    LinkWorld()
    {
        links->links = {linkTo("l1", "p1", SessionLinkType::Manual),
                        linkTo("l2", "p2", SessionLinkType::Automatic)};
        // The plans stand in the opposite order to the links, so a lookup by position instead of
        // by id would pick the wrong one.
        plans->plans = {
            {QStringLiteral("p2"), QStringLiteral("tpl2")},
            {QStringLiteral("p1"),
             QStringLiteral("tpl1"),
             common::DateTime::fromQDateTime(QDateTime(QDate(2025, 3, 5), QTime(7, 0)))}};
        templates->templates = {{.id = QStringLiteral("tpl1"),
                                 .title = QStringLiteral("Tempo 3 x 10 min"),
                                 .workoutType = WorkoutType::run},
                                {.id = QStringLiteral("tpl2"),
                                 .title = QStringLiteral("Easy ride"),
                                 .workoutType = WorkoutType::bike}};
        // The registry shares ownership of the fakes, so a test that edits links, plans or
        // templates later changes what the controller reads.
        registry.put<AbstractSessionLinkRepository>(links);
        registry.put<AbstractPlannedTrainingSessionRepository>(plans);
        registry.put<AbstractTrainingSessionTemplateRepository>(templates);
    }

    LinkedPlannedSessionController &loaded()
    {
        // Waits for the load to finish, so the returned controller is in its final state. Tests
        // that arrange the fakes must do so before calling this.
        awaitTask(controller.load());
        return controller;
    }

    runtime::ServiceRegistry registry;
    std::shared_ptr<FakeLinks> links = std::make_shared<FakeLinks>();
    std::shared_ptr<FakePlans> plans = std::make_shared<FakePlans>();
    std::shared_ptr<FakeTemplates> templates = std::make_shared<FakeTemplates>();
    // Declared last because it is built from the registry, and members are created in order of
    // declaration and destroyed in reverse.
    LinkedPlannedSessionController controller{registry, QStringLiteral("t1")};
};

// Inheriting the world gives each test its own stores as plain members; tests that loop over cases
// build a separate LinkWorld per case instead.
class LinkedPlannedSessionTest : public ::testing::Test, protected LinkWorld
{};

TEST_F(LinkedPlannedSessionTest, TheFirstLinkItsPlanAndTemplateAreShown)
{
    const auto &c = loaded();
    EXPECT_FALSE(c.isLoading());
    // The optionals read below are empty without content, so the test has to stop here if nothing
    // was found.
    ASSERT_TRUE(c.hasContent());
    EXPECT_EQ(c.link()->id, QStringLiteral("l1"));
    EXPECT_EQ(c.linkTypeLabel(), QStringLiteral("Manual"));
    EXPECT_EQ(c.plannedSession()->id, QStringLiteral("p1"));
    EXPECT_EQ(c.sessionTemplate()->title, QStringLiteral("Tempo 3 x 10 min"));
    EXPECT_EQ(linkScheduledDateText(c.plannedSession()->scheduledDate), QStringLiteral("5/3/2025"));
}

TEST_F(LinkedPlannedSessionTest, AnAutomaticLinkReadsAuto)
{
    // Replaces both links before the first load, which makes the automatic one the first.
    links->links = {linkTo("l2", "p2", SessionLinkType::Automatic)};
    EXPECT_EQ(loaded().linkTypeLabel(), QStringLiteral("Auto"));
}

TEST_F(LinkedPlannedSessionTest, MissingPiecesLeaveTheBlockEmpty)
{
    struct Case
    {
        const char *what;
        std::function<void(LinkWorld &)> arrange;
    };

    // The erased entries are the ones the first link leads to: p1 is second among the plans, tpl1
    // first among the templates. The second link's chain is still complete in those two cases, yet
    // the block stays empty, so the controller does not fall back to it.
    const Case cases[] = {
        {"no link", [](LinkWorld &t) { t.links->links.clear(); }},
        {"plan deleted", [](LinkWorld &t) { t.plans->plans.erase(t.plans->plans.begin() + 1); }},
        {"template deleted",
         [](LinkWorld &t) { t.templates->templates.erase(t.templates->templates.begin()); }},
        {"no template store",
         [](LinkWorld &t) { t.registry.remove<AbstractTrainingSessionTemplateRepository>(); }},
        {"link read fails", [](LinkWorld &t) { t.links->readFails = true; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LinkWorld fixture;
        c.arrange(fixture);
        const auto &controller = fixture.loaded();
        EXPECT_FALSE(controller.hasContent());
        // The loading flag must drop on early exits and on a thrown read as well, or the block
        // would wait for ever.
        EXPECT_FALSE(controller.isLoading());
    }
}

TEST_F(LinkedPlannedSessionTest, MissingStoresAreLoggedAtDebugAndFailuresAtError)
{
    tavrolo::testing::LogCapture log;
    // Removed after the controller was created and still noticed, which shows that stores are
    // looked up at load time and not kept from construction.
    registry.remove<AbstractPlannedTrainingSessionRepository>();
    loaded();
    EXPECT_TRUE(log.messages(logging::LogLevel::Debug)
                    .contains(QStringLiteral("AbstractPlannedTrainingSessionRepository not "
                                             "registered, skipping linked session load")));
    // The missing plan store ends the load before any template is read.
    EXPECT_EQ(templates->reads, 0);

    // Created while the plan store is absent, then loaded with it back in place, so the load gets
    // past the store check and reaches the failing link read.
    LinkedPlannedSessionController failing(registry, QStringLiteral("t1"));
    registry.put<AbstractPlannedTrainingSessionRepository>(plans);
    links->readFails = true;
    awaitTask(failing.load());
    EXPECT_TRUE(
        log.messages(logging::LogLevel::Error)
            .contains(QStringLiteral("Error loading linked session info: links unreadable")));
}

TEST_F(LinkedPlannedSessionTest, TheGraphSwitchHandsOverTheTemplateThenNothing)
{
    loaded();
    // Switching on returns the template to draw, and switching off returns nothing, so the caller
    // can act on the result without asking for the state.
    const auto on = controller.toggleTemplateGraph();
    EXPECT_TRUE(controller.showTemplateGraph());
    ASSERT_TRUE(on.has_value());
    EXPECT_EQ(on->id, QStringLiteral("tpl1"));
    EXPECT_EQ(controller.toggleTemplateGraph(), std::nullopt);
    EXPECT_FALSE(controller.showTemplateGraph());
}

TEST_F(LinkedPlannedSessionTest, UnlinkOutcomesAndWhatStays)
{
    struct Case
    {
        const char *what;
        // An empty optional makes the fake throw; otherwise it is the answer the delete call
        // returns.
        std::optional<bool> deleted;
        UnlinkOutcome expected;
        bool stays;
    };

    const Case cases[] = {
        {"deleted", true, UnlinkOutcome::Unlinked, false},
        {"nothing deleted", false, UnlinkOutcome::NothingDeleted, true},
        {"delete throws", std::nullopt, UnlinkOutcome::Failed, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LinkWorld fixture;
        fixture.links->deleted = c.deleted;
        auto &controller = fixture.loaded();
        EXPECT_EQ(awaitTask(controller.unlink()), c.expected);
        // Deletion is tried exactly once in each case and with the first link's id, even when it
        // then fails.
        EXPECT_EQ(fixture.links->deletedIds, QStringList{QStringLiteral("l1")});
        // The link goes away only after a confirmed deletion. The block is then empty and does not
        // move on to the second link.
        EXPECT_EQ(controller.hasContent(), c.stays);
        EXPECT_EQ(controller.link().has_value(), c.stays);
        EXPECT_FALSE(controller.isUnlinking());
    }
}

TEST_F(LinkedPlannedSessionTest, UnlinkWithoutALinkOrAStoreDeletesNothing)
{
    // The fixture's controller is used directly here, because loaded() would already have found a
    // link.
    EXPECT_EQ(awaitTask(controller.unlink()), UnlinkOutcome::NoLink) << "nothing loaded yet";
    loaded();
    registry.remove<AbstractSessionLinkRepository>();
    // The link is still known at this point, but the store is looked up again for the deletion and
    // is gone. What was shown has to stay, as nothing was deleted.
    EXPECT_EQ(awaitTask(controller.unlink()), UnlinkOutcome::NoRepository);
    EXPECT_TRUE(links->deletedIds.isEmpty());
    EXPECT_TRUE(controller.hasContent());
}

TEST(WorkoutTypeColorTest, ShadeSixHundredOnLightAndFourHundredOnDark)
{
    struct Case
    {
        WorkoutType type;
        const char *light;
        const char *dark;
    };

    // Mountain biking shares the colours of cycling. QColor::name() returns lower-case #rrggbb, so
    // the expected texts have to be written that way.
    const Case cases[] = {
        {WorkoutType::run, "#e53935", "#ef5350"},
        {WorkoutType::bike, "#1e88e5", "#42a5f5"},
        {WorkoutType::mtb, "#1e88e5", "#42a5f5"},
        {WorkoutType::swim, "#00acc1", "#26c6da"},
        {WorkoutType::xcSki, "#3949ab", "#5c6bc0"},
        {WorkoutType::other, "#757575", "#bdbdbd"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.light);
        EXPECT_EQ(workoutTypeColor(c.type, false).name(), QLatin1String(c.light));
        EXPECT_EQ(workoutTypeColor(c.type, true).name(), QLatin1String(c.dark));
    }
}

TEST(LinkScheduledDateTest, DayMonthYearWithoutLeadingZeros)
{
    const auto at = [](int y, int m, int d) {
        // Half past eleven at night sits close to the date change, so a shift to another time zone
        // on the way could show up as a wrong day.
        return common::DateTime::fromQDateTime(QDateTime(QDate(y, m, d), QTime(23, 30)));
    };
    EXPECT_EQ(linkScheduledDateText(at(2025, 3, 5)), QStringLiteral("5/3/2025"));
    EXPECT_EQ(linkScheduledDateText(at(2024, 12, 31)), QStringLiteral("31/12/2024"));
}

} // namespace
} // namespace tavrolo::training_details_view
