// A user's first start and the dashboards: a pre-made one added, one of lanes made, one out as a
// file and back, widgets added from the editor.
#include "features/custom_metrics/custom_metric_manual_input_values.h"
#include "features/home/home_page_controller.h"
#include "features/integrations/export_archive/garmin_file.h"
#include "features/integrations/integration_services.h"
#include "features/planning/data/session_links/session_linking_service.h"
#include "navigation/window_manager_controller.h"
#include "runtime/service_registry.h"
#include "screens/common_components/metric_picker/querable_metrics_dropdown.h"
#include "screens/explorer/training/session_explorer_state.h"
#include "support/file_dialogs.h"
#include "support/fixtures.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/e2e_environment.h"
#include "tests/e2e/journey_steps.h"
#include "tests/e2e/shown_texts.h"
#include "ui_kit/calendars/basic_month_grid.h"
#include "ui_kit/charts/chart_canvas.h"
#include "ui_kit/content_widgets/query_value_widget.h"
#include "ui_kit/kit/choice/dropdown_button_base.h"
#include "ui_kit/kit/painting.h"

#include <QAbstractItemView>
#include <QDate>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace tavrolo::e2e {
namespace {

TEST_F(Journey, AFirstStartOffersTheWidgetCreatorAndAddsAPremadeDashboard)
{
    RunningApp::firstStart();
    ASSERT_NE(waitForWidget(QStringLiteral("homeDashboardContent")), nullptr);
    waitForStillScreen();
    // With the assistant there, an empty dashboard offers its widget creator in place of the
    // "Add widget" button (once the assistant's start-up has registered it).
    EXPECT_NE(waitForWidget(QStringLiteral("generate_widget_chat")), nullptr) << describeVisible();
    EXPECT_EQ(visibleButton(QStringLiteral("Add widget")), nullptr);
    shoot(QStringLiteral("01-first-start"));

    clickWhenShown(QStringLiteral("create-dashboard"));
    QWidget *dialog = waitForWidget(QStringLiteral("add-dashboard-content"));
    ASSERT_NE(dialog, nullptr) << describeVisible();
    ASSERT_TRUE(clickSegment(findSegmentedControl(dialog), QStringLiteral("Pre-made")));
    // Sessions imported from files are offered as a source of their own.
    ASSERT_TRUE(chooseFromDropdown(visibleWidget(QStringLiteral("premade-training-source")),
                                   QStringLiteral("File import")))
        << visibleMenuEntries().join(u',').toStdString();
    click(premadeRow(QStringLiteral("Cycling dashboard")));
    clickWhenShown(QStringLiteral("add-dashboard-add"));
    ASSERT_TRUE(waitUntil([] {
        return visibleWidget(QStringLiteral("add-dashboard-content")) == nullptr;
    })) << shoot(QStringLiteral("01-failed")).toStdString()
        << describeVisible(dialog);
    ASSERT_TRUE(waitUntil([] {
        return showsText(RunningApp::instance().window(), QStringLiteral("Recent rides"));
    })) << describeVisible();
    shoot(QStringLiteral("01-premade-dashboard"));
    // In edit mode the bar's save, add-widget and more buttons stand beside the name.
    clickWhenShown(QStringLiteral("edit-dashboard"));
    ASSERT_NE(waitForWidget(QStringLiteral("more-dashboard-options")), nullptr);
    shoot(QStringLiteral("01-premade-dashboard-editing"));
    clickWhenShown(QStringLiteral("save-dashboard"));
    ASSERT_NE(waitForWidget(QStringLiteral("edit-dashboard")), nullptr);

    // A dashboard of lanes, made by hand.
    clickWhenShown(QStringLiteral("create-dashboard"));
    dialog = waitForWidget(QStringLiteral("add-dashboard-content"));
    ASSERT_NE(dialog, nullptr);
    typeInto(waitForWidget(QStringLiteral("add-dashboard-name")), QStringLiteral("Lanes"));
    clickWhenShown(QStringLiteral("add-dashboard-layout-lane"));
    clickWhenShown(QStringLiteral("add-dashboard-add"));
    ASSERT_NE(waitForWidget(QStringLiteral("homeLaneDashboard")), nullptr) << describeVisible();
    shoot(QStringLiteral("01-lane-dashboard"));
}

// Out as a file, the original renamed, the file back in under its old name, the renamed one
// deleted.
TEST_F(Journey, ADashboardGoesOutAsJsonIsRenamedComesBackInAndIsDeleted)
{
    ASSERT_TRUE(haveRideYesterday());
    ASSERT_TRUE(haveCyclingDashboard());
    QStringList before = dashboardNames();
    before.sort();
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Cycling dashboard")));
    const QString exported = homeFolder() + QStringLiteral("/cycling-dashboard.json");
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Export dashboard")));
    ASSERT_NE(waitForWidget(QStringLiteral("export-content")), nullptr);
    shoot(QStringLiteral("04-export-dialog"));
    clickWhenShown(QStringLiteral("export-save"));
    ASSERT_TRUE(testing::typeIntoFileDialog(exported));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(exported); })) << exported.toStdString();
    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Recent rides"));
    dismissOverlays();

    ASSERT_TRUE(renameDashboardTo(QStringLiteral("Rides archive")))
        << dashboardNames().join(u',').toStdString();

    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Import dashboard")));
    ASSERT_NE(waitForWidget(QStringLiteral("import-dashboard-content")), nullptr);
    clickWhenShown(QStringLiteral("import-select-file"));
    ASSERT_TRUE(testing::typeIntoFileDialog(exported));
    ASSERT_TRUE(waitUntil([] {
        auto *editor = visibleWidget(QStringLiteral("import-json-editor"));
        return editor && !qobject_cast<QPlainTextEdit *>(editor)->toPlainText().isEmpty();
    }));
    shoot(QStringLiteral("04-import-dialog"));
    clickWhenShown(QStringLiteral("import-json"));
    ASSERT_TRUE(waitUntil([] {
        return dashboardNames().contains(QStringLiteral("Cycling dashboard"));
    })) << dashboardNames().join(u',').toStdString();
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Cycling dashboard")));
    pressKey(Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([] {
        QAbstractItemView *table = tileTable(QStringLiteral("Recent rides"));
        return table && table->model()->rowCount() > 0;
    })) << shoot(QStringLiteral("04-failed")).toStdString();
    shoot(QStringLiteral("04-imported"));

    ASSERT_TRUE(switchToDashboard(QStringLiteral("Rides archive")));
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Delete dashboard")));
    QWidget *confirm = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (confirm = visibleButton(QStringLiteral("Delete"))); }))
        << describeVisible();
    shoot(QStringLiteral("04-delete-confirmation"));
    click(confirm);
    ASSERT_TRUE(waitUntil([] {
        return !dashboardNames().contains(QStringLiteral("Rides archive"));
    })) << dashboardNames().join(u',').toStdString();
    // The dashboards as they were: the imported one back under its name, the renamed one gone.
    QStringList left = dashboardNames();
    left.sort();
    EXPECT_EQ(left, before);
}

