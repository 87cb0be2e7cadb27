/*
 * Opens the command palette over a widget and works out which commands it offers.
 * showCommandDialog() starts openPalette() as a detached task, which collects the global commands,
 * asks which integrations are connected, merges the lists and waits for the palette's outcome. One
 * flag, paletteOpen, spans that whole run and keeps a second palette from opening, so each way out
 * of openPalette() has to clear it. The refresh command built here starts a sync of the active
 * integrations.
 */
#include "navigation/command_palette.h"

#include "common/ui_util.h"
#include "features/integrations/integration_services.h"
#include "logging/log_manager.h"
#include "navigation/command_palette_view.h"
#include "navigation/global_command_service.h"
#include "navigation/main_navigation_controller.h"
#include "runtime/clock.h"
#include "runtime/tasks.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QWidget>

namespace tavrolo::navigation {

namespace {
using integrations::Integration;

bool paletteOpen = false;
constexpr char32_t refreshGlyph = 0xE145;

std::vector<Integration> checkedIntegrations()
{
    return {
        Integration::polar(), Integration::oura(), Integration::garmin(), Integration::intervals()};
}

QCoro::Task<void> syncActiveIntegrations(runtime::ServiceRegistry *registry)
{
    // Looked up again when the action runs, since the registration may have changed after the
    // command was made.
    const auto connections = registry->tryFind<integrations::IntegrationConnections>();
    if (!connections) {
        logging::getLogger().info(QStringLiteral("No integrations to refresh"));
        co_return;
    }
    // Converted to local time first so that startOfDay() works on the local date. The range below
    // starts 28 calendar days earlier: on the 29th of a month it starts on the 1st.
    const common::DateTime today =
        common::DateTime::fromQDateTime(runtime::Clock::shared()->now().toLocalTime()).startOfDay();
    std::vector<Integration> active = co_await connections->getActiveIntegrations();
    co_await connections->syncOAuthAndLocalIntegrations(std::move(active),
                                                        {today.addCalendarDays(-28), today});
}

std::shared_ptr<kit::SurfaceOutcome> presentPalette(QWidget *context,
                                                    std::vector<CommandRef> commands,
                                                    runtime::ServiceRegistry &registry)
{
    const bool narrow = common::isMobileSize(context->window()->width());
    auto controller = std::make_unique<CommandPaletteController>(
        std::move(commands), registeredEntitySearch(registry), QPointer(context), registry);
    auto *view = new CommandPaletteView(std::move(controller), narrow);
    // Set only now because the callback needs the view's pointer, and the view needs the
    // controller first.
    view->controller().onClose = [view] { kit::OverlayHost::finish(view); };
    return openCommandPaletteSurface(context, view, narrow);
}

QCoro::Task<void> openPalette(QPointer<QWidget> context,
                              std::optional<std::vector<CommandRef>> further)
{
    // The application's registry, which outlives every palette.
    runtime::ServiceRegistry &registry = runtime::ServiceRegistry::instance();
    try {
        const std::vector<CommandRef> global =
            GlobalCommandService::to()->getGlobalCommands(context);
        const ConnectedIntegrations connected = co_await connectedIntegrations(registry);
        // The widget may have been destroyed while the checks ran. The flag is cleared by hand
        // because co_return skips the last line of the function.
        if (!context) {
            paletteOpen = false;
            co_return;
        }
        const auto outcome = presentPalette(
            context,
            paletteCommands(global, connected, further, makeRefreshIntegrationsCommand(registry)),
            registry);
        co_await kit::awaitOutcome(outcome);
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Failed to open command dialog"),
                                   runtime::errorMessage());
    }
    // Reached after a normal close and after a caught exception; without it no palette would open
    // again.
    paletteOpen = false;
}
} // namespace

void showCommandDialog(QWidget *context, std::optional<std::vector<CommandRef>> furtherCommands)
{
    if (paletteOpen || !context)
        return;
    // Set before the task starts: a task that ended without suspending would otherwise clear the
    // flag first, and setting it afterwards would block every later call.
    paletteOpen = true;
    runtime::fireAndForget(openPalette(QPointer(context), std::move(furtherCommands)),
                           QStringLiteral("Command palette"));
}

bool isCommandPaletteOpen()
{
    return paletteOpen;
}

// Returns the names of the integrations that report themselves active, or an empty result without
// a connection service. An exception from a check passes to the caller; openPalette() then logs it
// and shows no palette.
QCoro::Task<ConnectedIntegrations> connectedIntegrations(runtime::ServiceRegistry &registry)
{
    ConnectedIntegrations connected;
    const auto connections = registry.tryFind<integrations::IntegrationConnections>();
    if (!connections)
        co_return connected;
    const std::vector<Integration> all = checkedIntegrations();
    // Started together, awaited in turn.
    std::vector<QCoro::Task<bool>> checks;
    for (const Integration &integration : all)
        checks.push_back(connections->isIntegrationActive(integration));
    // checks[i] belongs to all[i], so both lists must keep the same order.
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (co_await std::move(checks[i]))
            connected.insert(all[i].name);
    }
    co_return connected;
}

// Null means that the command is not offered, and paletteCommands() leaves it out. The registry
// must outlive the command, because the action keeps a pointer to it.
CommandRef makeRefreshIntegrationsCommand(runtime::ServiceRegistry &registry)
{
    // It runs on the integrations page: both the connections and that page must be there.
    const auto navigation = registry.tryFind<MainNavigationController>();
    if (!registry.isRegistered<integrations::IntegrationConnections>() || !navigation
        || !navigation->hasPageFactory(Page::integrations))
        return nullptr;
    runtime::ServiceRegistry *registryPointer = &registry;
    return makeCommand(
        {.name = QStringLiteral("Refresh integrations"),
         .secondaryText = QStringLiteral("Past month"),
         .icon = refreshGlyph,
         .requiredPage = RequiredPage::integrations,
         .action = [registryPointer] { return syncActiveIntegrations(registryPointer); }});
}

std::vector<CommandRef> paletteCommands(const std::vector<CommandRef> &global,
                                        const ConnectedIntegrations &connected,
                                        const std::optional<std::vector<CommandRef>> &further,
                                        const CommandRef &refreshIntegrations)
{
    std::vector<CommandRef> closing;
    if (refreshIntegrations)
        closing.push_back(refreshIntegrations);
    // Only the global commands are filtered by connection here. The refresh command is passed
    // last, after the caller's further commands.
    return mergeUniqueCommands({withoutInactiveRefreshes(global, connected),
                                further.value_or(std::vector<CommandRef>{}),
                                closing});
}

} // namespace tavrolo::navigation
