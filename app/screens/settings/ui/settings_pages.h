#pragma once

#include "navigation/pages.h"
#include "runtime/runtime_fwd.h"

#include <QWidget>

#include <functional>

namespace tavrolo::navigation {
class MainNavigationController;
}

namespace tavrolo::settings_ui {

/// Builds one settings page; none for a page whose screen is not installed.
using SettingsPageBuilder = std::function<QWidget *()>;

/// The page of a settings destination: General, Tags and Custom Metrics are built here; AI and
/// Custom Scripts by the factories their screens installed on the registered main navigation.
[[nodiscard]] SettingsPageBuilder settingsPageBuilder(navigation::Page page,
                                                      runtime::ServiceRegistry &registry);

/// Installs the General, Custom Metrics and Tags pages as screens of the main navigation.
void installSettingsPages(navigation::MainNavigationController &navigation,
                          runtime::ServiceRegistry &registry);

/// Installs the AI settings page (`SettingsAiPage`) as the main navigation's AI screen.
void installSettingsAiPage(navigation::MainNavigationController &navigation,
                           runtime::ServiceRegistry &registry);

/// Registers the tag and custom metric pages' controllers that are not registered yet; an
/// existing registration is kept.
void ensureSettingsPageControllers(runtime::ServiceRegistry &registry);

} // namespace tavrolo::settings_ui
