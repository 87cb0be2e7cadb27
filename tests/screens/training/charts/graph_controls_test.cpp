/*
 * Drives the training graph's controls through real clicks in a window: the header menus, the
 * popup, the phone sheet, the threshold panel and its dialogs. A test calls show() first, which
 * builds a new window and graph around the fixture's notifiers, then finds menus and dialogs in
 * that window's overlay host. Results are read back from the settings notifier or from the labels
 * on screen. Because the notifiers belong to the fixture, settings outlive a window and carry over
 * to the next show() within one test. The screenshot fixture at the end reuses the same helpers to
 * render each surface in both themes.
 */
#include "chart_hover_test.h"
#include "features/training/notifiers/session_selection_notifier.h"
#include "l10n/l10n.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/graph/chart_hover_bus_service.h"
#include "screens/training/charts/graph_settings_notifier.h"
#include "screens/training/charts/multi_value_graph_header.h"
#include "screens/training/charts/multi_value_graph_mobile.h"
#include "screens/training/charts/threshold_lines_panel.h"
#include "screens/training/charts/training_multi_value_graph.h"
#include "session_chart_fixtures.h"
#include "support/event_turns.h"
#include "support/screenshots.h"
#include "support/themed_test.h"
#include "support/widget_clicks.h"
#include "ui_kit/kit/choice/tavrolo_switch.h"
#include "ui_kit/kit/form/form_row.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/size_reveal.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::training_charts {
namespace {

using tavrolo::testing::clickCentre;
using tavrolo::testing::runFor;
using tavrolo::testing::settleEvents;
using testing::LapSamples;
using testing::sessionOf;

using testing::everyMinute;
using testing::tenLocal;

// Ten minutes in one lap with heart rate, speed and altitude, so the graph has several variables
// to offer.
training::TrainingSession ride()
{
    return sessionOf({{LapSamples{.start = tenLocal,
                                  .end = tenLocal + 600,
                                  .hr = everyMinute(120, 5),
                                  .speed = everyMinute(8, 0.2),
                                  .altitude = everyMinute(100, 1)}}});
}

// The variable is fixed to hr and the style to dashed; a test that needs another look changes the
// returned line.
ThresholdLine lineOf(const QString &id, const QString &label, double value)
{
    return {.id = id,
            .label = label,
            .value = value,
            .color = {0xFFEF4444U},
            .variable = QStringLiteral("hr"),
            .lineStyle = LineStyle::Dashed};
}

/// The shown menu entry with the label in the overlay, or null.
QWidget *menuRow(kit::OverlayHost *host, const QString &label)
{
    // Entries of a closed or folded menu may still exist as widgets, so the visibility check
    // matters as much as the label. The accessible name is compared because it carries the entry's
    // text.
    for (auto *row : host->findChildren<QWidget *>(QStringLiteral("menu-item")))
        if (row->accessibleName() == label && row->isVisible())
            return row;
    return nullptr;
}

QStringList menuLabels(kit::OverlayHost *host)
{
    // Keeps the order in which the host returns its children, which the tests compare with the
    // expected menu order.
    QStringList labels;
    for (auto *row : host->findChildren<QWidget *>(QStringLiteral("menu-item")))
        if (row->isVisible())
            labels << row->accessibleName();
    return labels;
}

QStringList shownTexts(const QWidget *root)
{
    // Empty labels are left out, so the first text of a row is its first readable one. Labels on a
    // hidden page or window count as not shown.
    QStringList texts;
    for (const QLabel *label : root->findChildren<QLabel *>())
        if (label->isVisible() && !label->text().isEmpty())
            texts << label->text();
    return texts;
}

/// A ride's graph in a window of its own, with the chart's notifier and overlay.
class GraphControlsTest : public testing::ChartHoverTest<tavrolo::testing::ThemedTest>
{
protected:
    void TearDown() override
    {
        // The window goes first, so its widgets are destroyed while the theme set up by the base
        // fixture is still in place.
        m_window.reset();
        ThemedTest::TearDown();
    }

