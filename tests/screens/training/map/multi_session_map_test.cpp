/*
 * Follows the session map card from its query to the screen and into its editor. A controller
 * fetches rows and turns them into sessions, the card body watches it and shows a spinner, the map
 * or an error, and the editor writes each change back as a complete widget definition. Controller
 * and body meet through the service registry under the card's id, so a test registers the
 * controller before it makes the body. The registry outlives a single test, so whatever is put
 * there is taken out again at the end. Delayed queries, busy workers and a count of built maps
 * make the order of events visible.
 */
#include "screens/training/map/multi_session_map.h"

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "core/widget_spec/table_presentation.h"
#include "features/training/sample_builders.h"
#include "features/training/session_routes/training_session_with_tags.h"
#include "runtime/turn_queue.h"
#include "runtime/worker_pool.h"
#include "screens/training/map/multi_session_map_controller.h"
#include "screens/training/map/multi_session_map_edit_view.h"
#include "screens/training/map/multi_session_map_with_query.h"
#include "screens/training/map/session_map_card.h"
#include "screens/training/map/session_map_edit_state.h"
#include "support/await_task.h"
#include "support/busy_workers.h"
#include "support/wait_for.h"
#include "ui_kit/kit/form/form_row.h"
#include "ui_kit/maps/generated_tile_provider.h"
#include "ui_kit/maps/session_map_widget.h"
#include "ui_kit/maps/tile_map_widget.h"

#include <QPointer>
#include <QTest>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

namespace tavrolo::training_map {
namespace {

using session_routes::TrainingSessionWithRoute;
using tavrolo::testing::awaitTask;
using training::testing::atSecond;

// Everything but the id is fixed, so two rows with one id are equal and a result can be compared
// with a row made afresh.
TrainingSessionWithRoute trackRow(const QString &id)
{
    TrainingSessionWithRoute row;
    row.id = id;
    row.type = QStringLiteral("running");
    row.startTime = atSecond(0);
    row.endTime = atSecond(600);
    row.routePoints = {{QStringLiteral("lap"), {{60.1, 24.9}, {60.2, 25.0}}}};
    return row;
}

/// Answers after `delays` milliseconds in call order, with one row named after the call.
struct DelayedQuery
{
    // A call beyond the end of the list waits 0 ms, so an empty list suits tests that don't care
    // about timing.
    std::vector<int> delays;
    // Shared between copies of the query, so the numbering goes on whichever copy is called, and
    // the const call operator can still count.
    std::shared_ptr<int> calls = std::make_shared<int>(0);
    bool fails = false;

    QCoro::Task<std::vector<TrainingSessionWithRoute>>
    operator()(widget_spec::DateTimeRange,
               std::vector<widget_spec::TavroloFilter>,
               std::optional<int>) const
    {
        // The number, delay and failure flag are read before the wait. The suspended coroutine
        // then no longer needs the query object, which might be gone by the time it resumes. It
        // also gives calls their numbers in the order they were made, not the order in which they
        // finish.
        const int call = (*calls)++;
        const int delay = call < static_cast<int>(delays.size()) ? delays[call] : 0;
        const bool failing = fails;
        co_await QCoro::sleepFor(std::chrono::milliseconds(delay));
        if (failing)
            throw std::runtime_error("database closed");
        co_return std::vector{trackRow(QStringLiteral("call-%1").arg(call))};
    }
};

widget_spec::TavroloWidgetSpecV2 mapCard()
{
    return widget_spec::TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("map-card")});
}

// The pointer over a route reports its nearest point; leaving the routes reports the end once,
// so a marker shown elsewhere for it goes.
TEST(MultiSessionMapHoverTest, LeavingTheRoutesEndsTheHoverOnce)
{
    training::LapOptions lap;
    lap.positionSamples = training::testing::seriesAt<training::Coordinate>(
        {0.0, 1.0, 2.0}, {{60.10, 24.90}, {60.11, 24.91}, {60.12, 24.92}});
    auto session =
        training::testing::sessionOf("running", 60, {{training::testing::lapOf(60, lap)}})
            .copyWith({.id = QStringLiteral("ride")});
    MultiSessionMap::Options options;
    options.sessions = std::make_shared<std::vector<session_routes::TrainingSessionWithTags>>(
        std::vector{session_routes::TrainingSessionWithTags(std::move(session), {})});
    QStringList hovers;
    int ends = 0;
    options.onHover = [&hovers](const MapHoverEvent &event) { hovers << event.sessionId; };
    options.onHoverEnd = [&ends] { ++ends; };
    MultiSessionMap map(std::move(options), new maps::GeneratedTileProvider());

    auto *tiles = map.sessionMap()->map();
    // Leaving with nothing hovered reports no end. Further down, the first of two leaves ends the
    // hover and the second finds nothing left to end, so the count stops at 1.
    emit tiles->hoverLeft();
    EXPECT_EQ(ends, 0) << "nothing was hovered";
    emit tiles->hovered({60.11, 24.91}, QPointF(), QVariantList{0});
    EXPECT_EQ(hovers, QStringList{QStringLiteral("ride")});
    EXPECT_EQ(ends, 0);
    emit tiles->hoverLeft();
    emit tiles->hoverLeft();
    EXPECT_EQ(ends, 1);
}

