/*
 * Draws the bar list, the column selector, the data table and their editors into light and dark
 * pictures, and checks how they react to clicks, typing and new inputs. The builders at the top
 * make pages from fixed sample data, and the fixture turns a builder into a pair of shots,
 * building the page afresh for each theme. The later tests skip the pictures: they create a
 * widget, drive it with events and read what its callback pushed into a local vector. That vector
 * is declared before the widget, because the callback holds a reference to it and may still run
 * while the widget is being destroyed.
 */
#include "screens/common_components/query_widgets/bar_list/tavrolo_bar_row_list.h"
#include "screens/common_components/query_widgets/data_table/column_chip.h"
#include "screens/common_components/query_widgets/data_table/data_table_editor_state.h"
#include "screens/common_components/query_widgets/data_table/data_table_widget_editor.h"
#include "screens/common_components/query_widgets/data_table/integration_aware_column_selector.h"
#include "screens/common_components/query_widgets/data_table/ordering_selector.h"
#include "screens/common_components/query_widgets/data_table/tavrolo_data_table_with_column_selector.h"
#include "support/event_turns.h"
#include "support/screenshots.h"
#include "support/shot_pages.h"
#include "ui_kit/content_widgets/tavrolo_data_table.h"
#include "ui_kit/gallery/themed_gallery_test.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/theme_service.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace tavrolo::query_widgets {
namespace {

using metric_query::DomainType;
using metric_query::Row;
using metric_query::Rows;

// Builds five bars from a constant table, so the pictures do not vary with stored data. The
// fractions are independent sample values and do not add up to one.
std::vector<TavroloBarRow> zoneRows()
{
    const struct
    {
        const char *label;
        const char *value;
        double fraction;
        QRgb color;
    } zones[] = {{"Zone 1 recovery", "12:04", 0.22, 0xFF60A5FA},
                 {"Zone 2 endurance", "41:30", 0.74, 0xFF34D399},
                 {"Zone 3 tempo", "18:12", 0.33, 0xFFFBBF24},
                 {"Zone 4 threshold", "9:45", 0.18, 0xFFF97316},
                 {"Zone 5", "1:02", 0.02, 0xFFEF4444}};

    std::vector<TavroloBarRow> rows;
    for (const auto &zone : zones) {
        TavroloBarRow row;
        row.label = QString::fromUtf8(zone.label);
        row.value = QString::fromUtf8(zone.value);
        // qRound is used rather than a cast, since a product such as 0.29 * 100 lands just below
        // 29 in floating point and would be cut to 28. For Zone 2, 0.74 becomes "74 %"; the
        // closing percent sign has no digit after it, so arg leaves it alone.
        row.valueSuffix = QStringLiteral("%1 %").arg(qRound(zone.fraction * 100));
        row.fraction = zone.fraction;
        row.color = QColor::fromRgba(zone.color);
        row.hoverTitle = row.label;
        row.hoverDetail = QStringLiteral("%1 of the session").arg(row.value);
        // The size is read before the push, so it equals the index of this row: only the second
        // bar, "Zone 2 endurance", is highlighted.
        row.highlight = rows.size() == 1;
        rows.push_back(row);
    }
    return rows;
}

// Makes four sessions as maps from metric name to value. With i from 0 to 3 the ids run s0 to s3,
// the days 4 to 7 March, the distances 5000 to 15500 and the heart rates 132 to 144.
std::shared_ptr<Rows> sessionRows()
{
    auto rows = std::make_shared<Rows>();
    const char *types[] = {"Running", "Cycling", "Running", "Swimming"};
    // The bound has to match the length of types, which is indexed with i below.
    for (int i = 0; i < 4; ++i) {
        rows->push_back(Row{{"id", QStringLiteral("s%1").arg(i)},
                            {"training.start_time", common::DateTime::local(2025, 3, 4 + i, 7, 30)},
                            {"training.type", types[i]},
                            {"training.distance", 5000.0 + 3500.0 * i},
                            {"training.hr_average", 132 + 4 * i}});
    }
    return rows;
}

// Puts a bold caption over a widget. The layout makes content a child of the box, while the box
// itself has no parent yet, so the caller must add it to a layout that will own it.
QWidget *titled(const char *title, QWidget *content)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    // No margins here, so captions and widgets line up with the page's own 16 pixel border.
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tavrolo::testing::boldCaption(title));
    column->addWidget(content);
    return box;
}