    /// The window at the width; the graph fills `graphWidth` of it.
    TrainingMultiValueGraph *show(int windowWidth, int graphWidth, bool fullScreen = false)
    {
        // Assigning a new window destroys the previous one together with its graph, so pointers
        // taken from an earlier show() are dead after this line.
        m_window = std::make_unique<QWidget>();
        m_window->resize(windowWidth, 700);
        // The window is the parent and owns the graph; m_graph only observes it. The notifiers are
        // passed from the fixture, so a test can change settings from outside and watch the graph
        // follow.
        m_graph = new TrainingMultiValueGraph(
            {.session = ride(),
             .showFullScreenOption = fullScreen,
             .onFullScreen = fullScreen ? std::function<void()>([] {}) : nullptr,
             .sessionId = QStringLiteral("ride")},
            m_settings,
            m_selection,
            m_registry,
            m_window.get());
        // The graph is placed by hand, without a layout, so its width is exactly the one asked for
        // and can differ from the window's.
        m_graph->setGeometry(16, 16, graphWidth, 600);
        m_window->show();
        settleEvents(10);
        return m_graph;
    }

    [[nodiscard]] MultiValueGraphHeader *header() const
    {
        return m_graph->findChild<MultiValueGraphHeader *>();
    }

    // The host is looked up per window, so it has to be asked for again after each show().
    [[nodiscard]] kit::OverlayHost *host() const { return kit::OverlayHost::of(m_window.get()); }

    // Clicks the menubar title with this text and lets the menu open. It works only in the menubar
    // form of the header, and an unknown title clicks nothing, so the failure shows up later as a
    // missing entry.
    void openMenu(const QString &title)
    {
        // The pointer away from where the menu opens, which would open the entry under it.
        QTest::mouseMove(m_window.get(), QPoint(m_window->width() - 4, m_window->height() - 4));
        for (auto *button :
             m_graph->findChildren<QAbstractButton *>(QStringLiteral("menubar-title")))
            if (button->text() == title)
                button->click();
        settleEvents();
    }

    // Members are destroyed in reverse order, so the window declared below goes before the
    // notifiers its graph uses. The settings start without any metric.
    GraphSettingsNotifier m_settings{{}};
    training_notifiers::SessionSelectionNotifier m_selection;
    std::unique_ptr<QWidget> m_window;
    // Valid only while the current window lives; null until the first show().
    TrainingMultiValueGraph *m_graph = nullptr;
};

TEST_F(GraphControlsTest, TheHeaderFormFollowsTheWindowAndItsOwnWidth)
{
    struct Case
    {
        int window;
        int graph;
        const char *shown;
    };

    // The first two rows sit on both sides of the graph width limit of 760. The third graph is 800
    // wide, enough for the menubar, yet the narrower window of 849 still forces the sheet button,
    // so the window's width is decided first.
    const Case cases[] = {
        {1000, 760, "graphMenubar"},
        {1000, 759, "graphMoreButton"},
        {849, 800, "graphSheetButton"},
    };
    for (const auto &c : cases) {
        show(c.window, c.graph);
        QStringList visible;
        // All three forms exist at any width and only their visibility changes, so a missing
        // widget is an error and not another form.
        for (const char *name : {"graphMenubar", "graphMoreButton", "graphSheetButton"}) {
            auto *widget = m_graph->findChild<QWidget *>(QString::fromLatin1(name));
            ASSERT_NE(widget, nullptr) << name;
            if (widget->isVisible())
                visible << widget->objectName();
        }
        EXPECT_EQ(visible, QStringList{QString::fromLatin1(c.shown)}) << c.window << ' ' << c.graph;
    }
    show(1000, 759);
    EXPECT_EQ(m_graph->findChild<QWidget *>(QStringLiteral("graphMoreButton"))->toolTip(),
              QStringLiteral("Graph options"));
}

TEST_F(GraphControlsTest, TheMenubarReadsFinnishTitles)
{
    // The language is set before show(), as the header has to be built with it for the titles to
    // be Finnish.
    l10n::L10n::setActive(l10n::AppLocalizations::finnish());
    show(1000, 900);
    QStringList titles;
    for (auto *button : m_graph->findChildren<QAbstractButton *>(QStringLiteral("menubar-title")))
        titles << button->text();
    // The active language is global. It is reset before the assertions, since a failing ASSERT
    // returns at once and would leave Finnish on for later tests.
    l10n::L10n::setActive(std::nullopt);
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.front(), QStringLiteral("Muuttujat"));
}

