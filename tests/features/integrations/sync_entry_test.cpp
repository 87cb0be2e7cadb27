/*
 * Drives the sync entry function with providers that end, fail, throw or hang on demand, and
 * checks outcomes, snackbars, progress and post-sync backups. A test registers providers, starts
 * runs through the entry, moves a manual clock, then reads the result slots, the recorded provider
 * calls, the recorded snackbars and the captured log. The service registry and the shared clock
 * belong to the whole process, so the fixture fills them before each test and empties them
 * afterwards. Services have to be registered before the run that needs them starts.
 */
#include "features/integrations/sync_entry.h"

#include "features/integrations/integration_connections.h"
#include "features/integrations/running_syncs.h"
#include "features/settings/settings_notifier.h"
#include "http/http_cancel_token.h"
#include "platform/preferences_store.h"
#include "runtime/clock.h"
#include "runtime/tasks.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/log_capture.h"
#include "tests/features/integrations/integration_fixture.h"

#include <QSignalSpy>
#include <qcoro/qcorosignal.h>

#include <gtest/gtest.h>

namespace tavrolo::integrations {
namespace {

using namespace std::chrono_literals;
using runtime::Milliseconds;
using runtime::ServiceRegistry;

// The backup is observed through this log line alone: the settings ask for one after each sync,
// and the number of times the line appears is the number of backups attempted.
const QString backupLine =
    QStringLiteral("Post-sync backup skipped: the cloud drive is not available");
const QString coalescingLine =
    QStringLiteral("Post-sync backup already queued or running; coalescing");

// The outcome is a parameter by value, so it lives in the coroutine's frame and is still there
// when the sleep ends.
QCoro::Task<SyncOutcome> afterDelay(Milliseconds delay, SyncOutcome outcome)
{
    const auto clock = runtime::Clock::shared();
    co_await clock->sleep(delay);
    co_return outcome;
}

QCoro::Task<SyncOutcome> raising()
{
    throw std::runtime_error("token refresh exploded");
    // Never reached, but it makes the function a coroutine: the exception is then kept in the task
    // and rethrown where the task is awaited, instead of leaving the call itself.
    co_return SyncOutcome{};
}

/// Ends once the token is cancelled, as a provider's sync stops at a restart.
QCoro::Task<SyncOutcome> untilCancelled(std::shared_ptr<http::HttpCancelToken> token)
{
    // The state is checked before waiting because a signal emitted earlier would not be seen
    // again, and the wait would never end. The shared pointer in the frame keeps the token alive
    // while the raw pointer is awaited.
    if (token && !token->isCancelled())
        co_await qCoro(token.get(), &http::HttpCancelToken::cancelled);
    co_return SyncOutcome::failure("Garmin sync cancelled");
}

using Outcome = std::shared_ptr<std::optional<SyncOutcome>>;

// An empty slot means the run has not delivered an outcome. The slot is shared, so a run that
// outlasts the test body still has somewhere valid to write.
QCoro::Task<void> collect(QCoro::Task<SyncOutcome> task, Outcome into)
{
    *into = co_await std::move(task);
}

class SyncEntryTest : public ::testing::Test
{
protected:
    SyncEntryTest()
    {
        // Installed before any test body runs, since delayed syncs take the shared clock when they
        // start and the default range ends at its current time.
        runtime::Clock::setShared(m_clock);
        auto &registry = ServiceRegistry::instance();
        registry.put(m_progress);
        // The explicit type registers the recording window under the interface, so code asking for
        // the interface gets it.
        registry.put<common::NavigationContext>(m_window);
        // Backups after each sync to the cloud drive: the one setting that reaches the trigger.
        registry.put(std::make_shared<settings::SettingsNotifier>(
            settings::SettingsModel::defaults().copyWith(
                {.storageLocation = settings::StorageLocation::iCloudDrive,
                 .backupFrequency = settings::ICloudBackupFrequency::afterSync,
                 .backupLocation = settings::BackupLocation::iCloud}),
            nullptr));
    }

