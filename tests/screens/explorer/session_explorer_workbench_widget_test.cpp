/*
 * Runs the explorer's workbench screen over three stored rides and a clock that moves when a test
 * advances it. A tick goes into toggleSessionSelection, waits out the sync delay, and then changes
 * the workbench in SessionExplorerState, which the screen shows as a section with a map and a
 * graph. Tests therefore call passSyncDelay first and then poll with workbenchBecomes, since the
 * sessions are read off the UI thread. Other tests feed the list through a race result watch or a
 * blocked worker pool, and the last one draws the screen in both themes.
 */
#include "screens/explorer/training/session_explorer_workbench_widget.h"

#include "data/database/devices_table.h"
#include "data/database/tavrolo_database.h"
#include "data/database/training_sessions_table.h"
#include "explorer_fakes.h"
#include "features/training/data/save_session.h"
#include "features/training/race/race_results_repository.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "screens/explorer/training/session_explorer_state.h"
#include "screens/training/details_view/session_map_header.h"
#include "support/await_task.h"
#include "support/busy_workers.h"
#include "support/screenshots.h"
#include "support/temp_app_folder.h"
#include "support/window_shots.h"
#include "tests/features/training/data/session_rows.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/maps/generated_tile_provider.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace tavrolo::explorer {
namespace {

using metric_query::MetricQueryParameters;
using metric_query::Row;
using metric_query::Rows;
using tavrolo::testing::awaitTask;
using testing::settle;

// The stored sessions as the explorer list shows them: id and start time.
QCoro::Task<Rows> listedStoredSessions(database::TavroloDatabase &database, MetricQueryParameters)
{
    // The query's parameters are ignored: every stored session is listed, whatever range or filter
    // the screen asks for.
    const auto sessions = co_await database.select(database::TrainingSessionsTable{});
    Rows rows;
    for (const auto &session : sessions)
        rows.push_back(Row{{"id", session.id}, {"start_time", *session.startTime}});
    co_return rows;
}

// Answers with an empty hash, so the workbench sessions come without samples and the tests rest on
// ids, panels and counts.
QCoro::Task<QHash<QString, training::VariableSamples>> noWorkbenchSamples(QStringList)
{
    co_return {};
}

// Race results the test hands out through the watch it gave the screen.
class HandedRaceResults final : public race::RaceResultsRepository
{
public:
    // The using-declaration gives publish public access here, so a test can push results as the
    // repository would.
    class Watch final : public race::RaceResultsWatch
    {
    public:
        using RaceResultsWatch::publish;
    };

    std::unique_ptr<race::RaceResultsWatch> watchAll() override
    {
        auto made = std::make_unique<Watch>();
        // Noted before the return hands ownership to the screen. A further call would replace it,
        // so the pointer refers to the latest watch made.
        watch = made.get();
        return made;
    }

    QCoro::Task<void> upsert(race::RaceResult) override { co_return; }

    QCoro::Task<void> deleteResult(QString) override { co_return; }