TEST(MultiSessionMapControllerTest, TheNewestLoadWins)
{
    // Call 0 takes 60 ms and call 1 takes 1 ms, so the older load answers last. Its rows have to
    // be dropped, or they would replace the newer ones.
    DelayedQuery query{.delays = {60, 1}};
    MultiSessionMapWithQueryController controller(mapCard(), query);
    auto older = controller.fetchData();
    auto newer = controller.fetchData();
    awaitTask(std::move(newer));
    // The older load is awaited too, so its late answer has arrived before the checks; without
    // this the test would pass before the overwrite could happen.
    awaitTask(std::move(older));
    ASSERT_TRUE(controller.sessions());
    ASSERT_EQ(controller.sessions()->size(), 1U);
    EXPECT_EQ(controller.sessions()->front().trainingSession().id(), "call-1");
    EXPECT_FALSE(controller.isLoading());
    EXPECT_EQ(controller.mapConfiguration(), TrainingSessionMapConfiguration{});
}

// The rows' tracks become map sessions on the worker pool: while its workers are busy the load
// waits, and then shows what the conversion on the window's thread would.
TEST(MultiSessionMapControllerTest, TheTracksBecomeSessionsOnTheWorkerPool)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto pool = std::make_shared<runtime::WorkerPool>();
    // The pool is registered before the load starts and its workers are occupied, so the
    // conversion has to queue until they are released.
    registry.put<runtime::WorkerPool>(pool);
    tavrolo::testing::BusyWorkers busy(*pool);

    MultiSessionMapWithQueryController controller(mapCard(), DelayedQuery{});
    bool done = false;
    // The coroutine takes its objects as parameters, not as captures: the lambda is a temporary
    // that is gone after this statement, while controller and done live to the end of the test.
    auto load = [](MultiSessionMapWithQueryController &shown, bool &finished) -> QCoro::Task<void> {
        co_await shown.fetchData();
        finished = true;
    }(controller, done);
    // The query itself waits 0 ms, so after 50 ms what still holds the load back is the
    // conversion.
    QTest::qWait(50);
    EXPECT_FALSE(done);
    EXPECT_TRUE(controller.isLoading());
    EXPECT_FALSE(controller.sessions());

    busy.release();
    // Waiting this way keeps the event loop running, which lets the finished work return to this
    // thread.
    ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, 5000));
    ASSERT_TRUE(controller.sessions());
    ASSERT_EQ(controller.sessions()->size(), 1U);
    EXPECT_EQ(controller.sessions()->front(), sessionForMap(trackRow(QStringLiteral("call-0"))));
    EXPECT_FALSE(controller.isLoading());
    registry.remove<runtime::WorkerPool>();
}

TEST(MultiSessionMapControllerTest, AFailedLoadShowsTheCardError)
{
    // The query throws after its wait, and the exception must not leave fetchData. The card shows
    // a fixed text instead of the exception's own "database closed".
    MultiSessionMapWithQueryController controller(mapCard(), DelayedQuery{.fails = true});
    awaitTask(controller.fetchData());
    EXPECT_TRUE(controller.hasError());
    EXPECT_EQ(controller.errorMessage(), "Failed to load map data. Please try again.");
    EXPECT_FALSE(controller.isLoading());
}

class MultiSessionMapWithQueryTest : public ::testing::Test
{
protected:
    // A controller left behind would be handed to the next test, because registerController
    // returns the one already stored under the id. A leftover turn queue would likewise delay the
    // map in tests that expect it as soon as the load ends.
    void TearDown() override
    {
        runtime::ServiceRegistry::instance()
            .remove<widget_controllers::AbstractTavroloWidgetController>(
                QStringLiteral("map-card"));
        runtime::ServiceRegistry::instance().remove<runtime::TurnQueue>();
    }

