#pragma once

#include "runtime/runtime_fwd.h"

class QWidget;

namespace tavrolo::shell {

enum class WindowKind { Main, Secondary };

/// The registrations of a window's view tree, made once its start-up has finished: its
/// navigation context over `root`, the session openers and, in the main window, the navigation
/// shell with its pages. The rest of the start-up's registrations are made by
/// initializeDependencies, from the same table.
void registerWindowViews(runtime::ServiceRegistry &registry, WindowKind kind, QWidget *root);

} // namespace tavrolo::shell
