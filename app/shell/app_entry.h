#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <chrono>
#include <memory>

namespace tavrolo::platform {
class InstanceLink;
class InstanceLock;
} // namespace tavrolo::platform

namespace tavrolo::shell {

class MainWindow;

/// The process's arguments without the program path, in order; an argument that is not valid
/// UTF-8 becomes "" and keeps its place.
[[nodiscard]] QStringList entryArguments(int argc, char **argv);

/// The process's arguments as the bytes it received, without the program path.
[[nodiscard]] QList<QByteArray> entryArgumentBytes(int argc, char **argv);

/// How a start with a link goes on.
enum class EntryLinkOutcome {
    /// No link was handed and no instance runs that should have taken one: start normally.
    start,
    /// The running instance took a link: the process ends (status 0).
    forwarded,
    /// An instance runs but took no link (one over the message size, not UTF-8, the scheme in
    /// another case, or one it answered no to), or it did not answer: the process ends (status
    /// 0) with a message on the standard error, never starting a second instance beside it.
    refused,
    /// An instance runs on this home and was asked to show itself: the process ends (status 0)
    /// with a line saying Tavrolo is already running.
    shown,
    /// An argument begins with the scheme's name but is no link of it ("tavrolo:/x"): the
    /// process ends (status 2) with a line saying so, starting no instance.
    malformed,
};

/// What a second instance does before any application object exists: each argument whose
/// bytes begin with exactly "tavrolo://" is handed to the running instance through `link`, in
/// order, until one is accepted. An argument that begins with the scheme in any case counts
/// as a link that was meant for the running instance.
[[nodiscard]] EntryLinkOutcome forwardDeepLinkToRunningInstance(const QList<QByteArray> &arguments,
                                                                platform::InstanceLink &link);

/// What a start does before any application object exists. An argument that begins with
/// "tavrolo:" in any case but not with "tavrolo://" is refused as malformed. A link goes to the
/// instance that listens (forwardDeepLinkToRunningInstance). Then the process takes the instance
/// lock of its home at `lockPath`, before any store is opened; when another process holds it,
/// that instance is handed the link or asked to show itself, trying for `handOverWait` (it may
/// be starting), and this process starts nothing. A secondary window ("multi_window") belongs
/// to the instance that started it and takes no lock. Each ending outcome writes one line to
/// the standard error.
[[nodiscard]] EntryLinkOutcome claimInstance(const QList<QByteArray> &arguments,
                                             platform::InstanceLink &link,
                                             platform::InstanceLock &lock,
                                             const QString &lockPath,
                                             std::chrono::milliseconds handOverWait);

/// The process's status for an outcome that ends it: 2 for a malformed argument, else 0.
[[nodiscard]] int entryExitCode(EntryLinkOutcome outcome);

/// The lock main took, held for the life of the process; startApplication takes it when main
/// did not (the end-to-end program starts the application so).
[[nodiscard]] platform::InstanceLock &processInstanceLock();

/// What the process does once its application object exists, before the window: the
/// application's names and the crash reporter.
void prepareApplication();

/// The start-up body: reads the configuration, resolves the application folder from the
/// stored settings, sets up logging for the kind of window, makes the early registrations
/// (the main window also receives the links that later instances forward) and builds the
/// window with its root widget. The window applies its geometry on its first frame.
/// `arguments` are the entry arguments, without the program path.
[[nodiscard]] std::unique_ptr<MainWindow> startApplication(const QStringList &arguments);

/// What the process does once its event loop has returned: destroys the window, closes the
/// stores (the sample store merges its staged rows and writes its log into its file, after
/// dropping the notes of the saves whose samples it holds; the relational database writes its
/// log into its file) and empties the registry, running the close hooks.
void shutDownApplication(std::unique_ptr<MainWindow> window);

} // namespace tavrolo::shell