    /// The card's builder of generated tiles, counting the maps it builds.
    static SessionMapCardBuilder countingBuilder(int &builds)
    {
        const auto mapBuilder = multiSessionMapBuilder(
            [] { return new maps::GeneratedTileProvider(); }, nullptr, false);
        // The counter is held by reference and has to outlive the builder, while the real builder
        // is copied in. Counting happens at each call, so a map that is kept adds nothing.
        return [&builds, mapBuilder](const auto &shown, const OpenSession &onOpen) {
            ++builds;
            return mapBuilder(shown, onOpen);
        };
    }

    std::shared_ptr<MultiSessionMapWithQueryController> registerController(DelayedQuery query)
    {
        return widget_controllers::getOrCreateWidgetController<MultiSessionMapWithQueryController>(
            QStringLiteral("map-card"),
            [query] {
                return std::make_shared<MultiSessionMapWithQueryController>(mapCard(), query);
            },
            runtime::ServiceRegistry::instance());
    }
};

TEST_F(MultiSessionMapWithQueryTest, SpinnerThenMapThenErrorAndATapOpensTheSession)
{
    const auto controller = registerController(DelayedQuery{});
    std::vector<QVariantMap> opened;
    int builds = 0;
    MultiSessionMapWithQuery body(
        QStringLiteral("map-card"),
        [&opened](const QVariantMap &session) { opened.push_back(session); },
        countingBuilder(builds),
        runtime::ServiceRegistry::instance());
    EXPECT_EQ(body.shown(), MultiSessionMapWithQuery::Shown::Spinner);
    awaitTask(controller->fetchData());
    ASSERT_EQ(body.shown(), MultiSessionMapWithQuery::Shown::Content);
    // No turn queue is registered here, so the map is already there when the load has ended.
    EXPECT_EQ(builds, 1);
    auto *map = qobject_cast<MultiSessionMap *>(body.content());
    ASSERT_NE(map, nullptr);
    // A route tap opens the session's card; the card opens the session.
    emit map->sessionMap()->map()->tapped({60.1, 24.9}, QPointF(), QVariantList{0});
    EXPECT_TRUE(opened.empty());
    auto *card = map->findChild<QWidget *>(QStringLiteral("selectedSessionCard"));
    ASSERT_NE(card, nullptr);
    body.resize(600, 400);
    body.show();
    QTest::mouseClick(card, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1U);
    // The open callback gets a map with the id alone, so the receiver has to look up anything else
    // about the session.
    EXPECT_EQ(opened[0].keys(), QStringList{QStringLiteral("id")});
    EXPECT_EQ(opened[0].value(QStringLiteral("id")).toString(),
              controller->sessions()->front().trainingSession().id());

    // The error is set by hand on a card that has its map. It covers the map without discarding
    // it: clearing the flag brings the content back, and the count stays at 1.
    controller->hasError.set(true);
    controller->errorMessage.set(QStringLiteral("Failed to load map data. Please try again."));
    EXPECT_EQ(body.shown(), MultiSessionMapWithQuery::Shown::Error);
    controller->hasError.set(false);
    EXPECT_EQ(body.shown(), MultiSessionMapWithQuery::Shown::Content);
    EXPECT_EQ(builds, 1);
}

// A dashboard shown again makes its map card with the sessions at hand: the map is built on a
// later turn of the window's queue, not in the pass that builds the dashboard's grid.
TEST_F(MultiSessionMapWithQueryTest, AMapMadeWithItsSessionsAtHandIsBuiltOnATurnOfItsOwn)
{
    const auto controller = registerController(DelayedQuery{});
    awaitTask(controller->fetchData());
    ASSERT_TRUE(controller->sessions());
    auto &registry = runtime::ServiceRegistry::instance();
    // Put in after the load, so the body starts with its sessions at hand and a queue to wait for.
    // It shows the spinner with no map built until the event loop runs in the wait below.
    registry.put<runtime::TurnQueue>(std::make_shared<runtime::TurnQueue>());
    int builds = 0;
    MultiSessionMapWithQuery body(
        QStringLiteral("map-card"), {}, countingBuilder(builds), registry);
    EXPECT_EQ(body.shown(), MultiSessionMapWithQuery::Shown::Spinner);
    EXPECT_EQ(builds, 0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&body] { return body.shown() == MultiSessionMapWithQuery::Shown::Content; }));
    EXPECT_EQ(builds, 1);
    EXPECT_NE(qobject_cast<MultiSessionMap *>(body.content()), nullptr);
}

