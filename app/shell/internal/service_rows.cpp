#include "shell/internal/service_rows.h"

#include "agent_core/agent_config_service.h"
#include "agent_core/local_tool_registry.h"
#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"
#include "core/metric_query/metric_query_cache.h"
#include "core/metric_query_engine/integrations_with_data.h"
#include "core/metric_query_engine/metric_value_suggestions_provider.h"
#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "core/scripting/custom_script_evaluator.h"
#include "core/usecases/storage_sync_policy.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "data/storage/icloud_config_sync_service.h"
#include "features/activity/activity_domain_source.h"
#include "features/activity/daily_activity_summaries.h"
#include "features/agent/local_agent_provider_holder.h"
#include "features/agent/prompt_catalog.h"
#include "features/agent/store/skill_store.h"
#include "features/agent/tool_override_scope.h"
#include "features/agent/widget_api_service.h"
#include "features/agent/widget_creation_use_cases.h"
#include "features/agent_chat/agent_chat_sessions.h"
#include "features/agent_chat/chat_history_provider.h"
#include "features/agent_chat/chat_history_repository.h"
#include "features/agent_chat/markdown_widget_registry.h"
#include "features/custom_metrics/custom_metric_evaluator.h"
#include "features/custom_metrics/custom_metric_query_provider.h"
#include "features/custom_metrics/custom_metric_use_cases.h"
#include "features/custom_metrics/sqlite_custom_metric_repository.h"
#include "features/custom_scripting/script_evaluator.h"
#include "features/dashboard/dashboard_use_cases.h"
#include "features/dashboard/sqlite_dashboard_repository.h"
#include "features/filter/filter_services.h"
#include "features/home/abstract_home_page_controller.h"
#include "features/home/home_page_controller.h"
#include "features/integrations/apple_health/apple_health_domain_source.h"
#include "features/integrations/apple_workout_kit/apple_workout_services.h"
#include "features/planning/data/planning_registration.h"
#include "features/routes/open_route_service_settings.h"
#include "features/sensing/sensing_queries.h"
#include "features/settings/athlete_load_metric_choices.h"
#include "features/settings/athlete_settings_controller.h"
#include "features/settings/athlete_settings_repository.h"
#include "features/settings/athlete_settings_use_cases.h"
#include "features/settings/settings_notifier.h"
#include "features/settings/settings_repository.h"
#include "features/settings/tavrolo_directories.h"
#include "features/sleep/sleep_domain_source.h"
#include "features/sleep/sleep_nights_access.h"
#include "features/stress/stress_queries.h"
#include "features/training/capacity/threshold_change_notifier.h"
#include "features/training/capacity/uuid_generator.h"
#include "features/training/data/save_training_session_use_case.h"
#include "features/training/metric_source/training_domain_source.h"
#include "features/training/optimal_zone/efficiency_zone_analyzer.h"
#include "features/training/providers/chart_hover_bus.h"
#include "features/wellness/readiness_service.h"
#include "http/http_client.h"
#include "http/http_logs_controller.h"
#include "http_api/advanced_settings_controller.h"
#include "navigation/window_manager_controller.h"
#include "notifications/notification_controller.h"
#include "platform/preferences_store.h"
#include "platform/secure_store.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "screens/activity/ui/activity_pages.h"
#include "screens/agent_chat/page/agent_chat_app.h"
#include "screens/agent_chat/page/ai_analysis_panel.h"
#include "screens/common_components/graph/chart_hover_bus_service.h"
#include "screens/filter/ui/saved_filter_screens.h"
#include "screens/home/ui/home_page_views_installer.h"
#include "screens/home/widget_add/widget_editor_opening.h"
#include "screens/sleep/ui/sleep_charts_controller.h"
#include "screens/sleep/ui/sleep_clock_items.h"
#include "shell/dependencies.h"
#include "shell/internal/agent_config_access.h"
#include "shell/sub_window_content.h"
#include "shell/window_navigation_context.h"

#include <QDir>
#include <QStandardPaths>

#include <stdexcept>

