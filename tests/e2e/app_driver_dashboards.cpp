// The driver's dashboard steps: the top bar's switcher and create dialog, the palette's import.
#include "features/home/home_page_controller.h"
#include "runtime/service_registry.h"
#include "screens/common_components/graph/graph_metric_list/graph_data_selector.h"
#include "support/file_dialogs.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/shown_texts.h"
#include "ui_kit/calendars/basic_month_grid.h"
#include "ui_kit/kit/choice/segmented_control_base.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <algorithm>

namespace tavrolo::e2e {

namespace {
// Last step shared by both ways of creating a dashboard: success means the dialog's content is no
// longer visible, so a dialog that stays open until the wait ends gives false. It does not look at
// the dashboard list; haveCyclingDashboard checks the names itself.
bool createDialogClosed()
{
    return waitUntil(
        [] { return visibleWidget(QStringLiteral("add-dashboard-content")) == nullptr; });
}
} // namespace

// Looks once, without waiting, and takes the first visible row that shows the title, so the list
// must already be on screen when this is called. Gives null when no row matches.
QWidget *premadeRow(const QString &title)
{
    for (QWidget *row : visibleWidgets(QStringLiteral("premade-row"))) {
        if (showsText(row, title))
            return row;
    }
    return nullptr;
}

// Leaves the menu open on success, so the caller has to click an entry or dismiss it. True also
// promises at least one entry, because the wait ends only when the menu lists something.
bool openDashboardSwitcher()
{
    QWidget *switcher = visibleWidget(QStringLiteral("dashboard-title-switcher"));
    // Navigates only when the switcher is not already on screen; from another page it goes through
    // Home and gives the page five seconds to show it.
    if (!switcher && openSidebarPage(QStringLiteral("Home")))
        switcher = waitForWidget(QStringLiteral("dashboard-title-switcher"), 5s);
    if (!switcher)
        return false;
    click(switcher);
    return waitUntil([] { return !visibleMenuEntries().isEmpty(); }, 3s);
}

// Reads the names from the switcher's menu, so each call opens and closes it, also when a caller
// polls this inside waitUntil. An empty list means the menu could not be opened, not that there
// are no dashboards.
QStringList dashboardNames()
{
    QStringList names;
    if (!openDashboardSwitcher())
        return names;
    names = visibleMenuEntries();
    dismissOverlays();
    return names;
}

// Picks the entry in the menu but judges the result by the controller's selected name, so true
// means the application itself has changed its selection.
bool switchToDashboard(const QString &name)
{
    if (!openDashboardSwitcher())
        return false;
    QWidget *entry = visibleMenuEntry(name);
    if (!entry) {
        // The menu was opened above and no entry will be clicked to close it; left open, it would
        // be in the way of the next step.
        dismissOverlays();
        return false;
    }
    click(entry);
    return waitUntil([&] {
        return runtime::ServiceRegistry::instance()
                   .find<home::HomePageController>()
                   ->selectedDashboardName()
               == name;
    });
}

// Does not navigate: the create button must be reachable where the application stands now. The
// dialog is waited for before typing, since its name field belongs to it.
bool createDashboard(const QString &name)
{
    clickWhenShown(QStringLiteral("create-dashboard"));
    if (!waitForWidget(QStringLiteral("add-dashboard-content")))
        return false;
    typeInto(waitForWidget(QStringLiteral("add-dashboard-name")), name);
    clickWhenShown(QStringLiteral("add-dashboard-add"));
    return createDialogClosed();
}

// The steps depend on each other: the Pre-made segment first, then the source, then the row. The
// condition stops at the first one that fails, so no row is looked for under the wrong source. A
// failure before the last click returns with the dialog still open.
bool addPremadeDashboard(const QString &title, const QString &source)
{
    clickWhenShown(QStringLiteral("create-dashboard"));
    QWidget *dialog = waitForWidget(QStringLiteral("add-dashboard-content"));
    if (!dialog || !clickSegment(findSegmentedControl(dialog), QStringLiteral("Pre-made"))
        || !chooseFromDropdown(visibleWidget(QStringLiteral("premade-training-source")), source))
        return false;
    QWidget *row = premadeRow(title);
    if (!row)
        return false;
    click(row);
    clickWhenShown(QStringLiteral("add-dashboard-add"));
    return createDialogClosed();
}

// Can be called by any number of journeys: a dashboard already listed under the name is kept and
// nothing is created. Otherwise it is made and then waited for in the switcher, since a closed
// dialog alone does not show that it is listed.
bool haveCyclingDashboard()
{
    const QString name = QStringLiteral("Cycling dashboard");
    if (dashboardNames().contains(name))
        return true;
    openSidebarPage(QStringLiteral("Home"));
    // The journeys' rides come in from files.
    return addPremadeDashboard(name, QStringLiteral("File import"))
           && waitUntil([&] { return dashboardNames().contains(name); });
}

// Takes only the new name, so callers select the dashboard to rename with switchToDashboard first.
// True once the switcher lists the new name.
bool renameDashboardTo(const QString &name)
{
    if (!runPaletteCommand(QStringLiteral("Rename dashboard")))
        return false;
    QWidget *field = waitForWidget(QStringLiteral("dashboard-name-field"));
    if (!field)
        return false;
    typeInto(field, name);
    click(visibleButton(QStringLiteral("Rename")));
    return waitUntil([&] { return dashboardNames().contains(name); });
}

// With "Cycling dashboard" already listed, that one becomes "Cycling dashboard of files", the new
// one is created as "Cycling dashboard" and renamed "Garmin rides", and the first then gets its
// title back. With the title free, only the middle steps run.
bool haveGarminCyclingDashboard()
{
    const QString name = QStringLiteral("Garmin rides");
    if (dashboardNames().contains(name))
        return true;
    openSidebarPage(QStringLiteral("Home"));
    // A pre-made dashboard takes its title as its name, which no other dashboard may hold: the
    // file import's cycling dashboard steps aside while this one is made, then takes its name
    // back.
    const QString title = QStringLiteral("Cycling dashboard");
    const QString aside = QStringLiteral("Cycling dashboard of files");
    // Read before anything is renamed, because the same answer decides both the stepping aside
    // here and the restoring below.
    const bool titleHeld = dashboardNames().contains(title);
    if (titleHeld && !(switchToDashboard(title) && renameDashboardTo(aside)))
        return false;
    // Kept in a variable instead of returned at once, so that the restoring below is attempted
    // even when making the dashboard failed.
    const bool made = addPremadeDashboard(title, QStringLiteral("Garmin Connect"))
                      && switchToDashboard(title) && renameDashboardTo(name);
    if (titleHeld && !(switchToDashboard(aside) && renameDashboardTo(title)))
        return false;
    return made;
}

// Success is the lane board appearing on the page. When the name is already listed this returns
// without selecting it, so a caller that needs it on screen still has to switch to it.
bool haveLanesDashboard()
{
    const QString name = QStringLiteral("Lanes");
    if (dashboardNames().contains(name))
        return true;
    openSidebarPage(QStringLiteral("Home"));
    clickWhenShown(QStringLiteral("create-dashboard"));
    if (!waitForWidget(QStringLiteral("add-dashboard-content")))
        return false;
    typeInto(waitForWidget(QStringLiteral("add-dashboard-name")), name);
    clickWhenShown(QStringLiteral("add-dashboard-layout-lane"));
    clickWhenShown(QStringLiteral("add-dashboard-add"));
    return waitForWidget(QStringLiteral("homeLaneDashboard")) != nullptr;
}

// The palette command is given no name, hence the switch first; if that fails, nothing is deleted.
bool deleteDashboard(const QString &name)
{
    if (!switchToDashboard(name) || !runPaletteCommand(QStringLiteral("Delete dashboard")))
        return false;
    QWidget *confirm = nullptr;
    if (!waitUntil([&] { return (confirm = visibleButton(QStringLiteral("Delete"))); }))
        return false;
    click(confirm);
    return waitUntil([&] { return !dashboardNames().contains(name); });
}

// The name is not set here: it has to be the one the file's dashboard gets, as the last wait looks
// for it in the switcher. An empty path is refused before any dialog opens.
bool importDashboardFile(const QString &path, const QString &name)
{
    if (path.isEmpty() || !runPaletteCommand(QStringLiteral("Import dashboard"))
        || !waitForWidget(QStringLiteral("import-dashboard-content")))
        return false;
    clickWhenShown(QStringLiteral("import-select-file"));
    if (!testing::typeIntoFileDialog(path))
        return false;
    // The chosen file's text reaches the editor some time after the file dialog is done; importing
    // before that would submit an empty editor.
    if (!waitUntil([] {
            auto *editor =
                qobject_cast<QPlainTextEdit *>(visibleWidget(QStringLiteral("import-json-editor")));
            return editor && !editor->toPlainText().isEmpty();
        }))
        return false;
    clickWhenShown(QStringLiteral("import-json"));
    return waitUntil([&] { return dashboardNames().contains(name); });
}

// A card that shows the title but has no visible item view is passed over and the search goes on
// to the next card. Looks once, without waiting.
QAbstractItemView *tileTable(const QString &title)
{
    for (QWidget *card : visibleWidgets(QStringLiteral("homeDashboardCard"))) {
        if (!showsText(card, title))
            continue;
        for (auto *view : card->findChildren<QAbstractItemView *>()) {
            if (view->isVisible())
                return view;
        }
    }
    return nullptr;
}

// One string for each row, cells joined by a bar: a row with cells A, 5 and x reads "A|5|x".
// Headers are not included. A missing table and a table without rows both give an empty list.
QStringList tileTableRows(const QString &title)
{
    QStringList rows;
    QAbstractItemView *table = tileTable(title);
    if (!table)
        return rows;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->model()->columnCount(); ++column)
            cells << table->model()->index(row, column).data().toString();
        rows << cells.join(u'|');
    }
    return rows;
}

