/*
 * Covers the life of controllers in a registry: creation on first request, replacement by another
 * kind, updates, overlapping fetches and removal. Controllers are stored under their common base
 * type and an id, so one id holds one controller of whatever kind. Fetches move when the test runs
 * pending events or advances the manual clock, which makes every interleaving repeatable.
 */
#include "common_components/widget_controllers/widget_controller_registry.h"

#include "scripted_widget_controllers.h"
#include "support/event_turns.h"

#include <gtest/gtest.h>

namespace tavrolo::widget_controllers {
namespace {

using testing::ProgressController;
using testing::ScriptedController;
using testing::specWithTitle;
using testing::ValueController;
using namespace std::chrono_literals;

class WidgetControllerRegistryTest : public ::testing::Test
{
protected:
    // Asks for a controller of kind T and passes a factory for the case that the registry has no
    // fitting one. `created` counts the runs of that factory, which tells a reused controller from
    // a new one.
    template<typename T>
    std::shared_ptr<T> obtain(const QString &id, int *created = nullptr)
    {
        return getOrCreateWidgetController<T>(
            id,
            [this, id, created] {
                if (created)
                    ++*created;
                return std::make_shared<T>(
                    specWithTitle(id, QStringLiteral("Pace")), clock, closes);
            },
            registry);
    }

    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    // Shared by all controllers of a test, so it gives the total of closings.
    std::shared_ptr<int> closes = std::make_shared<int>(0);
    runtime::ServiceRegistry registry;
};

TEST_F(WidgetControllerRegistryTest, AnotherKindUnderAnIdReplacesTheControllerOnce)
{
    const auto value = obtain<ValueController>(QStringLiteral("w1"));
    // The first fetch is only scheduled at registration, so pending events have to run before it
    // can be counted.
    tavrolo::testing::settleEvents();
    EXPECT_EQ(value->queriesRun, 1) << "registration schedules the first fetch";

    int created = 0;
    const auto progress = obtain<ProgressController>(QStringLiteral("w1"), &created);
    // `value` still holds the old controller here, so the count shows that it was closed on being
    // replaced, not on being destroyed.
    EXPECT_EQ(*closes, 1);
    EXPECT_EQ(created, 1);
    // Asking again for the same kind returns the same object, and the factory count stays at 1.
    EXPECT_EQ(obtain<ProgressController>(QStringLiteral("w1"), &created), progress);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(registry.size(), 1);

    EXPECT_EQ(getWidgetController<ProgressController>(QStringLiteral("w1"), registry), progress);
    // A lookup through a base class of the stored kind succeeds as well; the match need not be
    // exact.
    EXPECT_EQ(getWidgetController<ScriptedController>(QStringLiteral("w1"), registry), progress);
    // The two failures are kept apart: a known id with another kind is a wrong type, while an
    // unknown id is a missing service.
    EXPECT_THROW((void)getWidgetController<ValueController>(QStringLiteral("w1"), registry),
                 WrongWidgetControllerType);
    EXPECT_THROW((void)getWidgetController<ValueController>(QStringLiteral("w2"), registry),
                 runtime::ServiceNotFound);
}

TEST_F(WidgetControllerRegistryTest, UpdateWithoutRefetchChangesSettingsAndRunsNoQuery)
{
    const auto value = obtain<ValueController>(QStringLiteral("w1"));
    tavrolo::testing::settleEvents();
    ASSERT_EQ(value->queriesRun, 1);

    auto task = value->updateWidget(specWithTitle(QStringLiteral("w1"), QStringLiteral("HR")),
                                    {.refetch = false});
    EXPECT_EQ(value->spec.value().title(), QStringLiteral("HR"));
    EXPECT_EQ(value->title.value(), QStringLiteral("HR"));
    // Without a refetch there is nothing to wait for, so the task is complete as soon as the call
    // returns.
    EXPECT_TRUE(task.isReady());
    EXPECT_EQ(value->queriesRun, 1);

    auto refetch =
        value->updateWidget(specWithTitle(QStringLiteral("w1"), QStringLiteral("Power")));
    // The query is counted before the fetch waits on the clock, so the number rises without
    // advancing it. The bypass flag below is recorded at the same early point.
    EXPECT_EQ(value->queriesRun, 2);
    auto bypassing = value->fetchData({.bypassCache = true});
    EXPECT_TRUE(value->lastBypassCache);
}

// Whatever order two overlapping fetches end in, the newer one's answer stays and loading
// ends only with it.
TEST_F(WidgetControllerRegistryTest, OnlyTheNewestOverlappingFetchPublishes)
{
    struct Case
    {
        const char *name;
        std::chrono::milliseconds older;
        std::chrono::milliseconds newer;
    };

    const Case cases[] = {{"older ends last", 100ms, 10ms}, {"older ends first", 10ms, 100ms}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Made directly instead of through the registry, so no scheduled first fetch takes one of
        // the two scripted delays.
        const auto value = std::make_shared<ValueController>(
            specWithTitle(QStringLiteral("w"), QStringLiteral("Pace")), clock, closes);
        value->delays = {c.older, c.newer};
        auto older = value->fetchData();
        auto newer = value->fetchData();

        // Advances to the end of the shorter wait. With 100 and 10 ms the newer fetch has ended,
        // so the value is 2 and loading is over. With 10 and 100 ms the older one has ended, and
        // its answer 1 is discarded: the value stays 0 and loading goes on.
        clock->advance(std::min(c.older, c.newer));
        EXPECT_EQ(value->value.value(), c.newer < c.older ? 2 : 0);
        EXPECT_EQ(value->isLoading.value(), c.older < c.newer);
        // After 110 ms in total both waits are over, and both cases must agree on the newer
        // answer.
        clock->advance(100ms);
        EXPECT_EQ(value->value.value(), 2);
        EXPECT_FALSE(value->isLoading.value());
    }
}

TEST_F(WidgetControllerRegistryTest, AFetchEndingAfterItsControllerWasRemovedPublishesNothing)
{
    auto value = obtain<ValueController>(QStringLiteral("w1"));
    // Set before the pending events run, because the first fetch starts there and takes its delay
    // at once.
    value->delays = {50ms};
    tavrolo::testing::settleEvents();
    ASSERT_TRUE(value->isLoading.value());
    const QPointer<AbstractTavroloWidgetController> watched(value.get());
    // The test's own pointer has to go first. Otherwise removal from the registry would leave the
    // controller alive and the fetch would not outlive it.
    value.reset();
    registry.remove<AbstractTavroloWidgetController>(QStringLiteral("w1"));
    EXPECT_TRUE(watched.isNull());

    // The suspended fetch resumes here although its controller no longer exists, and it must end
    // without touching it.
    clock->advance(50ms);
    EXPECT_EQ(*closes, 1);
}

TEST_F(WidgetControllerRegistryTest, AControllerDeletedBeforeItsFirstUpdateNeverRunsIt)
{
    auto value = obtain<ValueController>(QStringLiteral("w1"));
    const QPointer<AbstractTavroloWidgetController> watched(value.get());
    value.reset();
    // No events have run since registration, so the first update is still pending when the
    // controller goes. Running them afterwards must not reach the deleted object.
    registry.remove<AbstractTavroloWidgetController>(QStringLiteral("w1"));
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(watched.isNull());
}

} // namespace
} // namespace tavrolo::widget_controllers