TEST_F(GraphControlsTest, ClearAllAsksAndThenRemovesEveryLineAndItsEntry)
{
    show(1000, 900);
    // Three lines at 151, 152 and 153 with different ids; the count appears in the menu entry
    // below.
    for (int i = 1; i <= 3; ++i)
        m_settings.addThresholdLine(lineOf(QString::number(i), QStringLiteral("L"), 150 + i));
    settleEvents();

    openMenu(QStringLiteral("Thresholds"));
    EXPECT_TRUE(menuLabels(host()).contains(QStringLiteral("Manage thresholds (3)")));
    clickCentre(menuRow(host(), QStringLiteral("Clear all")));
    auto *alert = host()->findChild<QWidget *>(QStringLiteral("dialog-kit-alert"));
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(shownTexts(alert).contains(
        QStringLiteral("Delete all threshold lines? This cannot be undone.")));
    // Cancelling keeps them.
    clickCentre(alert->findChild<QWidget *>(QStringLiteral("dialog-cancel")));
    EXPECT_EQ(m_settings.thresholdLines().size(), 3U);

    openMenu(QStringLiteral("Thresholds"));
    clickCentre(menuRow(host(), QStringLiteral("Clear all")));
    // The cancelled dialog is finished, so the new one has to be looked up again; the old pointer
    // must not be reused.
    alert = host()->findChild<QWidget *>(QStringLiteral("dialog-kit-alert"));
    ASSERT_NE(alert, nullptr);
    clickCentre(alert->findChild<QWidget *>(QStringLiteral("dialog-destructive")));
    settleEvents();
    EXPECT_TRUE(m_settings.thresholdLines().empty());
    openMenu(QStringLiteral("Thresholds"));
    // With no lines left the menu has no "Clear all" entry. The full list is compared, so an entry
    // that stays by mistake fails too.
    EXPECT_EQ(menuLabels(host()),
              (QStringList{QStringLiteral("Hide threshold lines"),
                           QStringLiteral("Add threshold"),
                           QStringLiteral("Manage thresholds (0)")}));
}

TEST_F(GraphControlsTest, ZoomingInFromTheViewMenuZoomsOnceAndShowsTheLevel)
{
    // Full screen is switched on here only for the last check, which expects its entry in the
    // Options menu.
    show(1000, 900, true);
    openMenu(QStringLiteral("View"));
    clickCentre(menuRow(host(), QStringLiteral("Zoom in")));
    ASSERT_TRUE(m_graph->isZoomed());
    const double level = m_graph->currentZoomLevel();
    EXPECT_GT(level, 1.0);

    openMenu(QStringLiteral("View"));
    // The percentage is cut, not rounded: a level of 1.239 would read 123%. The expected text is
    // built from the live level, so the test does not fix the zoom step.
    const QString info = QStringLiteral("Zoom: %1%").arg(static_cast<int>(std::trunc(level * 100)));
    EXPECT_TRUE(menuLabels(host()).contains(info)) << menuLabels(host()).join(u'|').toStdString();
    clickCentre(menuRow(host(), QStringLiteral("Zoom in")));
    // A second "Zoom in" while zoomed leaves the level exactly as it was, hence the comparison
    // without a tolerance.
    EXPECT_EQ(m_graph->currentZoomLevel(), level);

    openMenu(QStringLiteral("View"));
    clickCentre(menuRow(host(), QStringLiteral("Reset zoom")));
    EXPECT_FALSE(m_graph->isZoomed());

    openMenu(QStringLiteral("Options"));
    EXPECT_TRUE(menuLabels(host()).contains(QStringLiteral("Full screen")));
}

