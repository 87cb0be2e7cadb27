/*
 * Drives the palette controller step by step: filter() types, the manual clock ends the pause that
 * starts a search, and a gate decides when that search answers. Coroutines resume in later event
 * turns, so a test settles events after opening a gate and before looking at the list. Commands
 * write their names to m_runs when they run, and entry points keep the arguments they are opened
 * with. The registry and m_commands have to be in their final state before a palette is built from
 * them.
 */
#include "navigation/command_palette_controller.h"

#include "command_fakes.h"
#include "navigation/command_palette_rules.h"
#include "navigation_fakes.h"
#include "support/event_turns.h"
#include "support/fake_agent.h"
#include "support/log_capture.h"
#include "ui_kit/kit/overlay/surface_outcome.h"

#include <gtest/gtest.h>

namespace tavrolo::navigation {
namespace {

using Json = nlohmann::ordered_json;
using runtime::Milliseconds;

/// A search whose answers wait for a gate per query and can be made to fail.
struct GatedSearch
{
    // Held by the map, by the waiting coroutine and usually by the test, so it lives until the
    // last of them is done with it.
    struct Pending
    {
        std::shared_ptr<kit::SurfaceOutcome> gate = std::make_shared<kit::SurfaceOutcome>();
        std::vector<Json> hits;
        // Read after the gate opens, so a test may set it at any moment before resolving the gate.
        bool fail = false;
    };

    std::map<QString, std::shared_ptr<Pending>> pending;
    QStringList asked;

    // Answering a query again replaces its entry with one whose gate is closed. A search already
    // waiting keeps the entry it started with.
    std::shared_ptr<Pending> answer(const QString &query, std::vector<Json> hits)
    {
        auto entry = std::make_shared<Pending>();
        entry->hits = std::move(hits);
        pending[query] = entry;
        return entry;
    }

    // Static and given the entry by value, so the suspended coroutine owns what it needs and does
    // not reach back into the fake.
    static QCoro::Task<std::vector<Json>> wait(std::shared_ptr<Pending> entry)
    {
        co_await kit::awaitOutcome(entry->gate);
        if (entry->fail)
            throw std::runtime_error("database locked");
        // A copy: QCoro moves from a co_returned member, which would empty the fake.
        auto copy = entry->hits;
        co_return copy;
    }

    EntitySearch function()
    {
        // The lambda keeps a pointer to this fake, which must therefore outlive the palette using
        // it. The query is noted at the call, before any waiting, so `asked` shows when a search
        // starts rather than when it ends. A query nobody prepared gets an entry without hits
        // behind a closed gate and so stays pending.
        return [this](QString query) {
            asked << query;
            auto found = pending.find(query);
            auto entry = found != pending.end() ? found->second : answer(query, {});
            return wait(entry);
        };
    }
};

// The id is the same for every hit, so tests tell hits apart by type, which the palette shows
// capitalised: "running" becomes "Running".
Json trainingHit(const char *type)
{
    return Json{{"resultType", "training"}, {"id", "s1"}, {"type", type}};
}

class CommandPaletteControllerTest : public ::testing::Test
{
protected:
    CommandPaletteControllerTest()
    {
        // The assistant and its page are there, and the sessions' details open.
        tavrolo::testing::registerFakeAgent(runtime::ServiceRegistry::instance());
        m_services.navigation->setPageFactory(Page::agentChat, [] { return new QWidget; });
        for (const char *name : {"Create new dashboard", "Edit dashboard", "Manage tags"})
            m_commands.push_back(makeCommand({.name = QString::fromLatin1(name),
                                              .requiredPage = RequiredPage::home,
                                              .action = recordRun(name)}));
    }

    CommandAction recordRun(const char *name)
    {
        auto runs = m_runs;
        const QString text = QString::fromLatin1(name);
        // Owns its text and shares the run list, since a command may run from a timer long after
        // this call. The name is recorded when the action is called, not when its task is awaited.
        return [runs, text] {
            runs->push_back(text);
            return finished();
        };
    }

    static QCoro::Task<void> finished() { co_return; }