    // Does not own the watch and turns null once its owner deletes it, so a non-null value means
    // that a screen asked for the watch and still holds it.
    QPointer<Watch> watch;
};

// The race markers of the list's rows, the newest first; the date cell carries the marker.
QStringList raceMarkers(const QTableView &view)
{
    QStringList labels;
    // A row without a marker gives an empty string, so the result has one entry per row and an
    // entry's position tells which session is marked.
    for (int row = 0; row < view.model()->rowCount(); ++row)
        labels << view.model()->index(row, 1).data(Qt::ToolTipRole).toString();
    return labels;
}

// The race result of ten kilometres linked to the session.
race::RaceResult linkedRace(const QString &sessionId)
{
    race::RaceResult result;
    result.id = QStringLiteral("race-1");
    result.distanceMeters = 10000;
    result.linkedSessionId = sessionId;
    return result;
}

// Builds a full screen for each test, with three rides already stored and listed. Tests that need
// other services in the registry add them and build a second screen on the same state.
class WorkbenchScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SessionExplorerHooks hooks;
        hooks.metricQuery = [this](MetricQueryParameters parameters) {
            return listedStoredSessions(m_database, std::move(parameters));
        };
        // Refuses every batch. The lambda captures nothing, so it can be a coroutine itself
        // without depending on its closure staying alive.
        hooks.confirmBatchAdd = [](QObject *, QString, int) -> QCoro::Task<bool> {
            co_return false;
        };
        hooks.notice = [](QObject *, QString, ExplorerNoticeKind) {};
        hooks.openDetails = [](const training::TrainingSession &, QString) {};
        hooks.themeDatePattern = [] { return std::optional<QString>(); };
        hooks.sessionSamples = [](QStringList ids, QStringList) { return noWorkbenchSamples(ids); };
        hooks.deleteSession = [this](QString id) {
            return training::deleteTrainingSession(m_database, m_registry, std::move(id));
        };
        hooks.removeTag = [](QString) -> QCoro::Task<void> { co_return; };
        // The maps draw offline tiles: no test reaches the network.
        m_registry.put(std::make_shared<training_details_view::SessionMapTiles>(
            training_details_view::SessionMapTiles{
                [] { return new maps::GeneratedTileProvider; }}));
        // Stores ride-0 to ride-2, each starting 7200 after the one before. The list shows the
        // newest first, so its rows are ride-2, ride-1, ride-0.
        for (int i = 0; i < 3; ++i) {
            const QByteArray id = "ride-" + QByteArray::number(i);
            auto row = training::testrows::sessionRow(id.constData(), i * 7200, i * 7200 + 3600);
            database::DeviceEntity placeholder;
            placeholder.id = row.deviceId;
            // The rides may share a device id, so a placeholder that is already stored is skipped
            // rather than refused.
            awaitTask(m_database.insert(placeholder, database::InsertMode::InsertOrIgnore));
            awaitTask(m_database.insert(row));
        }
        m_state = std::make_unique<SessionExplorerState>(m_database, m_registry, hooks);
        // The list is loaded before the screen is built, so the tests start from a filled state.
        awaitTask(m_state->loadTrainingSessions());
        settle();
        m_screen = std::make_unique<SessionExplorerWorkbenchWidget>(*m_state, m_registry, m_clock);
        // At this width the workbench section gets 1280 - 32 = 1248 pixels, well over the 900 up
        // to which map and graph are stacked.
        m_screen->resize(1280, 1400);
        m_screen->show();
        settle();
    }

    void TearDown() override
    {
        // The screen refers to the state, so it has to go before the state is disposed.
        m_screen.reset();
        m_state->dispose();
    }

    // Lets the pending sync fire and its reads finish.
    void passSyncDelay(runtime::Milliseconds by = workbenchSyncDelay)
    {
        // The delay passes when the clock is moved, not by waiting. The rounds after it let the
        // sync start and the results of its reads come back to the screen.
        m_clock->advance(by);
        for (int i = 0; i < 20; ++i)
            settle();
    }

    // The workbench reads its sessions off the UI thread: wait for them to arrive.
    bool workbenchBecomes(const QStringList &expected)
    {
        // Returns at once if the ids already match. A test that expects nothing to change must
        // therefore let the sync delay pass before it asks.
        return QTest::qWaitFor([&] { return workbenchIds() == expected; }, 3000);
    }

    QStringList workbenchIds() const
    {
        QStringList ids;
        for (const auto &session : m_state->workbenchSessions())
            ids << session.id;
        return ids;
    }

    // Finds hidden widgets too, at any depth. A null result means that the widget does not exist,
    // which is a different thing from isVisible being false.
    QWidget *named(const QString &name) const { return m_screen->findChild<QWidget *>(name); }

    // The button of a view toggle: "explorer-map-toggle" or "explorer-graph-toggle".
    kit::TavroloIconButton *toggleButton(const QString &toggle, const char *button) const
    {
        // Looks inside the given toggle, so a button of the same name in the other toggle is not
        // picked up. A missing toggle gives null, just like a missing button.
        auto *holder = named(toggle);
        return holder ? holder->findChild<kit::TavroloIconButton *>(QString::fromLatin1(button))
                      : nullptr;
    }

    tavrolo::testing::TempAppFolder m_folder;
    database::TavroloDatabase m_database;
    runtime::ServiceRegistry m_registry;
    // Shared with the screens, so advancing it here moves the time they wait on.
    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>();
    std::unique_ptr<SessionExplorerState> m_state;
    // Declared after the state it refers to, so it is also destroyed before it.
    std::unique_ptr<SessionExplorerWorkbenchWidget> m_screen;
};