// The table is looked up afresh on each poll, so one rebuilt meanwhile does no harm. The last
// reading stays in rows after a timeout too, for the caller to report.
bool waitForTileTableRows(const QString &title,
                          const std::function<bool(const QStringList &)> &holds,
                          QStringList &rows)
{
    return waitUntil([&] { return holds(rows = tileTableRows(title)); });
}

// A single card showing the empty text is enough for false. The wait's own result is dropped on
// purpose: the answer is what the window shows once the wait has ended, early or by timeout.
bool dashboardCardsShowData()
{
    const auto noneEmpty = [] {
        return !showsText(RunningApp::instance().window(), QStringLiteral("No data to display."));
    };
    // The cards read their data behind their loading faces and paint what they read; one may
    // say it has none before its read ends.
    waitUntil([&noneEmpty] { return waitForStillScreen(300ms, 1s) && noneEmpty(); }, 5s);
    return noneEmpty();
}

// True means imported and selected, not that the tables are filled; showImportedDashboardTable
// does that waiting.
bool showImportedDashboard(const QString &path, const QString &name)
{
    openSidebarPage(QStringLiteral("Home"));
    if (!importDashboardFile(path, name) || !switchToDashboard(name))
        return false;
    pressKey(Qt::Key_R, Qt::ControlModifier);
    return true;
}

