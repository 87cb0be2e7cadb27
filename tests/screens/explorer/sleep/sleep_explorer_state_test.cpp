/*
 * Checks how SleepExplorerState lists nights, adds the newest one by itself after the first load,
 * and handles adds, removals, sorting and open months. Constructing the state starts the first
 * load, and start() then pumps events, so it returns a loaded state unless a gate is held. Tests
 * about the middle of a read hold a gate, act, release it and settle before they look at the
 * result.
 */
#include "screens/explorer/sleep/sleep_explorer_state.h"

#include "support/await_task.h"
#include "tests/screens/explorer/sleep/sleep_explorer_fakes.h"
#include "ui_kit/kit_core/color_utils.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tavrolo::explorer {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;
using testing::FakeSleepSources;
using testing::searchNight;
using testing::settleEvents;
using testing::workbenchNight;

class SleepExplorerStateTest : public ::testing::Test
{
protected:
    // Three listed nights in two months, and two that are never listed.
    void SetUp() override
    {
        // The order is mixed on purpose. The two newest entries, "nap" of 20 March with type
        // "rest" and "i" of 18 March from "intervals", are the ones left out, so the newest listed
        // night is "o" of 15 March.
        m_fake.nights = {
            searchNight(QStringLiteral("p"), QStringLiteral("polar"), DateTime::local(2024, 3, 10)),
            searchNight(QStringLiteral("nap"),
                        QStringLiteral("oura"),
                        DateTime::local(2024, 3, 20),
                        QStringLiteral("rest")),
            searchNight(QStringLiteral("o"),
                        QStringLiteral("oura"),
                        DateTime::local(2024, 3, 15),
                        QStringLiteral("long_sleep")),
            searchNight(
                QStringLiteral("i"), QStringLiteral("intervals"), DateTime::local(2024, 3, 18)),
            searchNight(QStringLiteral("g"), QStringLiteral("garmin"), DateTime::local(2024, 2, 2)),
        };
        for (const auto &[id, integration] :
             {std::pair{"p", "polar"}, std::pair{"o", "oura"}, std::pair{"g", "garmin"}})
            m_fake.records[QString::fromLatin1(id)] = {
                workbenchNight(QString::fromLatin1(id), QString::fromLatin1(integration))};
    }

    // With a gate held, the returned state is still in its first load.
    std::unique_ptr<SleepExplorerState> start()
    {
        auto state = std::make_unique<SleepExplorerState>(m_fake.sources());
        settleEvents();
        return state;
    }

    static QStringList listedIds(const SleepExplorerState &state)
    {
        QStringList ids;
        for (const auto &night : state.sleepSessions())
            ids << night.id;
        return ids;
    }

    static QStringList monthKeys(const SleepExplorerState &state)
    {
        QStringList keys;
        for (const auto &group : state.sessionsByMonth())
            keys << group.first;
        return keys;
    }

    static QStringList workbenchIds(const SleepExplorerState &state)
    {
        QStringList ids;
        for (const auto &night : state.workbenchSleeps())
            ids << night.id;
        return ids;
    }

    FakeSleepSources m_fake;
};

TEST_F(SleepExplorerStateTest, FirstLoadListsAllowedNightsNewestFirstAndAutoAddsTheNewest)
{
    const auto state = start();

    EXPECT_EQ(listedIds(*state),
              (QStringList{QStringLiteral("o"), QStringLiteral("p"), QStringLiteral("g")}));
    EXPECT_EQ(monthKeys(*state),
              (QStringList{QStringLiteral("2024-03"), QStringLiteral("2024-02")}));
    EXPECT_EQ(workbenchIds(*state), QStringList{QStringLiteral("o")});
    EXPECT_EQ(state->expandedMonths(), QSet<QString>{QStringLiteral("2024-03")});
    // The colour is computed from the id alone, so the expected value can be built here without
    // the state.
    EXPECT_EQ(state->getColorForSleep(QStringLiteral("o")), kit_core::generateSeededColor(u"o"));
    EXPECT_FALSE(state->isLoading());
    EXPECT_FALSE(state->autoAddPending());

    // Later loads only refresh the list.
    state->removeFromWorkbench(QStringLiteral("o"));
    awaitTask(state->loadSleepSessions());
    EXPECT_TRUE(state->workbenchSleeps().empty());
}

TEST_F(SleepExplorerStateTest, LoadsDuringALoadJoinItAndReadOnce)
{
    // The gate has to be held before start(), because the constructor's own load reads the nights.
    m_fake.nightGate.hold();
    const auto state = start();
    ASSERT_TRUE(state->isLoading());

    bool firstDone = false;
    bool secondDone = false;
    // The closure is a named local because its coroutine reaches the captures through it after
    // being suspended; a temporary closure would be gone by then.
    auto first = [&]() -> QCoro::Task<void> {
        co_await state->loadSleepSessions();
        firstDone = true;
    };
    auto second = [&]() -> QCoro::Task<void> {
        co_await state->loadSleepSessions();
        secondDone = true;
    };
    auto firstTask = first();
    auto secondTask = second();
    settleEvents();
    EXPECT_FALSE(firstDone);
    EXPECT_FALSE(secondDone);

    m_fake.nightGate.release();
    settleEvents();
    EXPECT_TRUE(firstDone);
    EXPECT_TRUE(secondDone);
    // The constructor's load and the two calls made during it share one read.
    EXPECT_EQ(m_fake.nightReads, 1);
    EXPECT_FALSE(state->isLoading());

    // Joining ends with the load: a call made after it reads again.
    awaitTask(state->loadSleepSessions());
    EXPECT_EQ(m_fake.nightReads, 2);
}