TEST_F(WorkbenchScreenTest, ATickReachesTheWorkbenchAfterTheDelayAndShrinksTheList)
{
    auto *list = named(QStringLiteral("explorer-list-section"));
    ASSERT_NE(list, nullptr);
    // With an empty workbench the list has the page to itself and may be 720 to 1000 high; once a
    // session is on the workbench this drops to 300 to 600.
    EXPECT_EQ(list->minimumHeight(), 720);
    EXPECT_EQ(list->maximumHeight(), 1000);

    m_screen->toggleSessionSelection(QStringLiteral("ride-1"));
    // Checks both sides of the limit: after 119 milliseconds nothing has happened, and one more,
    // 120 in all, starts the sync.
    passSyncDelay(runtime::Milliseconds(119));
    EXPECT_TRUE(workbenchIds().isEmpty());
    passSyncDelay(runtime::Milliseconds(1));
    EXPECT_TRUE(workbenchBecomes(QStringList{QStringLiteral("ride-1")}))
        << workbenchIds().join(u',').toStdString();
    EXPECT_TRUE(named(QStringLiteral("explorer-workbench-section"))->isVisible());
    EXPECT_EQ(list->minimumHeight(), 300);
    EXPECT_EQ(list->maximumHeight(), 600);

    // A second tick joins in ticking order.
    m_screen->toggleSessionSelection(QStringLiteral("ride-0"));
    passSyncDelay();
    // The session ticked first stays first, although ride-0 is the older one.
    EXPECT_TRUE(workbenchBecomes((QStringList{QStringLiteral("ride-1"), QStringLiteral("ride-0")})))
        << workbenchIds().join(u',').toStdString();
}

TEST_F(WorkbenchScreenTest, ATickUndoneWithinTheDelayRunsOneSyncThatChangesNothing)
{
    m_screen->toggleSessionSelection(QStringLiteral("ride-2"));
    passSyncDelay();
    ASSERT_TRUE(workbenchBecomes({QStringLiteral("ride-2")}));
    // Attached after the first sync, so it counts just what the undone tick causes.
    QSignalSpy notified(m_state.get(), &SessionExplorerState::changed);
    m_screen->toggleSessionSelection(QStringLiteral("ride-0"));
    // Stops halfway through the delay, so the second toggle arrives while the first is still
    // pending.
    passSyncDelay(runtime::Milliseconds(60));
    m_screen->toggleSessionSelection(QStringLiteral("ride-0"));
    passSyncDelay();
    // By the time the sync runs, the ticks are ride-2 alone again, which is what the workbench
    // holds, so the state must not notify.
    EXPECT_EQ(notified.count(), 0);
    EXPECT_TRUE(workbenchBecomes(QStringList{QStringLiteral("ride-2")}))
        << workbenchIds().join(u',').toStdString();
}

