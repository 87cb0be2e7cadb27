#pragma once

#include <QStringList>

#include <memory>

namespace tavrolo::shell {

class MainWindow;

/// What the process does once its application object exists, before the window: the
/// application's names and the crash reporter.
void prepareApplication();

/// The start-up body: reads the configuration, sets up logging for the kind of window,
/// makes the early registrations and builds the window with its root widget. The window
/// applies its geometry on its first frame.
[[nodiscard]] std::unique_ptr<MainWindow> startApplication(const QStringList &arguments);

} // namespace tavrolo::shell