// A refetch that reads the same sessions keeps the map it built; other sessions build it anew.
TEST_F(MultiSessionMapWithQueryTest, ARefetchOfTheSameSessionsKeepsTheMap)
{
    // Held by a shared pointer so that the test can change a row between two fetches of the same
    // controller.
    auto rows = std::make_shared<std::vector<TrainingSessionWithRoute>>(
        std::vector{trackRow(QStringLiteral("kept"))});
    const auto controller =
        widget_controllers::getOrCreateWidgetController<MultiSessionMapWithQueryController>(
            QStringLiteral("map-card"),
            [rows] {
                return std::make_shared<MultiSessionMapWithQueryController>(
                    mapCard(),
                    [rows](
                        widget_spec::DateTimeRange,
                        std::vector<widget_spec::TavroloFilter>,
                        std::optional<int>) -> QCoro::Task<std::vector<TrainingSessionWithRoute>> {
                        // A copy: QCoro moves from what is co_returned.
                        auto copy = *rows;
                        co_return copy;
                    });
            },
            runtime::ServiceRegistry::instance());
    int builds = 0;
    MultiSessionMapWithQuery body(QStringLiteral("map-card"),
                                  {},
                                  countingBuilder(builds),
                                  runtime::ServiceRegistry::instance());
    awaitTask(controller->fetchData());
    ASSERT_EQ(builds, 1);
    // A QPointer turns null when its widget is deleted, so a map that was replaced would differ
    // here even if the new one got the same address.
    const QPointer<QWidget> built = body.content();
    awaitTask(controller->fetchData());
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(body.content(), built.data());
    EXPECT_EQ(body.shown(), MultiSessionMapWithQuery::Shown::Content);

    // The id stays the same and only the end time moves from 600 to 900 s, which shows that more
    // than ids are compared.
    rows->front().endTime = atSecond(900);
    awaitTask(controller->fetchData());
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(controller->sessions()->front().trainingSession().endTime(), atSecond(900));
}

