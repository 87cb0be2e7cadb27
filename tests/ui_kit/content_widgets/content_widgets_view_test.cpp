/*
 * Drives the data table and the training session template card inside real, shown windows and
 * checks what a user would meet: columns, tooltips, sorting, menus, ticks, scrolling and
 * expanding. Tests build inputs with tableInputs or templateInputs, adjust them, put the widget
 * into a window through windowWith and then send events or emit the view's signals. Entrances,
 * long presses and expanding take time, so runFor lets the event loop run before results are read.
 * Callbacks write into local lists that are declared before the window, so they outlive the
 * widgets.
 */
#include "runtime/service_registry.h"
#include "support/event_turns.h"
#include "support/paint_counter.h"
#include "support/pointer_moves.h"
#include "support/themed_test.h"
#include "ui_kit/content_widgets/tavrolo_data_table.h"
#include "ui_kit/content_widgets/training_session_template_widget.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace tavrolo::content_widgets {
namespace {

using metric_query::Row;

using tavrolo::testing::runFor;

class ContentWidgetsViewTest : public tavrolo::testing::ThemedTest
{
protected:
    /// A shown window of the width holding the widget.
    std::unique_ptr<QWidget> windowWith(QWidget *content, int width)
    {
        // The layout hands the content to the window, which deletes it. Tests therefore keep the
        // returned pointer for as long as they use their raw widget pointer.
        auto window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(content);
        window->resize(width, 400);
        window->show();
        // Lets the pending show and layout events run, so that sizes and cell positions can be
        // read right after the call.
        tavrolo::testing::settleEvents();
        return window;
    }
};

// Two rows whose distances, 5000 for a and 2000 for b, stand in descending order, so an ascending
// sort visibly swaps them. The three tags belong to row a, leaving b as the row without tags.
TavroloDataTableInputs tableInputs()
{
    TavroloDataTableInputs inputs;
    *inputs.rows = {
        Row{{QStringLiteral("training.id"), u"a"}, {QStringLiteral("training.distance"), 5000.0}},
        Row{{QStringLiteral("training.id"), u"b"}, {QStringLiteral("training.distance"), 2000.0}}};
    inputs.columns = {QStringLiteral("training.distance"), QStringLiteral("tags")};
    for (const char *name : {"easy", "long", "hills"})
        inputs.tags.push_back({QString::fromLatin1(name), Qt::red, QStringLiteral("a")});
    // The builder is a coroutine, so it captures nothing: captures live in the lambda object, not
    // in the coroutine's own frame, and could be gone by the time it resumes. Its Row comes by
    // value for the same reason.
    inputs.rowMenuBuilder = [](QWidget *, Row) -> QCoro::Task<std::vector<kit::TavroloMenuItem>> {
        co_return std::vector<kit::TavroloMenuItem>{{.label = QStringLiteral("Open")}};
    };
    return inputs;
}

TEST_F(ContentWidgetsViewTest, NarrowTableHasAShortDateColumnAndNoMenuColumn)
{
    auto *table = new TavroloDataTable(tableInputs());
    const auto window = windowWith(table, 500);
    // Section 0 is the date column, followed by the two from the inputs. At 900 a fourth section,
    // the menu column, joins them at index 3.
    EXPECT_EQ(table->view()->model()->columnCount(), 3);
    EXPECT_EQ(table->view()->horizontalHeader()->sectionSize(0), 70);

    auto *wideTable = new TavroloDataTable(tableInputs());
    const auto wideWindow = windowWith(wideTable, 900);
    EXPECT_EQ(wideTable->view()->model()->columnCount(), 4);
    EXPECT_EQ(wideTable->view()->horizontalHeader()->sectionSize(0), 88);
}

TEST_F(ContentWidgetsViewTest, TagsAndHeadersCarryTheirTooltips)
{
    QStringList charted;
    TavroloDataTableInputs inputs = tableInputs();
    inputs.onColumnChart = [&charted](const QString &key) { charted << key; };
    auto *table = new TavroloDataTable(inputs);
    const auto window = windowWith(table, 900);
    const QAbstractItemModel *model = table->view()->model();
    // Column 2 holds the tags. The cell gives just their number, while the tooltip lists the names
    // one per line in the order of the inputs.
    EXPECT_EQ(model->data(model->index(0, 2), Qt::DisplayRole).toString(),
              QStringLiteral("3 tags"));
    EXPECT_EQ(model->data(model->index(0, 2), Qt::ToolTipRole).toString(),
              QStringLiteral("easy\nlong\nhills"));
    // Row b has no tag, which shows as a dash instead of a count of zero.
    EXPECT_EQ(model->data(model->index(1, 2), Qt::DisplayRole).toString(), QStringLiteral("-"));
    // The tooltip gives the column's key, the visible header its readable name.
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("training.distance"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Distance"));
    EXPECT_EQ(model->data(model->index(1, 1), Qt::DisplayRole).toString().isEmpty(), false);
}

TEST_F(ContentWidgetsViewTest, HeaderTapsSortTheCallersRowsInPlace)
{
    const TavroloDataTableInputs inputs = tableInputs();
    // A second handle on the same rows: the table sorts the caller's list itself, so the new order
    // can be read here without asking the table.
    const auto rows = inputs.rows;
    auto *table = new TavroloDataTable(inputs);
    const auto window = windowWith(table, 900);
    // Emitting the header's signal stands in for a tap. The first one sorts ascending, which
    // brings b with 2000 to the front; the second on the same section turns the order round and
    // puts a first again.
    emit table->view()->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(table->sortColumn(), 1);
    EXPECT_TRUE(table->sortAscending());
    EXPECT_EQ(rows->front().value(u"training.id"), metric_query::Value(u"b"));
    emit table->view()->horizontalHeader()->sectionClicked(1);
    EXPECT_FALSE(table->sortAscending());
    EXPECT_EQ(rows->front().value(u"training.id"), metric_query::Value(u"a"));
    // Section 3 is the menu column, which has nothing to sort by, so the request is refused.
    EXPECT_FALSE(table->sortBySection(3, true));
}

TEST_F(ContentWidgetsViewTest, RightClickOpensTheRowMenuAtThePointerAndTintsTheRow)
{
    auto *table = new TavroloDataTable(tableInputs());
    const auto window = windowWith(table, 900);
    // Gives the rows' entrance time to finish before the press; the entrance test below waits
    // equally long.
    runFor(700);
    QWidget *viewport = table->view()->viewport();
    const QPoint at = table->view()->visualRect(table->view()->model()->index(1, 1)).center();
    // Only the press is sent: the menu is expected without waiting for the release.
    tavrolo::testing::sendMouseEvent(
        *viewport, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    tavrolo::testing::settleEvents();
    auto *host = kit::OverlayHost::of(window.get());
    // Stops the test here if no menu opened, since the lines below look for its panel.
    ASSERT_EQ(host->surfaceCount(), 1);
    EXPECT_EQ(table->menuRowId(), QStringLiteral("b"));
    auto *panel = host->findChild<QWidget *>(QStringLiteral("menu-kit"));
    ASSERT_NE(panel, nullptr);
    // The press was in viewport coordinates, so it goes through global ones into the host's, where
    // the panel's corner is measured too.
    const QPoint pointer = host->mapFromGlobal(viewport->mapToGlobal(at));
    // The limit is the sum of both offsets: one pixel off in x and in y passes, two and one does
    // not.
    EXPECT_LE((panel->mapTo(host, QPoint(0, 0)) - pointer).manhattanLength(), 2);
    host->dismissAll();
    // The row stays marked until the menu has closed, so the check waits for that.
    runFor(300);
    EXPECT_EQ(table->menuRowId(), std::nullopt);
}

TEST_F(ContentWidgetsViewTest, LongPressOpensTheMenuOrTheCallersAction)
{
    QStringList longPressed;
    // The first pass has no callback and expects the row's menu; the second sets one, which takes
    // the menu's place.
    for (const bool withCallback : {false, true}) {
        TavroloDataTableInputs inputs = tableInputs();
        if (withCallback) {
            inputs.onRowLongPress = [&longPressed](const Row &row) {
                longPressed << row.value(u"training.id").toText();
            };
        }
        auto *table = new TavroloDataTable(inputs);
        const auto window = windowWith(table, 900);
        QWidget *viewport = table->view()->viewport();
        const QPoint at = table->view()->visualRect(table->view()->model()->index(0, 1)).center();
        tavrolo::testing::sendMouseEvent(
            *viewport, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        // The button stays down for this whole time, as no release is ever sent. A wait shorter
        // than the table's long press delay would make both passes fail.
        runFor(650);
        auto *host = kit::OverlayHost::of(window.get());
        EXPECT_EQ(host->surfaceCount(), withCallback ? 0 : 1);
        if (!withCallback) {
            EXPECT_EQ(table->menuRowId(), QStringLiteral("a"));
            host->dismissAll();
            runFor(100);
        }
    }
    // One entry means that the held press called the callback once, not again and again while the
    // button stayed down.
    EXPECT_EQ(longPressed, QStringList{QStringLiteral("a")});
}

TEST_F(ContentWidgetsViewTest, ScrollingPastTheTablesEndMovesTheParent)
{
    auto *scroll = new QScrollArea;
    auto *page = new QWidget;
    // The page is far taller than the window's 400, so the scroll area has a long way to go.
    page->setFixedSize(800, 2000);
    scroll->setWidget(page);
    TavroloDataTableInputs inputs = tableInputs();
    inputs.parentScroll = scroll;
    // The table is a child of the page and placed by hand, since the page has no layout. The
    // window gets the scroll area, which owns the page and with it the table.
    auto *table = new TavroloDataTable(inputs, page);
    table->setGeometry(0, 0, 800, 300);
    const auto window = windowWith(scroll, 900);
    QScrollBar *parentBar = scroll->verticalScrollBar();
    // Makes sure the 40 expected below is the real step and not a stop at the bar's end.
    ASSERT_GT(parentBar->maximum(), 100);
    // Sends one wheel event to the table's viewport. It carries an angle and no pixel distance, as
    // a plain mouse wheel does; 120 is one notch, and a negative angle scrolls down.
    const auto wheel = [table](int angle) {
        QWidget *viewport = table->view()->viewport();
        QWheelEvent event(QPointF(10, 10),
                          QPointF(viewport->mapToGlobal(QPoint(10, 10))),
                          QPoint(),
                          QPoint(0, angle),
                          Qt::NoButton,
                          Qt::NoModifier,
                          Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(viewport, &event);
    };
    wheel(-120);
    // One notch moves the parent by 40, and the opposite notch takes it back to 0.
    EXPECT_EQ(parentBar->value(), 40);
    wheel(120);
    EXPECT_EQ(parentBar->value(), 0);
    // With the parent at its end as well, a further notch must change nothing.
    parentBar->setValue(parentBar->maximum());
    wheel(-120);
    EXPECT_EQ(parentBar->value(), parentBar->maximum());
}

/// The colour inside the upper left of the tick box painted in a row's selection cell: the
/// primary colour when ticked, the row's own when not.
QColor tickColourAt(QTableView *view, int row)
{
    // Grabbing renders the viewport into an image, so what is tested is the painting itself. The
    // row has to be scrolled into view first, because its cell is looked up in that image.
    const QImage shot = view->viewport()->grab().toImage();
    const QPoint centre = view->visualRect(view->model()->index(row, 0)).center();
    return shot.pixelColor(centre + QPoint(-4, -5));
}

Qt::CheckState tickOf(QTableView *view, int row)
{
    // Asks the model for the tick's state, independent of how the cell is painted.
    return view->model()->index(row, 0).data(Qt::CheckStateRole).value<Qt::CheckState>();
}

// The ticks are painted in their cells: a tap on a tick, or Space on the focused table's
// current row, toggles its id; a row without an id toggles nothing, and two quick taps on a
// tick open nothing.
TEST_F(ContentWidgetsViewTest, SelectionModeTogglesRowsWithAnIdByTapOrSpace)
{
    QStringList toggled;
    QStringList tapped;
    TavroloDataTableInputs inputs = tableInputs();
    // This third row has no training.id, so there is nothing to report when it is ticked.
    inputs.rows->push_back(Row{{QStringLiteral("training.distance"), 1.0}});
    inputs.selectionMode = true;
    inputs.selectedRowIds = {QStringLiteral("b")};
    inputs.onToggleRowSelection = [&toggled](const QString &id) { toggled << id; };
    // Both tap callbacks write to one list, so a single check for emptiness covers them.
    inputs.onRowTap = [&tapped](const Row &) { tapped << QStringLiteral("tap"); };
    inputs.onRowDoubleTap = [&tapped](const Row &) { tapped << QStringLiteral("double tap"); };
    auto *table = new TavroloDataTable(inputs);
    const auto window = windowWith(table, 900);
    runFor(1500); // past the rows' entrance
    QTableView *view = table->view();
    // The ticks must be painted, not built from a checkbox widget per row.
    EXPECT_TRUE(view->findChildren<kit::TavroloCheckbox *>().isEmpty());
    EXPECT_EQ(tickOf(view, 0), Qt::Unchecked);
    EXPECT_EQ(tickOf(view, 1), Qt::Checked);
    const QColor primary = kit::ThemeService::current().app.scheme.primary;
    EXPECT_EQ(tickColourAt(view, 1), primary);
    // The unticked row is checked too, or a cell filled with the primary colour throughout would
    // pass.
    EXPECT_NE(tickColourAt(view, 0), primary);

    const auto tapTick = [view](int row) {
        QTest::mouseClick(view->viewport(),
                          Qt::LeftButton,
                          {},
                          view->visualRect(view->model()->index(row, 0)).center());
    };
    // Row 0 reports its id a; row 2 has none and adds nothing.
    tapTick(0);
    tapTick(2);
    EXPECT_EQ(toggled, QStringList{QStringLiteral("a")});
    // A double click as the platform delivers it: press, release, press, double click, release.
    const QPoint firstTick = view->visualRect(view->model()->index(0, 0)).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, firstTick);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, firstTick);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, firstTick);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, firstTick);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, firstTick);
    // Column 2 lies outside the tick column: in selection mode a click there must not reach the
    // tap callback either, here on the row without an id.
    emit view->clicked(view->model()->index(2, 2));
    EXPECT_TRUE(tapped.isEmpty()) << tapped.join(u", ").toStdString();

