#include "shell/registration_table.h"

#include "core/metric_query/metric_query_cache.h"
#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "features/planning/garmin/garmin_course_export_service.h"
#include "features/routes/route_plan_repository.h"
#include "features/routes/session_route_matcher.h"
#include "features/tags/tag_services.h"
#include "features/training/race/race_registration.h"
#include "features/training/usecases/training_session_metric_steps.h"
#include "features/training/zone_revisions/zone_revision_registration.h"
#include "navigation/dashboard_dialogs.h"
#include "runtime/service_registry.h"
#include "screens/agent/ui/cloud_ai_consent_dialog.h"
#include "screens/custom_metrics/ui/custom_metric_list_dialog.h"
#include "screens/dashboard/ui/dashboard_delete_dialog.h"
#include "screens/dashboard/ui/dashboard_rename_dialog.h"
#include "screens/metrics_page/metrics_page_registration.h"
#include "screens/planning/template_widget/stored_template_widget_controller.h"
#include "screens/planning/ui/planning_calendar_views.h"
#include "screens/planning/ui/template_preview_factory.h"
#include "screens/sleep/ui/sleep_pages.h"
#include "screens/tags/ui/tag_screens_registration.h"
#include "screens/training/details_view/session_analysis_slots.h"
#include "shell/dependencies.h"
#include "shell/entry_point_table.h"
#include "shell/internal/agent_settings_rows.h"
#include "shell/internal/config_sync_rows.h"
#include "shell/internal/custom_script_rows.h"
#include "shell/internal/integration_rows.h"
#include "shell/internal/service_rows.h"
#include "shell/internal/widget_generation_rows.h"
#include "shell/internal/window_rows.h"