// Adds a widget of the type through the editor, from the home bar in edit mode.
bool addWidgetOfType(const QString &type)
{
    if (QWidget *edit = visibleWidget(QStringLiteral("edit-dashboard")))
        click(edit);
    QWidget *add = waitForWidget(QStringLiteral("add-widget"), 5s);
    if (!add)
        return false;
    waitForStillScreen();
    click(add);
    if (!waitForWidget(QStringLiteral("widgetEditorSave")))
        return false;
    waitForStillScreen();
    if (!type.isEmpty() && !chooseFromDropdown(widgetEditorTypeDropdown(), type))
        return false;
    waitForStillScreen();
    return true;
}

bool saveWidgetEditor()
{
    clickWhenShown(QStringLiteral("widgetEditorSave"));
    return waitUntil([] { return visibleWidget(QStringLiteral("widgetEditorSave")) == nullptr; });
}

bool saveDashboard()
{
    if (QWidget *save = visibleWidget(QStringLiteral("save-dashboard")))
        click(save);
    return waitForWidget(QStringLiteral("edit-dashboard")) != nullptr;
}

// The editor builds its form for the chosen type after it shows: the picker is waited for up to
// `timeout`.
metric_picker::QuerableMetricsDropdown2 *firstMetricPicker(QWidget *root,
                                                           std::chrono::milliseconds timeout = 5s)
{
    metric_picker::QuerableMetricsDropdown2 *found = nullptr;
    waitUntil(
        [&] {
            for (auto *picker : root->findChildren<metric_picker::QuerableMetricsDropdown2 *>()) {
                if (picker->isVisible())
                    return (found = picker) != nullptr;
            }
            return false;
        },
        timeout);
    return found;
}