    // The double click above may have toggled the first row, so the list starts afresh for the
    // key.
    toggled.clear();
    view->setFocus();
    // The current cell is in the tags column, which shows that Space acts on the row, wherever in
    // it the current cell is. Row b is ticked already and still reports its id.
    view->setCurrentIndex(view->model()->index(1, 2));
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(toggled, QStringList{QStringLiteral("b")});
}

// A long list holds no widget per row: scrolled to its end, the rows in view show their own
// ticks.
TEST_F(ContentWidgetsViewTest, ALongListPaintsTheTicksOfTheRowsScrolledTo)
{
    TavroloDataTableInputs inputs = tableInputs();
    inputs.rows->clear();
    constexpr int rowCount = 2'000;
    for (int i = 0; i < rowCount; ++i)
        inputs.rows->push_back(Row{{QStringLiteral("training.id"), QString::number(i)}});
    inputs.selectionMode = true;
    // The ticked rows are 1999, the last, and 1, near the top. Each has an unticked neighbour, so
    // a painted tick can be told from one drawn on every row.
    inputs.selectedRowIds = {QString::number(rowCount - 1), QString::number(1)};
    auto *table = new TavroloDataTable(inputs);
    const auto window = windowWith(table, 900);
    runFor(1500); // past the rows' entrance
    QTableView *view = table->view();
    const QColor primary = kit::ThemeService::current().app.scheme.primary;
    EXPECT_EQ(tickColourAt(view, 1), primary);
    EXPECT_NE(tickColourAt(view, 0), primary);

    // Jumps straight to the end: the rows checked next have not been on screen before.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    tavrolo::testing::settleEvents();
    EXPECT_EQ(tickColourAt(view, rowCount - 1), primary);
    EXPECT_NE(tickColourAt(view, rowCount - 2), primary);
}