namespace tavrolo::shell {

namespace {
using internal::RegistrationScope;

/// A row's step that needs nothing of the start-up but its registry.
template<void (*step)(runtime::ServiceRegistry &)>
void intoRegistry(RegistrationScope &scope)
{
    step(scope.registry);
}

/// The dashboard's rename and delete dialogs, for the palette's commands.
void registerDashboardDialogs(runtime::ServiceRegistry &registry)
{
    registry.put(std::make_shared<navigation::DashboardDialogs>(navigation::DashboardDialogs{
        .rename = &dashboard::DashboardRenameDialog::show,
        .confirmDelete = &dashboard::DashboardDeleteDialog::show,
    }));
}

/// One row of the start-up's registrations: what it registers and the step that does it
/// (awaited when it is asynchronous).
struct RegistrationRow
{
    const char *what;
    void (*registerInto)(RegistrationScope &) = nullptr;
    QCoro::Task<void> (*registerIntoAsync)(RegistrationScope &) = nullptr;
};

// Every service, repository, use case, controller and entry point of this application, in the
// start-up's fixed order. Services of subsystems this application does not have are not
// listed; the controls that need them see them absent.
const RegistrationRow dependencyRows[] = {
    {"UUID generator", &internal::registerUuidGenerator},
    {"notification controller", &internal::registerNotificationController},
    {"shared HTTP client", &internal::registerPlainHttpClient},
    {"chart hover bus", &internal::registerChartHoverBus},
    {"secure store", &internal::registerSecureStore},
    {"settings repository", nullptr, &internal::registerSettingsRepository},
    {"configuration sync between storage locations", &internal::registerConfigurationSync},
    {"route planning's settings", &internal::registerRoutingSettings},
    {"dashboards", &internal::registerDashboardServices},
    // The palette's "Rename dashboard" and "Delete dashboard" open these.
    {"dashboard dialogs", &intoRegistry<&registerDashboardDialogs>},
    {"tags", &internal::registerTagServices},
    {"saved filters", &internal::registerSavedFilterServices},
    {"custom metrics", &internal::registerCustomMetricServices},
    {"custom metrics for the metric queries", &internal::registerLocalOnlyCustomMetricRepository},
    {"custom metric values", &internal::registerCustomMetricProvider},
    {"user scripts", &internal::registerCustomScriptServices},
    {"user scripts for the metric queries", &internal::registerLocalOnlyCustomScriptRepository},
    {"workout templates", &internal::registerWorkoutTemplates},
    // Dashboard template widgets load their template through the factory registered here.
    {"template widget controllers",
     &intoRegistry<&planning_template_widget::registerTemplateWidgetControllerFactory>},
    {"athlete settings", &internal::registerAthleteSettingsRepository},
    {"athlete settings use cases", &internal::registerAthleteSettingsUseCases},
    {"athlete settings form", &internal::registerAthleteSettingsController},
    {"metric query cache", &internal::registerMetricQueryCache},
    {"race results", &intoRegistry<&race::registerRaceServices>},
    {"route plans", &intoRegistry<&routes::registerRoutePlanRepository>},
    // The route page offers its Garmin export only when this is registered.
    {"Garmin course export", &intoRegistry<&planning::registerGarminCourseExport>},
    {"zone revisions", &intoRegistry<&zone_revisions::registerZoneRevisionServices>},
    {"saving training sessions", &internal::registerSaveTrainingSession},
    {"custom metric expressions", &internal::registerCustomMetricEvaluator},
    {"script evaluator", &internal::registerScriptEvaluator},
    {"session analysis slots", &intoRegistry<&training_details_view::registerSessionAnalysisSlots>},
    // The session page's planned-session block draws the template's steps with the preview.
    {"template preview graphs", &intoRegistry<&planning_ui::registerTemplatePreviewGraphs>},
    // The planning page's calendar shows its month and week views through this factory.
    {"planning calendar views", &intoRegistry<&planning::registerPlanningCalendarViews>},
    {"route matching", &intoRegistry<&routes::registerRouteServices>},
    {"training analyses", &internal::registerTrainingAnalyses},
    {"sleep data", &internal::registerSleepServices},
    {"daily activity, stress, sensing and readiness data", &internal::registerHealthDataSources},
    {"Apple Health data and watch workouts", &internal::registerAppleHealthServices},
    // The night pages and their ways in: a sleep table's rows, the recent-sleep card, the date
    // menu and the palette's hits.
    {"sleep pages", &intoRegistry<&sleep_ui::registerSleepPages>},
    {"activity pages", &internal::registerActivityPages},
    {"session metric steps", &intoRegistry<&training::registerTrainingSessionMetricSteps>},
    {"tag name suggestions", &intoRegistry<&tags::registerTagNameSuggestions>},
    {"metric value suggestions", &internal::registerMetricValueSuggestions},
    {"queryable metrics", &internal::registerQueryableMetrics},
    {"generated widget validation", &internal::registerGeneratedWidgetValidation},
    {"prompt catalogue", nullptr, &internal::registerPromptCatalog},
    {"agent configuration", &internal::registerAgentConfig},
    {"chat history", &internal::registerChatHistory},
    {"agent chat sessions", &internal::registerAgentChatSessions},
    {"chat widget embeds", &internal::registerChatWidgetEmbeds},
    {"agent skills", &internal::registerAgentSkills},
    {"agent tool overrides", &internal::registerAgentToolOverrides},
    // The disclosure dialog the cloud AI callers show before their first request.
    {"cloud AI consent dialog", &intoRegistry<&agent_ui::registerCloudAiConsentDialog>},
    {"agent chat", &internal::registerAgentChat},
    {"widget generation", &internal::registerWidgetGeneration},
    {"home page", &internal::registerHomePage},
    {"metrics page", &intoRegistry<&metrics_page::registerMetricsPage>},
    {"AI provider settings and the on-device model files", &internal::registerAgentSettings},
    {"request log screen", &internal::registerHttpLogs},
    {"advanced settings", &internal::registerAdvancedSettings},
    {"custom scripts page controller", &internal::registerCustomScriptsPageController},
    {"integrations screen", &internal::registerIntegrationsPageController},
    {"integration provider pages", &internal::registerIntegrationPages},
    {"sync progress", &internal::registerSyncLoadingController},
    {"integration codes", &internal::registerIntegrationTypeConverter},
    {"window manager", &internal::registerWindowManager},
    {"Polar page controller", &internal::registerPolarIntegrationInfoController},
    {"Garmin page controller", &internal::registerGarminIntegrationInfoController},
    // The palette's "Custom metrics" and the day menu's manual input.
    {"custom metric dialogs", &intoRegistry<&custom_metrics_ui::registerCustomMetricDialogs>},
    // The tag manager, the assign dialog and the similar-sessions flow, with their menu entries.
    {"tag screens", &intoRegistry<&tags_ui::registerTagScreens>},
    {"command entry points", &intoRegistry<&registerCommandEntryPoints>},
    {"OAuth deep links and connect flow", &internal::registerOAuthConnectFlow},
    {"URL scheme registration", nullptr, &internal::registerUrlScheme},
    {"Intervals connection", &internal::registerIntervalsConnection},
    {"integration sync", &internal::registerIntegrationSync},
    {"Garmin backend sync", &internal::registerGarminSync},
    {"Polar backend sync", &internal::registerPolarSync},
    {"Oura backend sync and page controller", &internal::registerOuraIntegration},
    {"Intervals activity sync", &internal::registerIntervalsSync},
    {"Intervals zones and wellness steps", &internal::registerIntervalsZoneAndWellnessSteps},
    {"Intervals planned-session sync", &internal::registerIntervalsPlannedSessionSync},
};

/// A row of the view tree's registrations; some belong to the main window alone.
struct WindowViewRow
{
    const char *what;
    bool mainWindowOnly;
    void (*registerInto)(internal::WindowScope &);
};

const WindowViewRow windowViewRows[] = {
    {"navigation context", false, &internal::registerNavigationContext},
    {"session details openers", false, &internal::installSessionDetailsOpeners},
    {"navigation shell and its pages", true, &internal::registerNavigationShell},
    {"assistant's widget chats", true, &internal::registerAiChatViews},
    {"saved route pages", true, &internal::registerSavedRoutePages},
    {"metric catalogue", false, &internal::startMetricCatalogueLoad},
    {"graph session menu", true, &internal::installGraphSessionMenu},
    {"backup restore offer", true, &internal::installRestoreBackupOffer},
};
} // namespace

namespace {
QSet<QString> tablesOf(const database::TableUpdates &updates)
{
    QSet<QString> tables;
    for (const database::TableUpdate &update : updates)
        tables.insert(update.table);
    return tables;
}
} // namespace

void attachToDatabase(metric_query::MetricQueryCache &cache, database::TavroloDatabase &database)
{
    // The cache is the receiver: the connection ends with it, and a disposed cache ignores
    // the notifications.
    QObject::connect(&database,
                     &database::TavroloDatabase::tablesUpdated,
                     &cache,
                     [cache = &cache](const database::TableUpdates &updates) {
                         cache->onTablesUpdated(tablesOf(updates));
                     });
}

void attachToStores(const std::shared_ptr<metric_query_engine::QueryableMetricsProvider> &metrics,
                    database::TavroloDatabase &database,
                    samplestore::AbstractDuckDbService *sampleStore)
{
    // The provider is the receiver: the connection ends with it.
    QObject::connect(&database,
                     &database::TavroloDatabase::tablesUpdated,
                     metrics.get(),
                     [provider = metrics.get()](const database::TableUpdates &updates) {
                         provider->onTablesUpdated(tablesOf(updates));
                     });
    if (!sampleStore)
        return;
    sampleStore->addCommittedWriteListener(
        [weakMetrics = std::weak_ptr<metric_query_engine::QueryableMetricsProvider>(metrics)] {
            if (const auto provider = weakMetrics.lock())
                provider->onSampleStoreWritten();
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
    // The scope lives in this frame, which outlives every awaited row.
    RegistrationScope scope{registry};
    for (const RegistrationRow &row : dependencyRows) {
        if (row.registerIntoAsync)
            co_await row.registerIntoAsync(scope);
        else
            row.registerInto(scope);
    }
}

void registerWindowViews(runtime::ServiceRegistry &registry, WindowKind kind, QWidget *root)
{
    internal::WindowScope scope{registry, root};
    for (const WindowViewRow &row : windowViewRows) {
        if (kind == WindowKind::Main || !row.mainWindowOnly)
            row.registerInto(scope);
    }
}

} // namespace tavrolo::shell