// A click on the picker's box, under its label.
void openMetricPicker(QWidget *picker)
{
    QTest::mouseClick(
        picker, Qt::LeftButton, {}, QPoint(picker->width() / 2, picker->height() - 19));
}

// Opens the picker unless it is open, searches and clicks the row that reads `row`.
bool pickMetric(metric_picker::QuerableMetricsDropdown2 *picker,
                const QString &search,
                const QString &row)
{
    if (!picker)
        return false;
    QWidget *popover = visibleWidget(QStringLiteral("metricPopover"));
    if (!popover) {
        openMetricPicker(picker);
        popover = waitForWidget(QStringLiteral("metricPopover"), 3s);
    }
    if (!popover)
        return false;
    typeInto(popover->findChild<QLineEdit *>(), search);
    // The catalogue may still be taking in what the stores hold (and build the popover again):
    // the row is looked for in the popover shown until it comes.
    QListView *found = nullptr;
    QModelIndex at;
    waitUntil(
        [&] {
            QWidget *shown = visibleWidget(QStringLiteral("metricPopover"));
            for (auto *list : shown ? shown->findChildren<QListView *>() : QList<QListView *>()) {
                for (int index = 0; index < list->model()->rowCount(); ++index) {
                    if (list->model()->index(index, 0).data().toString() == row) {
                        found = list;
                        at = list->model()->index(index, 0);
                        return true;
                    }
                }
            }
            return false;
        },
        5s);
    const QPointer<QListView> list(found);
    if (!list)
        return false;
    list->scrollTo(at);
    letQueuedEventsRun();
    if (!list)
        return false;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(at).center());
    waitForStillScreen();
    return true;
}

// Escape closes the open metric popover; the editor under it stays.
void dismissMetricPopover()
{
    if (!visibleWidget(QStringLiteral("metricPopover")))
        return;
    pressKey(Qt::Key_Escape);
    waitForStillScreen();
}

// The first single value with data shown in a dashboard card, or null.
content_widgets::QueryValueWidget *shownValue()
{
    for (QWidget *card : visibleWidgets(QStringLiteral("homeDashboardCard"))) {
        for (auto *shown : card->findChildren<content_widgets::QueryValueWidget *>()) {
            if (shown->isVisible() && shown->valueText() != QStringLiteral("\u2013"))
                return shown;
        }
    }
    return nullptr;
}

