/*
 * Registers what the integrations need: their pages and controllers, the OAuth connect flow,
 * stored credentials and the sync steps of each provider. Controllers go in under their own type
 * and under a shared base type with the provider's name as tag, so callers can find them either
 * way. The page table must be registered before the Polar and Garmin rows, which add their page
 * builders to it. The provider syncs share one RunningSyncs object, made by whichever of them is
 * registered first.
 */
#include "shell/internal/integration_rows.h"

#include "authentication/auth_notifier.h"
#include "common/ui_util.h"
#include "data/database/tavrolo_database.h"
#include "features/integrations/garmin/garmin_base_sync.h"
#include "features/integrations/garmin_export/garmin_history_import.h"
#include "features/integrations/integration_connections.h"
#include "features/integrations/integrations_page_controller.h"
#include "features/integrations/intervals/intervals_base_sync.h"
#include "features/integrations/intervals/intervals_credentials.h"
#include "features/integrations/intervals/intervals_integration_info_controller.h"
#include "features/integrations/intervals/intervals_planned_sync.h"
#include "features/integrations/intervals/intervals_wellness_sync.h"
#include "features/integrations/intervals/intervals_zone_sync.h"
#include "features/integrations/models/integration_metadata.h"
#include "features/integrations/oauth/deep_link_handler.h"
#include "features/integrations/oauth/oauth_callback_intake.h"
#include "features/integrations/oauth/oauth_coordinator.h"
#include "features/integrations/oauth/oauth_deep_link_bridge.h"
#include "features/integrations/oura/oura_base_sync.h"
#include "features/integrations/oura/oura_integration_info_controller.h"
#include "features/integrations/polar/polar_base_sync.h"
#include "features/integrations/polar_export/polar_history_import.h"
#include "features/integrations/running_syncs.h"
#include "features/integrations/sync_entry.h"
#include "http/http_client.h"
#include "platform/deep_link_channel.h"
#include "platform/secure_store.h"
#include "platform/url_protocol_registry.h"
#include "runtime/service_registry.h"
#include "screens/integrations/ui/garmin_integration_info.h"
#include "screens/integrations/ui/history_import_integration_info.h"
#include "screens/integrations/ui/integration_view.h"
#include "screens/integrations/ui/polar_integration_info.h"
#include "shell/internal/service_rows.h"

#include <QCoreApplication>

