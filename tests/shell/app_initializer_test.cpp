/*
 * Runs the application's start-up against fakes and checks what it leaves behind: the service
 * registry's contents and order, the returned initialization data, the log lines and the first
 * window. Most tests seed preferences, files or replaced start-up steps, then either call run()
 * for the bare initializer or build a TavroloApp and wait until it has started. The registry, the
 * shared clock and the preferences are state common to a test and the start-up, so seeding has to
 * come before the start. Failing steps are simulated by throwing replacements, which separates
 * failures the start-up survives from those that switch it to defaults.
 */
#include "shell/app_initializer.h"

#include "agent_core/agent_config_service.h"
#include "authentication/backend_client.h"
#include "common/date_pattern_source.h"
#include "config/app_directory.h"
#include "config/tavrolo_config.h"
#include "core/metric_query/metric_query_cache.h"
#include "core/metric_query/tag_enrichment.h"
#include "core/metric_query_engine/metric_domain_source.h"
#include "core/metric_query_engine/metric_value_suggestions_provider.h"
#include "data/backups/restore_journal.h"
#include "data/database/read_only_query.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/sample_store_lookup.h"
#include "data/search/generic_search.h"
#include "data/storage/icloud_config_sync_service.h"
#include "features/activity/activity_domain_source.h"
#include "features/agent/agent.h"
#include "features/agent/analysis_panel.h"
#include "features/agent/cloud_ai_consent.h"
#include "features/agent/generated_widget_validation.h"
#include "features/agent/local_agent_provider_holder.h"
#include "features/agent/local_model_store.h"
#include "features/agent/mcp.h"
#include "features/agent/prompt_catalog.h"
#include "features/agent/store/skill_store.h"
#include "features/agent/tavrolo_backend_provider.h"
#include "features/agent/tool_execution_progress.h"
#include "features/agent/tool_override_scope.h"
#include "features/agent/tools/run_code/sandboxed_code_executor.h"
#include "features/agent/widget_api_service.h"
#include "features/agent/widget_creation_use_cases.h"
#include "features/agent/widget_render_controller.h"
#include "features/agent_chat/embedded_agent_chat.h"
#include "features/agent_chat/markdown_widget_registry.h"
#include "features/agent_chat/service/turn_record.h"
#include "features/custom_metrics/custom_metric_evaluator.h"
#include "features/custom_metrics/custom_metric_use_cases.h"
#include "features/custom_metrics/custom_metrics_notifier.h"
#include "features/custom_metrics/preferences_custom_metric_repository.h"
#include "features/custom_metrics/sqlite_custom_metric_repository.h"
#include "features/custom_scripting/settings_custom_scripts_page_controller.h"
#include "features/dashboard/dashboard_use_cases.h"
#include "features/health_services/health_services.h"
#include "features/integrations/apple_health/apple_health_domain_source.h"
#include "features/integrations/apple_workout_kit/apple_workout_services.h"
#include "features/integrations/garmin_export/garmin_history_import.h"
#include "features/integrations/integration_services.h"
#include "features/integrations/integrations_page_controller.h"
#include "features/integrations/intervals/intervals_credentials.h"
#include "features/integrations/intervals/intervals_integration_info_controller.h"
#include "features/integrations/intervals/intervals_planned_sync.h"
#include "features/integrations/intervals/intervals_wellness_sync.h"
#include "features/integrations/intervals/intervals_zone_sync.h"
#include "features/integrations/models/integration_metadata.h"
#include "features/integrations/polar_export/polar_history_import.h"
#include "features/onboarding/onboarding_completion_store.h"
#include "features/planning/data/planning_use_cases.h"
#include "features/planning/data/sqlite_training_session_template_repository.h"
#include "features/planning/garmin/garmin_api_service.h"
#include "features/routes/open_route_service_settings.h"
#include "features/settings/athlete_settings_notifier.h"
#include "features/settings/athlete_settings_repository.h"
#include "features/settings/athlete_settings_use_cases.h"
#include "features/settings/locale_provider.h"
#include "features/settings/settings_notifier.h"
#include "features/settings/settings_repository.h"
#include "features/sleep/sleep_domain_source.h"
#include "features/sleep/sleep_nights_access.h"
#include "features/tags/tags_notifier.h"
#include "features/training/capacity/threshold_change_notifier.h"
#include "features/training/capacity/uuid_generator.h"
#include "features/training/data/athlete_settings.h"
#include "features/training/data/queries/session_scripts.h"
#include "features/training/data/save_training_session_use_case.h"
#include "features/training/data/session_save_steps.h"
#include "features/training/data/zone_sources.h"
#include "features/training/providers/chart_hover_bus.h"
#include "features/training/race/race_results_repository.h"
#include "features/training/zone_revisions/zone_resolver.h"
#include "features/training/zone_revisions/zone_revision_repository.h"
#include "features/training/zone_revisions/zone_revision_service.h"
#include "features/user_themes/tavrolo_theme_notifier.h"
#include "features/user_themes/tavrolo_theme_provider.h"
#include "http/http_logs_controller.h"
#include "http_api/http_api_server.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "navigation/command_entry_points.h"
#include "navigation/lazy_page_stack.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/navigator.h"
#include "navigation/root_navigator.h"
#include "navigation/window_manager_controller.h"
#include "notifications/floating_notifications.h"
#include "notifications/notification_controller.h"
#include "runtime/clock.h"
#include "runtime/turn_queue.h"
#include "runtime/worker_pool.h"
#include "screens/common_components/query_widgets/clock_graph/sleep_clock_items_source.h"
#include "screens/home/page/home_page.h"
#include "screens/settings/ui/agent_settings_controller.h"
#include "screens/sleep/ui/sleep_charts_controller.h"
#include "screens/sleep/ui/sleep_clock_items.h"
#include "shell/base_navigation.h"
#include "shell/dependencies.h"
#include "shell/startup_fixture.h"
#include "shell/theme_controller.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/fake_http_server.h"
#include "support/wait_for.h"
#include "ui_kit/kit/notice/snackbar_rules.h"
#include "ui_kit/kit/notice/toaster.h"

#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTcpServer>

#include <algorithm>
#include <iterator>
#include <typeindex>