TEST_F(WorkbenchScreenTest, TheTicksOwnTheWorkbenchAndClearingItClearsThem)
{
    m_screen->toggleSessionSelection(QStringLiteral("ride-0"));
    passSyncDelay();
    ASSERT_TRUE(workbenchBecomes({QStringLiteral("ride-0")}));
    // Added from the row menu, not ticked: the next sync takes it away again.
    awaitTask(m_state->addToWorkbenchById(QStringLiteral("ride-2")));
    // The sync makes the workbench equal to the ticks, not just adds to it: ride-0 and ride-1
    // stay, and the unticked ride-2 goes.
    m_screen->toggleSessionSelection(QStringLiteral("ride-1"));
    passSyncDelay();
    EXPECT_TRUE(workbenchBecomes((QStringList{QStringLiteral("ride-0"), QStringLiteral("ride-1")})))
        << workbenchIds().join(u',').toStdString();

    // Unticking every tick clears the whole workbench, a menu-added session too.
    awaitTask(m_state->addToWorkbenchById(QStringLiteral("ride-2")));
    ASSERT_EQ(workbenchIds().size(), 3);
    // Both unticks fall within one delay, so the sync meets an empty selection rather than passing
    // through a single tick.
    m_screen->toggleSessionSelection(QStringLiteral("ride-0"));
    m_screen->toggleSessionSelection(QStringLiteral("ride-1"));
    passSyncDelay();
    EXPECT_TRUE(workbenchIds().isEmpty());
    // The section is still there but hidden, which is why this asks for visibility and not for
    // null.
    EXPECT_FALSE(named(QStringLiteral("explorer-workbench-section"))->isVisible());

    // "Clear workbench" drops the ticks and a pending sync; a new tick starts afresh.
    m_screen->toggleSessionSelection(QStringLiteral("ride-0"));
    passSyncDelay();
    ASSERT_TRUE(workbenchBecomes({QStringLiteral("ride-0")}));
    // Left pending on purpose: the clock is not moved before the click, so ride-1 would turn up
    // after the next delay if clearing did not cancel it.
    m_screen->toggleSessionSelection(QStringLiteral("ride-1"));
    auto *clear = named(QStringLiteral("explorer-clear-workbench"));
    ASSERT_NE(clear, nullptr);
    QTest::mouseClick(clear, Qt::LeftButton);
    passSyncDelay();
    EXPECT_TRUE(workbenchIds().isEmpty());
    EXPECT_TRUE(m_screen->selectedSessionIds().isEmpty());
    m_screen->toggleSessionSelection(QStringLiteral("ride-2"));
    passSyncDelay();
    EXPECT_TRUE(workbenchBecomes(QStringList{QStringLiteral("ride-2")}))
        << workbenchIds().join(u',').toStdString();
}

TEST_F(WorkbenchScreenTest, MapAndGraphStackUpToNineHundredPixelsAndCollapseToAStrip)
{
    m_screen->toggleSessionSelection(QStringLiteral("ride-0"));
    passSyncDelay();
    ASSERT_TRUE(workbenchBecomes({QStringLiteral("ride-0")}));
    auto *section = named(QStringLiteral("explorer-workbench-section"));
    ASSERT_NE(section, nullptr);
    // The section is the screen's width less the column's margins of 16 on each side.
    const auto layoutAt = [&](int sectionWidth) {
        // Adds both margins back: a section of 900 needs a screen of 932.
        m_screen->resize(sectionWidth + 32, 1400);
        settle();
        const auto *map = named(QStringLiteral("explorer-map-panel"));
        const auto *graph = named(QStringLiteral("explorer-graph-panel"));
        EXPECT_EQ(section->width(), sectionWidth);
        // Panels with the same top edge lie side by side. A missing panel also reads as "stacked",
        // so the 901 case proves that both exist.
        return map && graph && map->geometry().top() == graph->geometry().top() ? "side by side"
                                                                                : "stacked";
    };
    EXPECT_STREQ(layoutAt(900), "stacked");
    EXPECT_STREQ(layoutAt(901), "side by side");
    // Going back to 900 checks that the layout also changes when the screen shrinks, not just when
    // it grows.
    EXPECT_STREQ(layoutAt(900), "stacked");

    auto *collapse = toggleButton(QStringLiteral("explorer-map-toggle"), "explorer-view-collapse");
    ASSERT_NE(collapse, nullptr);
    EXPECT_EQ(collapse->toolTip(), QStringLiteral("Collapse"));
    QTest::mouseClick(collapse, Qt::LeftButton);
    settle();
    EXPECT_TRUE(m_state->isMapCollapsed.value());
    auto *strip = named(QStringLiteral("explorer-map-panel"));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->height(), collapsedStripHeight);
    // The map is gone while its panel is a strip, not just hidden, since the lookup would find a
    // hidden one.
    EXPECT_EQ(named(QStringLiteral("explorer-workbench-map")), nullptr);

    auto *maximize =
        toggleButton(QStringLiteral("explorer-map-toggle"), "explorer-view-fullscreen");
    ASSERT_NE(maximize, nullptr);
    EXPECT_EQ(maximize->toolTip(), QStringLiteral("Maximize"));
    QTest::mouseClick(maximize, Qt::LeftButton);
    settle();
    EXPECT_TRUE(m_screen->isMapFullscreen());
    // Maximizing a collapsed map opens it as well, so the two flags must not stay set together.
    EXPECT_FALSE(m_state->isMapCollapsed.value());
    EXPECT_NE(named(QStringLiteral("explorer-workbench-map")), nullptr);
    EXPECT_EQ(named(QStringLiteral("explorer-graph-panel")), nullptr);
    // Fetched again after the change instead of reusing the earlier pointer; the same button name
    // now carries the tooltip of the opposite action.
    auto *minimize =
        toggleButton(QStringLiteral("explorer-map-toggle"), "explorer-view-fullscreen");
    ASSERT_NE(minimize, nullptr);
    EXPECT_EQ(minimize->toolTip(), QStringLiteral("Minimize"));
    QTest::mouseClick(minimize, Qt::LeftButton);
    settle();
    EXPECT_FALSE(m_screen->isMapFullscreen());
    EXPECT_NE(named(QStringLiteral("explorer-graph-panel")), nullptr);
}