namespace tavrolo::shell::internal {

namespace {
using database::TavroloDatabase;

const std::shared_ptr<TavroloDatabase> &database(RegistrationScope &scope)
{
    if (!scope.database)
        scope.database = scope.registry.find<TavroloDatabase>();
    return scope.database;
}

// The start-up registers the window's preferences first; the preferences file otherwise.
std::shared_ptr<platform::PreferencesStore> preferences(runtime::ServiceRegistry &registry)
{
    if (auto registered = registry.tryFind<platform::PreferencesStore>())
        return registered;
    return std::make_shared<platform::SettingsPreferencesStore>(
        platform::defaultPreferencesFilePath());
}

// The objects below keep the database object alive: work of a tree thrown away by a soft
// restart then meets a closed database (a clear error), never a deleted one.
template<typename Interface, typename Object>
std::shared_ptr<Interface> holdingDatabase(Object *object,
                                           const std::shared_ptr<TavroloDatabase> &database)
{
    return std::shared_ptr<Object>(object, [database](Object *p) { delete p; });
}

// The route editor's OpenRouteService access, as the settings store holds it now.
class StoredOpenRouteServiceSettings final : public routes::OpenRouteServiceSettingsSource
{
public:
    explicit StoredOpenRouteServiceSettings(
        std::shared_ptr<settings::AbstractSettingsRepository> repository)
        : m_repository(std::move(repository))
    {}