namespace tavrolo::shell {
namespace {

using logging::LogLevel;
using runtime::ServiceRegistry;
using testing::FakeSampleStore;

using Key = ServiceRegistry::EntryKey;

// Builds the same kind of key the registry lists, so that expected and actual registrations
// compare with plain equality. The tag is part of the key: one type registered plain and under
// "cloud" gives two different keys. The default argument stands for a registration without a tag.
template<typename T>
Key keyOf(const QString &tag = {})
{
    return Key{std::type_index(typeid(T)), tag};
}

// The services that are in the registry before the sample store and the pool. They are compared as
// an exact prefix of the registry, so their order here matters as much as their presence.
std::vector<Key> earlyKeys()
{
    return {keyOf<http::RequestLogProvider>(),
            keyOf<authentication::AuthRepository>(),
            keyOf<http::HttpClient>(),
            keyOf<app_update::AppUpdateService>(),
            keyOf<platform::SecureStore>(),
            keyOf<platform::PreferencesStore>()};
}

// Pairs an expected key with a row number that serves as a label in failure messages. The number
// need not be unique: row 66 appears twice and row 90 four times. The order that is checked is the
// order of the vector, not the number.
struct RegistrationRow
{
    /// The row of the start-up registration table.
    int row;
    // Type and tag together, since rows such as 7 and 8 register the same type and differ in the
    // tag alone.
    Key key;
};

// The start-up registration table, in its order; rows of services this application does not
// have are left out, as is row 3 (a plain HTTP client only where the entry registered none).
std::vector<RegistrationRow> registrationTable()
{
    // A new entry belongs at the position where start-up registers it, because the order of this
    // list is compared with the registry's. Services registered in between that are not listed
    // here do no harm: the comparison skips them.
    return {
        {1, keyOf<training::UuidGenerator>()},
        {2, keyOf<notifications::NotificationController>()},
        {5, keyOf<settings::AbstractSettingsRepository>()},
        {7, keyOf<dashboard::AbstractDashboardRepository>()},
        {8, keyOf<dashboard::AbstractDashboardRepository>(QStringLiteral("cloud"))},
        {9, keyOf<dashboard::SyncDashboardsUseCase>()},
        {10, keyOf<dashboard::SaveDashboardUseCase>()},
        {11, keyOf<dashboard::UpdateDashboardUseCase>()},
        {12, keyOf<dashboard::DeleteDashboardUseCase>()},
        {13, keyOf<custom_metrics::AbstractCustomMetricRepository>()},
        {14, keyOf<custom_metrics::AbstractCustomMetricRepository>(QStringLiteral("cloud"))},
        {15, keyOf<custom_metrics::SyncCustomMetricsUseCase>()},
        {16, keyOf<custom_metrics::SaveCustomMetricUseCase>()},
        {17, keyOf<custom_metrics::UpdateCustomMetricUseCase>()},
        {18, keyOf<custom_metrics::DeleteCustomMetricUseCase>()},
        {31, keyOf<custom_metrics::AbstractCustomMetricRepository>(QStringLiteral("local-only"))},
        {32, keyOf<metric_query_engine::CustomMetricProvider>(QStringLiteral("local-only"))},
        {34, keyOf<planning::AbstractTrainingSessionTemplateRepository>()},
        {35, keyOf<planning::AbstractTrainingSessionTemplateRepository>(QStringLiteral("cloud"))},
        {36, keyOf<planning::SyncTrainingSessionTemplatesUseCase>()},
        {37, keyOf<planning::SaveTrainingSessionTemplateUseCase>()},
        {38, keyOf<planning::UpdateTrainingSessionTemplateUseCase>()},
        {39, keyOf<planning::DeleteTrainingSessionTemplateUseCase>()},
        {40, keyOf<planning::AbstractPlannedTrainingSessionRepository>()},
        {41, keyOf<planning::SavePlannedTrainingSessionUseCase>()},
        {42, keyOf<planning::SyncPlannedTrainingSessionsUseCase>()},
        {43, keyOf<planning::UpdatePlannedTrainingSessionUseCase>()},
        {44, keyOf<planning::DeletePlannedTrainingSessionUseCase>()},
        {45, keyOf<settings::AbstractAthleteSettingsRepository>()},
        {46, keyOf<settings::SaveAthleteSettingsUseCase>()},
        {47, keyOf<settings::SyncAthleteSettingsUseCase>()},
        {48, keyOf<settings::UpdateAthleteSettingsUseCase>()},
        {49, keyOf<metric_query::MetricQueryCache>()},
        {60, keyOf<race::RaceResultsRepository>()},
        {62, keyOf<zone_revisions::ZoneRevisionRepository>()},
        {63, keyOf<zone_revisions::ZoneRevisionService>()},
        {64, keyOf<zone_revisions::ZoneResolver>()},
        {65, keyOf<training::SaveTrainingSessionUseCase>()},
        {66, keyOf<custom_metrics::CustomMetricEvaluator>()},
        // The script evaluator comes right after the expression evaluator.
        {66, keyOf<scripting::CustomScriptEvaluator>()},
        {77, keyOf<metric_query_engine::MetricValueSuggestionsProvider>()},
        // The validator of generated widgets comes just before the prompt catalogue.
        {83, keyOf<agent::GeneratedWidgetValidator>()},
        {83, keyOf<agent::PromptCatalog>()},
        {84, keyOf<agent_core::AgentConfigService>()},
        // The widget views of the answers are kept after the chat sessions.
        {86, keyOf<agent_chat::MarkdownWidgetRegistry>()},
        // The chats and the analysis panels after the consent dialog they send through.
        {90, keyOf<agent_chat::EmbeddedAgentChatFactory>()},
        {90, keyOf<agent::AiAnalysisPanelFactory>()},
        // The on-device model files come with the AI provider settings' controller.
        {90, keyOf<agent::LocalModelStore>()},
        {90, keyOf<settings_ui::AgentSettingsController>()},
        {91, keyOf<http::HttpLogsController>()},
        {93, keyOf<custom_scripting::SettingsCustomScriptsPageController>()},
        {95, keyOf<integrations::IntegrationsPageController>()},
        {99, keyOf<integrations::SyncLoadingController>()},
        {101, keyOf<integrations::IntegrationTypeConverter>()},
        {102, keyOf<navigation::TavroloWindowManagerController>()},
        {104, keyOf<polar_export::PolarIntegrationInfoController>()},
        {105, keyOf<garmin_export::GarminIntegrationInfoController>()},
        {106, keyOf<intervals::IntervalsIntegrationInfoController>()},
        {111, keyOf<integrations::SyncFunction>(QStringLiteral("syncFunction"))},
        {111, keyOf<authentication::IntegrationsSync>(QStringLiteral("syncFunction"))},
    };
}

// Registered at start-up besides the table: what the training feature adds for its readers
// and analyses.
std::vector<Key> trainingServiceKeys()
{
    // These keys are checked for presence alone, so their order in this list is free and says
    // nothing about when they are registered.
    return {keyOf<training::ZoneRevisionLookup>(),
            keyOf<metric_query_engine::OptimalHrZoneSource>(),
            keyOf<metric_query_engine::MetricDomainSource>(QStringLiteral("training")),
            keyOf<training::ThresholdChangeNotifier>(),
            keyOf<training::AbstractSessionMetricSteps>()};
}

// What the sleep feature registers for the clock graph, the metric query engine and the
// night's charts.
std::vector<Key> sleepServiceKeys()
{
    // The charts controller is expected under two keys, with the "sleep_charts" tag and without
    // one, because a lookup with a tag and one without it use different keys. The order is not
    // checked.
    return {keyOf<query_widgets::SleepClockItemsSource>(),
            keyOf<metric_query_engine::MetricDomainSource>(QStringLiteral("sleep")),
            keyOf<health_services::SleepDataAccess>(),
            keyOf<sleep_ui::SleepChartsController>(QStringLiteral("sleep_charts")),
            keyOf<sleep_ui::SleepChartsController>()};
}

// The metric query engine's daily activity, stress, sensing and readiness domains.
std::vector<Key> healthDataKeys()
{
    // Three of these share the domain source type and are told apart by tag, so a misspelt tag
    // shows up here as an absent service. The order is not checked.
    return {keyOf<metric_query_engine::MetricDomainSource>(QStringLiteral("activity")),
            keyOf<metric_query_engine::MetricDomainSource>(QStringLiteral("stress")),
            keyOf<metric_query_engine::MetricDomainSource>(QStringLiteral("sensing")),
            keyOf<metric_query_engine::ReadinessSource>(),
            keyOf<health_services::DailyActivitySummaries>()};
}

// Apple Health's rows for the metric query engine and the watch workout stand-ins.
std::vector<Key> appleHealthKeys()
{
    // Presence is checked here by key. That the "apple_health" entry is also the expected concrete
    // class is a separate check in the registration test.
    return {keyOf<metric_query_engine::MetricDomainSource>(QStringLiteral("apple_health")),
            keyOf<apple_workout_kit::AppleWorkoutService>(),
            keyOf<apple_workout_kit::AppleWorkoutSchedulerClient>(),
            keyOf<apple_workout_kit::AppleWorkoutKitNotifier>()};
}

// Adds to the start-up fixture a way to run the initializer without a window. Tests that need the
// screens build a TavroloApp instead and leave run() alone.
class AppInitializerTest : public testing::StartupTest
{
protected:
    // Drives the asynchronous start-up to its end and hands back its result. The default argument
    // is evaluated at each call, so a call without steps gets its own set of fakes. Whatever the
    // start-up should find in the registry, the preferences or the folder must be there before
    // this call.
    AppInitializationData run(StartupSteps steps = testing::fakeSteps())
    {
        // A named local, so that the initializer outlives the coroutine it starts: the object is
        // destroyed only after awaitTask has returned the result.
        AppInitializer initializer(std::move(steps));
        return tavrolo::testing::awaitTask(initializer.initializeApp());
    }
};

// Goes through one complete, successful start-up: first the registry order, then the identity and
// concrete class of chosen services, then the log and the returned data. The order checks work on
// one snapshot of the keys taken right after the run.
TEST_F(AppInitializerTest, RegistersTheStoresThePoolAndEveryServiceInOrder)
{
    const AppInitializationData data = run();

    // The comparisons below rely on the keys coming in registration order. The snapshot is a copy,
    // so later lookups and event loop turns do not change it.
    const std::vector<Key> keys = ServiceRegistry::instance().keys();
    // The expected prefix is the six early services followed by the database, the sample store,
    // the turn queue and the worker pool, ten keys in all.
    std::vector<Key> start = earlyKeys();
    start.insert(start.end(),
                 {keyOf<database::TavroloDatabase>(),
                  keyOf<samplestore::AbstractDuckDbService>(),
                  keyOf<runtime::TurnQueue>(),
                  keyOf<runtime::WorkerPool>()});
    // Guards the iterator arithmetic of the next check: with fewer keys than expected, begin()
    // plus the expected size would point past the end.
    ASSERT_GE(keys.size(), start.size());
    EXPECT_EQ(std::vector<Key>(keys.begin(), keys.begin() + std::ssize(start)), start);
    // The first registration of the dependencies is the table's first row.
    ASSERT_GT(keys.size(), start.size());
    // With ten keys in the prefix this is keys[10], which has to be the UUID generator of row 1.
    // Nothing may slip in between the pool and the first dependency.
    EXPECT_EQ(keys[start.size()], registrationTable().front().key);

    std::vector<Key> tableKeys;
    // Looks for the rows one at a time before comparing the order, so that an absent service is
    // reported with its row number and not just as two long lists that differ.
    for (const RegistrationRow &row : registrationTable()) {
        SCOPED_TRACE(row.row);
        EXPECT_NE(std::ranges::find(keys, row.key), keys.end());
        tableKeys.push_back(row.key);
    }
    std::vector<Key> registeredTableKeys;
    // Reduces the registry to the keys of the table while keeping the registry's order. Equality
    // with the table then proves the relative order and still allows other services in between, as
    // with the chart hover bus, which is registered between rows 2 and 5.
    std::ranges::copy_if(keys, std::back_inserter(registeredTableKeys), [&](const Key &key) {
        return std::ranges::find(tableKeys, key) != tableKeys.end();
    });
    EXPECT_EQ(registeredTableKeys, tableKeys);
    // The remaining groups are looked up without regard to order. The type name is added to the
    // message because these keys carry no row number to identify them.
    for (const Key &key : trainingServiceKeys()) {
        EXPECT_NE(std::ranges::find(keys, key), keys.end()) << key.type.name();
    }
    for (const Key &key : sleepServiceKeys()) {
        EXPECT_NE(std::ranges::find(keys, key), keys.end()) << key.type.name();
    }
    for (const Key &key : healthDataKeys()) {
        EXPECT_NE(std::ranges::find(keys, key), keys.end()) << key.type.name();
    }
    for (const Key &key : appleHealthKeys()) {
        EXPECT_NE(std::ranges::find(keys, key), keys.end()) << key.type.name();
    }
    // The skills and the tool overrides follow the agent configuration; the overrides the chats
    // and editors install into are the very ones the facade runs.
    const auto agentConfigAt = std::ranges::find(keys, keyOf<agent_core::AgentConfigService>());
    // The positions are iterators into the same vector, so comparing them compares registration
    // order. A service that is absent yields end().
    const auto skillsAt = std::ranges::find(keys, keyOf<agent::SkillStore>());
    const auto overridesAt = std::ranges::find(keys, keyOf<agent::OwnerScopedToolOverrides>());
    const auto overrideScopeAt = std::ranges::find(keys, keyOf<agent::AgentToolOverrideScope>());
    // The chain of strict comparisons also proves presence: a position equal to end() is not less
    // than any other. Only the last one in the chain needs its own check against end().
    EXPECT_LT(agentConfigAt, skillsAt);
    EXPECT_LT(skillsAt, overridesAt);
    EXPECT_LT(overridesAt, overrideScopeAt);
    EXPECT_NE(overrideScopeAt, keys.end());
    // The concrete pointer is converted to the interface pointer here, so that the comparison
    // below is between two pointers of the same type.
    const std::shared_ptr<agent::AgentToolOverrideScope> overrideScope =
        ServiceRegistry::instance().tryFind<agent::OwnerScopedToolOverrides>();
    // Checked first because tryFind may give null, and two null pointers would pass the equality
    // check that follows.
    EXPECT_NE(overrideScope, nullptr);
    EXPECT_EQ(overrideScope, ServiceRegistry::instance().tryFind<agent::AgentToolOverrideScope>());
    // The widget services and use cases in their order, then what the home page's chats look
    // up: one object that picks the local or cloud use case at each request.
    const std::vector<Key> widgetGeneration{keyOf<agent::WidgetCopyApiService>(),
                                            keyOf<agent::CloudCopyWidgetWithAdditionsUseCase>(),
                                            keyOf<agent::WidgetGenerateApiService>(),
                                            keyOf<agent::CloudGenerateWidgetUseCase>(),
                                            keyOf<agent::LocalGenerateWidgetUseCase>(),
                                            keyOf<agent::LocalCopyWidgetUseCase>(),
                                            keyOf<agent::GenerateWidgetUseCase>(),
                                            keyOf<agent::CopyWidgetWithAdditionsUseCase>()};
    // A search for the whole run of eight keys, so they must be adjacent and in this order; a
    // service registered between them makes the search fail. An unsuccessful search gives an empty
    // range that begins at end().
    const auto widgetGenerationAt = std::ranges::search(keys, widgetGeneration).begin();
    EXPECT_NE(widgetGenerationAt, keys.end());
    // The consent prompt has to be registered before the first of the widget services. If it were
    // absent, its position would be end() and the comparison would fail as well.
    EXPECT_LT(std::ranges::find(keys, keyOf<agent::CloudAiConsentPrompt>()), widgetGenerationAt);
    // The lookup goes by interface, so the cast is what shows which implementation sits behind it.
    // A null cast result means another use case was registered.
    EXPECT_NE(std::dynamic_pointer_cast<agent::ResolvingGenerateWidgetUseCase>(
                  ServiceRegistry::instance().find<agent::GenerateWidgetUseCase>()),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<agent::ResolvingCopyWidgetWithAdditionsUseCase>(
                  ServiceRegistry::instance().find<agent::CopyWidgetWithAdditionsUseCase>()),
              nullptr);
    // The connection checks and the frame's Intervals page read the one stored pair.
    const auto intervalsController =
        ServiceRegistry::instance().find<intervals::IntervalsIntegrationInfoController>();
    // The frame looks the page up by the general interface and a tag, other callers by the
    // concrete type. Both have to reach one object, or the two would hold separate state.
    EXPECT_EQ(ServiceRegistry::instance().find<integrations::IntegrationInfoController>(
                  QStringLiteral("intervals")),
              intervalsController);
    // Two interfaces, one object: the check and the storage would otherwise be able to disagree
    // about the stored credentials.
    EXPECT_EQ(ServiceRegistry::instance().find<integrations::IntervalsCredentialsCheck>(),
              ServiceRegistry::instance().find<intervals::IntervalsCredentialsStorage>());
    // The Intervals sync finds its zones and wellness steps.
    EXPECT_NE(std::dynamic_pointer_cast<intervals::IntervalsZoneSync>(
                  ServiceRegistry::instance().tryFind<intervals::IntervalsZoneSyncPhase>()),
              nullptr);
    // Registered under the phase's interface; the cast fails both when nothing is registered and
    // when a different implementation is.
    EXPECT_NE(std::dynamic_pointer_cast<intervals::IntervalsWellnessSync>(
                  ServiceRegistry::instance().tryFind<intervals::IntervalsWellnessSyncPhase>()),
              nullptr);
    // The Intervals run finds its planned-session step.
    EXPECT_NE(
        std::dynamic_pointer_cast<intervals::IntervalsPlannedSessionSync>(
            ServiceRegistry::instance().tryFind<intervals::IntervalsPlannedSessionSyncPhase>()),
        nullptr);
    // The palette, the top bar and the add sheet offer these dialogs; start-up registers each.
    for (const char *entry : {navigation::entry_points::addDashboardDialog,
                              navigation::entry_points::addWidgetEditor,
                              navigation::entry_points::importDashboardDialog,
                              navigation::entry_points::exportDashboardDialog,
                              navigation::entry_points::manualImportTrainingSession,
                              navigation::entry_points::raceResultsDialog,
                              navigation::entry_points::trainingSessionDetails}) {
        // The constants are C strings and the registry lookup takes a QString, hence the
        // conversion. Streaming the entry names the dialog that is not registered, since the loop
        // shares one assertion.
        EXPECT_TRUE(navigation::isEntryPointRegistered(QString::fromLatin1(entry),
                                                       ServiceRegistry::instance()))
            << entry;
    }
    // The engine asks this source for the body domain too.
    EXPECT_NE(std::dynamic_pointer_cast<apple_health::AppleHealthDomainSource>(
                  ServiceRegistry::instance().find<metric_query_engine::MetricDomainSource>(
                      QStringLiteral("apple_health"))),
              nullptr);
    // The clock graph's nights, the engine's sleep rows and the date menu's nights are the
    // sleep feature's.
    EXPECT_NE(std::dynamic_pointer_cast<sleep_ui::SleepClockItems>(
                  ServiceRegistry::instance().find<query_widgets::SleepClockItemsSource>()),
              nullptr);
    // The tag picks the sleep source among several sources of the same type, and the cast confirms
    // that the tag leads to the right one.
    EXPECT_NE(std::dynamic_pointer_cast<sleep::SleepDomainSource>(
                  ServiceRegistry::instance().find<metric_query_engine::MetricDomainSource>(
                      QStringLiteral("sleep"))),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<sleep::SleepNightsAccess>(
                  ServiceRegistry::instance().find<health_services::SleepDataAccess>()),
              nullptr);
    // The night's charts find their link under the details view's tag and without one.
    EXPECT_NE(ServiceRegistry::instance().find<sleep_ui::SleepChartsController>(
                  QStringLiteral("sleep_charts")),
              nullptr);
    // Looked up apart from the tagged one, because an entry under a tag does not answer a lookup
    // without it.
    EXPECT_NE(ServiceRegistry::instance().find<sleep_ui::SleepChartsController>(), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<activity::ActivityDomainSource>(
                  ServiceRegistry::instance().find<metric_query_engine::MetricDomainSource>(
                      QStringLiteral("activity"))),
              nullptr);
    // The notifiers the start-up loads after the dependencies come last.
    EXPECT_EQ(std::vector<Key>(keys.end() - 19, keys.end()),
              (std::vector<Key>{keyOf<settings::SettingsNotifier>(),
                                keyOf<user_themes::TavroloThemeNotifier>(),
                                keyOf<common::DatePatternSource>(),
                                keyOf<custom_metrics::CustomMetricsNotifier>(),
                                keyOf<tags::TagsNotifier>(),
                                keyOf<settings::AthleteSettingsNotifier>(),
                                keyOf<authentication::AuthNotifier>(),
                                keyOf<database::ReadOnlyQueryConnection>(),
                                keyOf<agent::MCP>(),
                                keyOf<agent::AgentToolRegistry>(),
                                keyOf<agent::AgentToolExecutor>(),
                                keyOf<agent::ToolExecutionProgressController>(),
                                keyOf<agent::WidgetRenderController>(),
                                keyOf<agent_tools::CodeRunScope>(),
                                keyOf<agent_chat::RunCodeVisualizationHook>(),
                                keyOf<agent::LocalAgentProviderHolder>(),
                                keyOf<agent::Agent>(),
                                keyOf<settings::LocaleProvider>(),
                                keyOf<onboarding::OnboardingCompletionStore>()}));
    // One registry of the assistant's tools, under its type and both interfaces.
    const auto mcp = ServiceRegistry::instance().find<agent::MCP>();
    // Each tool under its name, an older name of the built-in aliases right after it.
    EXPECT_EQ(mcp->registeredTools(),
              (QStringList{QStringLiteral("sqlite_query"),
                           QStringLiteral("metric_query"),
                           QStringLiteral("tavrolo_query"),
                           QStringLiteral("create_training_template"),
                           QStringLiteral("list_training_templates"),
                           QStringLiteral("schedule_training_session"),
                           QStringLiteral("list_sport_types"),
                           QStringLiteral("get_users_sport_types"),
                           QStringLiteral("list_tags"),
                           QStringLiteral("get_users_tags"),
                           QStringLiteral("list_metrics"),
                           QStringLiteral("get_users_metrics"),
                           QStringLiteral("get_readiness"),
                           QStringLiteral("assign_tag"),
                           QStringLiteral("remove_tag"),
                           QStringLiteral("untag"),
                           QStringLiteral("create_tag"),
                           QStringLiteral("delete_training_template"),
                           QStringLiteral("delete_planned_session"),
                           QStringLiteral("update_training_template"),
                           QStringLiteral("update_planned_session"),
                           QStringLiteral("get_planned_sessions"),
                           QStringLiteral("list_scheduled_sessions"),
                           QStringLiteral("get_training_session"),
                           QStringLiteral("get_training_session_by_id"),
                           QStringLiteral("create_or_update_dashboard_widget"),
                           QStringLiteral("run_code"),
                           QStringLiteral("get_skill")}));
    // The disclosure dialog is the consent prompt of the cloud AI callers.
    EXPECT_NE(ServiceRegistry::instance().find<agent::CloudAiConsentPrompt>(), nullptr);
    // The assistant starts on the not-ready provider; the relay, the default kind, follows
    // once the event loop runs, without a request.
    ASSERT_TRUE(tavrolo::testing::waitFor([] {
        // A null provider means that the wiring has not had its turn yet. Waiting here also makes
        // the later log check on the activated provider meaningful, since that line belongs to the
        // same turn of the loop.
        return ServiceRegistry::instance().find<agent::LocalAgentProviderHolder>()->provider()
               != nullptr;
    }));
    EXPECT_NE(std::dynamic_pointer_cast<agent::TavroloBackendProvider>(
                  ServiceRegistry::instance().find<agent::LocalAgentProviderHolder>()->provider()),
              nullptr);
    // The registry hands out the interface, so it is cast back to the concrete type to compare
    // addresses. A second instance would hold its own list of tools and fail here.
    EXPECT_EQ(std::dynamic_pointer_cast<agent::MCP>(
                  ServiceRegistry::instance().find<agent::AgentToolRegistry>()),
              mcp);
    EXPECT_EQ(std::dynamic_pointer_cast<agent::MCP>(
                  ServiceRegistry::instance().find<agent::AgentToolExecutor>()),
              mcp);
    // Generated widgets are checked by the real rules, and the widget prompts are in.
    EXPECT_NE(std::dynamic_pointer_cast<agent::GeneratedWidgetV2Validator>(
                  ServiceRegistry::instance().find<agent::GeneratedWidgetValidator>()),
              nullptr);
    // Registration alone would not show this: a catalogue object could be in the registry with its
    // prompts not yet read.
    EXPECT_TRUE(ServiceRegistry::instance().find<agent::PromptCatalog>()->isLoaded());
    // Route planning reads its settings through the settings store.
    EXPECT_NE(std::ranges::find(keys, keyOf<routes::OpenRouteServiceSettingsSource>()), keys.end());
    EXPECT_NE(
        ServiceRegistry::instance().find<metric_query_engine::MetricValueSuggestionsProvider>(),
        nullptr);
    EXPECT_NE(ServiceRegistry::instance().find<training::ZoneRevisionLookup>(), nullptr);
    // Tells the ordinary path from the fallback. The start-up does not throw to its caller when it
    // falls back to defaults, so this flag has to be looked at.
    EXPECT_FALSE(data.usesDefaults);
    ASSERT_NE(data.authNotifier, nullptr);
    EXPECT_EQ(ServiceRegistry::instance().find<authentication::AuthNotifier>(), data.authNotifier);
    // The start-up's own lines; the database reports its file where it first opens it.
    QStringList startupLines = log.messages(LogLevel::Info);
    // Works on a copy and drops the lines that vary from run to run or are asserted by pattern
    // elsewhere in the test. Whatever remains is compared in full, so a new information line in
    // the start-up has to be added either here or to the expected list.
    startupLines.removeIf([](const QString &line) {
        return line.startsWith(QStringLiteral("Created database"))
               || line.startsWith(QStringLiteral("Time taken to load settings: "))
               || line.startsWith(QStringLiteral("PromptCatalog: loaded "))
               || line.startsWith(QStringLiteral("Activating local agent provider: "))
               || line.startsWith(QStringLiteral("[Agent] Updating provider: "));
    });
    // The widget prompts' lengths change with their wording; the catalogue is the whole one.
    EXPECT_EQ(log.messages(LogLevel::Info)
                  .filter(QRegularExpression(QStringLiteral(
                      "^PromptCatalog: loaded generate=\\d+ chars, copy=\\d+ chars, metrics=315 "
                      "canonical keys \\(generated\\)$")))
                  .size(),
              1);
    // The wiring's first provider comes on its own turn of the event loop.
    EXPECT_EQ(
        log.messages(LogLevel::Info)
            .filter(QStringLiteral("Activating local agent provider: provider=tavroloBackend"))
            .size(),
        1);
    // The duration differs on every run, so the line is matched by pattern, and the count of one
    // shows that the settings were loaded exactly once.
    EXPECT_EQ(
        log.messages(LogLevel::Info)
            .filter(QRegularExpression(QStringLiteral("^Time taken to load settings: \\d+ms$")))
            .size(),
        1);
    // The exact list in its order: database, sample store, pool, dependencies, authentication. The
    // HTTP API line shows that the server is off unless the settings turn it on.
    EXPECT_EQ(startupLines,
              QStringList({QStringLiteral("Starting app initialization..."),
                           QStringLiteral("SQLite database initialized"),
                           QStringLiteral("DuckDB initialized successfully - isInitialized: true"),
                           QStringLiteral("Worker pool running with 4 workers"),
                           QStringLiteral("Dependencies initialized"),
                           QStringLiteral("Authentication initialized successfully"),
                           QStringLiteral("HTTP API server is disabled in settings"),
                           QStringLiteral("App initialization completed successfully")}));
    // The disposal of the settings, theme, custom-metric, tag, athlete-settings and
    // authentication notifiers and of the locale provider waits for the soft restart.
    EXPECT_EQ(AppRuntimeDisposables::instance().size(), 7);
    // A fatal check, because the next line would accept two null pointers as equal.
    ASSERT_NE(data.tagsNotifier, nullptr);
    EXPECT_EQ(ServiceRegistry::instance().find<tags::TagsNotifier>(), data.tagsNotifier);
    // The tags feature is also reached through two narrower interfaces, one for search and one for
    // enriching query rows; both have to resolve once start-up is over.
    EXPECT_NE(ServiceRegistry::instance().find<search::TaggedSessionLookup>(), nullptr);
    EXPECT_NE(ServiceRegistry::instance().find<metric_query::RowTagSource>(), nullptr);
    ASSERT_NE(data.localeProvider, nullptr);
    EXPECT_EQ(ServiceRegistry::instance().find<settings::LocaleProvider>(), data.localeProvider);
    // The two stores of the custom metrics: one for the writes, a second for the queries.
    auto &registry = ServiceRegistry::instance();
    // The interface alone does not tell where the metrics are kept; the cast below shows that a
    // full start-up uses the relational store and not the preferences.
    const auto customStore = registry.find<custom_metrics::AbstractCustomMetricRepository>();
    EXPECT_NE(std::dynamic_pointer_cast<custom_metrics::SqliteCustomMetricRepository>(customStore),
              nullptr);
    // The "cloud" tag leads to the very same object as the plain lookup, so a write through one is
    // visible through the other.
    EXPECT_EQ(
        registry.find<custom_metrics::AbstractCustomMetricRepository>(QStringLiteral("cloud")),
        customStore);
    // The "local-only" entry must be a different object. When the relational store is not
    // available the two coincide, which the preferences test further down checks.
    EXPECT_NE(
        registry.find<custom_metrics::AbstractCustomMetricRepository>(QStringLiteral("local-only")),
        customStore);
    ASSERT_NE(data.customMetricsNotifier, nullptr);
    EXPECT_EQ(registry.find<custom_metrics::CustomMetricsNotifier>(), data.customMetricsNotifier);
    // The settings notifier stands before the authentication notifier in the registry, yet by the
    // end of start-up it has to hold that very object.
    EXPECT_EQ(data.settingsNotifier->authNotifier(), data.authNotifier);
    ASSERT_NE(data.athleteSettingsNotifier, nullptr);
    // After a full start-up the athlete settings are already loaded when the data is returned. The
    // default path differs here: there they may still be loading when the window appears.
    EXPECT_TRUE(data.athleteSettingsNotifier->isLoaded());
}

// Seeds two themes and the id of the active one, then checks that the notifier, the registry and
// the static lookup used by the screens agree.
TEST_F(AppInitializerTest, LoadsTheStoredColourThemesForTheScreens)
{
    // Theme "b" carries no isActive field and theme "a" says false, so nothing in the list itself
    // marks an active theme. The choice can come only from the separate preference set next.
    preferences->setValue(
        QStringLiteral("tavrolo_themes"),
        QStringLiteral(R"([{"id": "a", "name": "A", "isActive": false},)"
                       R"( {"id": "b", "name": "B", "dateFormat": "d.M.yyyy"}])"));
    preferences->setValue(QStringLiteral("active_tavrolo_theme"), QStringLiteral("b"));

    const AppInitializationData data = run();

    ASSERT_NE(data.themeNotifier, nullptr);
    EXPECT_EQ(data.themeNotifier->themes().size(), 2u);
    EXPECT_EQ(ServiceRegistry::instance().find<user_themes::TavroloThemeNotifier>(),
              data.themeNotifier);
    // The static lookup takes no argument, so it has to find the active theme through what
    // start-up registered. The assertion comes before the dereferences because the result is
    // optional.
    const auto active = user_themes::TavroloThemeProvider::of();
    ASSERT_TRUE(active.has_value());
    EXPECT_EQ(active->id, QStringLiteral("b"));
    EXPECT_EQ(active->dateFormat, QStringLiteral("d.M.yyyy"));
}

// Calls the dependency step directly, twice: first with the fixture's client in place, then with a
// registry rebuilt without one. The same step has to respect the first and fill the gap in the
// second.
TEST_F(AppInitializerTest, DependenciesKeepARegisteredHttpClientAndAddAPlainOneOtherwise)
{
    auto &registry = ServiceRegistry::instance();
    // The step looks the database up and throws when it is absent, so a database has to be
    // registered even in a test about the HTTP client.
    registry.put<database::TavroloDatabase>(std::make_shared<database::TavroloDatabase>());
    tavrolo::testing::awaitTask(initializeDependencies(registry));
    EXPECT_EQ(registry.find<http::HttpClient>(), httpClient);

    // Empties the registry, the fixture's client included. The stores the step needs are put back
    // below, but no client.
    registry.deleteAll();
    registry.put<platform::PreferencesStore>(preferences);
    registry.put<platform::SecureStore>(secureStore);
    registry.put<database::TavroloDatabase>(std::make_shared<database::TavroloDatabase>());
    tavrolo::testing::awaitTask(initializeDependencies(registry));
    // After the UUID generator and the notification controller of the first two rows.
    const auto keys = registry.keys();
    // The expected positions follow from the three entries put in by hand: preferences 0, secure
    // store 1, database 2, then the UUID generator 3, the notification controller 4 and the client
    // 5.
    ASSERT_GE(keys.size(), 6u);
    EXPECT_EQ(keys[4], keyOf<notifications::NotificationController>());
    EXPECT_EQ(keys[5], keyOf<http::HttpClient>());
    // A plain client has no valid base address, which tells it from a client made for the backend.
    EXPECT_FALSE(registry.find<http::HttpClient>()->options().baseUrl.isValid());
}

// Shows that the dependency step does not roll back: it throws at the first service that needs the
// database and leaves behind what it had registered up to then.
TEST_F(AppInitializerTest, DependenciesFailWithoutADatabaseAndKeepEarlierRegistrations)
{
    auto &registry = ServiceRegistry::instance();
    // Starts from an empty registry so that the final list can be compared exactly, without the
    // entries of the fixture.
    registry.deleteAll();
    registry.put<platform::PreferencesStore>(preferences);
    registry.put<platform::SecureStore>(secureStore);
    // The error comes out when the task is awaited and keeps its type, so callers can tell an
    // absent service from other failures.
    EXPECT_THROW(tavrolo::testing::awaitTask(initializeDependencies(registry)),
                 runtime::ServiceNotFound);
    // The first two entries are put in above and the other seven come from the step itself. A
    // service added to the step before the first use of the database has to be added here too.
    EXPECT_EQ(registry.keys(),
              std::vector<Key>({keyOf<platform::PreferencesStore>(),
                                keyOf<platform::SecureStore>(),
                                keyOf<training::UuidGenerator>(),
                                keyOf<notifications::NotificationController>(),
                                keyOf<http::HttpClient>(),
                                keyOf<training_providers::ChartHoverBus>(),
                                keyOf<settings::AbstractSettingsRepository>(),
                                keyOf<storage::ICloudConfigSyncService>(),
                                keyOf<routes::OpenRouteServiceSettingsSource>()}));
}

// One failure scenario: which step misbehaves, and the one log line that has to name it. The
// fields are filled by position in the list of cases, so reordering them changes the meaning of
// the two flags.
struct GuardedStepCase
{
    // Becomes the suffix of the test's name, so it has to be made of letters and digits and be
    // different for every case.
    const char *name;
    // Three outcomes rather than two: the store opens, stays closed because the platform lacks it,
    // or fails. The last two both leave it unregistered but are reported differently.
    FakeSampleStore::Opening sampleStore;
    bool poolFails;
    bool authFails;
    // Compared as a whole line, not as a part of one.
    const char *expectedLog;
    // The level matters too: a store the platform lacks is a warning, while the other cases are
    // errors.
    LogLevel level;
};

// Joins the start-up fixture, with its run() and fakes, to the parameter of the case. It needs no
// body of its own.
class GuardedStepTest : public AppInitializerTest,
                        public ::testing::WithParamInterface<GuardedStepCase>
{};

// Every case ends with a usable application that does not use defaults. The expectations are
// derived from the case's fields, so a new case needs no new assertions unless it breaks a
// different step.
TEST_P(GuardedStepTest, AFailingGuardedStepIsLoggedAndStartUpGoesOn)
{
    const GuardedStepCase &c = GetParam();
    StartupSteps steps = testing::fakeSteps(c.sampleStore);
    // The return type is spelled out because a lambda that does nothing but throw would deduce
    // void and not fit the step's signature.
    if (c.poolFails) {
        steps.createWorkerPool = []() -> std::shared_ptr<runtime::WorkerPool> {
            throw std::runtime_error("no threads");
        };
    }
    // Takes and ignores the repository to match the signature of the real step. The failure then
    // stays inside authentication: the notifier is null and unregistered, and the rest goes on.
    if (c.authFails) {
        steps.createAuthNotifier = [](std::shared_ptr<authentication::AuthRepository>)
            -> std::shared_ptr<authentication::AuthNotifier> {
            throw std::runtime_error("keychain locked");
        };
    }

    const AppInitializationData data = run(std::move(steps));

    auto &registry = ServiceRegistry::instance();
    // Looks at the level given by the case, so the right text at the wrong level also fails.
    EXPECT_TRUE(log.messages(c.level).contains(QString::fromUtf8(c.expectedLog)));
    // A store that fails to open is a start-up with errors; one this platform lacks is not.
    const bool storeFails = c.sampleStore == FakeSampleStore::Opening::Fails;
    // The count is an integer compared with a truth value: true stands for exactly one line, false
    // for none. A line logged twice would therefore fail too.
    EXPECT_EQ(countOf(QStringLiteral("App initialization completed successfully")), !storeFails);
    EXPECT_EQ(data.storeFailures.size(), storeFails ? 1u : 0u);
    // A failed store leaves a failure entry in the registry in place of the service, so later code
    // can tell a failure from a platform without a store. With StaysClosed neither entry is there.
    EXPECT_EQ(registry.isRegistered<samplestore::SampleStoreFailure>(), storeFails);
    // This message belongs to the path that falls back to defaults; its absence shows that the
    // failure was caught at its own step.
    EXPECT_EQ(countOf(QStringLiteral("Critical error during app initialization")), 0);
    EXPECT_FALSE(data.usesDefaults);
    const bool storeOpens = c.sampleStore == FakeSampleStore::Opening::Opens;
    // Registered only when the store really opened, so both StaysClosed and Fails expect it to be
    // absent.
    EXPECT_EQ(registry.isRegistered<samplestore::AbstractDuckDbService>(), storeOpens);
    EXPECT_EQ(registry.isRegistered<runtime::WorkerPool>(), !c.poolFails);
    // The returned data and the registry have to tell the same story: a null notifier here goes
    // with no registration on the next line.
    EXPECT_EQ(data.authNotifier == nullptr, c.authFails);
    EXPECT_EQ(registry.isRegistered<authentication::AuthNotifier>(), !c.authFails);
    // The cache is registered by the dependency step, which comes after the store and the pool in
    // the start-up log, so its presence shows that start-up went on past the broken step.
    EXPECT_TRUE(registry.isRegistered<metric_query::MetricQueryCache>());
    EXPECT_EQ(registry.tryFind<settings::AthleteSettingsNotifier>(), data.athleteSettingsNotifier);
}

// Each case breaks exactly one step. The values after the opening mode are the pool flag and then
// the authentication flag. The last argument turns the case's name into the test's name, so a
// failure reads as "workerPoolFails" and not as an index.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    GuardedStepTest,
    ::testing::Values(
        GuardedStepCase{
            "sampleStoreStaysClosed",
            FakeSampleStore::Opening::StaysClosed,
            false,
            false,
            "DuckDB not initialized (platform not supported) - skipping service registration",
            LogLevel::Warning},
        GuardedStepCase{"sampleStoreFails",
                        FakeSampleStore::Opening::Fails,
                        false,
                        false,
                        "Error initializing DuckDB - service will not be registered",
                        LogLevel::Error},
        GuardedStepCase{"workerPoolFails",
                        FakeSampleStore::Opening::Opens,
                        true,
                        false,
                        "Background worker pool is off; decoding runs inline instead",
                        LogLevel::Error},
        GuardedStepCase{"authenticationFails",
                        FakeSampleStore::Opening::Opens,
                        false,
                        true,
                        "Error initializing authentication",
                        LogLevel::Error}),
    [](const auto &info) { return std::string(info.param.name); });

// A replacement dependency step that does the whole real work and then throws. The fallback
// therefore meets a full registry, which is the hard case: it has to reuse what is there. The
// failure is raised outside the guarded steps, so it reaches the start-up's outermost handler.
QCoro::Task<void> registerThenFail(ServiceRegistry &registry)
{
    co_await initializeDependencies(registry);
    throw std::runtime_error("prompt assets missing");
}

// Checks the fallback when the registry is already filled: default values in the notifiers, the
// stores still the registered ones, and a log that tells of the error and of the switch.
TEST_F(AppInitializerTest, AFailureOutsideTheGuardedStepsSwitchesToDefaults)
{
    StartupSteps steps = testing::fakeSteps();
    // Start-up takes its steps as replaceable functions, so one can be swapped while the other
    // fakes keep working.
    steps.initializeDependencies = &registerThenFail;

    const AppInitializationData data = run(std::move(steps));

    EXPECT_TRUE(data.usesDefaults);
    // The default path leaves the authentication notifier out. Callers have to allow for null
    // here, and the window turns it into its local-only notice.
    EXPECT_EQ(data.authNotifier, nullptr);
    ASSERT_NE(data.settingsNotifier, nullptr);
    const settings::SettingsModel &defaults = data.settingsNotifier->settings();
    // Written out as literals rather than read from the defaults, so an accidental change of a
    // default value is noticed.
    EXPECT_EQ(defaults.httpServerPort(), 19001);
    EXPECT_FALSE(defaults.httpServerEnabled());
    EXPECT_EQ(defaults.localAgentContextSize(), 16384);
    EXPECT_EQ(defaults.localAgentModel(), QStringLiteral("auto"));
    // The default notifier still writes through the registered repository, so a setting changed in
    // this state goes to the same store as usual.
    EXPECT_EQ(data.settingsNotifier->repository(),
              ServiceRegistry::instance().find<settings::AbstractSettingsRepository>());
    ASSERT_NE(data.athleteSettingsNotifier, nullptr);
    ASSERT_NE(data.themeNotifier, nullptr);
    // An empty notifier rather than a null one: screens can ask for themes without a special case
    // for a failed start.
    EXPECT_TRUE(data.themeNotifier->themes().empty());
    EXPECT_EQ(ServiceRegistry::instance().find<user_themes::TavroloThemeNotifier>(),
              data.themeNotifier);
    EXPECT_EQ(ServiceRegistry::instance().tryFind<settings::AthleteSettingsNotifier>(),
              data.athleteSettingsNotifier);
    // Two fewer than the seven of a full start-up. One of the differences is visible above: there
    // is no authentication notifier to dispose of.
    EXPECT_EQ(AppRuntimeDisposables::instance().size(), 5);
    ASSERT_NE(data.localeProvider, nullptr);
    // The store registered before the failure serves the custom metrics.
    ASSERT_NE(data.customMetricsNotifier, nullptr);
    // The relational repository was registered before the throw, so the fallback must not replace
    // it with the one that reads the preferences.
    EXPECT_NE(
        std::dynamic_pointer_cast<custom_metrics::SqliteCustomMetricRepository>(
            ServiceRegistry::instance().find<custom_metrics::AbstractCustomMetricRepository>()),
        nullptr);
    // Two lines at two levels: the error itself, then as a warning the decision to go on with
    // defaults.
    EXPECT_TRUE(log.messages(LogLevel::Error)
                    .contains(QStringLiteral("Critical error during app initialization")));
    EXPECT_TRUE(log.messages(LogLevel::Warning)
                    .contains(QStringLiteral("Using default initialization data due to error")));
    // A start that ended on defaults must not also claim success.
    EXPECT_EQ(countOf(QStringLiteral("App initialization completed successfully")), 0);
    // What was registered before the failure stays.
    EXPECT_TRUE(ServiceRegistry::instance().isRegistered<http::HttpLogsController>());
}

// The counterpart of registerThenFail: it throws before anything is registered, so the fallback
// finds no repositories and has to supply its own.
QCoro::Task<void> failBeforeRegistering(ServiceRegistry &)
{
    throw std::runtime_error("settings unreadable");
    // Never reached, but its presence makes the function a coroutine. The exception is then stored
    // in the task and raised when the task is awaited, as with a real step, and not at the call.
    co_return;
}

// The registered template repository, plain and "cloud" alike, reads the stored file.
TEST_F(AppInitializerTest, TheRegisteredTemplateRepositoryListsTheStoredTemplates)
{
    {
        // Writes the template through a database object of its own, in an inner scope, so nothing
        // of it is left open when start-up opens the same file.
        auto database = std::make_shared<database::TavroloDatabase>();
        // The store is given the folder the application uses in this test; with another one the
        // start-up would not find the template.
        planning::SqliteTrainingSessionTemplateRepository store(database, folder.path());
        tavrolo::testing::awaitTask(
            store.saveTemplate({.id = QStringLiteral("tempo"),
                                .title = QStringLiteral("Tempo 3 x 10 min"),
                                .workoutType = planning::WorkoutType::run,
                                .createdDate = common::DateTime::local(2025, 3, 1)}));
        // Closed explicitly before run(), so that what the start-up lists was read from the file
        // and not from an object shared with this block.
        database->close();
    }

    (void)run();

    auto &registry = ServiceRegistry::instance();
    const auto templates = registry.find<planning::AbstractTrainingSessionTemplateRepository>();
    // Comparing the pointers covers both lookups, so the listing below has to be done once only.
    EXPECT_EQ(
        registry.find<planning::AbstractTrainingSessionTemplateRepository>(QStringLiteral("cloud")),
        templates);
    const auto listed = tavrolo::testing::awaitTask(templates->getTemplates());
    ASSERT_EQ(listed.size(), 1U);
    EXPECT_EQ(listed[0].title, QStringLiteral("Tempo 3 x 10 min"));
}

// Without the relational store the custom metrics come from the preferences, for the screens
// and for the metric queries alike.
TEST_F(AppInitializerTest, DefaultsWithoutTheRelationalStoreKeepTheCustomMetricsInThePreferences)
{
    // One metric is stored under the plain preference key, in the serialized form the repository
    // reads. It has to be in place before the run, since that is when the fallback picks its
    // source.
    preferences->setValue(
        QStringLiteral("custom_metrics"),
        QStringLiteral(R"([{"id":"m1","name":"mood","type":"CustomMetricType.manualInput"}])"));
    StartupSteps steps = testing::fakeSteps();
    steps.initializeDependencies = &failBeforeRegistering;

    const AppInitializationData data = run(std::move(steps));

    ASSERT_TRUE(data.usesDefaults);
    auto &registry = ServiceRegistry::instance();
    // Nothing was registered before the failure, so whatever is found here was put in by the
    // fallback itself.
    const auto store = registry.find<custom_metrics::AbstractCustomMetricRepository>();
    EXPECT_NE(std::dynamic_pointer_cast<custom_metrics::PreferencesCustomMetricRepository>(store),
              nullptr);
    // Here the screens and the metric queries share one object, unlike after a full start-up,
    // where "local-only" is a second store.
    EXPECT_EQ(
        registry.find<custom_metrics::AbstractCustomMetricRepository>(QStringLiteral("local-only")),
        store);
    ASSERT_NE(data.customMetricsNotifier, nullptr);
    // The data comes back before the metrics are loaded: the list is empty now and filled after a
    // few turns of the event loop. Screens have to follow the notifier's change and not read it
    // once.
    EXPECT_TRUE(data.customMetricsNotifier->customMetrics().empty());
    tavrolo::testing::settleEvents();
    ASSERT_TRUE(data.customMetricsNotifier->isLoaded());
    ASSERT_EQ(data.customMetricsNotifier->customMetrics().size(), 1U);
    // The stored name "mood" comes out as "custom.mood": the prefix is added on loading and is not
    // part of the stored text.
    EXPECT_EQ(data.customMetricsNotifier->customMetrics()[0].name, QStringLiteral("custom.mood"));
}

// Combines two failures, a store that does not open and a dependency step that throws later. The
// second must not hide the first, neither in the returned data nor in the log.
TEST_F(AppInitializerTest, DefaultsAfterAStoreFailedStillNameTheStoreInTheLog)
{
    StartupSteps steps = testing::fakeSteps(FakeSampleStore::Opening::Fails);
    steps.initializeDependencies = &registerThenFail;

    const AppInitializationData data = run(std::move(steps));

    EXPECT_TRUE(data.usesDefaults);
    ASSERT_EQ(data.storeFailures.size(), 1u);
    // Matches the fixed beginning of the line up to the opening bracket, because the rest holds
    // the store's own reason, which is checked separately below.
    const QStringList lines =
        log.messages(LogLevel::Error)
            .filter(QStringLiteral("App initialization completed with errors: "
                                   "sample store ("));
    // Exactly one line, which also makes the access to the first element valid.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.front().contains(QStringLiteral("no sample store here")));
}

// Follows one failed start through the window: the placeholder, then the notice, then a spinner
// until the athlete settings are in, and finally the home.
TEST_F(AppInitializerTest, TheFirstScreenAfterAFailureRunsLocalOnlyAndSaysSo)
{
    StartupSteps steps = testing::fakeSteps();
    steps.initializeDependencies = &registerThenFail;
    // The first argument is the window's identifier, and none means the main window. Constructing
    // the window does not run the start-up yet, so the placeholder can still be checked on the
    // next line.
    TavroloApp app(std::nullopt, nlohmann::ordered_json::object(), nullptr, std::move(steps));
    // The placeholder is the first frame.
    EXPECT_NE(app.findChild<QLabel *>(QStringLiteral("loadingText")), nullptr);

    ASSERT_TRUE(waitUntilStarted(&app));

    EXPECT_NE(app.findChild<QWidget *>(QStringLiteral("homeView")), nullptr);
    // The notice is looked up through the window itself, since toasts belong to the window they
    // appear in.
    auto *toast = kit::Toaster::of(&app)->currentToast();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->findChild<QLabel *>(QStringLiteral("toast-message"))->text(),
              QStringLiteral("Authentication Error: Failed to check sign-in state. Running in "
                             "local-only mode."));
    // Two pairs of brackets: the first call returns a callable and the second reads its present
    // value.
    EXPECT_TRUE(ServiceRegistry::instance().find<ThemeController>()->isDarkMode()());
    ASSERT_TRUE(app.data());
    // Compares the complete settings, so a single value that differs from the defaults is enough
    // to fail.
    EXPECT_EQ(app.data()->settingsNotifier->settings(), settings::SettingsModel::defaults());

