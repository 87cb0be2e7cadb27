#pragma once

#include "tests/e2e/e2e_environment.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

namespace tavrolo::shell {
class MainWindow;
}

namespace tavrolo::routes {
class RouteListTile;
}

namespace tavrolo::authentication {
class AuthNotifier;

namespace testing {
class FakeAuthRepository;
}
} // namespace tavrolo::authentication

namespace tavrolo::http {
class HttpClient;
}

namespace tavrolo::graph {
class GraphDataSelector;
}

namespace tavrolo::calendars {
class BasicMonthGrid;
}

class QAbstractItemView;
class QLabel;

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
    /// A new user's first start: shutDown, then a start over a new empty home folder, waiting
    /// for its first screen; the first-run wizard is passed unless `notYet`.
    static RunningApp &firstStart(HomeOnboarding onboarding = HomeOnboarding::completed);
    /// How many times the application has started in this program: a journey that changed what
    /// a start reads (a setting of the build) sees whether it started the application under it.
    [[nodiscard]] static int starts();

    [[nodiscard]] QWidget *window() const;

private:
    RunningApp();

    std::unique_ptr<shell::MainWindow> m_window;
};

/// Runs the event loop until the condition holds; false when the time runs out first.
bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout = 15s);

/// Lets the event loop run for a while (animations, debounces).
void idle(std::chrono::milliseconds duration);

/// Lets the events that a step queued run (and the widgets it let go be deleted), without waiting
/// for time to pass.
void letQueuedEventsRun();

/// Lets the queued events run, then runs the event loop until the shown windows have painted
/// nothing for `quiet`: what the last step set going (a relayout, an animation, a load that ends
/// in a repaint) has reached the screen. False when they were still repainting after `timeout`
/// (a spinner, a blinking caret seen as often as the quiet time).
bool waitForStillScreen(std::chrono::milliseconds quiet = 150ms,
                        std::chrono::milliseconds timeout = 2s);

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

/// A user's click in the middle of the widget, then the events it queued.
void click(QWidget *widget);

/// A user's click beside the dialog (or other surface with a barrier) that holds the widget,
/// which asks it to close; false when the widget stands in none.
bool clickBesideDialog(QWidget *inDialog);

/// Waits for the visible widget named so to take clicks (the page that holds it may still be
/// loading, a button may wait for what it needs) and clicks it; false when none showed enabled in
/// time (one shown disabled is clicked all the same).
bool clickWhenShown(const QString &objectName, std::chrono::milliseconds timeout = 15s);

/// Presses `grabbed` with the mouse, carries it over `target` with the button held and lets go.
void dragOnto(QWidget *grabbed, QWidget *target);

/// A user's click in the middle of the widget with no turn of the event loop after it: what it
/// started is still under way, as when a second press follows the first at once.
void clickAtOnce(QWidget *widget);

/// A user's double click at `at` in the widget: the press and release of the first click, the
/// second press, the double click the window system makes of it and the last release, then the
/// events they queued. (QTest's own double click on a widget sends the double-click event
/// alone, which a view takes for a first press.)
void doubleClick(QWidget *widget, QPoint at);

/// A key press on the widget with the keyboard focus (the main window when none has it).
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

/// The visible entry of an open menu (kit menu rows, action sheet rows, sheet tiles) whose label
/// is `label`, or null.
[[nodiscard]] QWidget *visibleMenuEntry(const QString &label);

/// Waits for the open menus to offer the entry labelled `label`, one that runs an action and
/// closes its menu, and clicks it; clicked again while the menu still offers it (a menu built
/// anew under the pointer takes no click). False when it was not offered or stayed offered.
bool pickMenuEntry(const QString &label, std::chrono::milliseconds timeout = 5s);

/// The labels of the entries of the open menus.
[[nodiscard]] QStringList visibleMenuEntries();

/// Right-clicks row 0, column `column` of the item view `findView` returns until the row menu
/// offers `entry`. The view is looked up again for each try: a table built anew when its rows
/// changed drops a click that reached the old one. False when no try showed the entry within
/// `timeout`.
bool openRowMenuOffering(const std::function<QAbstractItemView *()> &findView,
                         const QString &entry,
                         int column = 0,
                         std::chrono::milliseconds timeout = 15s);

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

/// The visible sidebar entry labelled `label` (a top entry or one of an opened group), or null;
/// `label` is the entry's English label, which finds it in either language.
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