// A new widget's default size shows its value whole, its title clear of the card's menu.
TEST_F(Journey, AWidgetAddedFromTheEditorShowsItsValueWhole)
{
    ASSERT_TRUE(haveRideYesterday());
    openSidebarPage(QStringLiteral("Home"));
    ASSERT_TRUE(switchToDashboard(QStringLiteral("default")));
    // The ride imported after the window started is offered: the catalogue follows the stores.
    ASSERT_TRUE(addWidgetOfType({})) << describeVisible();
    // The distance of the last 30 days: yesterday's ride.
    QWidget *editor = waitForWidget(QStringLiteral("addEditWidgetDialog"));
    ASSERT_NE(editor, nullptr) << describeVisible();
    ASSERT_TRUE(pickMetric(firstMetricPicker(editor),
                           QStringLiteral("distance"),
                           QStringLiteral("Distance · Training")))
        << describeVisible(editor);
    // The preview's figures roll to the value.
    shoot(QStringLiteral("08-widget-editor"));
    ASSERT_TRUE(saveWidgetEditor());
    ASSERT_TRUE(waitUntil([] { return shownValue() != nullptr; }))
        << shoot(QStringLiteral("08-failed")).toStdString();
    shoot(QStringLiteral("08-new-widget-editing"));
    ASSERT_TRUE(saveDashboard());
    shoot(QStringLiteral("08-new-widget"));

    // Its value in the card's single cell: the line inside the part of the widget that the card
    // shows and the widget draws in, the text no wider and no taller than the line.
    content_widgets::QueryValueWidget *value = nullptr;
    ASSERT_TRUE(waitUntil([&value] { return (value = shownValue()); }))
        << shoot(QStringLiteral("08-failed")).toStdString();
    const QRectF line = value->valueRect();
    const QFontMetricsF metrics(value->valueFont());
    const std::string text = value->valueText().toStdString();
    const QRectF shown =
        QRectF(value->visibleRegion().boundingRect()).intersected(value->contentRect());
    EXPECT_TRUE(shown.contains(line)) << text << " in " << value->width() << "x" << value->height();
    EXPECT_LE(kit::tabularTextWidth(metrics, value->valueText()), line.width() + 0.5) << text;
    EXPECT_LE(metrics.height(), line.height() + 0.5) << text;

    ASSERT_TRUE(addWidgetOfType(QStringLiteral("Markdown note"))) << describeVisible();
    shoot(QStringLiteral("08-markdown-editor"));
    ASSERT_TRUE(saveWidgetEditor());
    ASSERT_TRUE(saveDashboard());
    shoot(QStringLiteral("08-markdown-widget"));
}

// The visible widget below `root` whose object name starts with `prefix`, or null.
QWidget *visibleWidgetNamedFrom(QWidget *root, const QString &prefix)
{
    for (QWidget *child : root->findChildren<QWidget *>()) {
        if (child->isVisible() && child->objectName().startsWith(prefix))
            return child;
    }
    return nullptr;
}