TEST_F(WorkbenchScreenTest, TheGraphOfTheTagsColumnIsRefusedWithANotice)
{
    // Neither column can be drawn as a graph, so both must end in the same notice.
    for (const auto *column : {"tags", "position_samples"}) {
        m_screen->showColumnGraph(QString::fromLatin1(column));
        settle();
        QStringList toasts;
        for (const auto *label :
             m_screen->window()->findChildren<QLabel *>(QStringLiteral("toast-message")))
            toasts << label->text();
        EXPECT_TRUE(
            toasts.join(u'|').contains(QStringLiteral("Graph is not available for this column.")))
            << column << ": " << toasts.join(u'|').toStdString();
        // The refusal must come before any graph is built, so no such widget may exist, not even a
        // hidden one.
        EXPECT_EQ(m_screen->window()->findChild<QWidget *>(QStringLiteral("explorer-column-graph")),
                  nullptr);
    }
}

TEST_F(WorkbenchScreenTest, AnUnchangedWorkbenchDoesNotRebuildTheGraphInput)
{
    m_screen->toggleSessionSelection(QStringLiteral("ride-0"));
    passSyncDelay();
    ASSERT_TRUE(workbenchBecomes({QStringLiteral("ride-0")}));
    // Taken once the first session has arrived, so the checks below count from a finished build.
    const int builds = m_screen->graphInputBuilds();
    // Changes two flags of the state and refreshes the screen by hand. The workbench sessions are
    // the same throughout, so the graph input must be reused.
    m_state->setShowTags(false);
    m_state->toggleGraphCollapsed();
    m_screen->refresh();
    EXPECT_EQ(m_screen->graphInputBuilds(), builds);
    m_screen->toggleSessionSelection(QStringLiteral("ride-1"));
    passSyncDelay();
    ASSERT_TRUE(workbenchBecomes({QStringLiteral("ride-0"), QStringLiteral("ride-1")}));
    // One more and no further: a sync that adds a session may build the graph input just once.
    EXPECT_EQ(m_screen->graphInputBuilds(), builds + 1);
}