    ~SyncEntryTest() override
    {
        // Lets every queued drain finish before the next test.
        advance(10s);
        // Follows the last advance, because queued work may still look up services while it
        // finishes. The registered provider functions hold a pointer to this fixture, so they are
        // dropped here while its members still exist.
        ServiceRegistry::instance().deleteAll();
        runtime::Clock::setShared(nullptr);
    }

    /// Registers the provider's sync, which counts its calls and answers with `sync`.
    void provide(const char *name, std::function<QCoro::Task<SyncOutcome>()> sync)
    {
        registerProviderSync(ServiceRegistry::instance(),
                             QString::fromLatin1(name),
                             [this, sync, key = QString::fromLatin1(name)](SyncRange) {
                                 // Recorded before the provider runs, so a call that throws counts
                                 // too, while a run refused earlier leaves no entry.
                                 m_calls << key;
                                 return sync();
                             });
    }

    // Tasks run at once up to their first suspension, so a run that never has to wait has filled
    // the slot by the time this returns. Otherwise the slot fills during a later advance.
    Outcome start(const char *name)
    {
        auto outcome = std::make_shared<std::optional<SyncOutcome>>();
        runtime::fireAndForget(collect(m_entry.run({QString::fromLatin1(name)}, range()), outcome));
        return outcome;
    }

    static SyncRange range() { return defaultIntegrationSyncDateRange(); }

    /// Moves the clock in steps of 100 ms, letting queued work run after each.
    void advance(Milliseconds by)
    {
        // Small steps let a wait that begins when another ends start close to its due time, not at
        // the end of one long jump. An amount that is no multiple of 100 ms is rounded up: 250 ms
        // moves the clock by 300 ms.
        for (Milliseconds moved{0}; moved < by; moved += 100ms) {
            m_clock->advance(100ms);
            tavrolo::testing::settleEvents();
        }
    }

