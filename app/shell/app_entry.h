#pragma once

#include <QStringList>

#include <memory>

namespace tavrolo::platform {
class InstanceLink;
}

namespace tavrolo::shell {

class MainWindow;

/// The process's arguments without the program path, in order; an argument that is not valid
/// UTF-8 becomes "" and keeps its place.
[[nodiscard]] QStringList entryArguments(int argc, char **argv);

/// What a second instance does before any application object exists: each argument whose UTF-8
/// bytes begin with exactly "tavrolo://" is handed to the running instance through `link`, in
/// order, until one is accepted. True when one was: the process then ends without starting.
[[nodiscard]] bool forwardDeepLinkToRunningInstance(const QStringList &arguments,
                                                    platform::InstanceLink &link);

/// What the process does once its application object exists, before the window: the
/// application's names and the crash reporter.
void prepareApplication();

/// The start-up body: reads the configuration, resolves the application folder from the
/// stored settings, sets up logging for the kind of window, makes the early registrations
/// (the main window also receives the links that later instances forward) and builds the
/// window with its root widget. The window applies its geometry on its first frame.
/// `arguments` are the entry arguments, without the program path.
[[nodiscard]] std::unique_ptr<MainWindow> startApplication(const QStringList &arguments);

} // namespace tavrolo::shell