    // The athlete settings of the defaults load on first sight: until then only a spinner.
    const auto athlete = app.data()->athleteSettingsNotifier;
    // Both widgets exist from the start and take turns being visible, so the checks below ask for
    // visibility and not for existence.
    auto *spinner = app.findChild<QWidget *>(QStringLiteral("athleteSettingsSpinner"));
    auto *home = app.findChild<QWidget *>(QStringLiteral("homeView"));
    ASSERT_NE(spinner, nullptr);
    // Phrased in terms of isLoaded() because loading may or may not have finished by now. Either
    // way exactly one of the two widgets has to be visible.
    EXPECT_EQ(spinner->isVisibleTo(&app), !athlete->isLoaded());
    EXPECT_EQ(home->isVisibleTo(&app), athlete->isLoaded());
    // Polls at most 500 times with 10 ms between, about five seconds, and lets the event loop run
    // meanwhile. The assertion after the loop reports a load that never finished.
    for (int i = 0; i < 500 && !athlete->isLoaded(); ++i)
        tavrolo::testing::awaitTask(runtime::Clock::shared()->sleep(runtime::Milliseconds(10)));
    ASSERT_TRUE(athlete->isLoaded());
    EXPECT_FALSE(spinner->isVisibleTo(&app));
    EXPECT_TRUE(home->isVisibleTo(&app));
}

