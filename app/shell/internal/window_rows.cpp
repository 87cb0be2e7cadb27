#include "shell/internal/window_rows.h"

#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "data/database/tavrolo_database.h"
#include "features/agent/agent.h"
#include "features/agent/widget_generation.h"
#include "features/agent_chat/embedded_agent_chat.h"
#include "features/home/home_page_controller.h"
#include "features/integrations/integrations_page_controller.h"
#include "features/settings/settings_notifier.h"
#include "features/settings/tavrolo_directories.h"
#include "navigation/main_navigation_controller.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/agent_chat/page/agent_chat_hosts.h"
#include "screens/custom_scripting/ui/custom_script_text_field.h"
#include "screens/explorer/sleep/sleep_explorer_workbench.h"
#include "screens/explorer/training/session_explorer_page.h"
#include "screens/explorer/training/training_session_context_menu.h"
#include "screens/home/page/home_page.h"
#include "screens/home/ui/home_ai_chat_views_registration.h"
#include "screens/integrations/ui/integrations_page.h"
#include "screens/metrics_page/metrics_page.h"
#include "screens/planning/ui/planning_page.h"
#include "screens/routes/ui/my_routes_list_page.h"
#include "screens/routes/ui/route_detail_page.h"
#include "screens/settings/ui/restore_backup_offer.h"
#include "screens/settings/ui/settings_pages.h"
#include "screens/training/details_view/session_details_openers.h"
#include "shell/window_navigation_context.h"

namespace tavrolo::shell::internal {

namespace {

/// The widget chats run on the one-shot generation and copy; the side panel and the composer's
/// chat on the embedded chat. A surface waits for its services.
bool homeAiServicesPresent(runtime::ServiceRegistry &registry)
{
    const auto chats = registry.tryFind<agent_chat::EmbeddedAgentChatFactory>();
    return chats && chats->create && registry.isRegistered<agent::GenerateWidgetUseCase>()
           && registry.isRegistered<agent::CopyWidgetWithAdditionsUseCase>();
}

// Holds the provider until its load has ended: a soft restart may drop it from the registry
// meanwhile.
QCoro::Task<void>
loadCatalogue(std::shared_ptr<metric_query_engine::QueryableMetricsProvider> metrics)
{
    co_await metrics->initialize();
}

// The folder of the legacy planning files, as the stored settings name it.
QString planningSettingsFolder(runtime::ServiceRegistry &registry)
{
    const auto preferences = registry.tryFind<platform::PreferencesStore>();
    if (!preferences)
        return {};
    const auto document = registry.tryFind<settings::SettingsNotifier>();
    return settings::getTavroloSettingsDirectory(
        *preferences,
        document ? std::optional<settings::SettingsModel>(document->settings()) : std::nullopt);
}
} // namespace

void registerNavigationContext(WindowScope &scope)
{
    scope.registry.remove<common::NavigationContext>();
    scope.registry.put<common::NavigationContext>(
        std::make_shared<WindowNavigationContext>(scope.root));
}

void installSessionDetailsOpeners(WindowScope &scope)
{
    training_details_view::installSessionDetailsOpeners(scope.registry);
}

// The pages, the sidebar and every page opener find it from the first build on.
void registerNavigationShell(WindowScope &scope)
{
    auto navigation = std::make_shared<navigation::MainNavigationController>(scope.registry);
    navigation->setPageFactory(navigation::Page::home, [] {
        auto &registry = runtime::ServiceRegistry::instance();
        return new home::HomePage(
            registry.find<home::HomePageController>(),
            {.aiServicesPresent = [&registry] { return homeAiServicesPresent(registry); }},
            registry);
    });
    navigation->setPageFactory(navigation::Page::settingsCustomScripts, [] {
        return custom_scripting_ui::createCustomScriptsPage(runtime::ServiceRegistry::instance());
    });
    navigation->setPageFactory(navigation::Page::sessionExplorer, [] {
        return new explorer::SessionExplorerPage(runtime::ServiceRegistry::instance());
    });
    navigation->setPageFactory(navigation::Page::integrations, [] {
        auto &registry = runtime::ServiceRegistry::instance();
        return new integrations::IntegrationsPage(
            registry, registry.find<integrations::IntegrationsPageController>());
    });
    navigation->setPageFactory(navigation::Page::myRoutes, [weak = std::weak_ptr(navigation)] {
        // "Go to Sessions": the sessions page, the second of the list, while it has its screen.
        std::function<void()> toSessions;
        if (const auto shell = weak.lock();
            shell && shell->hasPageFactory(navigation::Page::sessionExplorer))
            toSessions = [weak] {
                if (const auto shell = weak.lock())
                    shell->handleScreenChanged(1);
            };
        return new routes::MyRoutesListPage(std::move(toSessions));
    });
    navigation->setPageFactory(navigation::Page::planning, [] {
        auto &registry = runtime::ServiceRegistry::instance();
        return new planning_ui::PlanningPage(registry, planningSettingsFolder(registry));
    });
    navigation->setPageFactory(navigation::Page::sleepExplorer, [] {
        auto &registry = runtime::ServiceRegistry::instance();
        return new explorer::SleepExplorerPageWithDrawer(registry.find<database::TavroloDatabase>(),
                                                         registry);
    });
    navigation->setPageFactory(navigation::Page::metricsExplorer, [] {
        return new metrics_page::MetricsPage(runtime::ServiceRegistry::instance());
    });
    // The assistant's page, there while a chat can be made (the list shows it only while the
    // AI features are on).
    if (const auto chats =
            runtime::ServiceRegistry::instance().tryFind<agent_chat::EmbeddedAgentChatFactory>();
        chats && chats->create && agent::isAgentAvailable(runtime::ServiceRegistry::instance())) {
        navigation->setPageFactory(navigation::Page::agentChat, []() -> QWidget * {
            auto &registry = runtime::ServiceRegistry::instance();
            if (QWidget *chat = agent_chat::makeChatView(agent_chat::mainChatOptions(), registry))
                return chat;
            return new QWidget;
        });
    }
    settings_ui::installSettingsPages(*navigation, runtime::ServiceRegistry::instance());
    settings_ui::installSettingsAiPage(*navigation, runtime::ServiceRegistry::instance());
    scope.registry.put(std::move(navigation));
}

// Registered only while the assistant and the services the chats run on are there.
void registerAiChatViews(WindowScope &scope)
{
    if (homeAiServicesPresent(scope.registry))
        home::registerHomeAiChatViews(scope.registry);
}

void registerSavedRoutePages(WindowScope &scope)
{
    routes::registerSavedRoutePageOpener(scope.registry);
}

void startMetricCatalogueLoad(WindowScope &scope)
{
    if (const auto metrics =
            scope.registry.tryFind<metric_query_engine::QueryableMetricsProvider>())
        runtime::fireAndForget(loadCatalogue(metrics), QStringLiteral("Metric catalogue"));
}

// A save that makes the cloud drive the backup location offers its newest backup here. Only
// the main window: a restore replaces the files the main window has open.
void installRestoreBackupOffer(WindowScope &scope)
{
    settings_ui::installRestoreBackupOffer(scope.registry, scope.root);
}

// A right-click on a session's point in a query graph opens that session's menu.
void installGraphSessionMenu(WindowScope &scope)
{
    explorer::installGraphTrainingSessionMenu(scope.registry);
}

} // namespace tavrolo::shell::internal