// A widget's title typed in the editor, neither Enter nor the field's own save icon pressed,
// is the title of the card saved; a performance widget shows the training load of
// yesterday's ride (heart rate and power) instead of an empty state.
TEST_F(Journey, ATypedWidgetTitleAndTheLoadOfTheRecentRideShowOnTheDashboard)
{
    ASSERT_TRUE(haveRideYesterday());
    ASSERT_TRUE(haveCyclingDashboard());
    ASSERT_NE(sidebarEntry(QStringLiteral("Home")), nullptr);
    openSidebarPage(QStringLiteral("Home"));
    ASSERT_TRUE(switchToDashboard(QStringLiteral("Cycling dashboard")))
        << dashboardNames().join(u',').toStdString();

    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Add widget")));
    QWidget *dialog = waitForWidget(QStringLiteral("addEditWidgetDialog"));
    ASSERT_NE(dialog, nullptr) << describeVisible();
    QWidget *title = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (auto *field : dialog->findChildren<QLineEdit *>()) {
            if (field->isVisible() && field->text() == QStringLiteral("New Widget"))
                title = field;
        }
        return title != nullptr;
    })) << describeVisible(dialog);
    typeInto(title, QStringLiteral("Rides this month"));
    shoot(QStringLiteral("09-widget-title-typed"));
    clickWhenShown(QStringLiteral("widgetEditorSave"));
    ASSERT_TRUE(waitUntil([] { return !visibleWidget(QStringLiteral("addEditWidgetDialog")); }));
    // The dashboard holds the widget under the typed title, and its card shows it (cut to
    // the card's width).
    const auto home = runtime::ServiceRegistry::instance().find<home::HomePageController>();
    EXPECT_TRUE(waitUntil([&] {
        const auto widgets = home->currentDashboardWidgets();
        return std::any_of(widgets.begin(), widgets.end(), [](const auto &widget) {
            return widget.title() == QStringLiteral("Rides this month");
        });
    }));
    QWidget *titled = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *card : visibleWidgets(QStringLiteral("homeDashboardCard"))) {
            for (auto *label : card->findChildren<QLabel *>()) {
                // A title too long for its card is cut; its tooltip holds it whole.
                if (label->isVisible() && label->toolTip() == QStringLiteral("Rides this month"))
                    titled = card;
            }
        }
        return titled != nullptr;
    })) << shoot(QStringLiteral("09-failed")).toStdString();
    scrollToTop(titled);
    shoot(QStringLiteral("09-typed-title-on-its-card"));

    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Add widget")));
    dialog = waitForWidget(QStringLiteral("addEditWidgetDialog"));
    ASSERT_NE(dialog, nullptr) << describeVisible();
    ASSERT_TRUE(
        chooseFromDropdown(widgetEditorTypeDropdown(), QStringLiteral("Performance management")))
        << visibleMenuEntries().join(u',').toStdString();
    ASSERT_TRUE(waitUntil([&] {
        return visibleWidgetNamedFrom(dialog,
                                      QStringLiteral("widget_type_dropdown_performanceManagement"));
    })) << describeVisible(dialog);
    clickWhenShown(QStringLiteral("widgetEditorSave"));
    ASSERT_TRUE(waitUntil([] { return !visibleWidget(QStringLiteral("addEditWidgetDialog")); }));
    QWidget *pmc = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        pmc = visibleWidget(QStringLiteral("pmc-widget-content"));
        return pmc && visibleChild(pmc, QStringLiteral("pmc-content"));
    })) << (pmc ? visibleTexts(pmc).join(u',').toStdString() : describeVisible());
    EXPECT_FALSE(showsText(pmc, QStringLiteral("No training load data yet")));
    scrollToTop(pmc);
    shoot(QStringLiteral("09-training-load-of-the-recent-ride"));
}

