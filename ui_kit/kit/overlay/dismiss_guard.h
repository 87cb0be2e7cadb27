#pragma once

#include <functional>

class QWidget;

namespace tavrolo::kit {

/// Asks `guard` before a barrier tap or Escape of the user dismisses the surface that holds
/// `content` (a dialog's body): false keeps the surface open, and the guard may close it later
/// itself, after asking the user. A second guard of the same widget replaces the first; the
/// guard goes with the widget.
void setDismissGuard(QWidget *content, std::function<bool()> guard);

/// Whether the guards in the surface let the user dismiss it: true without one.
[[nodiscard]] bool userMayDismiss(const QWidget *surface);

} // namespace tavrolo::kit
