/*
 * Runs soft restarts of the application tree inside the test process and checks what is closed,
 * what survives and what is rebuilt. A typical test calls start(), takes shared pointers to
 * registered services, drives AppRestartCoordinator::softRestart to its end with awaitTask and
 * then compares those pointers with what ServiceRegistry hands out. The registry,
 * AppRuntimeDisposables and the pending return are process-wide, so both the old and the new tree
 * work on them. Old services have to be looked up before the restart, and the new tree has to be
 * awaited with waitUntilStarted before its own are read.
 */
#include "core/metric_query/metric_query_cache.h"
#include "data/database/database_errors.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_connection.h"
#include "features/integrations/garmin/garmin_base_sync.h"
#include "features/integrations/running_syncs.h"
#include "features/settings/locale_provider.h"
#include "features/settings/settings_notifier.h"
#include "features/training/data/save_training_session_use_case.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "notifications/notification_controller.h"
#include "platform/deep_link_channel.h"
#include "platform/instance_link.h"
#include "runtime/worker_pool.h"
#include "shell/app_restart_coordinator.h"
#include "shell/base_navigation.h"
#include "shell/restart_widget.h"
#include "shell/startup_fixture.h"
#include "shell/theme_controller.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/fake_window_frame.h"
#include "support/wait_for.h"
#include "tests/shell/half_hour_run.h"
#include "ui_kit/kit/notice/notifier.h"
#include "ui_kit/kit/theme_service.h"

#include <algorithm>
#include <map>
#include <ranges>

namespace tavrolo::shell {
namespace {

using logging::LogLevel;
using runtime::ServiceRegistry;
using tavrolo::testing::awaitTask;

// The co_return after the throw is never reached, but it makes this function a coroutine: the
// exception is kept in the task and comes out where the task is awaited. Without it the call
// itself would throw, before there was a task to await.
QCoro::Task<void> failingDisposer()
{
    throw std::runtime_error("notifier already gone");
    co_return;
}

// Keeps the RestartWidget and what the trees under it are built from. A test that needs other
// startup behaviour changes `steps` before start(). The root is declared after `steps` and so
// destroyed before them.
class AppRestartTest : public testing::StartupTest
{
protected:
    /// Builds the window's root over `steps` and waits for its first screen.
    void start()
    {
        // The factory builds the first tree and runs again for a restart. It reads `steps` through
        // `this` at that moment, so a step replaced before start() holds for the rebuilt tree as
        // well.
        root = std::make_unique<RestartWidget>([this](QWidget *parent) -> QWidget * {
            return new TavroloApp(std::nullopt, nlohmann::ordered_json::object(), parent, steps);
        });
        // A failing ASSERT leaves start() but not the test that called it, which then goes on with
        // an application that has not started.
        ASSERT_TRUE(waitUntilStarted(app()));
    }

    // Looks the application up anew on each call, because a restart puts another object under the
    // root. Tests that compare the two trees save the old pointer first and use it for identity
    // afterwards.
    TavroloApp *app() const { return qobject_cast<TavroloApp *>(root->root()); }

    /// A server that runs until the restart stops it.
    HttpApiServerControl runningServer()
    {
        // The first callback reports whether the server runs, the second stops it. Both work on
        // the fixture's flag, so a test can read from serverRunning whether the coordinator got as
        // far as stopping the server.
        return {[this] { return serverRunning; },
                [this]() -> QCoro::Task<void> { return stopServer(&serverRunning); }};
    }

    // A static coroutine that gets the flag's address as a parameter. The address is copied into
    // the coroutine frame, so the task does not depend on the lambda that created it.
    static QCoro::Task<void> stopServer(bool *running)
    {
        *running = false;
        co_return;
    }

    /// The info and warning lines of the restart, in order.
    QStringList restartLines() const
    {
        // Lines are picked by their three prefixes alone and keep the order of the log. Other
        // messages, such as those of the rebuilt tree's startup, drop out, so whole sequences can
        // be compared.
        QStringList lines;
        for (const auto &event : log.events()) {
            if (event.message.startsWith(QStringLiteral("Soft restart"))
                || event.message.startsWith(QStringLiteral("AppRestartCoordinator"))
                || event.message.startsWith(QStringLiteral("Disposer")))
                lines << event.message;
        }
        return lines;
    }