TEST_F(Journey, TheWidgetEditorOffersMetricsAndChoicesInWords)
{
    ASSERT_TRUE(haveRideYesterday());
    expandFoldedSidebar();
    openSidebarPage(QStringLiteral("Home"));
    ASSERT_TRUE(createDashboard(QStringLiteral("Calendars")));
    ASSERT_TRUE(runPaletteCommand(QStringLiteral("Add widget")));
    QWidget *editor = waitForWidget(QStringLiteral("addEditWidgetDialog"));
    ASSERT_NE(editor, nullptr) << describeVisible();
    waitForStillScreen();

    // The query value's metric: the list, then the trigger, read as names.
    auto *picker = firstMetricPicker(editor);
    ASSERT_NE(picker, nullptr) << describeVisible()
                               << shoot(QStringLiteral("10-failed")).toStdString();
    openMetricPicker(picker);
    QWidget *popover = waitForWidget(QStringLiteral("metricPopover"), 3s);
    ASSERT_NE(popover, nullptr);
    waitForStillScreen();
    const QStringList listed = shownTexts(popover);
    QStringList raw = rawNamesAmong(listed);
    EXPECT_TRUE(raw.isEmpty()) << raw.join(u'\n').toStdString();
    shoot(QStringLiteral("10-metric-picker"));
    // The list's first rows depend on what else is stored: the training row is searched for.
    // The catalogue's settle re-evaluation may still build the popover again: the row is
    // waited for in the popover shown, as a user waits for it.
    typeInto(popover->findChild<QLineEdit *>(), QStringLiteral("distance"));
    QStringList found;
    EXPECT_TRUE(waitUntil(
        [&] {
            QWidget *shown = visibleWidget(QStringLiteral("metricPopover"));
            found = shown ? shownTexts(shown) : QStringList();
            return found.contains(QStringLiteral("Distance · Training"));
        },
        5s))
        << found.join(u'|').toStdString();
    ASSERT_TRUE(pickMetric(firstMetricPicker(editor),
                           QStringLiteral("distance"),
                           QStringLiteral("Distance · Training")));
    EXPECT_EQ(firstMetricPicker(editor)->controller()->displayText(),
              QStringLiteral("Distance · Training"));
    shoot(QStringLiteral("10-query-value-editor"));

    // Every type's editor, with its dropdowns' items.
    auto *types = qobject_cast<kit::DropdownButtonBase *>(widgetEditorTypeDropdown());
    ASSERT_NE(types, nullptr);
    raw.clear();
    // Copied: choosing a type builds the selector again.
    const QStringList typeLabels = types->itemLabels();
    for (const QString &type : typeLabels) {
        ASSERT_TRUE(chooseFromDropdown(widgetEditorTypeDropdown(), type)) << type.toStdString();
        waitForStillScreen();
        for (const QString &found : rawNamesAmong(shownTexts(editor)))
            raw << type + QStringLiteral(": ") + found;
        // Again with a metric chosen, where the editor (built by now) has a metric of its own
        // to choose.
        if (pickMetric(firstMetricPicker(editor, 0ms),
                       QStringLiteral("distance"),
                       QStringLiteral("Distance · Training"))) {
            waitForStillScreen();
            for (const QString &found : rawNamesAmong(shownTexts(editor)))
                raw << type + QStringLiteral(" with a metric: ") + found;
        }
        dismissMetricPopover();
    }
    EXPECT_TRUE(raw.isEmpty()) << raw.join(u'\n').toStdString();

    // A calendar of the distance per day.
    ASSERT_TRUE(chooseFromDropdown(widgetEditorTypeDropdown(), QStringLiteral("Basic calendar")));
    waitForStillScreen();
    ASSERT_TRUE(pickMetric(firstMetricPicker(editor),
                           QStringLiteral("distance"),
                           QStringLiteral("Distance · Training")));
    const QStringList withMetric = rawNamesAmong(shownTexts(editor));
    EXPECT_TRUE(withMetric.isEmpty()) << withMetric.join(u'\n').toStdString();
    shoot(QStringLiteral("10-calendar-editor"));
    clickWhenShown(QStringLiteral("widgetEditorSave"));
    ASSERT_TRUE(waitUntil([] { return !visibleWidget(QStringLiteral("addEditWidgetDialog")); }));
    calendars::BasicMonthGrid *grid = nullptr;
    const auto shownGrid = [&grid] {
        const auto grids =
            RunningApp::instance().window()->findChildren<calendars::BasicMonthGrid *>();
        grid = grids.isEmpty() ? nullptr : grids.constFirst();
        return grid && grid->isVisible();
    };
    ASSERT_TRUE(waitUntil(shownGrid)) << describeVisible();
    ASSERT_TRUE(moveCalendarToShow({QDate::currentDate().addDays(-1)})) << describeVisible();
    ASSERT_TRUE(waitUntil(shownGrid)) << describeVisible();
    shoot(QStringLiteral("11-calendar"));

    // The ride of yesterday, opened from its cell.
    const QDate yesterday = QDate::currentDate().addDays(-1);
    if (std::ranges::find(grid->grid().days, yesterday) != grid->grid().days.end()) {
        const auto popup = openDayPopup(grid, yesterday);
        ASSERT_TRUE(popup);
        EXPECT_TRUE(popup->contains(QStringLiteral("41.3 km"))) << popup->join(u'|').toStdString();
        EXPECT_TRUE(rawNamesAmong(*popup).isEmpty());
        shoot(QStringLiteral("11-calendar-day"));
    }
}