    // Takes m_commands as they stand now, so a test with its own commands replaces them first. The
    // null argument is the context widget; tests that depend on a window's width pass a widget of
    // their own.
    std::unique_ptr<CommandPaletteController> make()
    {
        return std::make_unique<CommandPaletteController>(m_commands,
                                                          m_search.function(),
                                                          nullptr,
                                                          runtime::ServiceRegistry::instance(),
                                                          m_services.clock);
    }

    // Declared first so that it is destroyed last, emptying the registry after the other members
    // are gone.
    testing::CommandServicesFixture m_services;
    std::shared_ptr<std::vector<QStringList>> m_openedSessions =
        testing::recordEntryPoint(entry_points::trainingSessionDetails);
    std::vector<CommandRef> m_commands;
    std::shared_ptr<QStringList> m_runs = std::make_shared<QStringList>();
    GatedSearch m_search;
    tavrolo::testing::LogCapture m_log;
};

TEST_F(CommandPaletteControllerTest,
       TheAssistantComesFirstAndTypingShowsMatchesAndHitsAfterThePause)
{
    auto palette = make();
    // The assistant's row and the three commands of the fixture.
    ASSERT_EQ(palette->shown().size(), 4u);
    EXPECT_EQ(palette->shown()[0]->name, QStringLiteral("Ask Tavrolo AI"));
    EXPECT_EQ(palette->shown()[0]->secondaryWidgets,
              std::vector<QString>{"Open AI chat to ask anything about your data"});

    const auto answer = m_search.answer("dash", {trainingHit("running")});
    palette->filter("d");
    m_services.clock->advance(Milliseconds(60));
    palette->filter("dash");
    // The second filter() restarts the 100 ms pause. By now 159 ms have passed since "d" but only
    // 99 since "dash", so nothing has been asked; one more millisecond starts the search for
    // "dash", and "d" is never searched.
    m_services.clock->advance(Milliseconds(99));
    EXPECT_TRUE(m_search.asked.isEmpty());
    m_services.clock->advance(Milliseconds(1));
    EXPECT_EQ(m_search.asked, QStringList{"dash"});
    // Nothing changes before the search is in.
    EXPECT_EQ(palette->shown().size(), 4u);

    // Moves the selection off the first row, so that finding it at 0 below shows that new results
    // reset it.
    palette->select(2);
    answer->gate->resolve();
    tavrolo::testing::settleEvents();
    // "Manage tags" does not contain "dash" and drops out. The assistant stays although its name
    // does not match either, and the hits come after the commands.
    EXPECT_EQ(testing::commandNames(palette->shown()),
              (QStringList{"Ask Tavrolo AI", "Create new dashboard", "Edit dashboard", "Running"}));
    EXPECT_EQ(palette->shown()[0]->secondaryWidgets, std::vector<QString>{"Ask: dash"});
    EXPECT_EQ(palette->selectedIndex(), 0);

    // With four rows, a step back from 0 lands on 3 and a step forward from there returns to 0.
    palette->moveSelection(-1);
    EXPECT_EQ(palette->selectedIndex(), 3);
    palette->moveSelection(1);
    EXPECT_EQ(palette->selectedIndex(), 0);

    // Clearing the text restores every command at once.
    palette->filter({});
    EXPECT_EQ(palette->shown().size(), 4u);
}

TEST_F(CommandPaletteControllerTest, OnlyTheNewestSearchIsShownWhateverOrderTheyFinishIn)
{
    auto palette = make();
    const auto older = m_search.answer("da", {trainingHit("older")});
    const auto newer = m_search.answer("dash", {trainingHit("newer")});
    // Each query gets its full pause, so both searches are running before either gate opens.
    palette->filter("da");
    m_services.clock->advance(Milliseconds(100));
    palette->filter("dash");
    m_services.clock->advance(Milliseconds(100));

    newer->gate->resolve();
    tavrolo::testing::settleEvents();
    // The older answer arrives last and must not replace the newer one. The hit is the last row,
    // so back() tells whose answer is shown.
    older->gate->resolve();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(palette->shown().back()->name, QStringLiteral("Newer"));
    EXPECT_EQ(palette->shown()[0]->secondaryWidgets, std::vector<QString>{"Ask: dash"});

    // A search still running when the text is cleared shows nothing either.
    const auto late = m_search.answer("tag", {trainingHit("late")});
    palette->filter("tag");
    m_services.clock->advance(Milliseconds(100));
    palette->filter({});
    late->gate->resolve();
    tavrolo::testing::settleEvents();
    // Applying the late answer would leave three rows: the assistant, "Manage tags" and "Late".
    // Four means the full list stayed.
    EXPECT_EQ(palette->shown().size(), 4u);
}

TEST_F(CommandPaletteControllerTest, AFailingSearchIsLoggedAndTheListKept)
{
    auto palette = make();
    const auto failing = m_search.answer("tags", {});
    failing->fail = true;
    palette->filter("tags");
    m_services.clock->advance(Milliseconds(100));
    failing->gate->resolve();
    tavrolo::testing::settleEvents();
    // An empty answer would have cut the list to the assistant and "Manage tags", so four rows
    // tell a failure from a search without hits.
    EXPECT_EQ(palette->shown().size(), 4u);
    EXPECT_EQ(m_log.messages(logging::LogLevel::Error),
              QStringList{QString::fromLatin1(CommandPaletteController::searchFailedLog)});
}

TEST_F(CommandPaletteControllerTest, ACommandOfAnotherPageSwitchesThereAndRunsAfter100Ms)
{
    auto palette = make();
    int closes = 0;
    palette->onClose = [&closes] { ++closes; };
    // Leaves the home page, which is index 0 and the page the fixture's commands require.
    m_services.navigation->handleScreenChanged(5);
    // Row 0 is the assistant, so the commands start at 1.
    palette->select(1);
    palette->executeSelected();
    // The palette closes and the page changes within executeSelected() itself; only the command
    // waits for the clock.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(m_services.navigation->selectedIndex(), 0);
    EXPECT_TRUE(m_runs->isEmpty());
    m_services.clock->advance(Milliseconds(99));
    EXPECT_TRUE(m_runs->isEmpty());
    m_services.clock->advance(Milliseconds(1));
    EXPECT_EQ(*m_runs, QStringList{"Create new dashboard"});

    // Already on its page it runs at once.
    auto again = make();
    again->select(2);
    again->executeSelected();
    // The clock has not moved since executeSelected(), so the second run cannot have come from the
    // 100 ms timer.
    EXPECT_EQ(m_runs->size(), 2);
}

TEST_F(CommandPaletteControllerTest, TheSettingsOpenForASettingsCommandWhichRunsLater)
{
    testing::FakeNavigator navigator{QSizeF(1280, 800)};
    const auto settingsOpened = testing::recordEntryPoint(entry_points::settingsNavigation);
    // Replaced before make(), which leaves the assistant at row 0 and this command at row 1.
    m_commands = {makeCommand({.name = "Refresh settings",
                               .requiredPage = RequiredPage::settings,
                               .action = recordRun("Refresh settings")})};
    auto palette = make();
    palette->select(1);
    palette->executeSelected();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(settingsOpened->size(), 1u);
    // The settings have opened by now, yet the command still waits for the clock.
    EXPECT_TRUE(m_runs->isEmpty());
    m_services.clock->advance(Milliseconds(100));
    EXPECT_EQ(*m_runs, QStringList{"Refresh settings"});
    // Settings open through their entry point and not as a page of the main navigation, so the
    // selected page stays where it was.
    EXPECT_EQ(m_services.navigation->selectedIndex(), 0);
}

TEST_F(CommandPaletteControllerTest, AHitOpensItsDetailsWithoutTakingABackStep)
{
    testing::FakeNavigator navigator{QSizeF(1280, 800)};
    // One page is on the stack from the start, so a count of one at the end shows that the hit
    // left the stack as it found it.
    navigator.push(new QWidget());
    const auto opened = m_openedSessions;
    const auto answer = m_search.answer("run", {trainingHit("running")});
    auto palette = make();
    palette->filter("run");
    m_services.clock->advance(Milliseconds(100));
    answer->gate->resolve();
    tavrolo::testing::settleEvents();
    // No command name contains "run", so the list is the assistant at 0 and the hit at 1.
    palette->select(1);
    palette->executeSelected();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(*opened, std::vector<QStringList>{QStringList{QStringLiteral("s1")}});
    EXPECT_EQ(navigator.pages.size(), 1u);
}

TEST_F(CommandPaletteControllerTest, TheAssistantOpensTheTabOnANarrowWindowAndAChatOnAWideOne)
{
    testing::FakeNavigator navigator{QSizeF(1280, 800)};
    navigator.push(new QWidget());
    const auto chats = testing::recordEntryPoint(entry_points::agentChat);
    QWidget wide;
    wide.resize(1280, 800);
    // The action is called directly, without a palette, so the outcome depends on the widget's
    // width and the registry alone. Both windows are 800 high, which rules out the height as the
    // deciding side.
    runtime::fireAndForget(
        makeAskAiCommand("how fit am I", &wide, runtime::ServiceRegistry::instance())->action());
    tavrolo::testing::settleEvents();
    EXPECT_EQ(*chats, std::vector<QStringList>{QStringList{QStringLiteral("how fit am I")}});

    QWidget narrow;
    narrow.resize(600, 800);
    runtime::fireAndForget(
        makeAskAiCommand({}, &narrow, runtime::ServiceRegistry::instance())->action());
    tavrolo::testing::settleEvents();
    // The narrow window selects the chat page in the main navigation. The entry point keeps its
    // single call from the wide window, and nothing is pushed.
    EXPECT_EQ(m_services.navigation->selectedIndex(), 1);
    EXPECT_EQ(chats->size(), 1u);
    EXPECT_EQ(navigator.pages.size(), 1u);
}

TEST_F(CommandPaletteControllerTest, WhatIsAbsentIsNotOffered)
{
    auto &registry = runtime::ServiceRegistry::instance();
    // One hit of each kind, since each kind depends on an entry point of its own.
    const Json hits[] = {trainingHit("running"),
                         Json{{"resultType", "sleep"}, {"id", "n1"}},
                         Json{{"resultType", "activity"}, {"date", "2025-03-04"}}};
    // Gives the names shown before typing, then "|", then those shown once the search is in. A new
    // palette is built each time, so it sees the registry as it is at that moment.
    const auto shownFor = [this, &hits](QWidget *context) {
        // Prepared anew for each round, because the gate of the previous round is already open.
        const auto answer = m_search.answer("zz", {hits[0], hits[1], hits[2]});
        CommandPaletteController palette(m_commands,
                                         m_search.function(),
                                         context,
                                         runtime::ServiceRegistry::instance(),
                                         m_services.clock);
        QStringList names = testing::commandNames(palette.shown());
        // No command name contains "zz", so only the assistant and hits can follow the "|".
        palette.filter("zz");
        m_services.clock->advance(Milliseconds(100));
        answer->gate->resolve();
        tavrolo::testing::settleEvents();
        names << QStringLiteral("|") << testing::commandNames(palette.shown());
        return names;
    };
    const QStringList fresh{"Create new dashboard", "Edit dashboard", "Manage tags"};
    QWidget wide;
    wide.resize(1280, 800);

    // With the assistant, its page and the sessions' details (set up by the fixture); the
    // nights' and days' details are not there.
    EXPECT_EQ(shownFor(nullptr),
              QStringList() << "Ask Tavrolo AI" << fresh << "|"
                            << "Ask Tavrolo AI"
                            << "Running");
    // A wide window opens a chat through its entry point, which is absent.
    EXPECT_EQ(shownFor(&wide),
              QStringList() << fresh << "|"
                            << "Running");
    // The recorded calls are ignored here; what counts is that the entry points exist. None is
    // added for the days' details, so the activity hit stays hidden in every round.
    testing::recordEntryPoint(entry_points::agentChat);
    testing::recordEntryPoint(entry_points::sleepDetails);
    EXPECT_EQ(shownFor(&wide),
              QStringList() << "Ask Tavrolo AI" << fresh << "|"
                            << "Ask Tavrolo AI"
                            << "Running"
                            << "Sleep session");
    // Without the assistant, no "Ask Tavrolo AI" however the rest stands; without the sessions'
    // details no session hit.
    registry.remove<agent::Agent>();
    registry.remove<CommandEntryPoint>(QString::fromLatin1(entry_points::trainingSessionDetails));
    EXPECT_EQ(shownFor(&wide),
              QStringList() << fresh << "|"
                            << "Sleep session");
    // The chat page is still there, but without the agent it does not bring the assistant's row
    // back.
    EXPECT_EQ(shownFor(nullptr),
              QStringList() << fresh << "|"
                            << "Sleep session");
}

} // namespace
} // namespace tavrolo::navigation