    [[nodiscard]] routes::OpenRouteServiceSettings openRouteServiceSettings() const override
    {
        const std::optional<settings::SettingsModel> current = m_repository->cachedSettings();
        return current ? current->openRouteService() : routes::OpenRouteServiceSettings{};
    }

private:
    std::shared_ptr<settings::AbstractSettingsRepository> m_repository;
};
} // namespace

std::shared_ptr<platform::SecureStore> secureStore(runtime::ServiceRegistry &registry)
{
    if (auto registered = registry.tryFind<platform::SecureStore>())
        return registered;
    auto created = platform::createSecureStore();
    registry.put<platform::SecureStore>(created);
    return created;
}

// The entry registers it first; a start-up without the entry gets the system's here.
void registerSecureStore(RegistrationScope &scope)
{
    (void)secureStore(scope.registry);
}

void registerUuidGenerator(RegistrationScope &scope)
{
    scope.registry.put<training::UuidGenerator>(std::make_shared<training::UuidGenerator>());
}

void registerNotificationController(RegistrationScope &scope)
{
    scope.registry.put<notifications::NotificationController>(
        std::make_shared<notifications::NotificationController>());
}

// A client without base URL or interceptors, only when the entry has not registered the
// backend client. It keeps the client's default time-outs: a call without any could wait for
// ever.
void registerPlainHttpClient(RegistrationScope &scope)
{
    if (!scope.registry.isRegistered<http::HttpClient>())
        scope.registry.put<http::HttpClient>(
            std::make_shared<http::HttpClient>(http::HttpClientOptions{}));
}

// The charts of every screen keep their hover in step through it.
void registerChartHoverBus(RegistrationScope &scope)
{
    scope.registry.put<training_providers::ChartHoverBus>(
        std::make_shared<graph::ChartHoverBusService>());
}

// The settings are loaded once here for the registrations that need them: the settings folder
// follows them.
QCoro::Task<void> registerSettingsRepository(RegistrationScope &scope)
{
    const auto preferenceStore = preferences(scope.registry);
    auto repository = std::make_shared<settings::FileSettingsRepository>(
        preferenceStore, secureStore(scope.registry));
    scope.registry.put<settings::AbstractSettingsRepository>(repository);
    const settings::SettingsModel loaded = co_await repository->loadSettings();
    scope.settingsDirectory = settings::getTavroloSettingsDirectory(*preferenceStore, loaded);
}

void registerRoutingSettings(RegistrationScope &scope)
{
    scope.registry.put<routes::OpenRouteServiceSettingsSource>(
        std::make_shared<StoredOpenRouteServiceSettings>(
            scope.registry.find<settings::AbstractSettingsRepository>()));
}

// One repository, also under the tag "cloud", is the local and the cloud store of the four
// dashboard use cases.
void registerDashboardServices(RegistrationScope &scope)
{
    using namespace tavrolo::dashboard;
    auto &registry = scope.registry;
    std::shared_ptr<AbstractDashboardRepository> repository =
        std::make_shared<SqliteDashboardRepository>(scope.settingsDirectory, database(scope));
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

// The template and planned-session repositories (the template one also under the tag "cloud")
// with their write use cases.
void registerWorkoutTemplates(RegistrationScope &scope)
{
    planning::registerPlanningServices(scope.registry, database(scope), scope.settingsDirectory);
}

// The tag repository with its use cases and the tag reads of the other screens.
void registerTagServices(RegistrationScope &scope)
{
    tags::registerTagServices(scope.registry, database(scope));
}

// The legacy file lies in the settings folder of the loaded settings, as the dashboards' do.
void registerSavedFilterServices(RegistrationScope &scope)
{
    filter::registerSavedFilterServices(scope.registry, database(scope), scope.settingsDirectory);
    // Every filter editor offers saving its filters as a named set and picking one.
    filter_ui::registerSavedFilterDialogs(scope.registry);
}

// One store, also under the tag "cloud", is the local and the cloud store of the four custom
// metric use cases.
void registerCustomMetricServices(RegistrationScope &scope)
{
    using namespace tavrolo::custom_metrics;
    auto &registry = scope.registry;
    std::shared_ptr<AbstractCustomMetricRepository> repository =
        std::make_shared<SqliteCustomMetricRepository>(database(scope), scope.settingsDirectory);
    registry.put<AbstractCustomMetricRepository>(repository);
    registry.put<AbstractCustomMetricRepository>(repository, QStringLiteral("cloud"));
    const auto policy = std::make_shared<const usecases::StorageSyncPolicy>(
        nullptr, registry.tryFind<storage::ICloudConfigSyncService>());
    registry.put<SyncCustomMetricsUseCase>(
        std::make_shared<SyncCustomMetricsUseCase>(repository, repository, policy));
    registry.put<SaveCustomMetricUseCase>(
        std::make_shared<SaveCustomMetricUseCase>(repository, repository, policy));
    registry.put<UpdateCustomMetricUseCase>(
        std::make_shared<UpdateCustomMetricUseCase>(repository, repository, policy));
    registry.put<DeleteCustomMetricUseCase>(
        std::make_shared<DeleteCustomMetricUseCase>(repository, repository, policy));
}

// A second store over the same table for the metric query engine's reads; its import finds
// the first one's marker.
void registerLocalOnlyCustomMetricRepository(RegistrationScope &scope)
{
    using custom_metrics::AbstractCustomMetricRepository;
    scope.registry.lazyPut<AbstractCustomMetricRepository>(
        [database = database(scope),
         folder = scope.settingsDirectory]() -> std::shared_ptr<AbstractCustomMetricRepository> {
            return std::make_shared<custom_metrics::SqliteCustomMetricRepository>(database, folder);
        },
        QStringLiteral("local-only"));
}

// The metric queries' custom variables: definitions, manual values and the per-day evaluation.
void registerCustomMetricProvider(RegistrationScope &scope)
{
    scope.registry.put<metric_query_engine::CustomMetricProvider>(
        std::make_shared<custom_metrics::CustomMetricQueryProvider>(database(scope),
                                                                    scope.registry),
        QStringLiteral("local-only"));
}

// Built now, handed out on the first lookup; the training code reads the same store. The
// legacy file lies in the settings folder of the loaded settings.
void registerAthleteSettingsRepository(RegistrationScope &scope)
{
    auto repository = std::make_shared<settings::SqliteAthleteSettingsRepository>(
        database(scope), scope.settingsDirectory);
    scope.registry.lazyPut<settings::AbstractAthleteSettingsRepository>(
        [repository] { return repository; });
}

// Each made on its first lookup, with the one store as its local and its cloud store.
void registerAthleteSettingsUseCases(RegistrationScope &scope)
{
    auto &registry = scope.registry;
    const auto store = [&registry] {
        return registry.find<settings::AbstractAthleteSettingsRepository>();
    };
    registry.lazyPut<settings::SaveAthleteSettingsUseCase>([&registry, store] {
        const auto policy = std::make_shared<const usecases::StorageSyncPolicy>(
            nullptr, registry.tryFind<storage::ICloudConfigSyncService>());
        return std::make_shared<settings::SaveAthleteSettingsUseCase>(store(), store(), policy);
    });
    registry.lazyPut<settings::SyncAthleteSettingsUseCase>([store] {
        return std::make_shared<settings::SyncAthleteSettingsUseCase>(store(), store());
    });
    registry.lazyPut<settings::UpdateAthleteSettingsUseCase>([store] {
        return std::make_shared<settings::UpdateAthleteSettingsUseCase>(store(), store());
    });
}

// Built at its first lookup, by the desktop form or the planning settings' load metrics.
void registerAthleteSettingsController(RegistrationScope &scope)
{
    auto &registry = scope.registry;
    registry.lazyPut<settings::AthleteSettingsController>(
        [&registry] { return std::make_shared<settings::AthleteSettingsController>(registry); });
    registry.lazyPut<settings::AthleteLoadMetricChoices>([&registry] {
        return std::static_pointer_cast<settings::AthleteLoadMetricChoices>(
            registry.find<settings::AthleteSettingsController>());
    });
}

// Told of every committed write of both stores.
void registerMetricQueryCache(RegistrationScope &scope)
{
    auto cache = std::make_shared<metric_query::MetricQueryCache>();
    attachToDatabase(*cache, *database(scope));
    if (const auto sampleStore = scope.registry.tryFind<samplestore::AbstractDuckDbService>())
        attachToSampleStore(cache, *sampleStore);
    scope.registry.put<metric_query::MetricQueryCache>(cache);
}

void registerSaveTrainingSession(RegistrationScope &scope)
{
    auto &registry = scope.registry;
    registry.lazyPut<training::SaveTrainingSessionUseCase>([database = database(scope), &registry] {
        return holdingDatabase<training::SaveTrainingSessionUseCase>(
            new training::SaveTrainingSessionUseCase(*database, registry), database);
    });
}

void registerCustomMetricEvaluator(RegistrationScope &scope)
{
    scope.registry.put<custom_metrics::CustomMetricEvaluator>(
        std::make_shared<custom_metrics::CustomMetricEvaluator>());
}

// Built at its first run: its program threads start only when a script runs.
void registerScriptEvaluator(RegistrationScope &scope)
{
    runtime::ServiceRegistry &registry = scope.registry;
    registry.lazyPut<scripting::CustomScriptEvaluator>([&registry] {
        return std::make_shared<custom_scripting::ScriptEvaluator>(registry,
                                                                   runtime::Clock::shared());
    });
}

// The analyses around a saved session: the optimal-zone metric, the training domain of the
// metric query engine and the notifier of threshold changes.
void registerTrainingAnalyses(RegistrationScope &scope)
{
    auto &registry = scope.registry;
    const auto &db = database(scope);
    registry.lazyPut<metric_query_engine::OptimalHrZoneSource>([db] {
        return holdingDatabase<metric_query_engine::OptimalHrZoneSource>(
            new optimal_zone::OptimalHrZoneMetricSource(*db), db);
    });
    // The metric query engine reads training sessions through the training feature's source.
    registry.lazyPut<metric_query_engine::MetricDomainSource>(
        [db, &registry] {
            return holdingDatabase<metric_query_engine::MetricDomainSource>(
                new training::TrainingDomainSource(*db, registry), db);
        },
        QStringLiteral("training"));
    registry.lazyPut<training::ThresholdChangeNotifier>(
        [] { return std::make_shared<training::ThresholdChangeNotifier>(); });
}

// The sleep feature: the clock graph's nights, the metric query engine's "sleep" domain,
// the nights the date menu lists, over one averages cache, and the link of a night's charts.
void registerSleepServices(RegistrationScope &scope)
{
    auto &registry = scope.registry;
    registry.put<query_widgets::SleepClockItemsSource>(
        std::make_shared<sleep_ui::SleepClockItems>());
    const auto averages = std::make_shared<sleep::SleepAveragesCache>();
    // Found by the nights' saves outside the sleep feature, which make the averages stale.
    registry.put(averages);
    const sleep::SleepServices services{.database = database(scope),
                                        .sampleStore =
                                            registry.tryFind<samplestore::AbstractDuckDbService>(),
                                        .pool = registry.tryFind<runtime::WorkerPool>(),
                                        .averages = averages};
    registry.lazyPut<metric_query_engine::MetricDomainSource>(
        [services] { return std::make_shared<sleep::SleepDomainSource>(services); },
        QStringLiteral("sleep"));
    registry.lazyPut<health_services::SleepDataAccess>(
        [services] { return std::make_shared<sleep::SleepNightsAccess>(services); });
    // The night pages, the sleep card and the readiness widget read through these.
    registry.put(std::make_shared<sleep::SleepServices>(services));
    // The link of a night's charts: the details view's under its tag, and one without.
    const auto makeChartsController = [&registry] {
        return std::make_shared<sleep_ui::SleepChartsController>(registry);
    };
    registry.lazyPut<sleep_ui::SleepChartsController>(makeChartsController,
                                                      QStringLiteral("sleep_charts"));
    registry.lazyPut<sleep_ui::SleepChartsController>(makeChartsController);
}

// The metric query engine's daily activity, stress, sensing and readiness domains.
void registerHealthDataSources(RegistrationScope &scope)
{
    auto &registry = scope.registry;
    const activity::ActivityServices activityServices{
        .database = database(scope),
        .sampleStore = registry.tryFind<samplestore::AbstractDuckDbService>()};
    registry.lazyPut<metric_query_engine::MetricDomainSource>(
        [activityServices] {
            return std::make_shared<activity::ActivityDomainSource>(activityServices);
        },
        QStringLiteral("activity"));
    registry.lazyPut<health_services::DailyActivitySummaries>([activityServices] {
        return std::make_shared<activity::DailyActivitySummariesAccess>(activityServices);
    });
    registry.put(std::make_shared<activity::ActivityServices>(activityServices));
    const auto &db = database(scope);
    registry.lazyPut<metric_query_engine::MetricDomainSource>(
        [db] { return std::make_shared<stress::StressDomainSource>(db); },
        QStringLiteral("stress"));
    registry.lazyPut<metric_query_engine::MetricDomainSource>(
        [db] { return std::make_shared<sensing::SensingDomainSource>(db); },
        QStringLiteral("sensing"));
    const sleep::SleepServices nights{.database = db,
                                      .sampleStore = activityServices.sampleStore,
                                      .pool = registry.tryFind<runtime::WorkerPool>()};
    registry.lazyPut<metric_query_engine::ReadinessSource>(
        [nights] { return std::make_shared<wellness::WellnessReadinessSource>(nights); });
}

// Apple Health's stored tables as the metric query engine's "apple_health" source (which the
// engine also asks for the "body" domain), and the watch workout stand-ins.
void registerAppleHealthServices(RegistrationScope &scope)
{
    auto &registry = scope.registry;
    const apple_health::AppleHealthStores stores{
        .database = database(scope),
        .sampleStore = registry.tryFind<samplestore::AbstractDuckDbService>()};
    registry.lazyPut<metric_query_engine::MetricDomainSource>(
        [stores] { return std::make_shared<apple_health::AppleHealthDomainSource>(stores); },
        QStringLiteral("apple_health"));
    apple_workout_kit::registerAppleWorkoutServices(registry);
}

// The day's activity pages: the date menu, the palette's hits and an activity day's secondary
// window.
void registerActivityPages(RegistrationScope &scope)
{
    auto &registry = scope.registry;
    activity_ui::registerActivityPages(registry);
    registry.put(std::make_shared<ActivityDetailsFactory>([&registry](QDate day, QWidget *parent) {
        QWidget *page = activity_ui::activityDetailsForDay(day, registry);
        if (parent)
            page->setParent(parent);
        return page;
    }));
}

void registerMetricValueSuggestions(RegistrationScope &scope)
{
    auto &registry = scope.registry;
    registry.lazyPut<metric_query_engine::MetricValueSuggestionsProvider>([&registry] {
        return std::make_shared<metric_query_engine::MetricValueSuggestionsProvider>(registry);
    });
}

// The metric pickers' catalogue with its availability; its load starts once the window shows,
// and the availability follows the writes of both stores from then on.
void registerQueryableMetrics(RegistrationScope &scope)
{
    auto &registry = scope.registry;
    registry.lazyPut<metric_query_engine::QueryableMetricsProvider>([&registry] {
        auto metrics = std::make_shared<metric_query_engine::QueryableMetricsProvider>(registry);
        if (const auto database = registry.tryFind<TavroloDatabase>())
            attachToStores(
                metrics, *database, registry.tryFind<samplestore::AbstractDuckDbService>().get());
        return metrics;
    });
}

// The agent's configuration: the cached document, else the baked-in one, now; the backend's
// a few seconds later. The tool catalogue is registered with it, since every new document
// drops the catalogue's cache.
// A registry service, not a process static: after a storage move a soft restart builds it
// again over the new folder. The folder is resolved at the first operation.
void registerChatHistory(RegistrationScope &scope)
{
    auto &registry = scope.registry;
    agent_chat::ChatHistoryDependencies dependencies{
        .applicationFolder =
            [&registry] { return settings::getTavroloSettingsDirectory(*preferences(registry)); },
        .documentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        .clock = runtime::Clock::shared(),
        .pool = registry.tryFind<runtime::WorkerPool>(),
        .cloudSync = [&registry] { return registry.tryFind<storage::ICloudConfigSyncService>(); }};
    auto repository = std::make_shared<agent_chat::ChatHistoryRepository>(std::move(dependencies));
    registry.put(repository);
    registry.put(std::make_shared<agent_chat::ChatHistoryProvider>(repository));
}

void registerAgentChatSessions(RegistrationScope &scope)
{
    scope.registry.put<agent_chat::AgentChatSessionStore>(
        std::make_shared<agent_chat::AgentChatSessions>());
}

// The widget views built from the assistant's answers; the last view of a widget to go takes
// its controller with it.
void registerChatWidgetEmbeds(RegistrationScope &scope)
{
    auto &registry = scope.registry;
    registry.put(std::make_shared<agent_chat::MarkdownWidgetRegistry>(
        runtime::Clock::shared(), [&registry](const QString &specId) {
            registry.remove<widget_controllers::AbstractTavroloWidgetController>(specId);
        }));
}

void registerAgentChat(RegistrationScope &scope)
{
    auto &registry = scope.registry;
    registry.put(std::make_shared<agent_chat::EmbeddedAgentChatFactory>(
        agent_chat::agentChatAppFactory(registry)));
    registry.put(std::make_shared<agent::AiAnalysisPanelFactory>(
        agent_chat::aiAnalysisPanelFactory(registry)));
}

void registerAgentSkills(RegistrationScope &scope)
{
    auto &registry = scope.registry;
    registry.put(std::make_shared<agent::SkillStore>(agent::SkillStore::Dependencies{
        .applicationFolder =
            [&registry] { return settings::getTavroloSettingsDirectory(*preferences(registry)); },
        .documentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)}));
}

void registerAgentToolOverrides(RegistrationScope &scope)
{
    auto overrides = std::make_shared<agent::OwnerScopedToolOverrides>();
    scope.registry.put(overrides);
    scope.registry.put<agent::AgentToolOverrideScope>(overrides);
}

namespace {

/// The user's own server's client, like the backend's but without base URL or token: statuses
/// below 500 are answers the services map themselves.
http::HttpClientOptions ownServerOptions()
{
    http::HttpClientOptions options;
    options.connectTimeout = std::chrono::seconds(20);
    options.validateStatus = [](int status) { return status < 500; };
    return options;
}

agent::AgentApiServiceParts widgetServiceParts(runtime::ServiceRegistry &registry)
{
    return {.registry = &registry,
            .backendClient = [&registry] { return registry.find<http::HttpClient>(); },
            // The user's own server gets no account token.
            .ownServerClient = std::make_shared<http::HttpClient>(ownServerOptions()),
            .dialogHost = [&registry]() -> QPointer<QObject> {
                const auto context = std::dynamic_pointer_cast<WindowNavigationContext>(
                    registry.tryFind<common::NavigationContext>());
                if (!context || !context->isMounted())
                    return nullptr;
                return context->root();
            }};
}

// The database is held for the whole read.
QCoro::Task<QStringList> storedIntegrationsOf(std::shared_ptr<database::TavroloDatabase> database)
{
    if (!database)
        throw std::runtime_error("the training database is not open");
    co_return co_await metric_query_engine::getIntegrationsOfStoredData(*database);
}

agent::LocalWidgetAgentParts localWidgetAgentParts(runtime::ServiceRegistry &registry)
{
    return {.holder = registry.tryFind<agent::LocalAgentProviderHolder>(),
            .agentFactory =
                [&registry](std::shared_ptr<agent_core::LLMProvider> provider,
                            std::optional<QStringList> integrations) {
                    const auto notifier = registry.tryFind<settings::SettingsNotifier>();
                    return agent::SingleShotWidgetAgent(
                        std::move(provider),
                        registry.find<agent::PromptCatalog>(),
                        notifier ? notifier->settings().localAgentCustomInstructions() : QString(),
                        std::move(integrations));
                },
            .contextSize =
                [&registry] {
                    const auto notifier = registry.tryFind<settings::SettingsNotifier>();
                    return notifier ? int(notifier->settings().localAgentContextSize())
                                    : int(settings::LocalAgentSettings::defaultContextSize);
                },
            .storedIntegrations =
                [&registry] {
                    return storedIntegrationsOf(registry.tryFind<database::TavroloDatabase>());
                }};
}

} // namespace

void registerWidgetGeneration(RegistrationScope &scope)
{
    auto &registry = scope.registry;
    registry.lazyPut<agent::WidgetCopyApiService>([&registry] {
        return std::make_shared<agent::WidgetCopyApiService>(widgetServiceParts(registry));
    });
    registry.lazyPut<agent::CloudCopyWidgetWithAdditionsUseCase>([&registry] {
        return std::make_shared<agent::CloudCopyWidgetWithAdditionsUseCase>(
            registry.find<agent::WidgetCopyApiService>());
    });
    registry.lazyPut<agent::WidgetGenerateApiService>([&registry] {
        return std::make_shared<agent::WidgetGenerateApiService>(widgetServiceParts(registry));
    });
    registry.lazyPut<agent::CloudGenerateWidgetUseCase>([&registry] {
        return std::make_shared<agent::CloudGenerateWidgetUseCase>(
            registry.find<agent::WidgetGenerateApiService>());
    });
    registry.lazyPut<agent::LocalGenerateWidgetUseCase>([&registry] {
        return std::make_shared<agent::LocalGenerateWidgetUseCase>(localWidgetAgentParts(registry));
    });
    registry.lazyPut<agent::LocalCopyWidgetUseCase>([&registry] {
        return std::make_shared<agent::LocalCopyWidgetUseCase>(localWidgetAgentParts(registry));
    });
    // What the home page's chats look up: the local or cloud path, chosen at each request.
    registry.lazyPut<agent::GenerateWidgetUseCase>(
        [&registry] { return std::make_shared<agent::ResolvingGenerateWidgetUseCase>(registry); });
    registry.lazyPut<agent::CopyWidgetWithAdditionsUseCase>([&registry] {
        return std::make_shared<agent::ResolvingCopyWidgetWithAdditionsUseCase>(registry);
    });
}

void registerAgentConfig(RegistrationScope &scope)
{
    auto &registry = scope.registry;
    auto catalogue = registry.tryFind<agent_core::LocalToolRegistry>();
    if (!catalogue) {
        catalogue = std::make_shared<agent_core::LocalToolRegistry>();
        registry.put(catalogue);
    }
    auto service = std::make_shared<agent_core::AgentConfigService>(catalogue);
    service->initialize(
        // Resolved at each use: the folder follows the settings' storage location.
        [&registry] {
            const QString folder = settings::getTavroloAppDirectory(*preferences(registry));
            return folder.isEmpty()
                       ? QString()
                       : QDir(folder).filePath(QStringLiteral("agent_config_cache.json"));
        },
        backendAgentConfigAccessor(registry),
        &logAgentConfigLine);
    if (!service->loadFromCache())
        service->loadBundledDefaults();
    registry.put(service);
    registry.put(std::make_shared<ScheduledAgentConfigRefresh>(runtime::Clock::shared(), service));
}

// Created, and its start-up run, when the home page first asks for it; its views and the
// widget editor are ready before.
void registerHomePage(RegistrationScope &scope)
{
    auto &registry = scope.registry;
    registry.lazyPut<home::HomePageController>(
        [&registry] { return std::make_shared<home::HomePageController>(registry); });
    registry.lazyPut<home::AbstractHomePageController>([&registry] {
        return home::makeHomePageRefresh(registry.find<home::HomePageController>());
    });
    home::installHomePageViews(registry);
    home_widget_add::registerWidgetEditor(registry);
}

// The request log screen.
void registerHttpLogs(RegistrationScope &scope)
{
    scope.registry.lazyPut<http::HttpLogsController>(
        [] { return std::make_shared<http::HttpLogsController>(); });
}

// Looked up by no page yet; it mirrors the stored settings and the running API server.
void registerAdvancedSettings(RegistrationScope &scope)
{
    runtime::ServiceRegistry *registry = &scope.registry;
    scope.registry.lazyPut<http_api::AdvancedSettingsController>([registry] {
        return std::make_shared<http_api::AdvancedSettingsController>(
            registry->tryFind<settings::SettingsNotifier>());
    });
}

// The in-app detail windows of the main window.
void registerWindowManager(RegistrationScope &scope)
{
    scope.registry.put(std::make_shared<navigation::TavroloWindowManagerController>());
}

} // namespace tavrolo::shell::internal