// The name serves twice, as the dashboard's and as the title of the card whose table is read, so
// the two must agree in the imported file. When the import fails, rows carries a message followed
// by the names that are listed.
bool showImportedDashboardTable(const QString &path,
                                const QString &name,
                                const std::function<bool(const QStringList &)> &holds,
                                QStringList &rows)
{
    if (path.isEmpty() || !showImportedDashboard(path, name)) {
        rows = QStringList{QStringLiteral("not imported; dashboards: ")} + dashboardNames();
        return false;
    }
    return waitForTileTableRows(name, holds, rows);
}

QString importedTableMisses(const QString &path, const QString &name, const QStringList &parts)
{
    // Exactly one row has to contain the part, compared case-sensitively: with rows "Run|5" and
    // "Trail Run|8", "Run" matches two and fails, while "Trail" matches one and holds.
    const auto eachInOneRow = [&parts](const QStringList &shown) {
        return std::ranges::all_of(
            parts, [&shown](const QString &part) { return shown.filter(part).size() == 1; });
    };
    QStringList rows;
    return showImportedDashboardTable(path, name, eachInOneRow, rows) ? QString() : rows.join(u',');
}

// On success the editor is left open with its type chosen, for the caller to fill in and save.
QWidget *openWidgetEditorOfType(const QString &dashboard, const QString &type)
{
    openSidebarPage(QStringLiteral("Home"));
    if (!switchToDashboard(dashboard) || !runPaletteCommand(QStringLiteral("Add widget")))
        return nullptr;
    QWidget *editor = waitForWidget(QStringLiteral("addEditWidgetDialog"));
    if (!editor || !chooseFromDropdown(widgetEditorTypeDropdown(), type))
        return nullptr;
    return editor;
}

graph::GraphDataSelector *addGraphSeriesRow(QWidget *editor)
{
    // The editor's metrics column starts empty: its plus button adds the first series row.
    QWidget *addMetric = nullptr;
    // The button is caught inside the wait, so the pointer used below is the one that ended it.
    // The series row is found the same way after the click.
    if (!waitUntil(
            [&] { return (addMetric = childWithToolTip(editor, QStringLiteral("Add metric"))); }))
        return nullptr;
    scrollIntoView(addMetric);
    click(addMetric);
    graph::GraphDataSelector *row = nullptr;
    if (!waitUntil([&] { return (row = editor->findChild<graph::GraphDataSelector *>()); }))
        return nullptr;
    scrollIntoView(row);
    return row;
}