TEST_F(ContentWidgetsViewTest, APageStepOverALongListPaintsTheRowsOnce)
{
    // Each page brings new rows with their ticks in one paint.
    TavroloDataTableInputs inputs = tableInputs();
    inputs.rows->clear();
    for (int i = 0; i < 2'000; ++i)
        inputs.rows->push_back(Row{{QStringLiteral("training.id"), QString::number(i)}});
    inputs.selectionMode = true;
    auto *table = new TavroloDataTable(inputs);
    const auto window = windowWith(table, 900);
    runFor(1500); // past the rows' entrance
    QTableView *view = table->view();
    // Counting starts after the entrance, whose own repaints would otherwise be included.
    const tavrolo::testing::PaintCounter paints(*view->viewport());
    constexpr int steps = 4;
    for (int step = 0; step < steps; ++step) {
        // Two thousand rows leave room for four pages; at the end of the bar the value would no
        // longer change and no paint would follow.
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->value()
                                            + view->verticalScrollBar()->pageStep());
        // Lets the paint of this step happen before the next. Qt merges pending updates, so steps
        // without a pause between them could end in a single paint.
        runFor(50);
    }
    // More paints than steps would mean that rows and ticks arrive separately, fewer that a step
    // went unpainted.
    EXPECT_EQ(paints.count, steps);
}