TEST_F(GraphControlsTest, TheMorePopupOpensFourBelowItsButtonWithTheFiveGroups)
{
    show(1000, 700);
    auto *more = m_graph->findChild<QAbstractButton *>(QStringLiteral("graphMoreButton"));
    ASSERT_NE(more, nullptr);
    // Pressed without the pointer, which would open the entry under it.
    QTest::mouseMove(m_window.get(), QPoint(990, 690));
    more->click();
    settleEvents();
    // One surface means that the popup alone is open and no submenu has opened beside it.
    ASSERT_EQ(host()->surfaceCount(), 1);
    auto *panel = host()->findChild<QWidget *>(QStringLiteral("menu-kit"));
    ASSERT_NE(panel, nullptr);
    // Both positions are in window coordinates. The offset is measured from the button's top left
    // corner, so the left edges line up.
    const QPoint corner = more->mapTo(m_window.get(), QPoint(0, 0));
    EXPECT_EQ(panel->pos(), corner + QPoint(0, 4));
    EXPECT_GE(panel->width(), 260);
    EXPECT_EQ(menuLabels(host()),
              (QStringList{QStringLiteral("Variables"),
                           QStringLiteral("Zones"),
                           QStringLiteral("Thresholds"),
                           QStringLiteral("Options"),
                           QStringLiteral("View")}));
}