// The nights are already listed here and only the record read of the automatic add is waiting.
// Clearing an empty workbench still counts as a user change, so the add is dropped when its read
// ends, and its month is not opened either.
TEST_F(SleepExplorerStateTest, AUserChangeWhileTheFirstLoadRunsPreventsTheAutoAdd)
{
    m_fake.workbenchGate.hold();
    const auto state = start();
    state->clearWorkbench();
    m_fake.workbenchGate.release();
    settleEvents();

    EXPECT_TRUE(state->workbenchSleeps().empty());
    EXPECT_TRUE(state->expandedMonths().isEmpty());
}

TEST_F(SleepExplorerStateTest, WithAscendingSortTheAutoAddStillTakesTheNewestNight)
{
    m_fake.nightGate.hold();
    const auto state = start();
    // The order changes before the nights arrive, so the first list is already ascending: 2
    // February, 10 March, 15 March. The night to add is then the last one and not the first.
    state->toggleSortOrder();
    m_fake.nightGate.release();
    settleEvents();

    EXPECT_EQ(listedIds(*state),
              (QStringList{QStringLiteral("g"), QStringLiteral("p"), QStringLiteral("o")}));
    EXPECT_EQ(workbenchIds(*state), QStringList{QStringLiteral("o")});

    state->toggleSortOrder();
    EXPECT_EQ(monthKeys(*state),
              (QStringList{QStringLiteral("2024-03"), QStringLiteral("2024-02")}));
}

TEST_F(SleepExplorerStateTest, WithoutNightsTheAutoAddWaitsForALoadThatFindsSome)
{
    // Empties the fake but keeps the nights, so the same set can be found by the second load.
    auto nights = std::exchange(m_fake.nights, {});
    const auto state = start();
    EXPECT_TRUE(state->sessionsByMonth().empty());
    // A load that finds nothing does not use up the automatic add.
    EXPECT_TRUE(state->autoAddPending());

    m_fake.nights = std::move(nights);
    awaitTask(state->loadSleepSessions());
    EXPECT_EQ(workbenchIds(*state), QStringList{QStringLiteral("o")});
}

TEST_F(SleepExplorerStateTest, AddsAreCheckedAfterTheirReadAndColoursFollowTheId)
{
    const auto state = start();
    state->clearWorkbench();
    // The spy starts after clearWorkbench(), so only the adds below are counted.
    QSignalSpy changes(state.get(), &SleepExplorerState::changed);

    m_fake.workbenchGate.hold();
    auto firstAdd = state->addToWorkbench(QStringLiteral("g"));
    // Neither read has finished when the second add starts, so a duplicate check made only before
    // the read would let "g" in twice. One night, one colour and one signal show that the second
    // add ended without effect.
    auto secondAdd = state->addToWorkbench(QStringLiteral("g"));
    m_fake.workbenchGate.release();
    settleEvents();
    EXPECT_EQ(workbenchIds(*state), QStringList{QStringLiteral("g")});
    EXPECT_EQ(state->sleepColors().size(), 1);
    EXPECT_EQ(changes.count(), 1);

    const auto colour = state->getColorForSleep(QStringLiteral("g"));
    state->removeFromWorkbench(QStringLiteral("g"));
    // The colour goes with the night, and adding the night again gives the same colour.
    EXPECT_FALSE(state->getColorForSleep(QStringLiteral("g")));
    awaitTask(state->addToWorkbench(QStringLiteral("g")));
    EXPECT_EQ(state->getColorForSleep(QStringLiteral("g")), colour);

    changes.clear();
    // The fake returns no record for this id, so the add changes nothing and sends no signal.
    awaitTask(state->addToWorkbench(QStringLiteral("nowhere")));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(workbenchIds(*state), QStringList{QStringLiteral("g")});
}

TEST_F(SleepExplorerStateTest, AfterDisposeAPendingAddChangesAndNotifiesNothing)
{
    const auto state = start();
    QSignalSpy changes(state.get(), &SleepExplorerState::changed);
    m_fake.workbenchGate.hold();
    auto add = state->addToWorkbench(QStringLiteral("p"));
    // The add is waiting at the gate when the state is disposed. Its read still completes after
    // the release, but only "o" from the first load stays on the workbench.
    state->dispose();
    m_fake.workbenchGate.release();
    settleEvents();

    EXPECT_EQ(workbenchIds(*state), QStringList{QStringLiteral("o")});
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(SleepExplorerStateTest, MonthsOpenCloseAndExpandToEveryMonth)
{
    const auto state = start();
    // The automatic add opened this month, so the toggle closes it.
    state->toggleMonth(QStringLiteral("2024-03"));
    EXPECT_TRUE(state->expandedMonths().isEmpty());
    state->expandAllMonths();
    EXPECT_EQ(state->expandedMonths(),
              (QSet<QString>{QStringLiteral("2024-03"), QStringLiteral("2024-02")}));
    state->collapseAllMonths();
    EXPECT_TRUE(state->expandedMonths().isEmpty());
}

TEST(SleepMonthKeyTest, PadsTheMonth)
{
    EXPECT_EQ(sleepMonthKey(DateTime::local(2024, 3, 3)), u"2024-03");
    // The last minute of the year stays in its local month and does not slip into January.
    EXPECT_EQ(sleepMonthKey(DateTime::local(2023, 12, 31, 23, 59)), u"2023-12");
}

} // namespace
} // namespace tavrolo::explorer