// Returns the first visible grid whose days include this one, or null when the wait runs out.
// Hidden grids are skipped, as the window may hold several.
calendars::BasicMonthGrid *monthGridShowing(QDate day)
{
    // A calendar whose data arrives rebuilds its grid, so a shown one may be a moment away.
    calendars::BasicMonthGrid *shown = nullptr;
    waitUntil([&] {
        for (auto *grid :
             RunningApp::instance().window()->findChildren<calendars::BasicMonthGrid *>()) {
            if (grid->isVisible()
                && std::ranges::find(grid->grid().days, day) != grid->grid().days.end()) {
                shown = grid;
                return true;
            }
        }
        return false;
    });
    return shown;
}

namespace {
bool clickDayCell(calendars::BasicMonthGrid *grid, QDate day)
{
    const auto &days = grid->grid().days;
    const auto at = std::ranges::find(days, day);
    if (at == days.end())
        return false;
    // Days and cell rectangles share one order: the third day in the list has index 2 and is
    // clicked at the centre of rectangle 2. The rectangles are computed from the grid's present
    // size.
    const QRectF cell =
        grid->grid().cellRects(grid->size()).at(static_cast<std::size_t>(at - days.begin()));
    QTest::mouseClick(grid, Qt::LeftButton, {}, cell.center().toPoint());
    return true;
}
} // namespace

// No value means the day is not in the grid or the popup did not open; an empty list means it
// opened and showed no text.
std::optional<QStringList> openDayPopup(calendars::BasicMonthGrid *grid, QDate day)
{
    if (!clickDayCell(grid, day) || !waitUntil([grid] { return grid->isPopupOpen(); }, 3s))
        return std::nullopt;
    waitForStillScreen();
    return shownTexts(grid->popup());
}

// Closes by clicking the same cell that opens the popup, so call it only while the popup is open,
// with the day it was opened for.
bool closeDayPopup(calendars::BasicMonthGrid *grid, QDate day)
{
    return clickDayCell(grid, day) && waitUntil([grid] { return !grid->isPopupOpen(); }, 3s);
}

// A click on the tile may bring up no popover, so it is tried up to three times, with the tile
// looked up again each time. No tile at all ends it at once.
QWidget *openMetricPopoverFromTheSheet()
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        QWidget *tile = waitForWidget(QStringLiteral("metricTile"));
        if (!tile)
            return nullptr;
        click(tile);
        if (QWidget *popover = waitForWidget(QStringLiteral("metricPopover"), 3s))
            return popover;
    }
    return nullptr;
}

bool pickFirstFoundMetric(const QString &search)
{
    // A catalogue that changes meanwhile builds the popover again: the keys go to the field
    // that is shown, typed again into a new one.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QWidget *popover = waitForWidget(QStringLiteral("metricPopover"), 3s);
        if (!popover)
            return false;
        // Typing can make the popover rebuild and destroy this field. The guarded pointer then
        // turns null, and the checks after each input start over with the new popover instead of
        // sending keys to a deleted widget.
        const QPointer<QLineEdit> field = popover->findChild<QLineEdit *>();
        if (!field)
            return false;
        // The popover filters its rows as the text changes.
        typeInto(field, search);
        if (!field)
            continue;
        QTest::keyClick(field, Qt::Key_Down);
        if (!field)
            continue;
        QTest::keyClick(field, Qt::Key_Return);
        waitForStillScreen();
        // The button is optional: without it the pick still counts as done.
        if (QWidget *done = visibleButton(QStringLiteral("Done")))
            click(done);
        return true;
    }
    return false;
}

// Returns an empty string on success, otherwise which step failed, so a test can print it. Each
// step works on what the one before left open: editor, series row, metric sheet, popover.
QString saveNewGraphOfMetric(const QString &dashboard, const QString &search)
{
    QWidget *dialog = openWidgetEditorOfType(dashboard, QStringLiteral("Graph"));
    if (!dialog)
        return QStringLiteral("no graph editor: ") + QString::fromStdString(describeVisible());
    graph::GraphDataSelector *row = addGraphSeriesRow(dialog);
    if (!row)
        return QStringLiteral("no series row");
    click(childWithToolTip(row, QStringLiteral("Edit metric")));
    if (!openMetricPopoverFromTheSheet())
        return QStringLiteral("no metric popover");
    if (!pickFirstFoundMetric(search))
        return QStringLiteral("no metric picked for ") + search;
    waitForStillScreen();
    QWidget *save = visibleWidget(QStringLiteral("widgetEditorSave"));
    if (!save)
        return QStringLiteral("no save button");
    click(save);
    // The editor closing is taken as the sign that the save went through.
    if (!waitUntil([] { return !visibleWidget(QStringLiteral("addEditWidgetDialog")); }))
        return QStringLiteral("the editor stayed open");
    return {};
}

} // namespace tavrolo::e2e
