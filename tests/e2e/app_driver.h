#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

namespace tavrolo::shell {
class MainWindow;
}

namespace tavrolo::routes {
class RouteListTile;
}

namespace tavrolo::e2e {

using namespace std::chrono_literals;

/// The application, started once per program as main starts it, and shown.
class RunningApp final
{
public:
    /// Starts the application on the first call and waits for its first screen.
    static RunningApp &instance();
    /// Closes the window and empties the registry, as main does after its event loop.
    static void shutDown();
    /// A user's restart: shutDown, then a new start over the same home folder, waiting for its
    /// first screen.
    static RunningApp &restart();

    [[nodiscard]] QWidget *window() const;

private:
    RunningApp();

    std::unique_ptr<shell::MainWindow> m_window;
};

/// Runs the event loop until the condition holds; false when the time runs out first.
bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout = 15s);

/// Lets the event loop run for a while (animations, debounces).
void idle(std::chrono::milliseconds duration);

/// The visible widgets named so, in the main window and every other shown top-level widget.
[[nodiscard]] QList<QWidget *> visibleWidgets(const QString &objectName);

/// The first visible widget named so, or null.
[[nodiscard]] QWidget *visibleWidget(const QString &objectName);

/// The first visible widget named so, waiting for it to show; null when it did not.
QWidget *waitForWidget(const QString &objectName, std::chrono::milliseconds timeout = 15s);

/// The first visible button (any QAbstractButton) whose text is `text`, below `root` (the main
/// window when null).
[[nodiscard]] QWidget *visibleButton(const QString &text, QWidget *root = nullptr);

/// The visible plain texts (labels, buttons) below the widget, in tree order.
[[nodiscard]] QStringList visibleTexts(QWidget *root);

/// Whether some visible text below the widget equals `text`.
[[nodiscard]] bool showsText(QWidget *root, const QString &text);

/// A user's click in the middle of the widget, then a few turns of the event loop.
void click(QWidget *widget);

/// A user's click in the middle of the widget with no turn of the event loop after it: what it
/// started is still under way, as when a second press follows the first at once.
void clickAtOnce(QWidget *widget);

/// A key press on the widget with the keyboard focus (the main window when none has it).
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

/// The visible entry of an open menu (kit menu rows, action sheet rows, sheet tiles) whose label
/// is `label`, or null.
[[nodiscard]] QWidget *visibleMenuEntry(const QString &label);

/// The labels of the entries of the open menus.
[[nodiscard]] QStringList visibleMenuEntries();

/// Opens a dropdown with a click and picks the entry labelled `label`; false when none is
/// offered.
bool chooseFromDropdown(QWidget *dropdown, const QString &label);

/// A click on the segment labelled `label` of a segmented control; false when it has none.
bool clickSegment(QWidget *control, const QString &label);

/// Types into a line edit as a user does, replacing what it held.
void typeInto(QWidget *field, const QString &text);

/// What the visible widgets below `root` are, one line each (class, name, text), for messages
/// of failed steps.
[[nodiscard]] std::string describeVisible(QWidget *root = nullptr);

/// The visible sidebar entry labelled `label` (a top entry or one of an opened group), or null.
[[nodiscard]] QWidget *sidebarEntry(const QString &label);

/// The labels of the visible sidebar entries.
[[nodiscard]] QStringList sidebarEntries();

/// Clicks the sidebar entry labelled `entry`, first widening a narrow sidebar and opening the
/// group `section` (such as "Explore") when the entry is not shown; false when it is not offered.
bool openSidebarPage(const QString &entry, const QString &section = {});

/// Unfolds a sidebar that a narrow window folded, with its own button.
void expandFoldedSidebar();

/// The entry of the Explore group labelled `label`, the sidebar unfolded and the group opened
/// as needed; null when it has none.
QWidget *exploreGroupEntry(const QString &label);

/// Opens the command palette with its shortcut and waits for it.
QWidget *openPalette();

/// Opens the palette, types `query` (the command itself when empty) and clicks the first row
/// titled `command`. False when no such row is offered.
bool runPaletteCommand(const QString &command, const QString &query = {});

/// Runs the palette's "Import training file (.tcx, .fit)" and answers its file dialog with
/// `path`, as a user does; false when the picker did not take the file.
bool importFileFromThePalette(const QString &path);

/// Imports the file at `path` from the palette and opens its session page from the notice (also
/// when an earlier journey stored the file); the page's window, or null.
QWidget *openImportedSession(const QString &path);

/// Opens the palette and clicks its row at `index` (with no query); false when it has none.
bool runPaletteRow(int index);

/// The titles of the palette's rows for a query, the palette closed again afterwards.
[[nodiscard]] QStringList paletteRows(const QString &query = {});

/// What the palette's rows for a query read: each row's title and its second line (date,
/// source, figures) where it has one; the palette closed again afterwards.
[[nodiscard]] QStringList paletteRowTexts(const QString &query);

/// Opens My Routes from the sidebar (its Explore group opened first when needed) and waits for
/// its list; false when it did not show.
bool openMyRoutes();

/// Closes the in-app detail windows (session pages and the like).
void closeDetailWindows();

/// Closes every overlay of the main window (dialogs, menus, the palette).
void dismissOverlays();

/// Switches the theme with the top bar's toggle, as a user does; false when it did not turn.
bool setDarkTheme(bool dark);

/// Scrolls the page holding `widget` so that it stands near the top of its scroll area.
void scrollToTop(QWidget *widget);

/// The visible tile of the saved route named so in My Routes, or null.
[[nodiscard]] routes::RouteListTile *routeTile(const QString &name);

/// Grabs the main window into "e2e/<name>.png" under the build's screenshot folder; returns
/// the path.
QString shoot(const QString &name);

/// Every toast the application shows while it lives, in order.
class NoticeRecorder final
{
public:
    NoticeRecorder();
    ~NoticeRecorder();

    [[nodiscard]] QStringList notices() const;
    /// The toasts among them that report an error.
    [[nodiscard]] QStringList errorNotices() const;
    /// Waits until a toast with this text has been shown.
    bool waitFor(const QString &text, std::chrono::milliseconds timeout = 30s) const;
    /// Waits until an import's notice says its session is stored: imported now, or already by an
    /// earlier journey (both offer the session's page).
    bool waitForStoredSession(std::chrono::milliseconds timeout = 30s) const;

private:
    class Filter;
    std::unique_ptr<Filter> m_filter;
};

} // namespace tavrolo::e2e