namespace tavrolo::shell::internal {

void registerIntegrationsPageController(RegistrationScope &scope)
{
    scope.registry.put(std::make_shared<integrations::IntegrationsPageController>(scope.registry));
}

void registerIntegrationPages(RegistrationScope &scope)
{
    // The table starts empty; the Polar and Garmin registrations below look it up and fill it, so
    // this has to run before them.
    scope.registry.put(std::make_shared<integrations::IntegrationPages>());
}

void registerSyncLoadingController(RegistrationScope &scope)
{
    scope.registry.put(std::make_shared<integrations::SyncLoadingController>(scope.registry));
}

void registerIntegrationTypeConverter(RegistrationScope &scope)
{
    // The converter needs no other service, so it can be made at its first lookup whatever the
    // order of registration.
    scope.registry.lazyPut<integrations::IntegrationTypeConverter>(
        [] { return std::make_shared<integrations::IntegrationTypeConverter>(); });
}

void registerPolarIntegrationInfoController(RegistrationScope &scope)
{
    auto &registry = scope.registry;
    const auto controller =
        std::make_shared<polar_export::PolarIntegrationInfoController>(registry);
    registry.put(controller);
    // The same controller is registered a second time under the base type, so code that knows just
    // the name "polar" reaches the same state as the page.
    registry.put<integrations::IntegrationInfoController>(controller, QStringLiteral("polar"));
    registry.find<integrations::IntegrationPages>()->set(
        QStringLiteral("polar"),
        [&registry](const integrations::AvailableIntegration &,
                    std::function<void()> onClose) -> QWidget * {
            // The builder looks the controller up when the page opens instead of capturing it, so
            // it gets the one registered at that moment. The widget is created without a parent
            // here, and the caller receives the raw pointer.
            return new integrations::HistoryImportIntegrationInfo(
                registry.find<polar_export::PolarIntegrationInfoController>(),
                integrations::polarIntegrationInfoConfig(),
                integrations::polarHistoryImportDialogTexts(),
                std::move(onClose));
        });
}

void registerGarminIntegrationInfoController(RegistrationScope &scope)
{
    auto &registry = scope.registry;
    // Follows the same pattern as Polar: one controller under two keys, and a page builder stored
    // in the table, which must already exist.
    const auto controller =
        std::make_shared<garmin_export::GarminIntegrationInfoController>(registry);
    registry.put(controller);
    registry.put<integrations::IntegrationInfoController>(controller, QStringLiteral("garmin"));
    // The page takes the controller registered when it opens: a restart registers a new one.
    registry.find<integrations::IntegrationPages>()->set(
        QStringLiteral("garmin"),
        [&registry](const integrations::AvailableIntegration &,
                    std::function<void()> onClose) -> QWidget * {
            return new integrations::HistoryImportIntegrationInfo(
                registry.find<garmin_export::GarminIntegrationInfoController>(),
                integrations::garminIntegrationInfoConfig(),
                integrations::garminHistoryImportDialogTexts(),
                std::move(onClose));
        });
}

// The order matters: the handler is made first because the intake and the bridge are built on it,
// and it is initialized last, when both of them are already initialized. The coordinator comes at
// the end, since it takes the intake and the HTTP client.
void registerOAuthConnectFlow(RegistrationScope &scope)
{
    // In a test environment none of these services is registered, so code that looks them up there
    // must cope with their absence.
    if (common::isTestEnvironment())
        return;
    auto &registry = scope.registry;
    // The first argument is the program's own path and is skipped: from {"app", "x"} just {"x"} is
    // searched for a link that started the process.
    const auto handler = std::make_shared<integrations::DeepLinkHandler>(
        integrations::startupDeepLink(QCoreApplication::arguments().mid(1)));
    registry.put(handler);
    // The intake gets a plain pointer, which does not keep the handler alive; the registry's
    // shared pointer does.
    const auto intake = std::make_shared<integrations::OAuthCallbackIntake>(
        handler.get(), integrations::OAuthCallbackIntake::Options{});
    intake->initialize();
    registry.put(intake);
    // The channel is optional: when none is registered the bridge is built with a null pointer.
    // Like the handler, it is passed without ownership.
    const auto bridge = std::make_shared<integrations::OAuthDeepLinkBridge>(
        handler.get(), registry.tryFind<platform::DeepLinkChannel>().get());
    bridge->initialize();
    registry.put(bridge);
    handler->initialize();
    registry.put(std::make_shared<integrations::OAuthCoordinator>(
        integrations::OAuthCoordinator::Options{.httpClient = registry.find<http::HttpClient>(),
                                                .callbackIntake = intake,
                                                .launchExternalUrl = {},
                                                .webFlowStarter = {}}));
}

QCoro::Task<void> registerUrlScheme(RegistrationScope &scope)
{
    if (common::isTestEnvironment())
        co_return;
    // A registered implementation takes precedence, which lets a caller supply its own; the
    // desktop one is made just for this call and is not put into the registry.
    auto registry = scope.registry.tryFind<platform::UrlProtocolRegistry>();
    if (!registry)
        registry = std::make_shared<platform::DesktopUrlProtocolRegistry>();
    // Without the scheme the web fallback still connects; the answer is logged only.
    auto registration = registry->registerProtocol();
    // The local shared pointer keeps the protocol registry alive while the answer is pending. The
    // scope is not used after this point.
    co_await std::move(registration);
}

void registerIntervalsConnection(RegistrationScope &scope)
{
    auto &registry = scope.registry;
    // One storage object serves as the credentials store, as the check for stored credentials and
    // as the controller's source, so the three see the same credentials.
    const auto storage = std::make_shared<intervals::IntervalsCredentialsStorage>(
        registry.find<platform::SecureStore>());
    registry.put(storage);
    registry.put<integrations::IntervalsCredentialsCheck>(storage);
    const auto controller = std::make_shared<intervals::IntervalsIntegrationInfoController>(
        intervals::IntervalsIntegrationInfoController::IntervalsOptions{.storage = storage},
        registry,
        integrations::IntegrationInfoController::Options{});
    registry.put(controller);
    registry.put<integrations::IntegrationInfoController>(controller, QStringLiteral("intervals"));
}

void registerIntegrationSync(RegistrationScope &scope)
{
    auto &registry = scope.registry;
    const QString tag = QString::fromLatin1(integrations::SyncFunction::tag);
    // The connection checks keep to the registry they are given and are registered under their
    // interface, which is the type callers look up.
    registry.put<integrations::IntegrationConnections>(
        std::make_shared<integrations::IntegrationConnectionChecks>(registry));
    // The entry is registered under the tag of SyncFunction, and the sign-in sync below uses that
    // same tag with a different type, so the two do not collide.
    const auto entry =
        std::make_shared<integrations::SyncFunction>(integrations::statefulBaseSync(registry));
    registry.put(entry, tag);
    // Signing in syncs the integrations of the user's record through the same entry.
    runtime::ServiceRegistry *registryPointer = &registry;
    // The closure shares ownership of the entry, so the sync function stays alive as long as this
    // registration, even if the entry's own registration is replaced.
    registry.put(
        std::make_shared<authentication::IntegrationsSync>(
            [entry, registryPointer](std::vector<authentication::IntegrationWithMethod> connected) {
                // Just the names are passed on, in the order of the record: two integrations named
                // "garmin" and "polar" give {"garmin", "polar"}, and their methods are dropped. An
                // empty record gives an empty list.
                std::vector<QString> names;
                for (const auto &integration : connected)
                    names.push_back(integration.name);
                // The lambda returns the task instead of being a coroutine itself, so its captures
                // are not needed by a suspended frame of its own.
                return integrations::syncOAuthAndLocalIntegrations(
                    *entry,
                    std::move(names),
                    integrations::defaultIntegrationSyncDateRange(),
                    registryPointer);
            }),
        tag);
}

void registerGarminSync(RegistrationScope &scope)
{
    // The check lets the provider rows run in any order: the first one makes the object and the
    // later ones find it. Making a new one each time would split the record of running syncs
    // between providers.
    if (!scope.registry.tryFind<integrations::RunningSyncs>())
        scope.registry.put(integrations::RunningSyncs::create());
    garmin_integration::registerGarminSync(scope.registry);
}

void registerPolarSync(RegistrationScope &scope)
{
    // Reuses the object when another provider's row has already registered it.
    if (!scope.registry.tryFind<integrations::RunningSyncs>())
        scope.registry.put(integrations::RunningSyncs::create());
    polar_integration::registerPolarSync(scope.registry);
}

void registerOuraIntegration(RegistrationScope &scope)
{
    if (!scope.registry.tryFind<integrations::RunningSyncs>())
        scope.registry.put(integrations::RunningSyncs::create());
    // The sync is registered before the controller of the same provider, and both use the registry
    // that now holds RunningSyncs.
    oura_integration::registerOuraSync(scope.registry);
    oura_integration::registerOuraIntegrationInfoController(scope.registry);
}

void registerIntervalsSync(RegistrationScope &scope)
{
    if (!scope.registry.tryFind<integrations::RunningSyncs>())
        scope.registry.put(integrations::RunningSyncs::create());
    intervals::registerIntervalsSync(scope.registry);
}

void registerIntervalsZoneAndWellnessSteps(RegistrationScope &scope)
{
    // These two steps do not create RunningSyncs themselves, unlike the provider rows above.
    intervals::registerIntervalsZoneSync(scope.registry);
    intervals::registerIntervalsWellnessSync(scope.registry);
}

void registerIntervalsPlannedSessionSync(RegistrationScope &scope)
{
    // The database is looked up once and kept in the scope, so later rows that use the scope get
    // the same one; a database set earlier is left as it is.
    if (!scope.database)
        scope.database = scope.registry.find<database::TavroloDatabase>();
    intervals::registerIntervalsPlannedSessionSync(
        scope.registry, scope.database, scope.settingsDirectory);
}

} // namespace tavrolo::shell::internal
