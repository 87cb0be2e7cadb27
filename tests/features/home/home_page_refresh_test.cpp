/*
 * Tests how the home page controller re-reads its data: widget queries, dashboard loads,
 * integration syncs and enabled names, and also chart hover sharing, grid columns and the refresh
 * adapter. Most tests fill the repository first, then call start(), and register scripted widget
 * controllers afterwards, because they are keyed by the widgets' ids. The recording fakes go into
 * the shared registry, through which the controller reaches them, and are read back once a task
 * has ended. Time moves only when a test advances the manual clock, so a load or fetch with a
 * delay can be held half done and inspected.
 */
#include "authentication/backend_client.h"
#include "common_components/widget_controllers/scripted_widget_controllers.h"
#include "features/home/abstract_home_page_controller.h"
#include "features/integrations/integration_services.h"
#include "features/training/providers/chart_hover_bus.h"
#include "home_controller_fixture.h"
#include "http/http_client.h"
#include "http/request_log_provider.h"
#include "support/fake_http_server.h"

#include <gtest/gtest.h>

namespace tavrolo::home {
namespace {

using dashboard::Dashboard;
using tavrolo::testing::awaitTask;
using testing::HomePageControllerTest;
using widget_controllers::AbstractTavroloWidgetController;
using widget_controllers::testing::ScriptedController;
using widget_spec::TavroloWidgetSpecV2;
using namespace std::chrono_literals;

// The id doubles as the title, so a test names a widget once and picks only the presentation that
// matters to it.
TavroloWidgetSpecV2 widgetOf(const char *id, widget_spec::WidgetPresentation presentation)
{
    return TavroloWidgetSpecV2{}.copyWith({.id = QString::fromLatin1(id),
                                           .title = QString::fromLatin1(id),
                                           .presentation = std::move(presentation)});
}

/// Records every sync it is asked for, as the integration framework runs them: the given
/// ones in order, then Apple Health and Intervals when connected.
class RecordingConnections final : public integrations::IntegrationConnections
{
public:
    QCoro::Task<bool> isIntegrationActive(integrations::Integration integration) override
    {
        co_return connected.contains(integration.name);
    }

    // With failNames set, the exception is thrown inside the coroutine and so reaches whoever
    // awaits the task. The names come out of a QSet, which has no defined iteration order, so
    // nothing may be read from the order of this list.
    QCoro::Task<std::vector<integrations::Integration>> getActiveIntegrations() override
    {
        if (failNames)
            throw std::runtime_error("offline");
        std::vector<integrations::Integration> active;
        for (const QString &name : connected)
            active.push_back({name});
        co_return active;
    }

    // One range is stored per call, also when the list is empty, so ranges.size() counts the sync
    // calls. The given integrations are recorded whether or not they are connected; only the two
    // local ones are checked against connected. A local name that is also in the list would
    // therefore be recorded twice.
    QCoro::Task<void> syncOAuthAndLocalIntegrations(std::vector<integrations::Integration> list,
                                                    integrations::SyncRange range) override
    {
        ranges.push_back(range);
        for (const auto &integration : list)
            synced << integration.name;
        for (const QString &local : {QStringLiteral("apple_health"), QStringLiteral("intervals")}) {
            if (connected.contains(local))
                synced << local;
        }
        co_return;
    }

    QSet<QString> connected;
    bool failNames = false;
    QStringList synced;
    std::vector<integrations::SyncRange> ranges;
};

// Keeps what the controller sends, for the test to read. Unsubscribing does nothing here, so
// subscriptions only grows, and published events are stored without being passed on to any
// subscriber.
class RecordingBus final : public training_providers::ChartHoverBus
{
public:
    void subscribe(training_providers::ChartSubscription subscription) override
    {
        subscriptions.push_back(std::move(subscription));
    }

    void unsubscribe(const QString &) override {}

    void setActiveChart(const QString &) override {}

    void clearActiveChart(const QString &) override {}

    void publishHover(training_providers::ChartHoverEvent event) override
    {
        published.push_back(std::move(event));
    }