    StartupSteps steps = testing::fakeSteps();
    std::unique_ptr<RestartWidget> root;
    // Starts as true for each test and is cleared by stopServer(). It stays true when a restart is
    // aborted before it reaches the server.
    bool serverRunning = true;
};

TEST_F(AppRestartTest, ClosesEverythingInOrderKeepsTheSurvivorsAndRebuilds)
{
    start();
    auto &registry = ServiceRegistry::instance();
    // Holding shared pointers keeps the old services alive past the restart. Their closed state
    // can then still be read, and no new service can take the same address and make the identity
    // checks below misleading.
    const auto oldDatabase = registry.find<database::TavroloDatabase>();
    // The cast to the fake gives access to its `closes` counter, which the abstract service type
    // does not offer here.
    const auto oldStore = std::dynamic_pointer_cast<testing::FakeSampleStore>(
        registry.find<samplestore::AbstractDuckDbService>());
    const auto oldPool = registry.find<runtime::WorkerPool>();
    const auto oldNotifier = registry.find<authentication::AuthNotifier>();
    const auto oldSettings = registry.find<settings::SettingsNotifier>();
    const auto keysBefore = registry.keys();
    auto &disposables = AppRuntimeDisposables::instance();
    QStringList disposed;
    // The failing disposer stands between two working ones: "last" can appear in the list only if
    // the run goes on after an exception.
    disposables.addSync([&] { disposed << QStringLiteral("first"); });
    disposables.add(&failingDisposer);
    disposables.addSync([&] { disposed << QStringLiteral("last"); });
    TavroloApp *oldApp = app();
    // Drops what the first start logged, so that the expected sequence begins with the restart and
    // the count of warnings covers nothing else.
    log.clear();

    AppRestartCoordinator coordinator(runningServer());
    // Passes a widget from deep inside the tree rather than the root: the coordinator has to find
    // the RestartWidget among its ancestors.
    awaitTask(coordinator.softRestart(oldApp->findChild<QWidget *>(QStringLiteral("homeView"))));

    // The order is the point of this comparison. The server and the worker pool stop before the
    // stores close, and the registered disposers run after SQLite has closed and before the
    // subtree is rebuilt.
    EXPECT_EQ(restartLines(),
              QStringList({QStringLiteral("AppRestartCoordinator: beginning soft restart"),
                           QStringLiteral("Soft restart: HTTP API server stopped"),
                           QStringLiteral("Soft restart: worker pool shut down"),
                           QStringLiteral("Soft restart: metric query cache disposed"),
                           QStringLiteral("Soft restart: DuckDB closed"),
                           QStringLiteral("Soft restart: SQLite closed"),
                           QStringLiteral("Disposer failed during soft restart"),
                           QStringLiteral("Soft restart: rebuilding app subtree"),
                           QStringLiteral("AppRestartCoordinator: key swap triggered")}));
    // The one warning is that of the failing disposer; every other step of the restart has to pass
    // without one.
    EXPECT_EQ(log.messages(LogLevel::Warning).count(), 1);
    EXPECT_EQ(disposed, QStringList({QStringLiteral("first"), QStringLiteral("last")}));
    EXPECT_FALSE(serverRunning);
    EXPECT_TRUE(oldDatabase->isClosed());
    EXPECT_EQ(oldStore->closes, 1);
    EXPECT_FALSE(oldPool->isRunning());

    // Fatal on purpose: if the old application were still in place, waiting for it to be started
    // would succeed at once and the checks below would look at the old tree.
    ASSERT_NE(app(), oldApp);
    ASSERT_TRUE(waitUntilStarted(app()));
    // These five entries must be the very objects the fixture holds, while the database, the
    // settings notifier and the auth notifier further down must be new ones.
    EXPECT_EQ(registry.find<authentication::AuthRepository>(), authRepository);
    EXPECT_EQ(registry.find<http::RequestLogProvider>(), requestLog);
    EXPECT_EQ(registry.find<http::HttpClient>(), httpClient);
    EXPECT_EQ(registry.find<app_update::AppUpdateService>(), updateService);
    EXPECT_EQ(registry.find<platform::SecureStore>(), secureStore);
    EXPECT_NE(registry.find<database::TavroloDatabase>(), oldDatabase);
    EXPECT_NE(registry.find<settings::SettingsNotifier>(), oldSettings);
    EXPECT_FALSE(registry.find<database::TavroloDatabase>()->isClosed());
    EXPECT_NE(registry.find<authentication::AuthNotifier>(), oldNotifier);
    // The same entries as after the first start, each once.
    auto sorted = [](std::vector<ServiceRegistry::EntryKey> keys) {
        // Type name and tag joined make one comparable string for each entry. Sorting takes the
        // order of registration out of the comparison, as it may differ between a first start and
        // a restart.
        std::vector<std::string> names;
        for (const auto &key : keys)
            names.push_back(std::string(key.type.name()) + key.tag.toStdString());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto after = sorted(registry.keys());
    EXPECT_EQ(after, sorted(keysBefore));
    // In a sorted list equal names are neighbours, so adjacent_find returning end() means that no
    // entry is registered twice.
    EXPECT_EQ(std::adjacent_find(after.begin(), after.end()), after.end());
}

// A Garmin sync stalled on its listing is cancelled by the restart, which closes the stores only
// once the run has ended.
TEST_F(AppRestartTest, ARunningSyncIsCancelledAndAwaitedBeforeTheStoresClose)
{
    start();
    auto &registry = ServiceRegistry::instance();
    const auto running = registry.find<integrations::RunningSyncs>();
    const auto database = registry.find<database::TavroloDatabase>();

    // The sync's own backend client and progress, on a server that never answers.
    tavrolo::testing::FakeHttpServer server;
    // The hanging response keeps the sync suspended in its request. The run can then end through
    // cancellation, not by finishing ahead of the restart.
    tavrolo::testing::ScriptedResponse stalled;
    stalled.hang = true;
    server.enqueue(stalled);
    // The sync gets a registry of its own, so its client talks to the stalled server while the
    // application's HttpClient in the shared registry stays as it is.
    ServiceRegistry syncRegistry;
    syncRegistry.put(
        std::make_shared<http::HttpClient>(http::HttpClientOptions{.baseUrl = server.baseUrl()}));
    syncRegistry.put(std::make_shared<integrations::SyncLoadingController>(
        syncRegistry,
        integrations::SyncLoadingController::Options{
            .preferences = std::make_shared<platform::InMemoryPreferencesStore>(), .now = {}}));
    garmin_integration::GarminSyncSteps steps;
    // These replacements finish at once and do no requests, which leaves the listing as the place
    // where the run stalls. This local `steps` hides the fixture's member of the same name.
    steps.syncDailies = [](auto) -> QCoro::Task<void> { co_return; };
    steps.syncFitFiles = [](auto files) -> QCoro::Task<decltype(files)> { co_return files; };

    // Both results are optional so that "the run never got to its end" differs from a real value:
    // an empty closedWhenEnded fails the ASSERT instead of passing for false.
    std::optional<bool> closedWhenEnded;
    std::optional<integrations::SyncOutcome> outcome;
    auto runSync = [&]() -> QCoro::Task<void> {
        // The run is held in the coroutine frame up to the end of the body, past the read of
        // isClosed(). The captures are references kept in the runSync closure, so that closure
        // must outlive the task.
        const auto run = running->begin();
        auto sync = garmin_integration::garminBaseSync({}, syncRegistry, steps, run->token());
        outcome = co_await std::move(sync);
        closedWhenEnded = database->isClosed();
    };
    // A QCoro task runs on its own as far as its first suspension, so the request goes out without
    // anyone awaiting the task yet. Waiting for it makes sure the restart meets a sync that is
    // under way.
    auto sync = runSync();
    ASSERT_TRUE(server.waitForRequests(1));

    AppRestartCoordinator coordinator(runningServer());
    awaitTask(coordinator.softRestart(app()));
    awaitTask(std::move(sync));

    ASSERT_TRUE(closedWhenEnded);
    // False means that the database was still open when the sync ended; the check after it shows
    // that the restart did close it later.
    EXPECT_FALSE(*closedWhenEnded);
    EXPECT_TRUE(database->isClosed());
    ASSERT_TRUE(outcome);
    // Cancellation reaches the caller as a failed outcome and not as an exception, which would
    // have come out of awaitTask above.
    EXPECT_TRUE(outcome->failed);
    EXPECT_NE(restartLines().indexOf(QStringLiteral("Soft restart: stopping running syncs")), -1);
    EXPECT_EQ(running->runningCount(), 0);
}

// Reports that it listens but drops the receiver it is given, so no link arrives through it. The
// test needs it just as an object whose identity can be followed through the restart.
class ListeningInstanceLink final : public platform::InstanceLink
{
public:
    bool forward(const QByteArray &) override { return false; }

    bool listen(Receiver) override { return true; }

    [[nodiscard]] bool isListening() const override { return true; }
};

// The entry registers them once for the window; without them after a restart the top bar's
// window buttons and the notices of background work would do nothing, and links another
// instance forwards would find no channel.
TEST_F(AppRestartTest, TheWindowsFrameItsNoticesAndItsForwardedLinksOutliveARestart)
{
    auto &registry = ServiceRegistry::instance();
    const auto frame = std::make_shared<tavrolo::testing::FakeWindowFrame>();
    const auto notifier = std::make_shared<kit::Notifier>();
    const auto links = std::make_shared<platform::DeepLinkChannel>();
    const std::shared_ptr<platform::InstanceLink> instanceLink =
        std::make_shared<ListeningInstanceLink>();
    // The four entries are registered before start() with an empty tag and `true` as the third
    // argument, and afterwards the registry must still return the same objects.
    registry.put<platform::WindowFrame>(frame, {}, true);
    registry.put<kit::Notifier>(notifier, {}, true);
    registry.put<platform::DeepLinkChannel>(links, {}, true);
    registry.put<platform::InstanceLink>(instanceLink, {}, true);
    // Delivered before there is an application, the link waits in the queue. Finding it there at
    // the end shows that two trees were built on this channel without losing or doubling it.
    ASSERT_TRUE(links->deliver(QStringLiteral("tavrolo://waiting")));
    start();

    AppRestartCoordinator coordinator(runningServer());
    awaitTask(coordinator.softRestart(app()->findChild<QWidget *>(QStringLiteral("homeView"))));
    ASSERT_TRUE(waitUntilStarted(app()));
    EXPECT_EQ(registry.tryFind<platform::WindowFrame>(), frame);
    EXPECT_EQ(registry.tryFind<kit::Notifier>(), notifier);
    EXPECT_EQ(registry.tryFind<platform::DeepLinkChannel>(), links);
    EXPECT_EQ(registry.tryFind<platform::InstanceLink>(), instanceLink);
    EXPECT_EQ(links->queued(), QStringList{QStringLiteral("tavrolo://waiting")});
}

TEST_F(AppRestartTest, WithoutServerSampleStoreOrPoolOnlyTheRestDoesItsPart)
{
    steps = testing::fakeSteps(testing::FakeSampleStore::Opening::StaysClosed);
    // Creating the pool fails with an exception, yet start() must still reach the first screen:
    // the application has to run without a pool, and the restart has to cope with its absence.
    steps.createWorkerPool = []() -> std::shared_ptr<runtime::WorkerPool> {
        throw std::runtime_error("no threads");
    };
    start();
    TavroloApp *oldApp = app();
    log.clear();

    AppRestartCoordinator coordinator;
    awaitTask(coordinator.softRestart(oldApp));

    // The lines for the server, the pool and DuckDB are missing because there was nothing to stop
    // or close. The remaining steps keep the order they have in a full restart.
    EXPECT_EQ(restartLines(),
              QStringList({QStringLiteral("AppRestartCoordinator: beginning soft restart"),
                           QStringLiteral("Soft restart: metric query cache disposed"),
                           QStringLiteral("Soft restart: SQLite closed"),
                           QStringLiteral("Soft restart: rebuilding app subtree"),
                           QStringLiteral("AppRestartCoordinator: key swap triggered")}));
    EXPECT_NE(app(), oldApp);
    EXPECT_TRUE(waitUntilStarted(app()));
}

TEST_F(AppRestartTest, ARestartOutsideAnyRestartWidgetChangesNothing)
{
    start();
    auto &registry = ServiceRegistry::instance();
    const auto keys = registry.keys();
    TavroloApp *before = app();
    // A widget without a parent has no RestartWidget above it, so the coordinator must give up
    // before it stops or closes anything.
    QWidget stranger;
    log.clear();

    AppRestartCoordinator coordinator(runningServer());
    awaitTask(coordinator.softRestart(&stranger));

    EXPECT_EQ(log.messages(LogLevel::Error),
              QStringList{QStringLiteral(
                  "AppRestartCoordinator: no RestartWidget ancestor; aborting restart")});
    // Compares the keys unsorted: not even the order of the entries may have changed.
    EXPECT_EQ(registry.keys(), keys);
    EXPECT_EQ(app(), before);
    EXPECT_TRUE(serverRunning);
    EXPECT_FALSE(registry.find<database::TavroloDatabase>()->isClosed());
}

// Takes the database and the statement by value, so the coroutine frame owns both and the task can
// outlive the scope, and the tree, in which it was started.
QCoro::Task<int> createTable(std::shared_ptr<database::TavroloDatabase> database, QString sql)
{
    co_return co_await database->customStatement(std::move(sql));
}

// Carries a bare pointer to the statement, which must stay valid until the store runs the call.
// The tests pass string literals, which live as long as the program.
struct CreateSampleTable
{
    const char *sql;

    void operator()(samplestore::Connection &connection) const { connection.execute(sql); }
};

QCoro::Task<void> createSampleTable(std::shared_ptr<samplestore::AbstractDuckDbService> store,
                                    const char *sql)
{
    co_await store->executeWithConnection(CreateSampleTable{sql});
}

TEST_F(AppRestartTest, WorkOfTheOldTreeFinishesAndLaterWorkIsRefusedClearly)
{
    steps.createSampleStore = {}; // the real sample store
    start();
    auto &registry = ServiceRegistry::instance();
    const auto oldDatabase = registry.find<database::TavroloDatabase>();
    const auto oldStore = registry.find<samplestore::AbstractDuckDbService>();
    // Queued before the restart and awaited after it.
    QCoro::Task<int> relational =
        createTable(oldDatabase, QStringLiteral("CREATE TABLE scratch (x INTEGER)"));
    QCoro::Task<void> samples = createSampleTable(oldStore, "CREATE TABLE scratch (x INTEGER)");

    AppRestartCoordinator coordinator;
    awaitTask(coordinator.softRestart(app()));

    // A task's exception is rethrown by awaiting it. Not throwing therefore means that work queued
    // before the restart was carried out rather than dropped when its store closed.
    EXPECT_NO_THROW(awaitTask(std::move(relational)));
    EXPECT_NO_THROW(awaitTask(std::move(samples)));
    // Work begun after the close must end in the store's own state error, for the relational and
    // the sample store alike, instead of hanging or reaching the new stores.
    EXPECT_THROW(
        awaitTask(createTable(oldDatabase, QStringLiteral("CREATE TABLE late (x INTEGER)"))),
        database::DatabaseStateError);
    EXPECT_THROW(awaitTask(createSampleTable(oldStore, "CREATE TABLE late (x INTEGER)")),
                 samplestore::SampleStoreStateError);
    // The rebuilt tree has stores of its own.
    ASSERT_TRUE(waitUntilStarted(app()));
    EXPECT_NE(registry.find<samplestore::AbstractDuckDbService>(), oldStore);
}

TEST_F(AppRestartTest, AUseCaseOfTheOldTreeFailsCleanlyAfterTheRestart)
{
    start();
    const auto save = ServiceRegistry::instance().find<training::SaveTrainingSessionUseCase>();
    AppRestartCoordinator coordinator;
    awaitTask(coordinator.softRestart(app()));

    // The use case still refers to services of the old tree. It has to report this as a failure
    // result; an exception would come out of awaitTask and fail the test.
    const auto result = awaitTask(save->call(testing::halfHourRunToSave(QStringLiteral("s1"))));
    EXPECT_TRUE(result.isFailure());
}

// The theme the user switched to is the rebuilt application's too, and the next start's.
TEST_F(AppRestartTest, TheRebuiltApplicationKeepsTheChosenTheme)
{
    // One preferences store from one start to the next, as the application's file is.
    steps.createPreferences = [kept = preferences] { return kept; };
    start();
    // The kit's theme follows the switch.
    const auto theme = ServiceRegistry::instance().find<kit::ThemeService>();
    EXPECT_TRUE(theme->isDarkMode()) << "dark until the user switches";
    ServiceRegistry::instance().find<ThemeController>()->toggleTheme();
    EXPECT_FALSE(theme->isDarkMode());
    AppRestartCoordinator coordinator;
    awaitTask(coordinator.softRestart(app()));
    ASSERT_TRUE(waitUntilStarted(app()));
    // The controller's isDarkMode() returns a callable that yields the value, hence the second
    // pair of parentheses; the kit's service returns a plain bool. Both are looked up again to
    // read what the new tree uses.
    EXPECT_FALSE(ServiceRegistry::instance().find<ThemeController>()->isDarkMode()());
    EXPECT_FALSE(ServiceRegistry::instance().find<kit::ThemeService>()->isDarkMode());

    // Switches back to dark and restarts once more, which rules out a rebuilt tree that simply
    // comes up light whatever was chosen.
    ServiceRegistry::instance().find<ThemeController>()->toggleTheme();
    awaitTask(coordinator.softRestart(app()));
    ASSERT_TRUE(waitUntilStarted(app()));
    EXPECT_TRUE(ServiceRegistry::instance().find<kit::ThemeService>()->isDarkMode());
}

// Choosing another language offers, in that language, the restart that rebuilds every page in
// it; "Restart now" restarts, and the rebuilt application speaks the chosen language.
TEST_F(AppRestartTest, ChoosingAnotherLanguageOffersTheRestartThatAppliesIt)
{
    // One preferences store from one start to the next, as the application's file is.
    steps.createPreferences = [kept = preferences] { return kept; };
    start();
    auto &registry = ServiceRegistry::instance();
    const auto notifications = registry.find<notifications::NotificationController>();
    ASSERT_TRUE(notifications->items().empty());
    const auto before = registry.find<settings::LocaleProvider>();
    before->setLocaleCode(QStringLiteral("fi"));
    ASSERT_EQ(notifications->items().size(), 1U);
    // A copy, not a reference: the offer must stay usable while its own action restarts the
    // application and the notification list is replaced.
    const notifications::NotificationItem offer = notifications->items().front();
    EXPECT_EQ(offer.title, QStringLiteral("Kieli vaihdettu"));
    ASSERT_TRUE(offer.actions);
    ASSERT_EQ(offer.actions->size(), 2U);
    EXPECT_EQ(offer.actions->at(0).label, QStringLiteral("Käynnistä uudelleen"));
    EXPECT_EQ(offer.actions->at(1).label, QStringLiteral("Myöhemmin"));

    offer.actions->at(0).onPressed();
    // onPressed() returns before the restart is over, so the test polls. During the restart there
    // may be no provider at all, which is why isRegistered() is asked before find().
    ASSERT_TRUE(tavrolo::testing::waitFor([&] {
        return registry.isRegistered<settings::LocaleProvider>()
               && registry.find<settings::LocaleProvider>() != before;
    })) << "no restart";
    ASSERT_TRUE(waitUntilStarted(app()));
    // With no active localisation this falls back to English, and the comparison with "fi" fails
    // as it should.
    EXPECT_EQ(l10n::L10n::active().value_or(l10n::AppLocalizations::english()).localeName(),
              QStringLiteral("fi"));
    EXPECT_TRUE(registry.find<notifications::NotificationController>()->items().empty());

    // "Later" only closes the card.
    registry.find<settings::LocaleProvider>()->setLocaleCode(QStringLiteral("en"));
    const auto later = registry.find<notifications::NotificationController>();
    ASSERT_EQ(later->items().size(), 1U);
    EXPECT_EQ(later->items().front().title, QStringLiteral("Language changed"));
    // Action 1 is "Later": the card goes, no restart follows, and the provider keeps the newly
    // chosen language.
    later->items().front().actions->at(1).onPressed();
    EXPECT_TRUE(later->items().empty());
    EXPECT_EQ(registry.find<settings::LocaleProvider>()->locale(), QStringLiteral("en"));
}

/// Counts the style changes each application shell receives: one for every move of its tree
/// into another parent once the application's style sheet applies.
class ShellStyleChanges final : public QObject
{
public:
    // A filter on the application object sees events before their receivers do, so shells need not
    // exist yet when counting begins.
    ShellStyleChanges() { QCoreApplication::instance()->installEventFilter(this); }

    // Gives the highest count of a single shell, not the sum: shells restyled once and twice give
    // 2. Without any shell the result is 0.
    int most() const
    {
        return m_counts.empty() ? 0 : std::ranges::max(m_counts | std::views::values);
    }

protected:
    // Returns false so that the watched event still reaches its receiver; the filter counts and
    // changes nothing.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::StyleChange && qobject_cast<BaseNavigation *>(watched))
            ++m_counts[watched];
        return false;
    }

private:
    std::map<QObject *, int> m_counts;
};

TEST_F(AppRestartTest, TheShellIsBuiltWhereItStaysAndRestyledAtMostOnce)
{
    // Each move of the finished shell restyles its whole tree, the home page included: it is
    // built inside the window content it ends in.
    const ShellStyleChanges changes;
    start();
    // Without this check a start that builds no shell would leave most() at 0 and pass the limit
    // below.
    ASSERT_NE(app()->findChild<BaseNavigation *>(), nullptr);
    EXPECT_LE(changes.most(), 1);
}

TEST_F(AppRestartTest, TheRebuiltTreeTakesThePendingReturnOnce)
{
    start();
    AppRestartCoordinator coordinator;
    awaitTask(coordinator.softRestart(app(), AppRestartReturnTo::SettingsBackup));
    ASSERT_TRUE(waitUntilStarted(app()));
    // Gives the rebuilt tree's event loop a moment to take the return after the start is reported.
    awaitTask(runtime::Clock::shared()->sleep(runtime::Milliseconds(10)));

    // Had the rebuilt tree not taken the return, this call would hand out SettingsBackup itself.
    EXPECT_EQ(RestartWidget::consumePendingReturn(), AppRestartReturnTo::None);
    // The return after a backup restore ends with the settings open: the dialog, or the phone
    // index pushed in a narrow window.
    EXPECT_TRUE(tavrolo::testing::waitFor([this] {
        // Searches from the top-level window because the settings may open outside the application
        // widget's own subtree.
        for (const char *name : {"settings_dialog", "settingsPageMobile"}) {
            const auto *settings = app()->window()->findChild<QWidget *>(QString::fromLatin1(name));
            if (settings)
                return true;
        }
        return false;
    })) << app()->window()->width()
        << " " << log.messages().join(u'|').toStdString();
}

TEST(AppRuntimeDisposablesTest, CallbacksAddedWhileDisposingBelongToTheNextRun)
{
    tavrolo::testing::LogCapture log;
    auto &disposables = AppRuntimeDisposables::instance();
    // The object is shared by the whole process, so callbacks left by earlier tests are removed
    // before counting.
    disposables.clear();
    int ran = 0;
    disposables.addSync([&] {
        ++ran;
        // Added while the first run is under way, this callback must wait: run one gives 1 and
        // leaves one entry, run two gives 1 + 10 = 11 and leaves none.
        disposables.addSync([&] { ran += 10; });
    });

    awaitTask(disposables.disposeAll());
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(disposables.size(), 1);

    awaitTask(disposables.disposeAll());
    EXPECT_EQ(ran, 11);
    EXPECT_EQ(disposables.size(), 0);
}

} // namespace
} // namespace tavrolo::shell