// A dashboard of the stored rides' distances, one point per session on a record axis.
QString writeRidePointsDashboardForSessionMenu()
{
    const nlohmann::ordered_json dashboard{
        {"Ride points",
         {visualizationWidget("e2e-ride-points",
                              "Ride distances",
                              {},
                              oneMetricQuery("d", "training.distance", "Distance", "sum"),
                              seriesChart("d", "bar", "record"))}}};
    return writeDashboardFile(QStringLiteral("ride-points-dashboard.json"), dashboard);
}

// Where the bar of a copy of the recorded ride (its 41.3 km) stands on the canvas, half way up;
// none when no bar has its distance. Other journeys store rides of other distances in the weeks
// the chart shows, some without a track.
std::optional<QPoint> recordedRideBar(const charts::ChartCanvas &canvas)
{
    const auto frame = canvas.frame();
    for (const auto &group : canvas.data().barGroups) {
        for (const auto &rod : group.rods) {
            if (rod.toY > 41'300 && rod.toY < 41'400)
                return QPointF(frame.xToPixel(double(group.x)), frame.yToPixel(rod.toY / 2))
                    .toPoint();
        }
    }
    return std::nullopt;
}

// A right click on a session's point of a dashboard graph opens that session's menu: its ride
// has a track, so it offers the route entries; "Open details" opens the session.
TEST_F(Journey, ASessionsPointOnADashboardGraphOpensItsMenu)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    // The recorded ride itself, with its track: a journey before may have stored another
    // session yesterday.
    ASSERT_TRUE(haveRecordedRideOn(QDate::currentDate().addDays(-1)));
    const QString dashboard = writeRidePointsDashboardForSessionMenu();
    ASSERT_FALSE(dashboard.isEmpty());
    ASSERT_TRUE(importDashboardFile(dashboard, QStringLiteral("Ride points")))
        << dashboardNames().join(u',').toStdString();
    charts::ChartCanvas *canvas = showDashboardChart(QStringLiteral("Ride points"));
    ASSERT_NE(canvas, nullptr) << describeVisible();
    std::optional<QPoint> bar;
    ASSERT_TRUE(waitUntil([&] { return (bar = recordedRideBar(*canvas)).has_value(); }))
        << shoot(QStringLiteral("32-failed")).toStdString();
    // Where it stands once the chart's change to its data has ended.
    waitForStillScreen();
    const QPoint point = recordedRideBar(*canvas).value_or(*bar);
    QTest::mouseMove(canvas, point);
    waitForStillScreen();
    QTest::mouseClick(canvas, Qt::RightButton, {}, point);
    ASSERT_TRUE(waitUntil([] { return visibleMenuEntry(QStringLiteral("Open details")); }, 5s))
        << visibleMenuEntries().join(u',').toStdString()
        << shoot(QStringLiteral("32-failed")).toStdString();
    const QStringList entries = visibleMenuEntries();
    for (const auto *label : {"Save as route",
                              "Add to my routes",
                              "Find similar sessions",
                              "Add tag",
                              "Add to workbench",
                              "Delete"})
        EXPECT_TRUE(entries.contains(QString::fromLatin1(label)))
            << label << ": " << entries.join(u',').toStdString();
    EXPECT_FALSE(entries.contains(QStringLiteral("Clip session")));
    shoot(QStringLiteral("32-dashboard-graph-session-menu"));

    const auto windows =
        runtime::ServiceRegistry::instance().find<navigation::TavroloWindowManagerController>();
    const auto opened = windows->windows()().size();
    click(visibleMenuEntry(QStringLiteral("Open details")));
    ASSERT_TRUE(waitUntil([&] { return windows->windows()().size() == opened + 1; }, 5s))
        << shoot(QStringLiteral("32-failed")).toStdString();
    EXPECT_EQ(windows->windows()().back().title, QStringLiteral("Training session"));
    EXPECT_TRUE(waitUntil(
        [] { return showsText(RunningApp::instance().window(), QStringLiteral("Cycling")); }, 5s));
    shoot(QStringLiteral("32-session-opened-from-graph"));
    closeDetailWindows();
    dismissOverlays();
}

} // namespace
} // namespace tavrolo::e2e