TEST_F(WorkbenchScreenTest, TheSidebarIsBuiltOverLaterTurnsInTheRoomKeptForIt)
{
    // A screen of its own, because SetUp has already let the shared one settle and its sidebar can
    // no longer be seen missing.
    SessionExplorerWorkbenchWidget screen(*m_state, m_registry, m_clock);
    EXPECT_EQ(screen.findChild<QWidget *>(QStringLiteral("explorer-sidebar")), nullptr);
    auto *holder = screen.findChild<QWidget *>(QStringLiteral("explorer-sidebar-holder"));
    ASSERT_NE(holder, nullptr);
    // The holder keeps 300 pixels free before the sidebar exists, so the space is already taken up
    // when the sidebar, itself 300 wide, comes in.
    EXPECT_EQ(holder->minimumWidth(), 300);
    screen.resize(1280, 1400);
    screen.show();
    // Its last sections (the columns, the display) come on a turn after the rest of it.
    const auto named = [&screen](const char *name) {
        return screen.findChild<QWidget *>(QString::fromLatin1(name));
    };
    QElapsedTimer clock;
    clock.start();
    // Handles events in small steps and stops as soon as the sidebar appears. Calling settle here
    // could run on into the later turn and hide the stage in which the last sections are still
    // missing.
    while (!named("explorer-sidebar") && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_NE(named("explorer-sidebar"), nullptr);
    EXPECT_NE(named("explorer-time-range"), nullptr);
    EXPECT_EQ(named("explorer-add-column"), nullptr);
    EXPECT_EQ(named("explorer-show-tags"), nullptr);
    settle();
    auto *sidebar = named("explorer-sidebar");
    ASSERT_NE(sidebar, nullptr);
    EXPECT_EQ(sidebar->width(), 300);
    EXPECT_NE(named("explorer-add-column"), nullptr);
    EXPECT_NE(named("explorer-show-tags"), nullptr);
    // With the sidebar complete the holder no longer reserves the width itself.
    EXPECT_EQ(holder->minimumWidth(), 0);
}

TEST_F(WorkbenchScreenTest, ASessionLinkedToAStoredRaceIsMarkedInTheList)
{
    const auto races = std::make_shared<HandedRaceResults>();
    // Put in the registry before the screen is built, so that the screen can ask it for a watch.
    // The shared screen of SetUp was built without one.
    m_registry.put<race::RaceResultsRepository>(races);
    SessionExplorerWorkbenchWidget screen(*m_state, m_registry, m_clock);
    screen.resize(1280, 1400);
    screen.show();
    settle();
    ASSERT_NE(races->watch, nullptr);
    auto *view = screen.findChild<QTableView *>(QStringLiteral("tavroloDataTableView"));
    ASSERT_NE(view, nullptr);
    const auto markers = [view] { return raceMarkers(*view); };
    EXPECT_EQ(markers(), (QStringList{"", "", ""}));

    races->watch->publish({linkedRace(QStringLiteral("ride-1"))});
    settle();
    // Newest first, ride-1 is the middle of three rows, so the marker is expected in the second
    // entry.
    EXPECT_EQ(markers(), (QStringList{"", "Race result saved", ""}));
    // A publish carries the full set of results, so an empty one takes the marker away again.
    races->watch->publish({});
    settle();
    EXPECT_EQ(markers(), (QStringList{"", "", ""}));
}

// The list's rows, tags and race markers are worked out on the worker pool: the table keeps
// what it showed until they land. A listing whose rows changed while it ran is dropped: the
// table is filled once, with the newest rows.
TEST_F(WorkbenchScreenTest, TheListIsWorkedOutOnThePoolAndAListingOfOldRowsIsDropped)
{
    const auto pool = std::make_shared<runtime::WorkerPool>();
    // The fixture registers no pool, so this has to come before the screen is built for its
    // listings to run there.
    m_registry.put<runtime::WorkerPool>(pool);
    const auto races = std::make_shared<HandedRaceResults>();
    m_registry.put<race::RaceResultsRepository>(races);
    SessionExplorerWorkbenchWidget screen(*m_state, m_registry, m_clock);
    screen.resize(1280, 1400);
    screen.show();
    auto *view = screen.findChild<QTableView *>(QStringLiteral("tavroloDataTableView"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->model()->rowCount() == 3; }));
    const auto markers = [view] { return raceMarkers(*view); };
    // Connected after the first three rows have arrived, so that filling is not counted.
    int fills = 0;
    QObject::connect(view->model(), &QAbstractItemModel::modelReset, [&fills] { ++fills; });

    // Keeps the pool's workers occupied, so a listing has to wait. It sits in an optional so that
    // the test can let them go partway through.
    std::optional<tavrolo::testing::BusyWorkers> busy(std::in_place, *pool);
    races->watch->publish({linkedRace(QStringLiteral("ride-1"))});
    settle();
    EXPECT_EQ(markers(), (QStringList{"", "", ""}));
    // The rows change while that listing waits.
    m_state->addTagToSession(QStringLiteral("ride-2"),
                             Row{{"id", QStringLiteral("tag-1")},
                                 {"tagTypeCode", QStringLiteral("easy")},
                                 {"color", QStringLiteral("0xFF2196F3")}});
    settle();
    // Two changes are now waiting, the race result and the tag, and neither may have touched the
    // table yet.
    EXPECT_EQ(fills, 0);

    // Frees the workers, and the waiting listings can run.
    busy.reset();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return markers() == QStringList{"", "Race result saved", ""};
        },
        5000));
    // Gives an outdated listing time to arrive if it was not dropped; it would raise the count to
    // 2.
    for (int i = 0; i < 5; ++i)
        settle();
    EXPECT_EQ(fills, 1);
}