// A screen may rebuild its table from a row's callback (a pick redraws the list): the running
// callback, what it holds and the row it was given outlive the new inputs.
TEST_F(ContentWidgetsViewTest, ARowCallbackMayGiveTheTableNewInputs)
{
    QStringList heard;
    TavroloDataTable *table = nullptr;
    // Captures the pointer by reference because the table is made later, in the loop. The new
    // inputs carry no callbacks, so the running one is replaced while it still executes.
    const auto rebuilt = [&table] { table->setInputs(tableInputs()); };
    const QString after = QStringLiteral(" after the rebuild");
    const auto tableOf = [&](bool selection) {
        TavroloDataTableInputs inputs = tableInputs();
        inputs.selectionMode = selection;
        // The closure holds its own copy of after and reads it, along with the id, once the
        // rebuild is done. Were either freed with the old inputs, this line would touch dead
        // memory.
        inputs.onToggleRowSelection = [&heard, rebuilt, after](const QString &id) {
            rebuilt();
            heard << id + after;
        };
        inputs.onRowTap = [&heard, rebuilt, after](const Row &row) {
            rebuilt();
            heard << row.value(QStringLiteral("training.id")).toText() + after;
        };
        // Tap and double tap record the same text as the toggle does, so the expected list below
        // is the same in both modes.
        inputs.onRowDoubleTap = inputs.onRowTap;
        return inputs;
    };
    for (const bool selection : {true, false}) {
        SCOPED_TRACE(selection ? "selection mode" : "plain taps");
        heard.clear();
        table = new TavroloDataTable(tableOf(selection));
        const auto window = windowWith(table, 900);
        QTableView *view = table->view();
        emit view->clicked(view->model()->index(0, 2));
        // The first callback left the table with plain inputs, so the callbacks must be set again
        // before the double click.
        table->setInputs(tableOf(selection));
        emit view->doubleClicked(view->model()->index(1, 2));
        EXPECT_EQ(heard, (QStringList{QStringLiteral("a") + after, QStringLiteral("b") + after}));
    }
}