/// The bar list with its pill, the column selector and the table with column selection.
std::unique_ptr<QWidget> makeTablePage()
{
    auto page = std::make_unique<QWidget>();
    page->setAutoFillBackground(true);
    // The palette is the one in force at this moment. A page therefore fits just the theme it was
    // built under, which is why shootBoth takes a builder instead of a finished page.
    page->setPalette(kit::ThemeService::registered()->palette());
    auto *column = new QVBoxLayout(page.get());
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    auto *bars = new TavroloBarRowList(zoneRows(), 150);
    column->addWidget(titled("Bar row list", bars));
    // The empty braces stand where a change callback would go, and the last list names the columns
    // that cannot be removed. The start time is second in the selection but is shown first, as the
    // chip test below checks.
    column->addWidget(
        titled("Column selector",
               new IntegrationAwareColumnSelector(DomainType::Training,
                                                  {QStringLiteral("training.distance"),
                                                   QStringLiteral("training.start_time"),
                                                   QStringLiteral("tags"),
                                                   QStringLiteral("training.my_custom_value"),
                                                   QStringLiteral("training.hr_average")},
                                                  {},
                                                  {QStringLiteral("training.start_time")})));
    DataTableWithColumnSelectorInputs inputs;
    inputs.rows = sessionRows();
    inputs.selectedColumns = {QStringLiteral("training.type"),
                              QStringLiteral("training.distance"),
                              QStringLiteral("training.hr_average")};
    inputs.showTags = false;
    // The inputs are moved into the table and must not be read after this.
    auto *table = new TavroloDataTableWithColumnSelector(std::move(inputs));
    // Set before the page's size hint is read, so that the page height below has room for these
    // 230 pixels.
    table->setMinimumHeight(230);
    column->addWidget(titled("Table with column selection", table));
    // Has to come after the last widget is added: the width is fixed, but the height is whatever
    // the finished layout asks for.
    page->resize(620, page->sizeHint().height());
    return page;
}

/// A page in the theme's page colour holding one widget at its top, or filling it.
std::unique_ptr<QWidget> pageWith(QWidget *content, QSize size, bool fill = false)
{
    auto page = std::make_unique<QWidget>();
    page->setAutoFillBackground(true);
    page->setPalette(kit::ThemeService::registered()->palette());
    auto *column = new QVBoxLayout(page.get());
    // When filling, the content has the one stretch factor and takes all the spare height.
    // Otherwise it has none, and the empty stretch added below takes the space, which holds the
    // content at the top.
    column->addWidget(content, fill ? 1 : 0);
    if (!fill)
        column->addStretch(1);
    page->resize(size);
    return page;
}

class TableWidgetsScreenshotTest : public gallery::ThemedGalleryTest
{
protected:
    /// The page made in light and in dark, shown, prepared and settled, saved side by side.
    void shootBoth(const QString &name,
                   const std::function<std::unique_ptr<QWidget>()> &make,
                   const std::function<void(QWidget &)> &prepare = {})
    {
        // The lambda owns the page, so each one is destroyed before the next theme's page is
        // built.
        const QString path = shootInBothThemes(name, [&](QImage &shot) {
            std::unique_ptr<QWidget> page = make();
            // Shown before prepare runs, because events aimed at a position need widgets that are
            // already laid out.
            page->show();
            if (prepare)
                prepare(*page);
            // A fixed wait that keeps the event loop running, so animations started by showing or
            // by prepare can move on before the grab. Much shorter, and the picture could catch a
            // widget halfway.
            QTest::qWait(450);
            shot = page->grab().toImage();
        });
        // Checks that a picture was written, not what it looks like; the looks are for a person to
        // judge.
        EXPECT_TRUE(QFileInfo::exists(path));
    }
};