    [[nodiscard]] training_providers::ChartSubscriptions subscribers() const override
    {
        return subscriptions;
    }

    training_providers::ChartSubscriptions subscriptions;
    std::vector<training_providers::ChartHoverEvent> published;
};

// Adds integration, sign-in and widget controller support to the common home fixture. The
// connections fake is registered in the constructor, before any test can call start(), so a
// controller finds it from its first moment.
class HomePageRefreshTest : public HomePageControllerTest
{
protected:
    HomePageRefreshTest() { registry.put<integrations::IntegrationConnections>(connections); }

    // Registers the controller under the widget's id, which is how the page finds the controller
    // of one widget. settle() then lets the first fetch run, so queriesRun already stands at 1
    // when this returns: the first test below sees 2 after a single reload.
    std::shared_ptr<ScriptedController> controllerFor(const TavroloWidgetSpecV2 &widget)
    {
        auto controller = std::make_shared<ScriptedController>(widget, clock, closes);
        registry.put<AbstractTavroloWidgetController>(controller, widget.id());
        settle();
        return controller;
    }

    /// A signed-in user whose backend record lists integrations, in that order.
    void signInWithRecord(const QByteArray &integrations)
    {
        backend =
            authentication::createTavroloBackendClient(std::make_shared<http::RequestLogProvider>(),
                                                       authRepository,
                                                       server.baseUrl(),
                                                       nullptr);
        // The session has to be in the repository before auth->initialize() runs below, since that
        // call is what reads the sign-in.
        authRepository->session =
            authentication::testing::sessionWithToken(QStringLiteral("secret-token"));
        const QByteArray body = R"({"user":{"id":"u-1","email":"a@b.fi","displayName":"A",
            "createdAt":"2024-05-01T10:00:00.000Z","updatedAt":"2024-06-01T10:00:00.000Z"},
            "integrations":)" + integrations
                                + "}";
        // Each request gets this same answer, whatever its path, so the test need not know which
        // endpoint serves the user record. The body is captured by value because the handler
        // outlives this method.
        server.setHandler([body](const tavrolo::testing::RecordedRequest &) {
            return tavrolo::testing::ScriptedResponse::json(200, body);
        });
        authentication::AuthNotifierOptions options;
        options.backendClient = [this] { return backend; };
        options.clock = clock;
        auth = std::make_shared<authentication::AuthNotifier>(authRepository, options);
        awaitTask(auth->initialize());
        // Only now does the registry know of a signed-in user. Call this method before start(), as
        // the sync test does; a test that skips it runs signed out.
        registry.put(auth);
    }

    /// The dashboard "A" of one graph, shown, with the graph's controller in graphController.
    HomePageController &startWithOneGraph()
    {
        // The row must be in the repository before start() loads it, and the controller comes
        // after, followed by its own first fetch. Tests therefore take queriesRun as a base value
        // and compare against that.
        const auto graph = widgetOf("graph", widget_spec::ChartPresentation{});
        Dashboard row = testing::stored("A", "a");
        row.widgets = {graph};
        repository->rows = {row};
        auto &home = start();
        graphController = controllerFor(graph);
        return home;
    }

    // Set by startWithOneGraph() and null until then. The first test does not use it and declares
    // a local of the same name instead.
    std::shared_ptr<ScriptedController> graphController;
    // One counter shared by the scripted controllers that controllerFor() makes.
    std::shared_ptr<int> closes = std::make_shared<int>(0);
    std::shared_ptr<RecordingConnections> connections = std::make_shared<RecordingConnections>();
    tavrolo::testing::FakeHttpServer server;
    std::shared_ptr<authentication::testing::FakeAuthRepository> authRepository =
        std::make_shared<authentication::testing::FakeAuthRepository>();
    std::shared_ptr<http::HttpClient> backend;
    std::shared_ptr<authentication::AuthNotifier> auth;
};