// The ordinary start as the counterpart of the failed one: the same home, but no toast and no
// placeholder left over.
TEST_F(AppInitializerTest, ASignedInStartShowsTheHomeWithoutTheLocalOnlyNotice)
{
    TavroloApp app(std::nullopt, nlohmann::ordered_json::object(), nullptr, testing::fakeSteps());
    ASSERT_TRUE(waitUntilStarted(&app));
    EXPECT_NE(app.findChild<QWidget *>(QStringLiteral("homeView")), nullptr);
    // The local-only notice depends on an absent authentication notifier, so a start that has one
    // must not show any toast.
    EXPECT_EQ(kit::Toaster::of(&app)->currentToast(), nullptr);
    EXPECT_EQ(app.findChild<QWidget *>(QStringLiteral("loadingPlaceholder")), nullptr);
    // The floating notifications wrap the whole content, and the snackbars' dismiss labels
    // follow the installed language.
    auto *floating = app.findChild<notifications::FloatingNotifications *>();
    ASSERT_NE(floating, nullptr);
    // Notifications can cover the whole content only if their widget encloses it, hence the check
    // on ancestry and not just on existence.
    EXPECT_TRUE(floating->isAncestorOf(app.findChild<QWidget *>(QStringLiteral("homeView"))));
    EXPECT_EQ(kit::resolveTavroloSnackbarDismissLabel(&app, kit::SnackbarType::Error),
              l10n::L10n::active()->close());
}