TEST_F(TableWidgetsScreenshotTest, TheTableWidgetsInLightAndDark)
{
    shootBoth(QStringLiteral("table_widgets.png"), &makeTablePage, [](QWidget &page) {
        // The pointer over the second bar shows its pill.
        auto *bars = page.findChild<TavroloBarRowList *>();
        // The point is in the bar list's own coordinates. The global position is derived from it,
        // so both positions in the event agree.
        const QPointF at(200, 45);
        QMouseEvent move(
            QEvent::MouseMove, at, bars->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        // sendEvent delivers at once and does not take ownership, so the event may live on the
        // stack. The real mouse pointer is not involved.
        QCoreApplication::sendEvent(bars, &move);
    });
}

TEST_F(TableWidgetsScreenshotTest, TheTableEditorInLightAndDark)
{
    widget_spec::TablePresentation presentation;
    presentation.columns = {QStringLiteral("training.distance"), QStringLiteral("training.type")};
    presentation.maxItems = 20;
    presentation.orderBy = QStringLiteral("training.distance");
    // Starts from a default specification and replaces just the named fields.
    const auto spec =
        widget_spec::TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("editor"),
                                                     .title = QStringLiteral("Recent sessions"),
                                                     .presentation = presentation});
    // Capturing spec by reference is fine because shootBoth has finished with the builder when it
    // returns. Both themes get an editor made from the same specification.
    shootBoth(QStringLiteral("table_editor.png"), [&spec] {
        return pageWith(new DataTableWidgetEditor(
                            spec, DomainType::Training, {}, runtime::ServiceRegistry::instance()),
                        {560, 800},
                        true);
    });
}

TEST_F(TableWidgetsScreenshotTest, WideColumnChipsInLightAndDark)
{
    // Wider than the narrow layout: outlined chips that grow under the pointer.
    shootBoth(QStringLiteral("column_chips_wide.png"), [] {
        // The page is not filled, so the selector keeps its preferred height and the stretch takes
        // what is left of the 130 pixels.
        return pageWith(new IntegrationAwareColumnSelector(DomainType::Sleep,
                                                           {QStringLiteral("sleep.calendar_date"),
                                                            QStringLiteral("sleep.score"),
                                                            QStringLiteral("sleep.hr_average"),
                                                            QStringLiteral("sleep.hrv_average")},
                                                           {},
                                                           {QStringLiteral("sleep.calendar_date")}),
                        {860, 130});
    });
}

TEST_F(TableWidgetsScreenshotTest, ChipsReportRemovalOnlyAfterTheirShrink)
{
    // Each entry is a full column list as the selector reported it, so the size of this vector
    // counts the reports.
    std::vector<std::vector<QString>> reports;
    // The distance is given twice on purpose, and the required start time is not first, to show
    // what the selector does with duplicates and with order.
    IntegrationAwareColumnSelector selector(
        DomainType::Training,
        {QStringLiteral("training.distance"),
         QStringLiteral("training.start_time"),
         QStringLiteral("training.distance")},
        [&](const std::vector<QString> &next) { reports.push_back(next); },
        {QStringLiteral("training.start_time")});
    selector.resize(500, 200);
    selector.show();
    tavrolo::testing::settleEvents();
    const QList<ColumnChip *> chips = selector.findChildren<ColumnChip *>();
    // Three chips: the duplicate is kept, and the required start time has moved to the front.
    ASSERT_EQ(chips.size(), 3);
    EXPECT_TRUE(chips[0]->isRequired());
    EXPECT_FALSE(chips[0]->isRemovable());
    ColumnChip *removable = chips[1];
    // Clicks 14 pixels in from the right edge at half height, where the chip takes a click as
    // removal.
    QTest::mouseClick(
        removable, Qt::LeftButton, {}, QPoint(removable->width() - 14, removable->height() / 2));
    // Nothing may be reported yet, since the chip is still shrinking; the wait that follows
    // outlasts the shrink.
    EXPECT_TRUE(reports.empty());
    QTest::qWait(400);
    ASSERT_EQ(reports.size(), 1U);
    // One distance is left: removal concerns the clicked chip, not all columns of that name.
    EXPECT_EQ(reports[0],
              (std::vector<QString>{QStringLiteral("training.start_time"),
                                    QStringLiteral("training.distance")}));

    // Picking a selected column changes nothing; a new one is appended.
    selector.pick(selector.availableColumns().front());
    ASSERT_EQ(reports.size(), 2U);
    EXPECT_EQ(reports[1].back(), QStringLiteral("tags"));
    // The second distance chip is still there, so this pick is of a selected column and the count
    // of reports stays at two.
    metric_query::TavroloQuerableMetric distance;
    distance.variable = QStringLiteral("training.distance");
    selector.pick(distance);
    EXPECT_EQ(reports.size(), 2U);
}