TEST_F(WorkbenchScreenTest, TheScreenWithThreeWorkbenchSessionsInBothThemes)
{
    // Drops the screen from SetUp, so it does not follow the same state while the shots are taken.
    m_screen.reset();
    auto theme = std::make_shared<kit::ThemeService>(false);
    // The theme goes into the process-wide registry, not the fixture's own, and is therefore
    // removed after the shots so that later tests do not meet it.
    runtime::ServiceRegistry::instance().put<kit::ThemeService>(theme);
    const auto shots = tavrolo::testing::shootWindowInBothThemes(
        *theme,
        QSize(1280, 800),
        [this](QWidget &window) {
            // Both shots use the same state, so the second would otherwise begin with the sessions
            // of the first on its workbench.
            m_state->clearWorkbench();
            // The window is the parent and deletes the screen. The object name is how the second
            // callback finds it again.
            auto *screen =
                new SessionExplorerWorkbenchWidget(*m_state, m_registry, m_clock, &window);
            screen->setObjectName(QStringLiteral("shot-screen"));
            screen->resize(window.size());
            screen->show();
        },
        [this](QWidget &window) {
            auto *screen =
                window.findChild<SessionExplorerWorkbenchWidget *>(QStringLiteral("shot-screen"));
            // A failed assertion leaves just this callback, not the test, so the checks on the
            // images below still run.
            ASSERT_NE(screen, nullptr);
            for (const char *id : {"ride-0", "ride-1", "ride-2"})
                screen->toggleSessionSelection(QString::fromLatin1(id));
            passSyncDelay();
            ASSERT_TRUE(
                QTest::qWaitFor([this] { return m_state->workbenchSessions().size() == 3; }, 3000));
            // Real time, unlike the sync delay: the manual clock does not drive what is drawn in
            // this wait.
            QTest::qWait(400);
            // What the shot is of: the three sessions listed and on the shown workbench, with
            // its map and its graph.
            const auto *table =
                screen->findChild<QTableView *>(QStringLiteral("tavroloDataTableView"));
            ASSERT_NE(table, nullptr);
            EXPECT_EQ(table->model()->rowCount(), 3);
            for (const char *part : {"explorer-workbench-section",
                                     "explorer-map-panel",
                                     "explorer-graph-panel",
                                     "explorer-workbench-map"}) {
                const auto *shown = screen->findChild<QWidget *>(QString::fromLatin1(part));
                EXPECT_TRUE(shown && shown->isVisible()) << part;
            }
        });
    runtime::ServiceRegistry::instance().remove<kit::ThemeService>();
    // Drawn in each theme: a light and a dark page behind, and more than a blank page on it.
    ASSERT_FALSE(shots.first.isNull());
    ASSERT_FALSE(shots.second.isNull());
    // The pixel near the corner stands for the page background. On the grey scale from 0 to 255
    // the light theme must be above 160 and the dark one below 96, so one theme drawn twice fails.
    EXPECT_GT(qGray(shots.first.pixel(4, 4)), 160);
    EXPECT_LT(qGray(shots.second.pixel(4, 4)), 96);
    for (const QImage *shot : {&shots.first, &shots.second}) {
        std::set<QRgb> colours;
        // Every fourth pixel in both directions is enough: an image of 1280 by 800 gives 320 x 200
        // = 64000 samples. A page with little more than its background would not reach 51
        // different colours.
        for (int y = 0; y < shot->height(); y += 4) {
            for (int x = 0; x < shot->width(); x += 4)
                colours.insert(shot->pixel(x, y));
        }
        EXPECT_GT(colours.size(), 50U) << "a nearly blank shot";
    }
    // An empty return value counts as a failure to save the picture.
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     shots.first, shots.second, QStringLiteral("session_explorer.png"))
                     .isEmpty());
}

} // namespace
} // namespace tavrolo::explorer