/// The sidebar entry labelled `label` of the group `section`, the group opened as needed: the
/// journeys before may leave it open or closed, and a click toggles it, so one that closed it is
/// followed by one that opens it again. Null when it has none.
QWidget *sectionEntry(const QString &section, const QString &label);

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

/// Cancels the file dialogs that are open now.
void closeFileDialogs();

/// Switches the theme with the top bar's toggle, as a user does; false when it did not turn.
bool setDarkTheme(bool dark);

/// Scrolls the page holding `widget` so that it stands near the top of its scroll area.
void scrollToTop(QWidget *widget);

/// Scrolls the scroll area that holds the widget until it is in view.
void scrollTo(QWidget *widget);

/// scrollTo, then waits for what the scroll brings in to lay itself out (waitForStillScreen).
void scrollIntoView(QWidget *widget);

/// The first visible widget named `objectName` below `root`, or null.
[[nodiscard]] QWidget *visibleChild(QWidget *root, const QString &objectName);

/// The first widget below `root` whose tooltip is `toolTip` (icon buttons name themselves so),
/// or null.
[[nodiscard]] QWidget *childWithToolTip(QWidget *root, const QString &toolTip);

/// The first segmented control below `root`, or null.
[[nodiscard]] QWidget *findSegmentedControl(QWidget *root);

/// The widget editor's type dropdown, waiting for the editor to show it; null when it did not.
[[nodiscard]] QWidget *widgetEditorTypeDropdown();

/// The title of the shown basic calendar's month, week or day.
[[nodiscard]] QString shownCalendarTitle();

/// A basic calendar opens on the sessions of the current week, Monday to Sunday, and fetches the
/// rest of its month once the user moves to it. When one of `days` lies before this week, the
/// shown calendar is moved as a user would: to the previous month and back, so that it holds its
/// month from the first day, or only to the previous month when every day lies there. A day
/// after this month and this week is never reached: false.
bool moveCalendarToShow(std::initializer_list<QDate> days);

/// The visible tile of the saved route named so in My Routes, or null.
[[nodiscard]] routes::RouteListTile *routeTile(const QString &name);

/// The top bar's sync card, which pointing at its sync indicator opens; null until it shows. The
/// bar may build its indicator again as a sync moves on: call it at every turn of a wait.
QWidget *pointAtSyncIndicator();

/// Takes the pointer off the top bar's sync indicator, which closes its card.
void leaveSyncIndicator();

/// Points at the sync indicator until its card shows one of `lines`; an empty text then, else
/// every text the card showed meanwhile, for the message of a failure.
[[nodiscard]] QString syncCardMisses(const QStringList &lines, std::chrono::milliseconds timeout);

/// Clicks the narrow layout's bottom tab labelled `label` as a user does and waits for the
/// screen to settle; false when the bar or the tab is not shown.
bool clickMobileTab(const QString &label);

/// Presses the top pushed page's back button up to `pages` times, as a user leaves pages.
void goBackPages(int pages);

/// Grabs the main window into "e2e/<name>.png" under the build's screenshot folder once the screen
/// stands still (waitForStillScreen); returns the path.
QString shoot(const QString &name);

/// While it lives, the main window stands at `size`, below its least size if need be; then as it
/// was (maximized again when it was), its sidebar unfolded, whatever the journey met meanwhile.
class ResizedWindow final
{
public:
    explicit ResizedWindow(QSize size);
    ~ResizedWindow();
    ResizedWindow(const ResizedWindow &) = delete;
    ResizedWindow &operator=(const ResizedWindow &) = delete;

private:
    QSize m_size;
    QSize m_least;
    bool m_maximized;
};

/// While it lives, the application talks to the backend at `baseUrl` (a fake on 127.0.0.1) as a
/// user signed in with the token "e2e-token": its HTTP client and, unless `Sign::ClientOnly`, its
/// sign-in notifier are replaced. The notifier is the journeys' one account, signed in now and
/// out again at the end, so that a view kept from an earlier journey follows this one; with
/// `Sign::InAndSyncIntegrations` it is a new one of this journey's own that syncs the record's
/// integrations as a sign-in does. The application's own come back when it ends, also when a
/// journey stopped half-way.
class SignedInBackend final
{
public:
    enum class Sign { ClientOnly, InWithNotifier, InAndSyncIntegrations };