TEST_F(HomePageRefreshTest, ReloadFetchesEveryControlledWidgetAtOnceThenRaisesTheGeneration)
{
    const auto graph = widgetOf("graph", widget_spec::ChartPresentation{});
    const auto calendar = widgetOf("calendar", widget_spec::BasicCalendarPresentation{});
    // No controller is registered for this widget, so the reload has to get by with one that has
    // nothing to fetch and still finish.
    const auto recent = widgetOf("recent", widget_spec::RecentTrainingPresentation{});
    Dashboard row = testing::stored("A", "a");
    row.widgets = {graph, calendar, recent};
    repository->rows = {row};
    auto &home = start();
    const auto graphController = controllerFor(graph);
    const auto calendarController = controllerFor(calendar);
    // Holds each widget's next fetch for 100 ms of manual clock time. Were the fetches run one
    // after the other, the second would not have started when the counts are checked.
    graphController->delays = {100ms};
    calendarController->delays = {100ms};
    const int before = home.reloadGeneration.value();

    // Kept as a task and not awaited, so the state in the middle of the reload can be checked. The
    // generation must not move until the fetches have answered: listeners told earlier would still
    // see the old data.
    auto reload = home.reloadWidgetQueries(true);
    settle();
    // Both fetches are under way before either answers.
    EXPECT_EQ(graphController->queriesRun, 2);
    EXPECT_EQ(calendarController->queriesRun, 2);
    EXPECT_TRUE(graphController->lastBypassCache);
    EXPECT_EQ(home.reloadGeneration.value(), before);
    clock->advance(100ms);
    awaitTask(std::move(reload));
    EXPECT_EQ(home.reloadGeneration.value(), before + 1);

    // Reloading a single widget goes through the query cache and leaves the generation alone,
    // which belongs to reloads of the whole page.
    awaitTask(home.reloadWidgetData(graph));
    EXPECT_EQ(graphController->queriesRun, 3);
    EXPECT_FALSE(graphController->lastBypassCache);
    EXPECT_EQ(home.reloadGeneration.value(), before + 1);
}

// The refresh button reloads with edit mode kept; choosing the dashboard already shown is a
// switch to it. Both read the widgets' data again, also when the dashboard is unchanged.
TEST_F(HomePageRefreshTest, ARefreshAndChoosingTheShownDashboardRunItsWidgetQueriesAgain)
{
    // The counts build on each other: refresh, switch and reload while editing add exactly one
    // query each, giving before + 1, + 2 and + 3.
    auto &home = startWithOneGraph();
    const int before = graphController->queriesRun;

    // The button's reload reads past the query cache, which may hold what it read just before
    // a write; a switch reads through it.
    awaitTask(home.loadDashboards({.preserveEditMode = true, .bypassCache = true}));
    settle();
    EXPECT_EQ(graphController->queriesRun, before + 1);
    EXPECT_TRUE(graphController->lastBypassCache);

    awaitTask(home.switchToDashboard(QStringLiteral("A")));
    settle();
    EXPECT_EQ(graphController->queriesRun, before + 2);
    EXPECT_FALSE(graphController->lastBypassCache);

    // Editing with unsaved changes keeps the dashboard in memory, and still reads anew.
    awaitTask(home.toggleDashboardEditing());
    home.hasUnsavedChanges.set(true);
    awaitTask(home.loadDashboards({.preserveEditMode = true}));
    settle();
    EXPECT_EQ(graphController->queriesRun, before + 3);
    EXPECT_TRUE(home.isEditing.value());
}