// Follows a first run from the wizard to the home. The completion flag in the preferences is the
// switch, and the window has to react to it while it is open.
TEST_F(AppInitializerTest, AFirstRunOpensOnTheWizardAndTheHomeFollowsTheCompletionFlag)
{
    // The absence of the flag is what makes this a first run. The key goes through the namespacing
    // function because the flag is stored under its namespaced name.
    preferences->remove(config::namespacedStorageName(QStringLiteral("onboarding_completed")));
    TavroloApp app(std::nullopt, nlohmann::ordered_json::object(), nullptr, testing::fakeSteps());
    ASSERT_TRUE(waitUntilStarted(&app));
    const auto athlete = app.data()->athleteSettingsNotifier;
    // Until the athlete settings are loaded the window's content stays hidden behind the spinner,
    // so the visibility checks have to wait for them.
    for (int i = 0; i < 500 && !athlete->isLoaded(); ++i)
        tavrolo::testing::awaitTask(runtime::Clock::shared()->sleep(runtime::Milliseconds(10)));
    auto *wizard = app.findChild<QWidget *>(QStringLiteral("firstRunWizard"));
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->isVisibleTo(&app));
    // The wizard brings its own top bar, since the home and whatever bar belongs to it do not
    // exist yet.
    EXPECT_NE(wizard->findChild<QWidget *>(QStringLiteral("desktopWindowTopBar")), nullptr);
    EXPECT_EQ(app.findChild<QWidget *>(QStringLiteral("homeView")), nullptr)
        << "the home is built once the wizard is done";

    const auto store = ServiceRegistry::instance().find<onboarding::OnboardingCompletionStore>();
    // Sets the flag the way the wizard's end does for the window: through the registered store,
    // whose change the window follows. Writing the preference directly would not go through that
    // store.
    tavrolo::testing::awaitTask(store->setCompleted());
    // The exchange of the two screens takes place on later turns of the event loop, so a few turns
    // are run before looking for the home.
    tavrolo::testing::settleEvents(5);
    auto *home = app.findChild<QWidget *>(QStringLiteral("homeView"));
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->isVisibleTo(&app));
    // Qt removes an object passed to deleteLater() when its deferred delete event is handled.
    // Sending these events now makes the removal certain before the search; otherwise the old
    // wizard might still be found as a child.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app.findChild<QWidget *>(QStringLiteral("firstRunWizard")), nullptr);
}

