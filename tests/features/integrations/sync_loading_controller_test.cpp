/*
 * Checks how SyncLoadingController tracks running integration syncs and remembers when each one
 * last succeeded. The fixture registers a metric cache in the process-wide ServiceRegistry and
 * gives the controller in-memory preferences and a fixed time, so stored text can be compared to
 * the microsecond. The tests run a sync through startSync, status and progress updates, and
 * finishSync, then look at the controller, the preferences, the cache revision or the count of
 * change signals. The progress text is checked on its own, without a controller.
 */
#include "core/metric_query/metric_query_cache.h"
#include "features/integrations/integration_services.h"
#include "l10n/app_localizations.h"
#include "platform/preferences_store.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tavrolo::integrations {
namespace {

// Dereferences the lookup unchecked, so the name must be one the integration catalogue holds.
AvailableIntegration entry(const char *name)
{
    return *catalogueEntry(QString::fromLatin1(name));
}

class SyncLoadingControllerTest : public ::testing::Test
{
protected:
    // Members are initialised before the constructor body runs, so m_cache already exists when it
    // is registered.
    SyncLoadingControllerTest() { runtime::ServiceRegistry::instance().put(m_cache); }

    // The registry outlives each test; emptying it keeps this cache from being found by the next
    // one.
    ~SyncLoadingControllerTest() override { runtime::ServiceRegistry::instance().deleteAll(); }

    std::unique_ptr<SyncLoadingController> makeController()
    {
        // The lambda reads m_now through the fixture at the moment of the call, so a controller
        // must not outlive its fixture. The tests hold theirs in a local variable.
        return std::make_unique<SyncLoadingController>(
            runtime::ServiceRegistry::instance(),
            SyncLoadingController::Options{.preferences = m_preferences,
                                           .now = [this] { return m_now; }});
    }