// A press while a load runs is not lost: that load may have read the widgets before the data
// the user wants to see was written, so one more load follows it.
TEST_F(HomePageRefreshTest, ARefreshAskedForDuringALoadReadsTheWidgetsAgainWhenItEnds)
{
    auto &home = startWithOneGraph();
    const int before = graphController->queriesRun;
    // Makes each lookup of dashboard A take 100 ms, the follow-up load included. That is why the
    // clock is advanced once per load below.
    repository->lookupDelays.insert(QStringLiteral("A"), 100ms);

    // Left running on purpose. After settle() it waits in the delayed lookup, which the assertion
    // on isLoading confirms before the further requests are made.
    auto running = home.loadDashboards();
    settle();
    ASSERT_TRUE(home.isLoading.value());
    // Twice during the load: one more load, not two, past the cache as the button asked.
    awaitTask(home.loadDashboards({.preserveEditMode = true, .bypassCache = true}));
    // This request does not ask to bypass the cache, but the one before it did. The follow-up load
    // must still bypass it, so a later, weaker request may not cancel an earlier, stronger one.
    // Both calls return while the clock stands still, so they do not wait for the running load.
    awaitTask(home.loadDashboards({.preserveEditMode = true}));
    clock->advance(100ms);
    awaitTask(std::move(running));
    settle();
    EXPECT_EQ(graphController->queriesRun, before + 1);
    ASSERT_TRUE(home.isLoading.value()) << "the load asked for meanwhile did not start";
    clock->advance(100ms);
    settle();
    EXPECT_FALSE(home.isLoading.value());
    EXPECT_EQ(graphController->queriesRun, before + 2);
    EXPECT_TRUE(graphController->lastBypassCache);
    // A second request wrongly queued as a load of its own would show up in this extra second as a
    // third query.
    clock->advance(1s);
    settle();
    EXPECT_EQ(graphController->queriesRun, before + 2);
}

TEST_F(HomePageRefreshTest, TheRecordsSyncsGoInTheirOrderThenTheLocallyActiveOnes)
{
    // The record and the connected set differ on purpose. Polar is in the record but not
    // connected, and is synced all the same. Intervals is in both, but is left to the local pass:
    // the controller hands over polar and garmin, and the fake then adds intervals. Passed on as
    // well, it would appear twice.
    connections->connected = {QStringLiteral("garmin"), QStringLiteral("intervals")};
    signInWithRecord(R"(["polar","intervals","garmin"])");
    repository->rows = {testing::stored("A", "a")};
    auto &home = start();
    // Drops whatever start() may have synced itself, so that the single range expected below comes
    // from the explicit refresh.
    connections->synced.clear();
    connections->ranges.clear();
    // The manual clock does not move during the refresh, so the range can be compared exactly: it
    // ends now and starts 28 days earlier.
    const QDateTime now = clock->now();

    awaitTask(home.refreshIntegrations());

    EXPECT_EQ(connections->synced,
              (QStringList{
                  QStringLiteral("polar"), QStringLiteral("garmin"), QStringLiteral("intervals")}));
    ASSERT_EQ(connections->ranges.size(), 1U);
    EXPECT_EQ(connections->ranges[0].end.toQDateTime(), now);
    EXPECT_EQ(connections->ranges[0].start.toQDateTime(), now.addDays(-28));
    // The enabled names follow what is connected, not the record, so polar is missing here.
    EXPECT_EQ(home.enabledIntegrationNames.value(),
              (std::vector<QString>{QStringLiteral("garmin"), QStringLiteral("intervals")}));
    EXPECT_TRUE(home.enabledIntegrationNamesLoaded.value());
    // The session's token must not reach the log at any level during sign-in and sync.
    for (const QString &line : log.messages())
        EXPECT_FALSE(line.contains(QStringLiteral("secret-token"))) << line.toStdString();
}

// Without signInWithRecord() there is no record to take integrations from. The enabled names need
// no sign-in and load anyway. When reading them fails later, the last good list stays in place and
// a warning is logged, so the page does not suddenly show nothing as connected.
TEST_F(HomePageRefreshTest, WithoutSignInNothingSyncsAndFailedNamesKeepTheList)
{
    connections->connected = {QStringLiteral("oura")};
    auto &home = start();
    awaitTask(home.refreshIntegrations());
    EXPECT_TRUE(connections->synced.isEmpty());
    EXPECT_EQ(home.enabledIntegrationNames.value(), (std::vector<QString>{QStringLiteral("oura")}));

    connections->failNames = true;
    awaitTask(home.refreshEnabledIntegrationNames());
    EXPECT_EQ(home.enabledIntegrationNames.value(), (std::vector<QString>{QStringLiteral("oura")}));
    EXPECT_TRUE(log.messages(logging::LogLevel::Warning)
                    .contains(QStringLiteral("Failed to refresh enabled integration names")));
}

