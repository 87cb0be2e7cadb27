#pragma once

#include "runtime/runtime_fwd.h"

class QWidget;

namespace tavrolo::shell::internal {

/// What the rows of a window's view registrations act on: its registry and its root view.
struct WindowScope
{
    runtime::ServiceRegistry &registry;
    QWidget *root;
};

void registerNavigationContext(WindowScope &scope);
void installSessionDetailsOpeners(WindowScope &scope);
void registerNavigationShell(WindowScope &scope);
void registerAiChatViews(WindowScope &scope);
void registerSavedRoutePages(WindowScope &scope);
void startMetricCatalogueLoad(WindowScope &scope);
void installGraphSessionMenu(WindowScope &scope);
void installRestoreBackupOffer(WindowScope &scope);

} // namespace tavrolo::shell::internal