    std::shared_ptr<platform::InMemoryPreferencesStore> m_preferences =
        std::make_shared<platform::InMemoryPreferencesStore>();
    std::shared_ptr<runtime::ManualClock> m_clock = std::make_shared<runtime::ManualClock>();
    std::shared_ptr<metric_query::MetricQueryCache> m_cache =
        std::make_shared<metric_query::MetricQueryCache>(m_clock);
    // The last two arguments are milliseconds and microseconds: 123 and 456 become the fraction
    // .123456 in the stored text.
    common::DateTime m_now = common::DateTime::local(2024, 3, 29, 10, 15, 2, 123, 456);
};

TEST_F(SyncLoadingControllerTest, OverlappingSyncsKeepTheFlagUntilTheLastEndsAndEachNotifies)
{
    const auto controller = makeController();
    QSignalSpy changes(controller.get(), &SyncLoadingController::changed);

    controller->startSync(entry("garmin"));
    controller->startSync(entry("polar"));
    controller->updateSyncProgress(QStringLiteral("garmin"), SyncDataType::sleep, 3, {}, {}, 10);
    // A second start while garmin still runs must not list it twice; it stays ahead of polar.
    controller->startSync(entry("garmin"));
    EXPECT_EQ(controller->syncingIntegrations(), (std::vector{entry("garmin"), entry("polar")}));
    // Starting again dropped the earlier progress and restarted the status.
    EXPECT_TRUE(controller->getAllSyncProgress().empty());
    EXPECT_EQ(controller->syncStatus(QStringLiteral("garmin")), QStringLiteral("Starting sync..."));

    controller->setSyncStatus(QStringLiteral("polar"), QStringLiteral("Fetching sleep data..."));
    controller->updateSyncProgress(QStringLiteral("polar"), SyncDataType::training, 1);
    controller->updateSyncProgress(QStringLiteral("polar"), SyncDataType::sleep, 2);
    // The second training report replaces the first, so polar has two rows and not three, and the
    // count reads 4 rather than 1 + 4.
    controller->updateSyncProgress(
        QStringLiteral("polar"), SyncDataType::training, 4, SyncDataTypeStatus::completed);
    const auto progress = controller->getAllSyncProgress();
    // Only polar is in the map: garmin has reported nothing since its restart.
    ASSERT_EQ(progress.size(), 1U);
    const auto &polar = progress.at(QStringLiteral("polar"));
    ASSERT_EQ(polar.size(), 2U);
    EXPECT_EQ(polar[0].getDisplayText(), QStringLiteral("4 training records synced"));
    EXPECT_EQ(polar[1].getDisplayText(), QStringLiteral("Syncing sleep records (2)"));

    // One finish ends garmin although it was started twice; starts are not counted.
    controller->finishSync(entry("garmin"), false);
    EXPECT_TRUE(controller->isSyncing());
    EXPECT_EQ(controller->syncingIntegrations(), std::vector{entry("polar")});
    controller->finishSync(entry("polar"), false);
    EXPECT_FALSE(controller->isSyncing());
    EXPECT_TRUE(controller->syncStatus(QStringLiteral("polar")).isEmpty());
    EXPECT_TRUE(controller->getAllSyncProgress().empty());
    // One signal per call: three starts, one status, four progress updates and two finishes make
    // 10.
    EXPECT_EQ(changes.count(), 10);
}

TEST_F(SyncLoadingControllerTest, ASuccessStoresItsLocalTimeWithMicrosecondsAndAFailureNothing)
{
    const auto controller = makeController();
    const std::int64_t revision = m_cache->revision();

    controller->startSync(entry("polar"));
    controller->finishSync(entry("polar"), false);
    EXPECT_FALSE(m_preferences->value(QStringLiteral("polar_last_sync")).has_value());
    EXPECT_FALSE(controller->getLastSyncTimestamp(entry("polar")).has_value());
    // The cache revision moves on even after a failed sync, so cached metric results do not depend
    // on the sync having succeeded.
    EXPECT_GT(m_cache->revision(), revision);

    controller->startSync(entry("garmin"));
    // Without the second argument the sync counts as successful, and only then is the time
    // written.
    controller->finishSync(entry("garmin"));
    EXPECT_EQ(m_preferences->value(QStringLiteral("garmin_last_sync"))->toString(),
              QStringLiteral("2024-03-29T10:15:02.123456"));
    EXPECT_EQ(controller->getLastSyncTimestamp(entry("garmin")), m_now);
}

TEST_F(SyncLoadingControllerTest, StoredTimesReadBackAtStartIntervalsTooAndBadTextReadsNeverSynced)
{
    // Stored before the controller exists, as times left by an earlier run would be. This one has
    // a fraction, the oura one has none, and both forms must be readable.
    m_preferences->setValue(QStringLiteral("intervals_last_sync"),
                            QStringLiteral("2024-03-29T09:15:02.123456"));
    m_preferences->setValue(QStringLiteral("oura_last_sync"),
                            QStringLiteral("2024-03-29T10:14:30"));
    m_preferences->setValue(QStringLiteral("garmin_last_sync"), QStringLiteral("yesterday-ish"));
    const auto controller = makeController();
    controller->onInit();

    const auto english = l10n::AppLocalizations::english();
    EXPECT_EQ(controller->getLastSyncTimestamp(entry("intervals")),
              common::DateTime::local(2024, 3, 29, 9, 15, 2, 123, 456));
    // Garmin has unreadable text and polar no value at all; both end in the same "never" wording,
    // in the language passed with the call.
    EXPECT_EQ(controller->getLastSyncDisplayText(entry("garmin"), english),
              QStringLiteral("Never synced"));
    EXPECT_EQ(controller->getLastSyncDisplayText(entry("polar"), l10n::AppLocalizations::finnish()),
              QStringLiteral("Ei koskaan synkronoitu"));
    EXPECT_FALSE(controller->getLastSyncDisplayText(entry("oura"), english)
                     .contains(QStringLiteral("Never")));
}

TEST(SyncDataTypeProgressText, CountsStatusAndLabel)
{
    using enum SyncDataTypeStatus;
    // A count of 0 is left out while no total is known, but shown once there is one: 0 of 0 gives
    // "0/0". A failure hides both numbers, as the 7 of 9 row shows.
    const std::vector<std::pair<SyncDataTypeProgress, const char *>> cases{
        {{SyncDataType::training, 0, {}, inProgress}, "Syncing training records…"},
        {{SyncDataType::training, 5, {}, completed}, "5 training records synced"},
        {{SyncDataType::sleep, 3, 10, inProgress}, "Syncing sleep records (3/10)"},
        {{SyncDataType::sleep, 0, 0, completed}, "0/0 sleep records synced"},
        {{SyncDataType::body, 0, {}, completed}, "body records synced"},
        {{SyncDataType::activity, 0, {}, failed}, "activity records sync failed"},
        {{SyncDataType::activity, 7, 9, failed}, "activity records sync failed"},
    };
    for (const auto &[progress, text] : cases)
        EXPECT_EQ(progress.getDisplayText(), QString::fromUtf8(text)) << text;
}

} // namespace
} // namespace tavrolo::integrations