// The same absent flag as in the first-run test, but with a window identifier. A detail window
// shows one piece of content and must not be taken over by the wizard.
TEST_F(AppInitializerTest, ADetailWindowKeepsItsContentOnAFirstRun)
{
    preferences->remove(config::namespacedStorageName(QStringLiteral("onboarding_completed")));
    TavroloApp app(
        QStringLiteral("1"), nlohmann::ordered_json::object(), nullptr, testing::fakeSteps());
    ASSERT_TRUE(waitUntilStarted(&app));
    EXPECT_EQ(app.findChild<QWidget *>(QStringLiteral("firstRunWizard")), nullptr);
    EXPECT_NE(app.findChild<QWidget *>(QStringLiteral("windowContent")), nullptr);
}

// The local API is an extra: a port another program holds is logged and the start-up goes on.
TEST_F(AppInitializerTest, ALocalApiPortInUseIsLoggedAndTheStartUpGoesOn)
{
    // Port 0 lets the system choose a free port, which this socket then holds until the end of the
    // test. A fixed number could already be in use elsewhere.
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    settings::HttpServerSettings api;
    api.enabled = true;
    api.port = holder.serverPort();
    // Stored as the full default settings with just the server part replaced, so that the busy
    // port is the only thing out of the ordinary in this start.
    preferences->setValue(
        settings::settingsPreferenceKey(),
        settings::SettingsModel::defaults().copyWith({.httpServer = api}).toJson());

    const AppInitializationData data = run();

    EXPECT_FALSE(data.usesDefaults);
    // The server is enabled in the settings and yet not running; without this check the log line
    // alone would have to prove that it did not start.
    EXPECT_FALSE(http_api::isHttpApiServerRunning());
    // The message carries the port, so the expected text is built from the number the system
    // chose.
    EXPECT_TRUE(log.messages(LogLevel::Error)
                    .contains(QStringLiteral("Failed to start HTTP API server on port %1")
                                  .arg(holder.serverPort())));
    EXPECT_TRUE(log.messages(LogLevel::Info)
                    .contains(QStringLiteral("App initialization completed successfully")));
}

// Settings that cannot be read must neither stop the start nor be lost: defaults are used, the
// user is told, and the stored text is kept under a second key.
TEST_F(AppInitializerTest, UnreadableSettingsStartWithTheDefaultsAndSaySo)
{
    // One member whose value is an array nested 100,000 levels deep. The brackets balance, so the
    // text is not cut short or malformed; its depth is what makes it unreadable.
    const QString text =
        QStringLiteral(R"({"newer":)") + QString(100'000, u'[') + QString(100'000, u']') + u'}';
    preferences->setValue(settings::settingsPreferenceKey(), text);
    TavroloApp app(std::nullopt, nlohmann::ordered_json::object(), nullptr, testing::fakeSteps());
    ASSERT_TRUE(waitUntilStarted(&app));

    EXPECT_NE(app.findChild<QWidget *>(QStringLiteral("homeView")), nullptr);
    ASSERT_TRUE(app.data());
    // A flag of its own, because usesDefaults describes a failed start-up, while here start-up
    // succeeds and just the settings are replaced.
    EXPECT_TRUE(app.data()->settingsUnreadable);
    EXPECT_EQ(app.data()->settingsNotifier->settings(), settings::SettingsModel::defaults());
    auto *toast = kit::Toaster::of(&app)->currentToast();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->findChild<QLabel *>(QStringLiteral("toast-message"))->text(),
              QString::fromUtf8(TavroloApp::settingsUnreadableMessage));
    // The kept copy has to be the exact text that was stored. Saving the defaults later under the
    // usual key then costs the user nothing that could still be recovered.
    EXPECT_EQ(preferences->getString(config::namespacedStorageName(
                  QString::fromLatin1(settings::FileSettingsRepository::unreadableCopyKey))),
              text);
}

// Checks how the main window is nested: a root navigator holds the navigation shell, which holds a
// stack with one place per page and builds a page when it is needed.
TEST_F(AppInitializerTest, TheMainWindowsHomeIsTheNavigationShellInItsRootNavigator)
{
    TavroloApp app(std::nullopt, nlohmann::ordered_json::object(), nullptr, testing::fakeSteps());
    ASSERT_TRUE(waitUntilStarted(&app));
    EXPECT_TRUE(ServiceRegistry::instance().isRegistered<navigation::MainNavigationController>());
    auto *home = app.findChild<navigation::RootNavigator *>(QStringLiteral("homeView"));
    ASSERT_NE(home, nullptr);
    // The static key is how code without a pointer to the window reaches the navigator, so it must
    // name this very widget.
    EXPECT_EQ(navigation::RootNavigatorKey::current(), home);
    // Depth 1 means that the shell is the root and nothing has been pushed on top of it, which
    // makes topPage() below the shell.
    EXPECT_EQ(home->depth(), 1);
    // The navigation shell is the root page; it has built the selected page, the home, alone.
    auto *shell = qobject_cast<BaseNavigation *>(home->topPage());
    ASSERT_NE(shell, nullptr);
    // The stack knows all its places from the start although most of their pages are not built, so
    // the count has to agree with the controller's list of pages.
    EXPECT_EQ(shell->pageStack()->pageCount(),
              static_cast<int>(ServiceRegistry::instance()
                                   .find<navigation::MainNavigationController>()
                                   ->pages()
                                   .size()));
    // The home is built on a turn after the shell's own.
    tavrolo::testing::settleEvents();
    EXPECT_NE(qobject_cast<home::HomePage *>(shell->pageStack()->page(0)), nullptr);
    // Page 1 was never selected and so must not exist. Building pages ahead of need would lengthen
    // the first paint.
    EXPECT_FALSE(shell->pageStack()->isBuilt(1));
}

