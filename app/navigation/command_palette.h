#pragma once

#include "navigation/command.h"
#include "navigation/command_palette_rules.h"
#include "runtime/service_registry.h"

#include <QPointer>

#include <optional>
#include <vector>

class QWidget;

namespace tavrolo::navigation {

/// Opens the command palette over the context's window unless one is open or opening: the
/// global commands without the refreshes of integrations that are not connected, then the
/// further commands as given, then "Refresh integrations". Returns at once; a failing
/// preparation is logged and opens nothing.
void showCommandDialog(QWidget *context,
                       std::optional<std::vector<CommandRef>> furtherCommands = std::nullopt);

/// Whether a palette is open or being opened.
[[nodiscard]] bool isCommandPaletteOpen();

/// The names of the connected integrations, all four checked at once; none without the
/// registered connection checks.
QCoro::Task<ConnectedIntegrations> connectedIntegrations(runtime::ServiceRegistry &registry);

/// "Refresh integrations": syncs the signed-in user's integrations over the 28 days before
/// today. Null while the connection checks or the integrations page are not there.
[[nodiscard]] CommandRef makeRefreshIntegrationsCommand(runtime::ServiceRegistry &registry);

/// The palette's list: the filtered global commands, the further ones, "Refresh integrations"
/// (when given).
[[nodiscard]] std::vector<CommandRef>
paletteCommands(const std::vector<CommandRef> &global,
                const ConnectedIntegrations &connected,
                const std::optional<std::vector<CommandRef>> &further,
                const CommandRef &refreshIntegrations);

} // namespace tavrolo::navigation