    explicit SignedInBackend(const QUrl &baseUrl, Sign sign = Sign::InWithNotifier);
    ~SignedInBackend();
    SignedInBackend(const SignedInBackend &) = delete;
    SignedInBackend &operator=(const SignedInBackend &) = delete;

    [[nodiscard]] authentication::testing::FakeAuthRepository &repository() const;
    /// The notifier put in place; null with `Sign::ClientOnly`.
    [[nodiscard]] const std::shared_ptr<authentication::AuthNotifier> &notifier() const;

private:
    std::shared_ptr<authentication::testing::FakeAuthRepository> m_repository;
    std::shared_ptr<http::HttpClient> m_previousClient;
    std::shared_ptr<authentication::AuthNotifier> m_previousNotifier;
    std::shared_ptr<authentication::AuthNotifier> m_notifier;
};

/// The text of the integrations screen's card button of `provider` ("garmin", "oura", ...), or
/// "<none>" while it does not show.
[[nodiscard]] QString integrationCardButtonText(const QString &provider);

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

// Dashboards, as the top bar and its dialogs offer them.

/// Opens the top bar's dashboard switcher (from the home page, which shows it) and waits for its
/// list; false when it did not open.
bool openDashboardSwitcher();

/// The names the dashboard switcher lists, the switcher closed again.
[[nodiscard]] QStringList dashboardNames();

/// Shows the dashboard named so through the switcher; false when it is not listed.
bool switchToDashboard(const QString &name);

/// Makes a grid dashboard of that name with the bar's create button.
bool createDashboard(const QString &name);

/// The pre-made dashboard titled so, of the training source named so, added with the bar's
/// create button; false when the dialog did not offer it or stayed open.
bool addPremadeDashboard(const QString &title, const QString &source);

/// The create dialog's row of the pre-made dashboard titled so, or null.
[[nodiscard]] QWidget *premadeRow(const QString &title);

/// "Cycling dashboard", the pre-made one of "File import", added unless the switcher lists it.
bool haveCyclingDashboard();

/// Renames the shown dashboard through the palette's "Rename dashboard"; false when the switcher
/// does not list the new name in time.
bool renameDashboardTo(const QString &name);

/// "Garmin rides": the pre-made cycling dashboard of "Garmin Connect", added and renamed unless
/// the switcher lists it.
bool haveGarminCyclingDashboard();

/// "Lanes", a dashboard of lanes, made unless the switcher lists it.
bool haveLanesDashboard();

/// Deletes the dashboard named so with the palette's "Delete dashboard" and its confirmation;
/// false when the switcher still lists it.
bool deleteDashboard(const QString &name);

/// Imports the dashboard file through the palette's "Import dashboard" and its file dialog;
/// false when the switcher does not list `name` afterwards.
bool importDashboardFile(const QString &path, const QString &name);

/// The visible table of the shown dashboard's card titled so, or null.
[[nodiscard]] QAbstractItemView *tileTable(const QString &title);

/// The rows of the shown dashboard's table titled so, each row's cells joined by "|"; empty
/// when no such table shows.
[[nodiscard]] QStringList tileTableRows(const QString &title);

/// Waits until the rows of the shown dashboard's table titled so (as tileTableRows reads them)
/// are as `holds` wants them; `rows` keeps what was read last, for the message of a failure.
bool waitForTileTableRows(const QString &title,
                          const std::function<bool(const QStringList &)> &holds,
                          QStringList &rows);

/// Lets the shown dashboard's cards read their data after a refresh (until the screen stands
/// still) and says whether each has some: none shows "No data to display.".
bool dashboardCardsShowData();

/// Imports the dashboard file from the home page, shows the dashboard named `name` and refreshes
/// it with Ctrl+R; false when the switcher does not list it after the import.
bool showImportedDashboard(const QString &path, const QString &name);

/// Imports and shows the dashboard file as showImportedDashboard does, then waits until the rows
/// of its table titled as the dashboard are as `holds` wants them; `rows` keeps what was read
/// last and the dashboards listed, for the message of a failure. False when the file was not
/// written, not listed after the import, or its table never held.
bool showImportedDashboardTable(const QString &path,
                                const QString &name,
                                const std::function<bool(const QStringList &)> &holds,
                                QStringList &rows);

/// Imports and shows the dashboard file as showImportedDashboardTable does and waits until each
/// of `parts` stands in exactly one row of its table; an empty text then, else what was read
/// last, for the message of a failure.
[[nodiscard]] QString
importedTableMisses(const QString &path, const QString &name, const QStringList &parts);