// The start-up's last steps (the assistant's tools among them) and the window's build, with its
// first paint, are not one stretch of work: together they held the window past a frame. A timer
// due meanwhile runs between them, once the tools are registered and before the home is built.
TEST_F(AppInitializerTest, TheWindowIsBuiltOnATurnAfterTheStartUpsLastSteps)
{
    // Records what the timer has seen. It lives in the test because the state of interest, tools
    // registered but no home yet, is gone by the time the start is over.
    bool ranBetween = false;
    const TavroloApp *started = nullptr;
    QTimer probe;
    // An interval of zero makes the timer fire whenever the loop has dealt with its pending
    // events, so it gets a turn in any gap between two stretches of work.
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&ranBetween, &started] {
        // The null test comes first, because the timer runs before the window's pointer is set.
        // After that both halves of the gap are tested: the tools are registered and the home is
        // not there.
        if (started && ServiceRegistry::instance().isRegistered<agent::MCP>()
            && !started->findChild<QWidget *>(QStringLiteral("homeView")))
            ranBetween = true;
    });
    probe.start();
    // Its start-up begins once the loop runs.
    TavroloApp app(std::nullopt, nlohmann::ordered_json::object(), nullptr, testing::fakeSteps());
    // Set only after the constructor is done, so the timer never looks into a half-built window.
    // Nothing is missed, as no turn of the loop runs in between.
    started = &app;
    ASSERT_TRUE(waitUntilStarted(&app));
    // Stopped before the window goes out of scope, since the callback keeps a plain pointer to it.
    probe.stop();
    ASSERT_NE(app.findChild<QWidget *>(QStringLiteral("homeView")), nullptr);
    EXPECT_TRUE(ranBetween);
}

// A window identifier selects the content window instead of the home. The navigation controller
// must stay unregistered, because it belongs to the main window's shell.
TEST_F(AppInitializerTest, ASecondaryWindowShowsItsWindowContent)
{
    TavroloApp app(
        QStringLiteral("w1"), nlohmann::ordered_json::object(), nullptr, testing::fakeSteps());
    ASSERT_TRUE(waitUntilStarted(&app));
    EXPECT_NE(app.findChild<QWidget *>(QStringLiteral("windowContent")), nullptr);
    EXPECT_EQ(app.findChild<QWidget *>(QStringLiteral("homeView")), nullptr);
    EXPECT_FALSE(ServiceRegistry::instance().isRegistered<navigation::MainNavigationController>());
}

// Builds on the base fixture because these tests watch the window and never need run(). The log
// manager is initialised here since the error screen has to name its file.
class StartupFailureTest : public testing::StartupTest
{
protected:
    StartupFailureTest() { logging::LogManager::instance().initialize(false); }
};

// The last line of defence: start-up fails, then the fallback fails as well. The window must still
// leave the placeholder and show a text that helps the user further.
TEST_F(StartupFailureTest, AFailingFallbackShowsAnErrorScreenNamingTheLogFile)
{
    StartupSteps steps = testing::fakeSteps();
    steps.initializeDependencies = &registerThenFail;
    // Replaces the step that fills the registry for the default path. With this one throwing too,
    // there is no initialization data to build a home from.
    steps.prepareDefaults = [](ServiceRegistry &) {
        throw runtime::ServiceNotFound("No service registered for the tag repository");
    };
    TavroloApp app(std::nullopt, nlohmann::ordered_json::object(), nullptr, std::move(steps));

    // Waiting ends for a failed start as well; an error screen counts as the end of the start-up.
    ASSERT_TRUE(waitUntilStarted(&app));

    EXPECT_EQ(app.findChild<QWidget *>(QStringLiteral("loadingPlaceholder")), nullptr);
    auto *text = app.findChild<QLabel *>(QStringLiteral("startupFailureText"));
    ASSERT_NE(text, nullptr);
    const QString logFile = logging::LogManager::instance().logFilePath();
    // Needed for the next check to mean anything, because every text contains the empty string.
    ASSERT_FALSE(logFile.isEmpty());
    EXPECT_TRUE(text->text().contains(logFile));
}

// Follows the path from a table update to the cache's revision. The revision rises after a delay
// rather than at once, so the test moves a manual clock instead of waiting.
TEST_F(AppInitializerTest, DatabaseWritesDropTheCachedMetricResults)
{
    // Installed before run(), so that the services created during start-up time their delays by
    // this clock.
    auto clock = std::make_shared<runtime::ManualClock>();
    runtime::Clock::setShared(clock);
    // A guard made from a shared pointer: its deleter runs at the end of the scope even though the
    // pointer is null, and also when an assertion leaves the test early. Without it the manual
    // clock would stay shared with the tests that follow.
    const std::shared_ptr<void> restoreClock(nullptr,
                                             [](void *) { runtime::Clock::setShared(nullptr); });
    run();
    auto &registry = ServiceRegistry::instance();
    const auto cache = registry.find<metric_query::MetricQueryCache>();
    // Start-up may already have changed the revision, so the checks compare with this value and
    // not with zero.
    const std::int64_t before = cache->revision();

    // Announces an insert without writing a row: the cache depends on the notification and not on
    // the content of the table.
    registry.find<database::TavroloDatabase>()->notifyUpdates(
        {database::TableUpdate{QStringLiteral("tags"), database::UpdateKind::Insert}});
    clock->advance(metric_query::MetricQueryCache::bumpDelay);
    // Exactly one step up after exactly the delay, so the bump is due at bumpDelay and not later.
    EXPECT_EQ(cache->revision(), before + 1);

    // A disposed cache no longer listens.
    cache->dispose();
    // The same announcement as before, now after dispose(). The expected revision is unchanged at
    // before + 1, so the listener is gone and no delayed bump is left.
    registry.find<database::TavroloDatabase>()->notifyUpdates(
        {database::TableUpdate{QStringLiteral("tags"), database::UpdateKind::Insert}});
    clock->advance(metric_query::MetricQueryCache::bumpDelay);
    EXPECT_EQ(cache->revision(), before + 1);
}

// Stores athlete settings in the application folder's database before the start-up opens it.
void storeAthleteSettings(const settings::AthleteSettings &athlete)
{
    // Opens a database of its own on the current application folder, so the caller's temporary
    // folder has to be in place first. Start-up later reads the row from the file.
    auto database = std::make_shared<database::TavroloDatabase>();
    settings::SqliteAthleteSettingsRepository repository(database);
    tavrolo::testing::awaitTask(repository.saveSettings(athlete));
    // Closed before returning so that the start-up, or a test that moves the file, does not meet
    // an open connection.
    database->close();
}