TEST_F(ContentWidgetsViewTest, RowsComeInOneAfterAnother)
{
    TavroloDataTableInputs inputs = tableInputs();
    // Together with the two rows of tableInputs this makes 30, enough for a row 25 that comes in
    // well after the first.
    for (int i = 0; i < 28; ++i)
        inputs.rows->push_back(Row{{QStringLiteral("training.id"), QString::number(i)}});
    auto *table = new TavroloDataTable(inputs);
    const auto window = windowWith(table, 900);
    table->replayEntrance();
    // Read at once after the restart, before any time has passed: a late row cannot have arrived
    // yet.
    EXPECT_LT(table->entranceOf(25), 1.0);
    runFor(700);
    // The entrance has to end at exactly 1, not just close to it, for the early row as for the
    // late one.
    EXPECT_DOUBLE_EQ(table->entranceOf(25), 1.0);
    EXPECT_DOUBLE_EQ(table->entranceOf(0), 1.0);
}

// The structure has two phases, of 900 and 480 seconds, which is where the two phase rows in the
// expanding test come from. The flag switches between the card and the tile layout of the same
// data.
TrainingSessionTemplateWidgetInputs templateInputs(bool tile)
{
    TrainingSessionTemplateData data{
        .id = QStringLiteral("t1"),
        .title = QStringLiteral("Threshold intervals"),
        .description = QStringLiteral("Four by eight minutes"),
        .workoutType = QStringLiteral("running"),
        .totalTimePlanned = 1.0,
        .tssPlanned = 72.0,
        .structure = {{.name = QStringLiteral("Warm up"),
                       .intensityClass = QStringLiteral("warmUp"),
                       .lengthValue = 900,
                       .lengthUnit = QStringLiteral("second")},
                      {.name = QStringLiteral("Run"),
                       .intensityClass = QStringLiteral("active"),
                       .lengthValue = 480,
                       .lengthUnit = QStringLiteral("second")}},
        .tags = {{QStringLiteral("track"), QStringLiteral("#3b82f6")}}};
    return {.widgetId = QStringLiteral("w1"),
            .data = data,
            .configuration = {QStringLiteral("t1")},
            .tileLayout = tile};
}