TEST_F(HomePageRefreshTest, ChartsShareTheirHoverOnTheDateTimeAxisAndTrackInspectMode)
{
    const auto bus = std::make_shared<RecordingBus>();
    registry.put<training_providers::ChartHoverBus>(bus);
    auto &home = start();

    // A chart without a hover controller of its own is still subscribed.
    home.addChartHoverController(QStringLiteral("a"), nullptr);
    home.handleChartHover(QStringLiteral("a"), 1700000000000.4, 3.5);
    ASSERT_EQ(bus->subscriptions.size(), 1U);
    EXPECT_EQ(bus->subscriptions[0].axisType, training_providers::ChartAxisType::DateTime);
    ASSERT_EQ(bus->published.size(), 1U);
    const auto &event = bus->published[0];
    EXPECT_EQ(event.sourceChartId, QStringLiteral("a"));
    EXPECT_EQ(event.axisType, training_providers::ChartAxisType::DateTime);
    // The hover x arrives as fractional milliseconds and is published as a whole millisecond:
    // 1700000000000.4 becomes 1700000000000 ms, times 1000 in microseconds. std::get also checks
    // the type, as it throws if x holds anything but a DateTime.
    EXPECT_EQ(std::get<common::DateTime>(event.x).microsecondsSinceEpoch(), 1700000000000LL * 1000);
    EXPECT_EQ(event.y, 3.5);

    // The steps run in order on one controller and build on each other. Inspect mode is on while
    // at least one chart has it on: after a and b are both on, turning a off leaves it on, and
    // turning b off ends it. Turning off b when it was never on changes nothing.
    const struct
    {
        const char *chart;
        bool on;
        bool expected;
    } steps[] = {{"b", false, false},
                 {"a", true, true},
                 {"b", true, true},
                 {"a", false, true},
                 {"b", false, false}};

    for (const auto &step : steps) {
        home.setChartInspectActiveFor(QString::fromLatin1(step.chart), step.on);
        EXPECT_EQ(home.chartInspectActive.value(), step.expected) << step.chart << step.on;
    }
}

TEST_F(HomePageRefreshTest, TheShownGridsColumnsPlaceNewWidgets)
{
    Dashboard row = testing::stored("A", "a");
    // Eight columns of the shown grid are full in row 0; the window would allow twelve.
    row.widgets = {TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("w"), .layout = widget_spec::WidgetLayout{.width = 8}})};
    repository->rows = {row};
    auto &home = start();
    // With eight columns row 0 is full, so a widget two wide goes to column 0 of row 1. Counting
    // the window's twelve, it would have fitted in row 0 beside the first widget. Without a shown
    // grid the count falls back to those twelve.
    home.shownGridColumns.set(8);
    EXPECT_EQ(home.getCurrentGridColumnCount(), 8);
    const auto place = home.findBestPositionForNewWidget(
        TavroloWidgetSpecV2{}.copyWith({.layout = widget_spec::WidgetLayout{.width = 2}}),
        home.getCurrentGridColumnCount());
    EXPECT_EQ(place, (GridPosition{0, 1}));
    home.shownGridColumns.set(std::nullopt);
    EXPECT_EQ(home.getCurrentGridColumnCount(), 12);
}

TEST_F(HomePageRefreshTest, TheNavigationsRefreshReachesTheController)
{
    auto &home = start();
    // The navigation gets this adapter and not the controller itself. A raised generation shows
    // that the call went through to the same controller the test holds.
    const auto refresh = makeHomePageRefresh(registry.find<HomePageController>());
    EXPECT_FALSE(refresh->isLoadingDashboards());
    const int before = home.reloadGeneration.value();
    awaitTask(refresh->reloadWidgetQueries(true));
    EXPECT_EQ(home.reloadGeneration.value(), before + 1);
}

} // namespace
} // namespace tavrolo::home