// Start-up can infer from stored athlete settings that the setup was completed earlier, and then
// stores the flag so that the wizard is not shown again.
TEST_F(AppInitializerTest, StoredAthleteSettingsThatShowACompletedSetupStoreTheOnboardingFlag)
{
    struct Case
    {
        const char *name;
        std::optional<settings::AthleteSettings> stored;
        bool completed;
    };

    // A row in the database is not enough by itself: stored defaults count as no setup. An FTP of
    // 260 differs from the defaults and counts, and so does the explicit flag with everything else
    // left at its default.
    const Case cases[] = {
        {"nothing stored", std::nullopt, false},
        {"defaults stored", settings::AthleteSettings{}, false},
        {"FTP 260", settings::AthleteSettings{.ftp = 260}, true},
        {"flag", settings::AthleteSettings{.onboardingCompleted = true}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each pass, so a case does not find the database of the one before.
        // "nothing stored" would otherwise depend on its place in the list.
        tavrolo::testing::TempAppFolder caseFolder;
        // The preferences object is shared by all passes, so a flag set by one case has to be
        // cleared before the next.
        preferences->remove(config::namespacedStorageName(QStringLiteral("onboarding_completed")));
        if (c.stored)
            storeAthleteSettings(*c.stored);

        const AppInitializationData data = run();

        EXPECT_FALSE(data.usesDefaults);
        EXPECT_EQ(data.athleteSettingsNotifier->settings(),
                  c.stored.value_or(settings::AthleteSettings{}));
        // A new store object on the same preferences, so the answer comes from what was saved and
        // not from the state of the registered store.
        EXPECT_EQ(onboarding::OnboardingCompletionStore(preferences).isCompleted(), c.completed);
        // Closes the file before the temporary folder of this pass is destroyed at the end of the
        // loop body, and before the registry lets go of the database.
        ServiceRegistry::instance().find<database::TavroloDatabase>()->close();
        // The next pass runs a complete start-up again and must find an empty registry. The
        // preferences and the authentication repository are put back because they belong to the
        // fixture and not to the start-up.
        ServiceRegistry::instance().deleteAll();
        ServiceRegistry::instance().put<platform::PreferencesStore>(preferences);
        ServiceRegistry::instance().put<authentication::AuthRepository>(authRepository, {}, true);
    }
}

// Recreates the state after a restore that stopped halfway: the journal exists and the database
// file has been moved away. The rollback has to come first, or opening the database would create
// an empty file in its place.
TEST_F(AppInitializerTest, AnInterruptedRestoreIsRolledBackBeforeTheDatabaseOpens)
{
    storeAthleteSettings({.ftp = 260});
    backups::RestoreJournal journal(folder.path());
    // The journal is told the file's name without its path, as the folder was already given to its
    // constructor.
    journal.begin({QFileInfo(config::databaseFilePath()).fileName()});
    journal.setAside();
    // Makes sure that the database is really gone. If it were still in place, reading 260 later
    // would prove nothing about the rollback.
    ASSERT_FALSE(QFileInfo::exists(config::databaseFilePath()));

    const AppInitializationData data = run();

    // The journal has to be removed after the rollback, otherwise the next start would find it and
    // roll back again.
    EXPECT_FALSE(backups::RestoreJournal::exists(folder.path()));
    EXPECT_EQ(data.athleteSettingsNotifier->settings().ftp, 260);
    const QStringList messages = log.messages();
    // The position in the log stands for the time of the event, which is how the order of the two
    // steps can be compared.
    const auto rolledBack =
        messages.indexOf(QStringLiteral("Rolled back an interrupted backup restore"));
    // An absent line gives -1, which would pass the comparison below, so it is ruled out first.
    ASSERT_GE(rolledBack, 0);
    EXPECT_LT(rolledBack, messages.indexOf(QStringLiteral("SQLite database initialized")));
}

// A sample store whose jobs succeed without running: enough to see what follows a write.
class CommittingSampleStore final : public samplestore::AbstractDuckDbService
{
public:
    QCoro::Task<QString> getDatabasePath() override { co_return QStringLiteral("fake.duckdb"); }

    QCoro::Task<void> initialize() override { co_return; }

    // Reports itself open from the beginning, so that start-up treats it as a usable store and
    // registers it.
    [[nodiscard]] bool isInitialized() const override { return true; }

    QCoro::Task<void> close() override { co_return; }

protected:
    // Drops the job and completes without an error, so the caller takes it as done. A callback
    // given to the store is never called, and the connection it asks for is never needed.
    QCoro::Task<void> submit(Job, JobKind) override { co_return; }
};

// Covers the two other sources that drop cached results, besides database updates: a committed
// transaction in the sample store and a change of the athlete settings.
TEST_F(AppInitializerTest, CommittedSampleStoreWritesAndAthleteSettingsChangesDropTheCache)
{
    auto clock = std::make_shared<runtime::ManualClock>();
    runtime::Clock::setShared(clock);
    const std::shared_ptr<void> restoreClock(nullptr,
                                             [](void *) { runtime::Clock::setShared(nullptr); });
    auto store = std::make_shared<CommittingSampleStore>();
    StartupSteps steps = testing::fakeSteps();
    // The lambda holds a copy of the shared pointer, so the test and the start-up use the same
    // store. Jobs sent below therefore reach the object the cache listens to.
    steps.createSampleStore = [store] { return store; };
    const AppInitializationData data = run(std::move(steps));
    const auto cache = ServiceRegistry::instance().find<metric_query::MetricQueryCache>();
    // The athlete settings loaded at start count as a change too.
    clock->advance(metric_query::MetricQueryCache::bumpDelay);
    // Taken after the first delay has run out, so that the bump caused by loading at start-up is
    // not counted as the effect of a later step.
    std::int64_t revision = cache->revision();

    // Reads and plain jobs leave the cache alone.
    tavrolo::testing::awaitTask(store->executeWithConnection([](samplestore::Connection &) {}));
    clock->advance(metric_query::MetricQueryCache::bumpDelay);
    EXPECT_EQ(cache->revision(), revision);

    // The transaction's body is empty and never runs. That the transaction ended successfully is
    // what counts as a write.
    tavrolo::testing::awaitTask(store->executeInTransaction([](samplestore::Connection &) {}));
    clock->advance(metric_query::MetricQueryCache::bumpDelay);
    // Raises the expected value by one and keeps it as the base for the next step, so the counts
    // build on one another.
    EXPECT_EQ(cache->revision(), ++revision);

    // Saves a row and changes the notifier, which are two triggers. Both fall within one delay and
    // raise the revision once, not twice.
    tavrolo::testing::awaitTask(data.athleteSettingsNotifier->updateSettings({.ftp = 300}));
    clock->advance(metric_query::MetricQueryCache::bumpDelay);
    // The row write and the changed settings come in one burst.
    EXPECT_EQ(cache->revision(), ++revision);
}

// The planning state makes the Garmin workout client where it exports; after the start-up the
// client's calls reach the backend through the registered shared client, with the account's
// token.
TEST_F(AppInitializerTest, GarminWorkoutCallsGoThroughTheRegisteredBackendClient)
{
    // A local server in place of the backend, so the requests can be examined as they arrive. It
    // is declared first and so outlives the client's use in this test.
    tavrolo::testing::FakeHttpServer backend;
    auto &registry = ServiceRegistry::instance();
    // The fixture's client is taken out first and one that points at the local server is put in
    // its place. The dependency step keeps a registered client, so this one survives the start-up.
    registry.remove<http::HttpClient>();
    registry.put<http::HttpClient>(authentication::createTavroloBackendClient(
                                       requestLog, authRepository, backend.baseUrl(), nullptr),
                                   {},
                                   true);
    (void)run();
    // The session is set after the start-up, so the header checked below shows that the client
    // picks the token up later and does not freeze it at creation.
    authRepository->session = authentication::AuthSession{QStringLiteral("token-7"), std::nullopt};
    const QString path = QStringLiteral("/api/garmin/workout-api/workout");
    // Start-up may send requests of its own, so other paths get a 404 and cannot be mistaken for
    // the call under test.
    backend.setHandler([path](const tavrolo::testing::RecordedRequest &request) {
        return request.path() == path ? tavrolo::testing::ScriptedResponse::json(
                   200, R"([{"workoutName": "Hills", "sport": "RUNNING"}])")
                                      : tavrolo::testing::ScriptedResponse::json(404, "{}");
    });

    // Built without arguments: it is given no client, so it has to find the registered one by
    // itself.
    const planning::GarminApiService api;
    const auto workouts = tavrolo::testing::awaitTask(api.getWorkouts());
    ASSERT_EQ(workouts.size(), 1U);
    EXPECT_EQ(workouts[0].workoutName, QStringLiteral("Hills"));
    const auto requests = backend.requestsTo(path);
    // Exactly one request, so the call was neither repeated nor split, and the access to the first
    // element is valid.
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer token-7");
}

// The agent configuration's row: the cached document (else the baked-in one) at once, then one
// GET through the backend client 3 s later on the shared clock.
class AgentConfigStartupTest : public AppInitializerTest
{
protected:
    // Puts the clock and the client in place before a test calls run(), as the agent configuration
    // takes both during start-up. The members are declared further down but are initialised before
    // this body runs.
    AgentConfigStartupTest()
    {
        runtime::Clock::setShared(clock);
        auto &registry = ServiceRegistry::instance();
        registry.remove<http::HttpClient>();
        registry.put<http::HttpClient>(authentication::createTavroloBackendClient(
                                           requestLog, authRepository, backend.baseUrl(), nullptr),
                                       {},
                                       true);
    }

    // Gives up the manual clock so that later tests get the normal one again. It runs before the
    // members are destroyed, so the clock is still alive here.
    ~AgentConfigStartupTest() override { runtime::Clock::setShared(nullptr); }

    // The file the configuration service reads at start and writes after a refresh. The name has
    // to agree with the service's, or the tests would seed a file that nobody reads.
    [[nodiscard]] QString cachePath() const
    {
        return folder.filePath(QStringLiteral("agent_config_cache.json"));
    }

    // Gives an empty array when the file cannot be opened, so a test that finds no cache fails on
    // its comparison or on parsing and not here.
    [[nodiscard]] QByteArray cacheBytes() const
    {
        QFile file(cachePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Takes the complete default document and changes just the version, so the result is accepted
    // as a valid configuration and the version alone tells where it came from.
    static QByteArray documentOf(const char *version)
    {
        nlohmann::ordered_json document = agent_core::AgentConfig::defaults().toJson();
        document["version"] = version;
        return QByteArray::fromStdString(document.dump());
    }

    // Looks the service up on each call, so it can be polled while a refresh is under way and
    // shows the configuration in force at that moment.
    [[nodiscard]] QString currentVersion() const
    {
        return ServiceRegistry::instance().find<agent_core::AgentConfigService>()->config().version;
    }

    // Filters by path, so requests made by other parts of the start-up do not disturb the counts.
    [[nodiscard]] std::vector<tavrolo::testing::RecordedRequest> configRequests() const
    {
        return backend.requestsTo(QStringLiteral("/api/agent-config"));
    }

    // Begins without moving by itself: the refresh that is due after three seconds happens only
    // when a test advances it.
    std::shared_ptr<runtime::ManualClock> clock = std::make_shared<runtime::ManualClock>();
    tavrolo::testing::FakeHttpServer backend;
};

// With no cache file the default document is in force first. The fetched one replaces it both in
// memory and in the cache file.
TEST_F(AgentConfigStartupTest, WithoutACacheTheBakedInDocumentHoldsUntilTheBackendsArrives)
{
    backend.setHandler([](const tavrolo::testing::RecordedRequest &) {
        return tavrolo::testing::ScriptedResponse::json(200, documentOf("remote-1"));
    });
    (void)run();
    // Checked before the clock moves, so the start itself did not wait for the network.
    EXPECT_EQ(currentVersion(), QStringLiteral("baked-in-defaults"));

    // One millisecond short of the three seconds. The 300 ms that follow are real time, to give a
    // request sent too early the chance to arrive.
    clock->advance(std::chrono::milliseconds(2999));
    EXPECT_FALSE(backend.waitForRequests(1, std::chrono::milliseconds(300)));

    // The total is now 3000 ms, the exact moment the refresh is due. Together with the check
    // before, this pins the delay to the millisecond.
    clock->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(backend.waitForRequests(1));
    // The arrival of the request does not mean that the answer has been processed, so the version
    // is polled until it changes.
    ASSERT_TRUE(tavrolo::testing::waitFor(
        [this] { return currentVersion() == QStringLiteral("remote-1"); }));
    const auto requests = configRequests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].header("Accept"), "application/json");
    // There is no earlier document to compare with, so the request must not be conditional. A
    // conditional one could be answered without a body.
    EXPECT_FALSE(requests[0].hasHeader("If-None-Match"));
    // Parsed back from the file, so the check covers the saved document as a whole being readable
    // and not just the presence of the version text.
    EXPECT_EQ(
        agent_core::AgentConfig::fromJson(nlohmann::ordered_json::parse(cacheBytes().toStdString()))
            .version,
        QStringLiteral("remote-1"));
}

// A server error must change neither the configuration in force nor the file, so that the next
// start still has the last good document.
TEST_F(AgentConfigStartupTest, AFailedRefreshKeepsTheCachedDocument)
{
    {
        // The inner scope closes the file, which writes its buffer out, before it is read back
        // below and before start-up opens it.
        QFile file(cachePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(documentOf("cached-4"));
    }
    // Kept as raw bytes, so that even a rewrite with equal content but another layout would be
    // noticed at the end.
    const QByteArray cached = cacheBytes();
    backend.setHandler([](const tavrolo::testing::RecordedRequest &) {
        return tavrolo::testing::ScriptedResponse::json(503, R"({"error": "busy"})");
    });
    (void)run();
    EXPECT_EQ(currentVersion(), QStringLiteral("cached-4"));

    clock->advance(std::chrono::seconds(3));
    ASSERT_TRUE(backend.waitForRequests(1));
    const QString failed = QStringLiteral("[AgentConfig] Background refresh failed: ");
    // The log line marks the end of the failed refresh. Checking right after the request arrived
    // would be too early, since the answer could still change something.
    ASSERT_TRUE(tavrolo::testing::waitFor([&] {
        return std::ranges::any_of(log.messages(LogLevel::Debug),
                                   [&](const QString &line) { return line.startsWith(failed); });
    }));
    EXPECT_EQ(currentVersion(), QStringLiteral("cached-4"));
    EXPECT_EQ(cacheBytes(), cached);
}

// A damaged cache counts as no cache: start-up goes on with the default document and notes the
// failure at debug level.
TEST_F(AgentConfigStartupTest, AnUnreadableCacheFileStartsWithTheBakedInDocument)
{
    {
        QFile file(cachePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Cut off inside the second object, although the version can already be read. The result
        // must therefore not take over "half-written" from the readable part.
        file.write(R"({"version": "half-written", "promptModules": {)");
    }
    (void)run();
    EXPECT_EQ(currentVersion(), QStringLiteral("baked-in-defaults"));
    EXPECT_TRUE(std::ranges::any_of(log.messages(LogLevel::Debug), [](const QString &line) {
        return line.startsWith(QStringLiteral("[AgentConfig] Failed to load from cache - "));
    }));
}

// A refresh waiting for its time belongs to the service that planned it. When the registry is
// emptied, the wait has to end with it and not fire into the next run.
TEST_F(AgentConfigStartupTest, ASoftRestartCancelsARefreshNotYetDue)
{
    (void)run();
    // A restart closes the registry; the entry then registers the backend client again.
    ServiceRegistry::instance().deleteAll();
    // With a working client back in place, a refresh that was still alive could reach the server.
    // Its absence below is then due to the cancellation and not to a lack of a client.
    ServiceRegistry::instance().put<http::HttpClient>(
        authentication::createTavroloBackendClient(
            requestLog, authRepository, backend.baseUrl(), nullptr),
        {},
        true);
    // Well past the three seconds after which the refresh would have been due.
    clock->advance(std::chrono::seconds(10));
    EXPECT_FALSE(backend.waitForRequests(1, std::chrono::milliseconds(300)));
    // The wait above covers a late arrival of any request; this confirms that the configuration's
    // path in particular was not asked for.
    EXPECT_TRUE(configRequests().empty());
}

} // namespace
} // namespace tavrolo::shell