TEST_F(ContentWidgetsViewTest, HeaderTapExpandsAndCollapsesThePhaseList)
{
    auto *card = new TrainingSessionTemplateWidget(templateInputs(false));
    const auto window = windowWith(card, 500);
    auto *header = card->findChild<QWidget *>(QStringLiteral("templateHeader"));
    auto *expanded = card->findChild<QWidget *>(QStringLiteral("templateExpandedContent"));
    // Both parts are looked up by object name and used below, so a missing one ends the test here.
    ASSERT_TRUE(header && expanded);
    EXPECT_EQ(expanded->height(), 0);
    // The header reacts to the release, so no press is sent before it.
    const auto tap = [header] {
        tavrolo::testing::sendMouseEvent(
            *header, QEvent::MouseButtonRelease, QPointF(10, 10), Qt::LeftButton, Qt::NoButton);
    };
    tap();
    // Expanding is animated; the height is read after the time for it has passed.
    runFor(450);
    EXPECT_TRUE(card->isExpanded());
    EXPECT_GT(expanded->height(), 40);
    EXPECT_EQ(card->findChildren<QWidget *>(QStringLiteral("templatePhaseRow")).size(), 2);
    tap();
    runFor(450);
    EXPECT_FALSE(card->isExpanded());
    // Collapsed means a maximum height of 0, which keeps the content closed whatever height the
    // layout would like to give it.
    EXPECT_EQ(expanded->maximumHeight(), 0);
}

TEST_F(ContentWidgetsViewTest, ShortTileShowsTitleStripAndTags)
{
    auto *tile = new TrainingSessionTemplateWidget(templateInputs(true));
    // Set before the window is shown, so that the tile chooses its parts for this height.
    tile->setFixedHeight(120);
    const auto window = windowWith(tile, 300);
    // The chosen parts are checked first as flags and then on the widgets, since a right choice is
    // of no use if the rows do not follow it.
    const TemplateTileParts parts = tile->tileParts();
    EXPECT_TRUE(parts.strip);
    EXPECT_FALSE(parts.metrics);
    EXPECT_FALSE(parts.description);
    EXPECT_TRUE(parts.tags);
    auto *strip = tile->findChild<QWidget *>(QStringLiteral("workoutStructureStrip"));
    ASSERT_NE(strip, nullptr);
    // isVisible is true only when the parents are shown too, which is why this needs a shown
    // window.
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->height(), 36);
    EXPECT_TRUE(tile->findChild<QWidget *>(QStringLiteral("templateTagsRow"))->isVisible());
    EXPECT_FALSE(tile->findChild<QWidget *>(QStringLiteral("templateMetricsRow"))->isVisible());
}

} // namespace
} // namespace tavrolo::content_widgets