TEST_F(MultiSessionMapWithQueryTest, TheEditorStartsFromTheCardAndThenFollowsItsController)
{
    // A card with another kind of presentation has no map options to take over, so the editor
    // starts from the defaults; a map presentation is taken as it is.
    const auto table = mapCard().copyWith({.presentation = widget_spec::TablePresentation{}});
    EXPECT_EQ(editStateFromSpec(table).mapOptions, TrainingSessionMapConfiguration{});
    widget_spec::SessionMapPresentation clusters;
    clusters.coloringMode = widget_spec::MapColoringMode::Cluster;
    const auto card = mapCard().copyWith({.presentation = clusters});
    EXPECT_EQ(editStateFromSpec(card).mapOptions, clusters);

    const auto controller = registerController(DelayedQuery{});
    auto &registry = runtime::ServiceRegistry::instance();
    // An unchanged definition gives no new state, so the editor keeps what it has.
    EXPECT_EQ(editStateAfterSpecChange(card, card, registry), std::nullopt);
    TrainingSessionMapConfiguration wide;
    wide.routeStrokeWidth = 6.0;
    controller->mapConfiguration.set(wide);
    const widget_spec::DateTimeRange march{atSecond(0), atSecond(86'400)};
    controller->dateRange.set(march);
    const auto renamed = card.copyWith({.title = QStringLiteral("Routes")});
    // Only the title changed, yet the new state takes its options and time range from the
    // controller: stroke width 6 and the one-day range, not the cluster colouring that the card
    // still holds.
    const auto followed = editStateAfterSpecChange(card, renamed, registry);
    ASSERT_TRUE(followed);
    EXPECT_EQ(followed->mapOptions, wide);
    EXPECT_EQ(followed->timeRange, widget_spec::TavroloTimeRange::fromDateTimeRange(march));
}

TEST(MultiSessionMapEditControllerTest, EveryChangeIsWrittenIntoTheDefinition)
{
    // Several options are set so that a change of mode that rebuilt them from defaults would be
    // noticed. The colouring mode is left alone and starts as SportType.
    widget_spec::SessionMapPresentation options;
    options.useDBScan = false;
    options.dbscanEpsilonInMeters = 250.0;
    options.routeStrokeWidth = 5.0;
    options.maxItems = 40;
    const auto card =
        mapCard().copyWith({.title = QStringLiteral("Routes"), .presentation = options});
    std::vector<widget_spec::TavroloWidgetSpecV2> written;
    MultiSessionMapEditController editor(
        card,
        [&written](const widget_spec::TavroloWidgetSpecV2 &spec) { written.push_back(spec); });
    EXPECT_EQ(editor.state().mapOptions, options);

    // The current mode writes nothing.
    EXPECT_FALSE(editor.pickColoringMode(widget_spec::MapColoringMode::SportType));
    EXPECT_TRUE(written.empty());
    EXPECT_TRUE(editor.pickColoringMode(widget_spec::MapColoringMode::Tag));
    ASSERT_EQ(written.size(), 1U);
    auto expected = options;
    expected.coloringMode = widget_spec::MapColoringMode::Tag;
    EXPECT_EQ(mapConfigurationFromSpec(written.back()), expected);
    EXPECT_EQ(written.back().title(), "Routes");
    // The second pick of Tag is compared with the state after the first, not with the card the
    // editor was made from, so it writes nothing.
    EXPECT_FALSE(editor.pickColoringMode(widget_spec::MapColoringMode::Tag));
    EXPECT_EQ(written.size(), 1U);

    widget_spec::TavroloFilter running;
    running.metric = QStringLiteral("training.type");
    running.comparison = widget_spec::QuerableItemFilterComparison::Equal;
    running.values = {widget_spec::Json("running")};
    editor.setFilters({running});
    ASSERT_EQ(written.size(), 2U);
    EXPECT_EQ(written.back().filters(), std::vector{running});
    // Earlier changes stay in the definition.
    EXPECT_EQ(mapConfigurationFromSpec(written.back()), expected);

    const auto range =
        widget_spec::TavroloTimeRange::fromDateTimeRange({atSecond(0), atSecond(86'400)});
    editor.setTimeRange(range);
    // Each change adds one definition, and the last holds all changes so far: mode, filter and
    // range.
    ASSERT_EQ(written.size(), 3U);
    EXPECT_EQ(written.back().timeRange(), range);
    EXPECT_EQ(written.back().filters(), std::vector{running});

    // The order of the rows matters as well as the texts, and the edit view builds its rows'
    // object names from these texts.
    const QStringList texts{coloringModeRowText(editorColoringModes[0]),
                            coloringModeRowText(editorColoringModes[1]),
                            coloringModeRowText(editorColoringModes[2]),
                            coloringModeRowText(editorColoringModes[3])};
    EXPECT_EQ(texts,
              (QStringList{
                  "Sport type", "Tag", "Unique color per session", "Route cluster / similarity"}));
}

TEST(MultiSessionMapEditViewTest, ARowTapPicksItsModeAndTheCurrentRowIsMarked)
{
    std::vector<widget_spec::TavroloWidgetSpecV2> written;
    MultiSessionMapEditView view(
        mapCard(),
        [&written](const auto &spec) { written.push_back(spec); },
        runtime::ServiceRegistry::instance());
    view.resize(500, 700);
    view.show();
    // The mark is a child of its row, so the parent's object name tells which mode is current;
    // without a mark the name is empty.
    const auto marked = [&view] {
        const auto *mark = view.findChild<QWidget *>(QStringLiteral("currentColoringMode"));
        return mark ? mark->parentWidget()->objectName() : QString();
    };
    EXPECT_EQ(marked(), "coloringMode_Sport type");
    auto *cluster =
        view.findChild<kit::FormRow *>(QStringLiteral("coloringMode_Route cluster / similarity"));
    ASSERT_NE(cluster, nullptr);
    cluster->tap();
    QCoreApplication::processEvents();
    ASSERT_EQ(written.size(), 1U);
    EXPECT_EQ(mapConfigurationFromSpec(written.back()).coloringMode,
              widget_spec::MapColoringMode::Cluster);
    // The definition is written first and the mark may move on a later pass of the event loop, so
    // its place is polled instead of read once.
    EXPECT_TRUE(tavrolo::testing::waitFor([&] {
        return marked() == QStringLiteral("coloringMode_Route cluster / similarity");
    })) << marked().toStdString();
}

} // namespace
} // namespace tavrolo::training_map