TEST_F(GraphControlsTest, ThePanelShowsLabelsPlainDeletesAfterAskingAndSwitchesDisplay)
{
    show(1000, 900);
    // Label text comes from the user, so it must appear literally. Rendered as rich text, the tags
    // would vanish and the word would turn bold.
    const QString markup = QStringLiteral("<b>Tempo</b>");
    m_settings.addThresholdLine(lineOf(QStringLiteral("1"), markup, 250));
    // The call starts a task that is not awaited here; the test goes on and works with the panel
    // while it is open.
    runtime::fireAndForget(
        showThresholdLinesPanel(m_settings.availableMetrics(), m_graph, m_settings));
    settleEvents();
    auto *panel = host()->findChild<ThresholdLinesPanel *>();
    ASSERT_NE(panel, nullptr);
    auto *label = panel->findChild<QLabel *>(QStringLiteral("thresholdLineLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), markup);
    EXPECT_TRUE(shownTexts(panel).contains(QStringLiteral("Value: 250.0")));

    // The switch only hides the lines on the chart: the tile stays in the panel, so the line can
    // still be managed.
    clickCentre(panel->findChild<kit::TavroloSwitch *>(QStringLiteral("thresholdLinesSwitch")));
    EXPECT_FALSE(m_settings.showThresholdLines());
    EXPECT_EQ(panel->findChildren<QWidget *>(QStringLiteral("thresholdLineTile")).size(), 1);

    clickCentre(panel->findChild<QWidget *>(QStringLiteral("thresholdLineDelete")));
    auto *alert = host()->findChild<QWidget *>(QStringLiteral("dialog-kit-alert"));
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(shownTexts(alert).contains(QStringLiteral("Delete \"<b>Tempo</b>\"?")));
    clickCentre(alert->findChild<QWidget *>(QStringLiteral("dialog-destructive")));
    settleEvents();
    EXPECT_TRUE(m_settings.thresholdLines().empty());
    // Deleting the last line swaps the list for the empty note and takes the clear button away,
    // within the panel that is already open.
    EXPECT_NE(panel->findChild<QWidget *>(QStringLiteral("thresholdPanelEmpty")), nullptr);
    EXPECT_EQ(panel->findChild<QWidget *>(QStringLiteral("thresholdPanelClearAll")), nullptr);
}

TEST_F(GraphControlsTest, ThePhoneSheetListsItsRowsAndOpensThePanelOverTheChartsWindow)
{
    // A 500 wide window gives the header its sheet button, which the click below needs.
    show(500, 480);
    m_settings.setAvailableMetrics(
        {QStringLiteral("hr"), QStringLiteral("speed"), QStringLiteral("distance")});
    // An empty unselected list makes all three metrics visible, so that hiding speed later is a
    // real change.
    m_settings.setUnselectedMetrics({});
    settleEvents();
    clickCentre(m_graph->findChild<QWidget *>(QStringLiteral("graphSheetButton")));
    // Longer than a plain settle, to give the sheet time to slide in before its rows are read; the
    // same wait is used when it closes.
    runFor(400);
    auto *sheet = host()->findChild<MetricSelectionSheetContent *>();
    ASSERT_NE(sheet, nullptr);
    QStringList rows;
    for (auto *row : sheet->findChildren<kit::FormRow *>()) {
        // Rows directly inside a SizeReveal are the foldable axis rows, which would otherwise mix
        // with the main list. The class is compared by its full name, namespace included, as
        // inherits() takes the meta-object's name.
        if (!row->isVisibleTo(sheet) || row->parentWidget()->inherits("tavrolo::kit::SizeReveal"))
            continue;
        const QStringList texts = shownTexts(row);
        if (!texts.isEmpty())
            rows << texts.front();
    }
    EXPECT_EQ(rows,
              (QStringList{QStringLiteral("Heart Rate"),
                           QStringLiteral("Speed"),
                           QStringLiteral("Distance"),
                           QStringLiteral("Show HR zones"),
                           QStringLiteral("Show threshold lines"),
                           QStringLiteral("Multiple graphs"),
                           QStringLiteral("Manage Thresholds (0)")}));

    // Hiding a metric folds its axis row away.
    m_settings.toggleVariable(QStringLiteral("speed"));
    settleEvents();
    EXPECT_FALSE(sheet->axisRow(QStringLiteral("speed"))->isRevealed());
    EXPECT_TRUE(sheet->axisRow(QStringLiteral("hr"))->isRevealed());

    // Closes the sheet and opens the panel in the same window's host, so the sheet pointer must
    // not be used after the wait.
    sheet->manageThresholds();
    runFor(400);
    EXPECT_EQ(host()->findChild<MetricSelectionSheetContent *>(), nullptr);
    auto *panel = host()->findChild<ThresholdLinesPanel *>();
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->findChild<QWidget *>(QStringLiteral("thresholdPanelEmpty")), nullptr);
    clickCentre(panel->findChild<kit::TavroloSwitch *>(QStringLiteral("thresholdLinesSwitch")));
    EXPECT_FALSE(m_settings.showThresholdLines());
}

TEST(MetricSheetNamesTest, TheSheetNamesTheChartVariablesAndLeavesOtherKeysAsTheyAre)
{
    // Keys with a known name are translated, and a key such as lap_speed comes back unchanged. The
    // function is static, so no graph or fixture is needed.
    const std::pair<const char *, const char *> cases[] = {
        {"hr", "Heart Rate"},
        {"altitude", "Altitude"},
        {"temperature", "Temperature"},
        {"elevation", "Elevation"},
        {"lap_speed", "lap_speed"},
        {"", ""},
    };
    for (const auto &[key, name] : cases) {
        EXPECT_EQ(TrainingMultiValueGraphMobile::variableDisplayName(QString::fromLatin1(key)),
                  QString::fromLatin1(name))
            << key;
    }
}

TEST_F(GraphControlsTest, AnAddDialogThatEndsAfterTheGraphClosedAddsNothing)
{
    show(1000, 900);
    openMenu(QStringLiteral("Thresholds"));
    clickCentre(menuRow(host(), QStringLiteral("Add threshold")));
    // The dialog's fields are found through the host and not through the graph, as the dialog
    // lives in the window's overlay and outlives the graph.
    auto *label = host()->findChild<kit::TavroloTextField *>(QStringLiteral("thresholdLabelField"));
    auto *value = host()->findChild<kit::TavroloTextField *>(QStringLiteral("thresholdValueField"));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(value, nullptr);
    QTest::keyClicks(label->editor(), QStringLiteral("LT"));
    QTest::keyClicks(value->editor(), QStringLiteral("170"));
    // Deleting the graph also removes it from the window's children, so the window will not delete
    // it again. From here on m_graph dangles and must not be touched.
    delete m_graph;
    clickCentre(host()->findChild<QWidget *>(QStringLiteral("thresholdSubmit")));
    settleEvents();
    // Submitting still closes the dialog, but the line with value 170 is dropped because the graph
    // that asked for it is gone.
    EXPECT_EQ(host()->surfaceCount(), 0);
    EXPECT_TRUE(m_settings.thresholdLines().empty());
}

/// Each screen in light and dark, side by side, as the window shows it.
class GraphControlsScreenshotTest : public GraphControlsTest
{
protected:
    // Runs `open` once per theme and saves both pictures as one. The callback has to call show()
    // itself, since the window is grabbed right after it.
    void shoot(const QString &name, const std::function<void()> &open)
    {
        std::pair<QImage, QImage> shots;
        for (const bool dark : {false, true}) {
            // Theme and lines are set before the window is built. The lines are cleared first
            // because the settings keep those of the previous pass.
            m_theme->setDarkMode(dark);
            m_settings.clearThresholdLines();
            m_settings.addThresholdLine(lineOf(QStringLiteral("1"), QStringLiteral("LT HR"), 168));
            // Still an hr line, as lineOf sets the variable; only colour and style differ, so the
            // picture shows a dashed and a dotted entry.
            auto power = lineOf(QStringLiteral("2"), QStringLiteral("Easy ceiling"), 142.5);
            power.color = {0xFF3B82F6U};
            power.lineStyle = LineStyle::Dotted;
            m_settings.addThresholdLine(power);
            open();
            // Lets opening animations finish, so the grab does not catch a half-open surface.
            runFor(500);
            (dark ? shots.second : shots.first) = m_window->grab().toImage();
            // Closes the light window with its menus or dialogs, so the dark pass starts with an
            // empty overlay.
            m_window.reset();
        }
        EXPECT_FALSE(tavrolo::testing::saveSideBySide(shots.first, shots.second, name).isEmpty());
    }
};

TEST_F(GraphControlsScreenshotTest, MenubarMorePopupPanelAndPhoneSheet)
{
    shoot(QStringLiteral("graph-menubar.png"), [this] {
        show(960, 900);
        openMenu(QStringLiteral("Thresholds"));
    });
    shoot(QStringLiteral("graph-more-menu.png"), [this] {
        show(960, 700);
        // Parks the pointer in the far corner, so the popup opens without a highlighted entry; the
        // move further down then opens just the Thresholds submenu.
        QTest::mouseMove(m_window.get(), QPoint(950, 690));
        m_graph->findChild<QAbstractButton *>(QStringLiteral("graphMoreButton"))->click();
        settleEvents();
        QWidget *thresholds = menuRow(host(), QStringLiteral("Thresholds"));
        // A failing ASSERT leaves only this lambda; shoot() carries on and still takes its
        // picture.
        ASSERT_NE(thresholds, nullptr);
        QTest::mouseMove(thresholds, thresholds->rect().center());
        settleEvents();
    });
    shoot(QStringLiteral("threshold-lines-panel.png"), [this] {
        show(960, 900);
        runtime::fireAndForget(
            showThresholdLinesPanel(m_settings.availableMetrics(), m_graph, m_settings));
    });
    shoot(QStringLiteral("threshold-clear-all-alert.png"), [this] {
        show(960, 900);
        openMenu(QStringLiteral("Thresholds"));
        clickCentre(menuRow(host(), QStringLiteral("Clear all")));
    });
    shoot(QStringLiteral("graph-metric-sheet.png"), [this] {
        show(420, 400);
        QTest::mouseMove(m_window.get(), QPoint(410, 690));
        m_graph->findChild<QAbstractButton *>(QStringLiteral("graphSheetButton"))->click();
    });
}

} // namespace
} // namespace tavrolo::training_charts