    [[nodiscard]] qsizetype logged(const QString &line) const
    {
        return m_logs.messages().count(line);
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    tavrolo::testing::LogCapture m_logs;
    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>(
        common::DateTime::local(2024, 3, 29, 10, 15).toQDateTime());
    // Each test gets a new in-memory store, so a last-sync time written by one test cannot satisfy
    // or break a check in another.
    std::shared_ptr<SyncLoadingController> m_progress = std::make_shared<SyncLoadingController>(
        ServiceRegistry::instance(),
        SyncLoadingController::Options{.preferences =
                                           std::make_shared<platform::InMemoryPreferencesStore>()});
    std::shared_ptr<testing::RecordingNavigationContext> m_window =
        std::make_shared<testing::RecordingNavigationContext>();
    // Built before the constructor body registers anything, so the tests rely on the entry finding
    // services that are added to the registry later.
    SyncFunction m_entry = statefulBaseSync(ServiceRegistry::instance());
    QStringList m_calls;
};

TEST_F(SyncEntryTest, ASecondSyncOfASyncingIntegrationIsRefusedAtOnceWithoutASnackbar)
{
    provide("garmin", [] { return afterDelay(1s, SyncOutcome::success()); });

    const Outcome first = start("garmin");
    const Outcome second = start("garmin");
    // Checked without moving the clock: the refusal must not wait for the first run, which is
    // still in its 1 s sleep.
    ASSERT_TRUE(second->has_value());
    EXPECT_TRUE((*second)->failed);
    EXPECT_TRUE((*second)->canRetry);
    EXPECT_EQ((*second)->message,
              QStringLiteral("A sync is already in progress. Try again when it finishes."));
    EXPECT_TRUE(m_window->shown.isEmpty());
    // The refused run must not clear the flag that belongs to the first one.
    EXPECT_TRUE(m_progress->isSyncing());

    advance(1s);
    ASSERT_TRUE(first->has_value());
    EXPECT_FALSE((*first)->failed);
    EXPECT_FALSE(m_progress->isSyncing());
    EXPECT_TRUE(m_progress->getLastSyncTimestamp(*catalogueEntry(QStringLiteral("garmin"))));
    EXPECT_EQ(m_calls, QStringList{QStringLiteral("garmin")});
    EXPECT_TRUE(m_window->shown.isEmpty());
}

TEST_F(SyncEntryTest, AThrowingSyncIsAnUnexpectedErrorQueuesNoBackupAndCanRunAgainAtOnce)
{
    provide("garmin", [] { return raising(); });

    const Outcome outcome = start("garmin");
    ASSERT_TRUE(outcome->has_value());
    EXPECT_EQ((*outcome)->message, QStringLiteral("An unexpected error occurred"));
    EXPECT_EQ((*outcome)->details, QStringLiteral("token refresh exploded"));
    EXPECT_FALSE((*outcome)->canRetry);
    EXPECT_TRUE((*outcome)->cause);
    EXPECT_EQ(m_window->shown, QStringList{QStringLiteral("error: An unexpected error occurred")});
    EXPECT_FALSE(m_progress->isSyncing());
    EXPECT_FALSE(m_progress->getLastSyncTimestamp(*catalogueEntry(QStringLiteral("garmin"))));
    EXPECT_EQ(logged(QStringLiteral("Unexpected sync error for garmin")), 1);

    const Outcome again = start("garmin");
    // The second call reaches the provider with no time passed, which shows that the failure
    // released the integration immediately.
    EXPECT_EQ(m_calls.size(), 2);
    ASSERT_TRUE(again->has_value());
    advance(5s);
    // Five seconds is well past the 2 s backup wait, so a request from either failed run would
    // have shown by now.
    EXPECT_EQ(logged(backupLine), 0);
}

TEST_F(SyncEntryTest, ReturnedOutcomesShowTheirOwnMessagesAndStillQueueABackup)
{
    provide("garmin", [] { return afterDelay(0ms, SyncOutcome::failure("Garmin sync failed")); });
    provide("intervals", [] {
        return afterDelay(
            0ms, SyncOutcome::success("Successfully imported 3 activities from Intervals.icu"));
    });

    start("garmin");
    start("intervals");
    advance(200ms);
    EXPECT_EQ(m_window->shown,
              (QStringList{QStringLiteral("error: Garmin sync failed"),
                           QStringLiteral("success: Intervals.icu sync complete: Successfully "
                                          "imported 3 activities from Intervals.icu")}));
    // The second request came during the first wait, which starts over.
    advance(5s);
    EXPECT_EQ(logged(backupLine), 1);
}

TEST_F(SyncEntryTest, TheApplicationAndAppleHealthSucceedWithoutProgressOrSnackbar)
{
    // Counts change signals instead of reading the final state, so a flag that was set and cleared
    // again would be noticed.
    QSignalSpy progress(m_progress.get(), &SyncLoadingController::changed);
    for (const char *name : {"tavrolo", "apple_health"}) {
        const Outcome outcome = start(name);
        ASSERT_TRUE(outcome->has_value()) << name;
        EXPECT_FALSE((*outcome)->failed);
        EXPECT_TRUE((*outcome)->message.isEmpty());
    }
    EXPECT_EQ(progress.count(), 0);
    EXPECT_TRUE(m_window->shown.isEmpty());
    EXPECT_EQ(logged(QStringLiteral("Apple Health sync skipped - not supported on this platform")),
              1);
}

TEST_F(SyncEntryTest, AnIntegrationWithoutASyncIsAnUnexpectedErrorNamingTheMissingAdapter)
{
    // Holds only while no provider is registered under this key; the same key syncs further down,
    // after one is added.
    EXPECT_FALSE(canSyncIntegration(QStringLiteral("polar"), ServiceRegistry::instance()));
    const Outcome outcome = start("polar");
    ASSERT_TRUE(outcome->has_value());
    EXPECT_EQ((*outcome)->message, QStringLiteral("An unexpected error occurred"));
    EXPECT_EQ((*outcome)->details,
              QStringLiteral("No IntegrationSyncAdapter registered for polar"));

    // The failure left Polar free to sync once its sync is there.
    provide("polar", [] { return afterDelay(0ms, SyncOutcome::success()); });
    const Outcome later = start("polar");
    advance(100ms);
    ASSERT_TRUE(later->has_value());
    EXPECT_FALSE((*later)->failed);
}

TEST_F(SyncEntryTest, ThreeSyncsEndingWithinTwoSecondsGetOneBackupAfterTheLast)
{
    provide("garmin", [] { return afterDelay(500ms, SyncOutcome::success()); });
    provide("polar", [] { return afterDelay(1000ms, SyncOutcome::success()); });
    provide("oura", [] { return afterDelay(1500ms, SyncOutcome::failure("Oura sync failed")); });

    start("garmin");
    start("polar");
    start("oura");
    // The last ends at 1.5 s; its request restarts the 2 s wait that began at 0.5 s.
    advance(4400ms);
    // The backup falls between 4.4 s and 4.7 s. That fits whole 2 s waits in a row: 0.5 to 2.5 s,
    // then 2.5 to 4.5 s because requests arrived at 1.0 s and 1.5 s. A wait restarted at 1.5 s
    // itself would already have ended at 3.5 s.
    EXPECT_EQ(logged(backupLine), 0);
    advance(300ms);
    EXPECT_EQ(logged(backupLine), 1);
    // The first request opens the wait; the two that follow join it, and the failed sync's request
    // counts like the others.
    EXPECT_EQ(logged(coalescingLine), 2);
    advance(5s);
    EXPECT_EQ(logged(backupLine), 1);
}

TEST_F(SyncEntryTest, ABackupWaitsForASyncStillRunningAfterItsTwoSeconds)
{
    provide("garmin", [] { return afterDelay(100ms, SyncOutcome::success()); });
    provide("polar", [] { return afterDelay(5s, SyncOutcome::success()); });

    start("polar");
    start("garmin");
    advance(4s);
    // The short sync ends at 0.1 s, so its wait is over at about 2.1 s, but the long one still
    // holds the backup back at 4 s.
    EXPECT_EQ(logged(backupLine), 0);
    // Polar ends at 5 s and asks again, so the backup comes 2 s after that.
    advance(2s);
    EXPECT_EQ(logged(backupLine), 0);
    // Brings the time to 7.2 s, just past the 7 s at which the wait begun at 5 s ends.
    advance(1200ms);
    EXPECT_EQ(logged(backupLine), 1);
}

TEST_F(SyncEntryTest, AFailingSnackbarIsLoggedAndLeavesTheOutcomeAndTheBookkeepingAsTheyWere)
{
    provide("intervals", [] {
        return afterDelay(0ms, SyncOutcome::success("Successfully imported 1 activities"));
    });
    m_window->fails = true;

    const Outcome outcome = start("intervals");
    advance(100ms);
    ASSERT_TRUE(outcome->has_value());
    EXPECT_FALSE((*outcome)->failed);
    EXPECT_EQ((*outcome)->message, QStringLiteral("Successfully imported 1 activities"));
    EXPECT_EQ(logged(QStringLiteral("Failed to show the outcome of the Intervals.icu sync")), 1);

    // The flag and the active count are back: the next sync runs and its backup comes.
    start("intervals");
    advance(100ms);
    EXPECT_EQ(m_calls.size(), 2);
    advance(5s);
    // Both runs asked for a backup about 0.1 s apart, so the two requests merge into one.
    EXPECT_EQ(logged(backupLine), 1);
}

TEST_F(SyncEntryTest, TheGroupRunSyncsTheListedKnownKeysThenTheLocallyConnectedOnes)
{
    provide("garmin", [] { return afterDelay(0ms, SyncOutcome::success()); });
    provide("intervals", [] { return afterDelay(0ms, SyncOutcome::success()); });
    // Makes intervals count as locally connected, which is why it syncs below although it is not
    // in the list.
    ServiceRegistry::instance().put<IntervalsCredentialsCheck>(
        std::make_shared<testing::FakeIntervalsCredentials>(true));
    ServiceRegistry::instance().put<IntegrationConnections>(
        std::make_shared<IntegrationConnectionChecks>(ServiceRegistry::instance()));

    // "polar" is known but has no sync in this build; "strava" is not in the catalogue.
    const std::vector<QString> listed{
        QStringLiteral("strava"), QStringLiteral("polar"), QStringLiteral("garmin")};
    bool done = false;
    // The closure is a named local because the coroutine reaches its captures through it after
    // suspending; a temporary would be gone by then.
    auto run = [&]() -> QCoro::Task<void> {
        auto sync =
            syncOAuthAndLocalIntegrations(m_entry, listed, range(), &ServiceRegistry::instance());
        co_await std::move(sync);
        done = true;
    };
    runtime::fireAndForget(run());
    advance(500ms);
    EXPECT_TRUE(done);
    EXPECT_EQ(m_calls, (QStringList{QStringLiteral("garmin"), QStringLiteral("intervals")}));
    EXPECT_EQ(logged(QStringLiteral("No sync of polar in this build; skipped")), 1);
}

TEST_F(SyncEntryTest, TheConnectionsSyncEachActiveIntegrationOnce)
{
    provide("polar", [] { return afterDelay(0ms, SyncOutcome::success()); });
    provide("intervals", [] { return afterDelay(0ms, SyncOutcome::success()); });
    ServiceRegistry::instance().put<IntervalsCredentialsCheck>(
        std::make_shared<testing::FakeIntervalsCredentials>(true));
    // The connections object has no entry function passed to it, so the function is registered
    // under its tag before the group sync starts.
    ServiceRegistry::instance().put(std::make_shared<SyncFunction>(m_entry),
                                    QString::fromLatin1(SyncFunction::tag));
    const auto connections =
        std::make_shared<IntegrationConnectionChecks>(ServiceRegistry::instance());
    ServiceRegistry::instance().put<IntegrationConnections>(connections);

    // The active integrations as the palette's refresh of all integrations hands them on.
    runtime::fireAndForget(connections->syncOAuthAndLocalIntegrations(
        {Integration::intervals(), Integration::polar()}, range()));
    advance(500ms);
    // Intervals is both handed over and locally connected, yet it runs once, and after polar
    // although it was passed first: the local integrations come last.
    EXPECT_EQ(m_calls, (QStringList{QStringLiteral("polar"), QStringLiteral("intervals")}));
}

TEST_F(SyncEntryTest, AGuardedProviderSyncRunsUnderTheRunningSyncsUntilARestartEndsIt)
{
    const auto running = RunningSyncs::create();
    ServiceRegistry::instance().put(running);
    std::shared_ptr<http::HttpCancelToken> given;
    registerGuardedProviderSync(ServiceRegistry::instance(),
                                QStringLiteral("garmin"),
                                [&given](SyncRange, std::shared_ptr<http::HttpCancelToken> token) {
                                    // Copied before the next line moves the token away, so the
                                    // test can watch the same token the provider waits on.
                                    given = token;
                                    return untilCancelled(std::move(token));
                                });

    const Outcome outcome = start("garmin");
    // Set without any clock movement, since the run goes straight on to the provider's wait for
    // cancellation.
    ASSERT_TRUE(given);
    EXPECT_FALSE(given->isCancelled());
    EXPECT_EQ(running->runningCount(), 1);
    EXPECT_FALSE(outcome->has_value());

    tavrolo::testing::awaitTask(running->cancelAllAndWait());
    EXPECT_TRUE(given->isCancelled());
    EXPECT_EQ(running->runningCount(), 0);
    // The run's end and the entry's delivery of the outcome are separate steps, so pending events
    // are processed before the slot is read.
    tavrolo::testing::settleEvents();
    ASSERT_TRUE(outcome->has_value());
    EXPECT_EQ((*outcome)->message, QStringLiteral("Garmin sync cancelled"));
}

TEST_F(SyncEntryTest, TheDefaultRangeIsTheLastTwentyEightDaysUpToNow)
{
    const SyncRange defaultRange = defaultIntegrationSyncDateRange();
    EXPECT_EQ(defaultRange.end, common::DateTime::local(2024, 3, 29, 10, 15));
    // 29 March less 28 days is 1 March at the same wall-clock time. The days are calendar days:
    // where local clocks change in between, 28 times 24 hours would miss 10:15 by the shift.
    EXPECT_EQ(defaultRange.start, common::DateTime::local(2024, 3, 1, 10, 15));
}

} // namespace
} // namespace tavrolo::integrations
