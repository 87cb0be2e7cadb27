#include "shell/dependencies.h"

#include "common_components/graph/chart_hover_bus_service.h"
#include "config/app_directory.h"
#include "core/metric_query/metric_query_cache.h"
#include "core/metric_query_engine/metric_value_suggestions_provider.h"
#include "core/usecases/storage_sync_policy.h"
#include "data/database/tavrolo_database.h"
#include "data/duckdb/duckdb_service.h"
#include "data/storage/icloud_config_sync_service.h"
#include "features/dashboard/dashboard_use_cases.h"
#include "features/dashboard/sqlite_dashboard_repository.h"
#include "features/home/abstract_home_page_controller.h"
#include "features/home/home_page_controller.h"
#include "features/home/ui/home_page_views_installer.h"
#include "features/home/widget_add/widget_editor_opening.h"
#include "features/routes/route_plan_repository.h"
#include "features/routes/session_route_matcher.h"
#include "features/settings/athlete_settings_repository.h"
#include "features/settings/settings_repository.h"
#include "features/training/capacity/threshold_change_notifier.h"
#include "features/training/capacity/uuid_generator.h"
#include "features/training/data/save_training_session_use_case.h"
#include "features/training/details_view/session_analysis_slots.h"
#include "features/training/metric_source/training_domain_source.h"
#include "features/training/optimal_zone/efficiency_zone_analyzer.h"
#include "features/training/providers/chart_hover_bus.h"
#include "features/training/race/race_registration.h"
#include "features/training/usecases/training_session_metric_steps.h"
#include "features/training/zone_revisions/zone_revision_registration.h"
#include "http/http_client.h"
#include "http/http_logs_controller.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "shell/manual_import_entry.h"
#include "shell/navigation/window_manager_controller.h"
#include "shell/notifications/notification_controller.h"
#include "shell/race_results_entry.h"