// Makes two changes by different routes, the title field and then the editor state, and checks
// that the second report still carries the first change.
TEST_F(TableWidgetsScreenshotTest, AHeaderChangeIsTheBaseOfTheNextSave)
{
    std::vector<widget_spec::TavroloWidgetSpecV2> reports;
    const auto spec = widget_spec::TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("no-controller"), .presentation = widget_spec::TablePresentation{}});
    DataTableWidgetEditor editor(
        spec,
        DomainType::Training,
        [&](const auto &next) { reports.push_back(next); },
        runtime::ServiceRegistry::instance());
    auto *title = editor.findChild<kit::TavroloDenseTextField *>();
    ASSERT_TRUE(title);
    QTest::keyClicks(title->editor(), QStringLiteral("Runs"));
    // Return commits the typed title. The test asks for at least one report and looks at the last,
    // so it does not depend on how many the typing caused.
    QTest::keyClick(title->editor(), Qt::Key_Return);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().title(), QStringLiteral("Runs"));
    editor.state().setShowTags(false);
    // The specification passed in had no title. If the second save had started from it, "Runs"
    // would be gone here.
    EXPECT_EQ(reports.back().title(), QStringLiteral("Runs"));
    EXPECT_FALSE(reports.back().presentation().as<widget_spec::TablePresentation>()->showTags);
}

TEST_F(TableWidgetsScreenshotTest, ClosingTheEditorReportsAWaitingLimit)
{
    std::vector<std::optional<int>> limits;
    // Allocated by hand because the test itself decides when it is destroyed.
    auto *selector = new OrderingSelector(
        std::nullopt,
        std::nullopt,
        std::nullopt,
        {.onMaxItemsChanged = [&](std::optional<int> limit) { limits.push_back(limit); }});
    QTest::keyClicks(selector->maxItemsField()->editor(), QStringLiteral("25"));
    // Without Return the typed number is still waiting, so no limit has been reported.
    EXPECT_TRUE(limits.empty());
    // Destroying the selector sends the waiting number on: the one report is 25, with no earlier 2
    // for the first digit.
    delete selector;
    EXPECT_EQ(limits, std::vector<std::optional<int>>{25});
}

// A tick or a reload hands the table new inputs: the view stays where the user scrolled it,
// and shows the new ticks.
TEST_F(TableWidgetsScreenshotTest, NewInputsKeepTheViewAndWhereItIsScrolled)
{
    const auto rows = std::make_shared<Rows>();
    for (int i = 0; i < 60; ++i)
        rows->push_back(Row{{"id", QStringLiteral("r%1").arg(i)}, {"training.distance", i * 1000}});
    // Makes new inputs around the same shared rows, so two calls differ in nothing but the ticks.
    const auto inputsTicking = [&rows](const QSet<QString> &ticked) {
        DataTableWithColumnSelectorInputs inputs;
        inputs.rows = rows;
        inputs.selectedColumns = {QStringLiteral("training.distance")};
        inputs.showTags = false;
        inputs.table.selectionMode = true;
        inputs.table.selectedRowIds = ticked;
        return inputs;
    };
    TavroloDataTableWithColumnSelector table(inputsTicking({}));
    table.resize(600, 300);
    table.show();
    tavrolo::testing::settleEvents();
    // The rows have come in; new inputs do not bring them in again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return table.table()->entranceOf(14) == 1.0; }, 3000));
    // Kept to show later that the table still uses the same view object; a new one would start
    // unscrolled.
    QTableView *view = table.table()->view();
    view->verticalScrollBar()->setValue(400);
    // A scroll bar clamps its value to its range, so this also proves that 60 rows in a 300 pixel
    // window can scroll that far.
    ASSERT_EQ(view->verticalScrollBar()->value(), 400);

    table.setInputs(inputsTicking({QStringLiteral("r14")}));
    tavrolo::testing::settleEvents();
    ASSERT_EQ(table.table()->view(), view);
    EXPECT_EQ(view->verticalScrollBar()->value(), 400);
    // Row index 14 is the row with id r14, and its tick is read from the first column.
    EXPECT_EQ(view->model()->index(14, 0).data(Qt::CheckStateRole), Qt::Checked);
    // The entrance had reached 1.0 before the new inputs, so a lower value here would mean that it
    // had started again.
    EXPECT_EQ(table.table()->entranceOf(14), 1.0);
}

} // namespace
} // namespace tavrolo::query_widgets