/// Shows the dashboard named so from the home page, opens the palette's "Add widget" on it and
/// picks the widget type `type` in the editor; the editor's dialog, or null.
QWidget *openWidgetEditorOfType(const QString &dashboard, const QString &type);

/// Presses the graph editor's "Add metric" and waits for the series row it adds, scrolled into
/// view; the row, or null.
graph::GraphDataSelector *addGraphSeriesRow(QWidget *editor);

/// The visible month grid of a dashboard calendar that holds `day`, waited for; null when none
/// shows it in time.
[[nodiscard]] calendars::BasicMonthGrid *monthGridShowing(QDate day);

/// Clicks the grid's cell of `day` and waits for the day's popup; what the popup shows, or none
/// when the grid does not hold the day or no popup opened.
std::optional<QStringList> openDayPopup(calendars::BasicMonthGrid *grid, QDate day);

/// Clicks the grid's cell of `day` again; false when its popup stayed open.
bool closeDayPopup(calendars::BasicMonthGrid *grid, QDate day);

/// Presses the open metric sheet's "Choose a metric" tile until its metric popover shows (a press
/// while the sheet still slides in misses it); the popover, or null.
QWidget *openMetricPopoverFromTheSheet();

/// Types `search` into the open metric popover, takes its first hit with the keyboard (Down,
/// Return) and presses the sheet's "Done" when it shows one; false when no popover is open.
bool pickFirstFoundMetric(const QString &search);

/// Adds a graph to the dashboard named so whose one series is the first metric found for
/// `search`, and saves it; the step that failed, or an empty text when the editor closed saved.
[[nodiscard]] QString saveNewGraphOfMetric(const QString &dashboard, const QString &search);

// Recorded rides and what is saved from them.

/// A ride of a Garmin Edge 810 with GPS, heart rate and power, recorded on 16 August 2013.
inline const QString recordedRide =
    QStringLiteral("python-fitparse/Edge810-Vector-2013-08-16-15-35-10.fit");

/// The nearest day on or before `latest` on which no stored training session starts: a ride
/// moved to it is new to the store however often the journeys ran.
[[nodiscard]] QDate dayWithNoStoredSession(QDate latest);

/// Imports the file through the palette and waits for the notice that starts with
/// "Session imported successfully"; false when another notice or none came.
bool importNewSession(const QString &path);

/// The recorded ride moved to the day is stored: imported through the palette unless a session
/// of that day is stored already.
bool haveRideOn(QDate day);

/// haveRideOn yesterday.
bool haveRideYesterday();

/// The recorded ride itself moved to the day is stored, whatever else that day holds: imported
/// through the palette, which may find it imported already.
bool haveRecordedRideOn(QDate day);

/// The stored training session that starts on the local day: its id and start.
[[nodiscard]] std::optional<std::pair<QString, QDateTime>> storedSessionOn(QDate day);

/// Deletes the stored session with its samples, as its menu's delete does; false when that fails.
bool deleteStoredSession(const QString &sessionId);

/// Opens the stored ride that starts on the day from the palette's search for its id and waits
/// for its page with its laps; the ride's detail window, or null.
QWidget *openStoredRide(QDate day);

/// Whether the athlete settings a session page reads are in: a page opened now builds itself once.
[[nodiscard]] bool athleteSettingsLoaded();

/// Lets a session page that shows its laps settle: it builds itself again once the athlete
/// settings are in (waited for when they were not in as it opened, `settingsWereIn` false), and
/// its sections paint what they read.
void letSessionPageSettle(bool settingsWereIn);

/// The recorded ride of yesterday, stored first when it is not, opened by openStoredRide.
QWidget *openYesterdaysRide();

/// The detail window (its frame) that holds the widget, or null.
[[nodiscard]] QWidget *detailWindowOf(QWidget *inside);

/// "Evening loop" saved to My Routes from the ride's page unless My Routes lists it.
bool haveEveningLoopRoute();

/// The visible label that reads `text` below `root`, or null.
[[nodiscard]] QLabel *labelReading(QWidget *root, const QString &text);

/// Runs the program's journeys over the application as main builds it, once the program has made
/// its home folder: the time zone pinned, every outside request refused, the application shut
/// down after the last journey. The program's exit code.
int runJourneys(int &argc, char **argv);

} // namespace tavrolo::e2e