namespace tavrolo::shell {

namespace {
using database::TavroloDatabase;

// A client without base URL or interceptors. It keeps the client's default time-outs: a
// call without any could wait for ever.
std::shared_ptr<http::HttpClient> plainHttpClient()
{
    return std::make_shared<http::HttpClient>(http::HttpClientOptions{});
}

// The use case keeps the database object alive: work of a tree thrown away by a soft
// restart then meets a closed database (a clear error), never a deleted one.
// The start-up registers the window's preferences first; the preferences file otherwise.
std::shared_ptr<platform::PreferencesStore> preferences(runtime::ServiceRegistry &registry)
{
    if (auto registered = registry.tryFind<platform::PreferencesStore>())
        return registered;
    return std::make_shared<platform::SettingsPreferencesStore>(
        platform::defaultPreferencesFilePath());
}

// Built now, handed out on the first lookup; the training code reads the same store.
void registerAthleteSettingsRepository(runtime::ServiceRegistry &registry,
                                       const std::shared_ptr<TavroloDatabase> &database)
{
    auto repository = std::make_shared<settings::SqliteAthleteSettingsRepository>(database);
    registry.lazyPut<settings::AbstractAthleteSettingsRepository>(
        [repository] { return repository; });
}

// One repository, also under the tag "cloud", is the local and the cloud store of the four
// dashboard use cases.
void registerDashboardServices(runtime::ServiceRegistry &registry,
                               const std::shared_ptr<TavroloDatabase> &database)
{
    using namespace tavrolo::dashboard;
    std::shared_ptr<AbstractDashboardRepository> repository =
        std::make_shared<SqliteDashboardRepository>(config::tavroloAppDirectory(), database);
    registry.put<AbstractDashboardRepository>(repository);
    registry.put<AbstractDashboardRepository>(repository, QStringLiteral("cloud"));
    const auto policy = std::make_shared<const usecases::StorageSyncPolicy>(
        nullptr, registry.tryFind<storage::ICloudConfigSyncService>());
    registry.put<SyncDashboardsUseCase>(
        std::make_shared<SyncDashboardsUseCase>(repository, repository, policy));
    registry.put<SaveDashboardUseCase>(
        std::make_shared<SaveDashboardUseCase>(repository, repository, policy));
    registry.put<UpdateDashboardUseCase>(
        std::make_shared<UpdateDashboardUseCase>(repository, repository, policy));
    registry.put<DeleteDashboardUseCase>(
        std::make_shared<DeleteDashboardUseCase>(repository, repository, policy));
}

// The source keeps the database object alive, like the save use case below.
std::shared_ptr<metric_query_engine::OptimalHrZoneSource>
optimalHrZoneSource(const std::shared_ptr<TavroloDatabase> &database)
{
    auto *source = new optimal_zone::OptimalHrZoneMetricSource(*database);
    return std::shared_ptr<metric_query_engine::OptimalHrZoneSource>(
        source, [database](metric_query_engine::OptimalHrZoneSource *p) { delete p; });
}

// The training analyses around a saved session: the optimal-zone metric, the training domain
// of the metric query engine and the notifier of threshold changes.
void registerTrainingAnalyses(runtime::ServiceRegistry &registry,
                              const std::shared_ptr<TavroloDatabase> &database)
{
    registry.lazyPut<metric_query_engine::OptimalHrZoneSource>(
        [database] { return optimalHrZoneSource(database); });
    // The metric query engine reads training sessions through the training feature's source.
    registry.lazyPut<metric_query_engine::MetricDomainSource>(
        [database, &registry]() -> std::shared_ptr<metric_query_engine::MetricDomainSource> {
            auto *source = new training::TrainingDomainSource(*database, registry);
            return std::shared_ptr<training::TrainingDomainSource>(
                source, [database](training::TrainingDomainSource *p) { delete p; });
        },
        QStringLiteral("training"));
    registry.lazyPut<training::ThresholdChangeNotifier>(
        [] { return std::make_shared<training::ThresholdChangeNotifier>(); });
}

std::shared_ptr<training::SaveTrainingSessionUseCase>
saveTrainingSessionUseCase(const std::shared_ptr<TavroloDatabase> &database,
                           runtime::ServiceRegistry &registry)
{
    auto *useCase = new training::SaveTrainingSessionUseCase(*database, registry);
    return std::shared_ptr<training::SaveTrainingSessionUseCase>(
        useCase, [database](training::SaveTrainingSessionUseCase *p) { delete p; });
}
} // namespace

void attachToDatabase(metric_query::MetricQueryCache &cache, database::TavroloDatabase &database)
{
    // The cache is the receiver: the connection ends with it, and a disposed cache ignores
    // the notifications.
    QObject::connect(&database,
                     &TavroloDatabase::tablesUpdated,
                     &cache,
                     [cache = &cache](const database::TableUpdates &updates) {
                         QSet<QString> tables;
                         for (const database::TableUpdate &update : updates)
                             tables.insert(update.table);
                         cache->onTablesUpdated(tables);
                     });
}

void attachToSampleStore(const std::shared_ptr<metric_query::MetricQueryCache> &cache,
                         samplestore::AbstractDuckDbService &sampleStore)
{
    // The store does not own the cache: a destroyed cache is simply not told.
    sampleStore.setCommittedWriteListener(
        [weakCache = std::weak_ptr<metric_query::MetricQueryCache>(cache)] {
            if (const auto cache = weakCache.lock())
                cache->invalidateSoon();
        });
}

QCoro::Task<void> initializeDependencies(runtime::ServiceRegistry &registry)
{
    // The order is the start-up's registration table; rows of services this application does
    // not have are left out.
    registry.put<training::UuidGenerator>(std::make_shared<training::UuidGenerator>());
    registry.put<notifications::NotificationController>(
        std::make_shared<notifications::NotificationController>());

    // A plain HTTP client: the entry has normally registered the backend client already.
    if (!registry.isRegistered<http::HttpClient>())
        registry.put<http::HttpClient>(plainHttpClient());

    // The settings are loaded once here for the registrations that need them.
    auto settingsRepository =
        std::make_shared<settings::FileSettingsRepository>(preferences(registry));
    registry.put<settings::AbstractSettingsRepository>(settingsRepository);
    (void)co_await settingsRepository->loadSettings();

    const auto database = registry.find<TavroloDatabase>();

    registerDashboardServices(registry, database);
    // Created, and its start-up run, when the home page first asks for it.
    registry.lazyPut<home::HomePageController>(
        [&registry] { return std::make_shared<home::HomePageController>(registry); });
    registry.lazyPut<home::AbstractHomePageController>([&registry] {
        return home::makeHomePageRefresh(registry.find<home::HomePageController>());
    });
    home::installHomePageViews(registry);
    home_widget_add::registerWidgetEditor(registry);
    registerAthleteSettingsRepository(registry, database);
    // The charts of every screen keep their hover in step through it.
    registry.put<training_providers::ChartHoverBus>(
        std::make_shared<graph::ChartHoverBusService>());

    // The metric query cache, told of every committed write.
    auto cache = std::make_shared<metric_query::MetricQueryCache>();
    attachToDatabase(*cache, *database);
    if (const auto sampleStore = registry.tryFind<samplestore::AbstractDuckDbService>())
        attachToSampleStore(cache, *sampleStore);
    registry.put<metric_query::MetricQueryCache>(cache);

    race::registerRaceServices(registry);
    training_details_view::registerSessionAnalysisSlots(registry);
    zone_revisions::registerZoneRevisionServices(registry);

    // Saving training sessions and the analyses around them.
    registry.lazyPut<training::SaveTrainingSessionUseCase>(
        [database, &registry] { return saveTrainingSessionUseCase(database, registry); });
    registerManualImportEntryPoint(registry);
    registerRaceResultsEntryPoint(registry);
    routes::registerRouteServices(registry);
    routes::registerRoutePlanRepository(registry);
    registerTrainingAnalyses(registry, database);
    training::registerTrainingSessionMetricSteps(registry);

    registry.lazyPut<metric_query_engine::MetricValueSuggestionsProvider>([&registry] {
        return std::make_shared<metric_query_engine::MetricValueSuggestionsProvider>(registry);
    });

    // The request log screen.
    registry.lazyPut<http::HttpLogsController>(
        [] { return std::make_shared<http::HttpLogsController>(); });

    // The in-app detail windows of the main window.
    registry.put(std::make_shared<navigation::TavroloWindowManagerController>());
    co_return;
}

} // namespace tavrolo::shell
