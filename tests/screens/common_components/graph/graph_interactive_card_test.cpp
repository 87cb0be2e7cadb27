/*
 * Tests the interactive graph card in its wide and its phone form against a fake owner that plays
 * the page around it. A press or an action on the card calls back into the owner, which logs the
 * change, writes it into its configuration and gives the card new inputs; the tests check the log,
 * the configuration or the controls that result. Each build makes a new controller but keeps the
 * test's preferences store. Parts of the card appear only after a turn of the event loop, so tests
 * settle events before they look for them. The two screenshot tests save a light and a dark
 * picture side by side.
 */
#include "platform/preferences_store.h"
#include "screens/common_components/graph/graph_metric_list/graph_variable_list.h"
#include "screens/common_components/graph/multidata/graph_card_mobile_rules.h"
#include "screens/common_components/graph/multidata/graph_with_control_buttons.h"
#include "screens/common_components/graph/multidata/graph_with_control_buttons_controller.h"
#include "screens/common_components/graph/multidata/graph_with_control_buttons_mobile.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/screenshots.h"
#include "support/themed_test.h"
#include "tests/screens/common_components/graph/daily_chart_rows.h"
#include "ui_kit/charts/graph_empty_state.h"
#include "ui_kit/charts/multi_type_graph_widget.h"
#include "ui_kit/kit/choice/dropdown_button_base.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QAbstractButton>
#include <QDate>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::graph {
namespace interactive_card_test {

using chart_core::GraphConfiguration;
using widget_spec::TavroloFilter;
using widget_spec::TavroloVariable;
using widget_spec::XAxisType;

// The key equals the metric, so two calls with the same metric give two series with the same key
// as well. Children turn the series into a composite of type Range.
TavroloVariable cardSeries(QString metric, std::vector<TavroloVariable> children = {})
{
    TavroloVariable item;
    item.key = metric;
    item.metric = std::move(metric);
    // Taken from item.metric, because the parameter has just been moved from.
    item.name = item.metric;
    // Has to be read before the next line moves the children away.
    item.type = children.empty() ? widget_spec::GraphType::Line : widget_spec::GraphType::Range;
    item.children = std::move(children);
    return item;
}

// Gives 21 daily values on a sine wave within 8 of the base. With base 50, day 0 gives 50 and day
// 2 gives 50 + 8 x sin(1.4), rounded to 58. Nothing is random, so the pictures get the same data
// in each run.
chart_core::TavroloVariableWithData withRows(const TavroloVariable &series, double base)
{
    chart_core::TavroloVariableWithData data{.variable = series};
    for (int day = 0; day < 21; ++day)
        appendDayRows(
            data, QDate(2024, 6, 3).addDays(day), std::round(base + 8 * std::sin(day * 0.7)));
    return data;
}

/// The graph's own range over the three weeks withRows fills.
widget_spec::TavroloTimeRange rowsTimeRange()
{
    // The first day is 3 June and the last is 20 days later, 23 June, which matches the 21 days of
    // rows.
    return {.start = common::DateTime::fromQDateTime(QDateTime(QDate(2024, 6, 3), QTime(0, 0))),
            .end = common::DateTime::fromQDateTime(QDateTime(QDate(2024, 6, 23), QTime(23, 0))),
            .type = widget_spec::TavroloTimeRangeQuickSelection::Custom};
}

/// Plays the metrics page: stores each change, records the calls and builds the card again.
struct FakeOwner
{
    // The one stored state of the graph. The callbacks write to it and the next inputs are read
    // from it, so a test may also change it directly and call rebuild; such a change does not
    // appear in the logs.
    GraphConfiguration config;
    // Kept apart from the configuration, as query results are: a graph can have metrics here and
    // still no data.
    std::vector<chart_core::TavroloVariableWithData> data;
    std::optional<widget_spec::TavroloTimeRange> pageRange;
    std::vector<GraphConfiguration> graphChanges;
    std::vector<std::vector<TavroloVariable>> seriesChanges;
    std::vector<std::vector<TavroloFilter>> filterChanges;
    // Names of the calls that carry no configuration, in order and over the whole test, so later
    // checks also see the earlier entries.
    std::vector<QString> calls;
    // Not owned: the card belongs to the window it is laid out in. After a test deletes a card,
    // rebuild must not run until a new card is built or this is set to null.
    DataGraphWithControlButtons *card = nullptr;

    // Takes the variables from the configuration's own metrics, so the two cannot disagree.
    GraphCardInputs inputs() const
    {
        return {.configuration = config,
                .variables = config.metrics,
                .variablesWithData = data,
                .graphHeight = 300,
                .pageTimeRange = pageRange};
    }

    // Does nothing before the first card exists.
    void rebuild()
    {
        if (card) {
            card->setInputs(inputs());
        }
    }

    // A report of a new value for the field: logged, kept in the configuration, the card rebuilt
    // as its page would.
    template<typename Value>
    auto keepEach(std::vector<Value> &log, Value GraphConfiguration::*field)
    {
        // The log is captured by reference and the field as a member pointer, so the callback
        // writes into this owner for as long as it lives. The shared Value type ensures at compile
        // time that the log and the field match.
        return [this, &log, field](const Value &value) {
            log.push_back(value);
            config.*field = value;
            rebuild();
        };
    }

    // The callbacks hold this, so the owner has to outlive the card and stay in place; as a member
    // of the fixture it does both. Removing, adding to the dashboard and clearing filters are only
    // logged and leave the configuration as it was.
    GraphCardCallbacks callbacks()
    {
        return {.onGraphChanged =
                    [this](const GraphConfiguration &next) {
                        graphChanges.push_back(next);
                        // A copied graph is reported through the same callback but has a new id.
                        // It is logged and not stored, as otherwise the copy would replace the
                        // graph on show.
                        if (next.id == config.id) {
                            config = next;
                            rebuild();
                        }
                    },
                .onVariablesChanged = keepEach(seriesChanges, &GraphConfiguration::metrics),
                .onRemove = [this] { calls.push_back("remove"); },
                .onAddToDashboard = [this] { calls.push_back("dashboard"); },
                .onGraphFiltersChanged = keepEach(filterChanges, &GraphConfiguration::filters),
                .onClearFilters = [this] { calls.push_back("clearFilters"); },
                .onUsePageTimeRange =
                    [this] {
                        calls.push_back("pageRange");
                        // Dropping the graph's own range before the rebuild is what makes the card
                        // return to the page's range and lose the matching button.
                        config.timeRange.reset();
                        rebuild();
                    },
                .onClearVariableTimeRange =
                    [this](const QString &key) { calls.push_back("clearRange " + key); }};
    }
};

// Sets up a window with a layout for the card and an overlay host for its menus, popovers and
// dialogs. Tests call build once, or delete the card before building the next, so that only one
// card stands in the window.
class InteractiveCardTest : public tavrolo::testing::ThemedTest
{
protected:
    void SetUp() override
    {
        ThemedTest::SetUp();
        m_window = std::make_unique<QWidget>();
        m_window->resize(960, 900);
        // A layout made with a widget as its parent installs itself there and is owned by it, so
        // the pointer need not be kept.
        new QVBoxLayout(m_window.get());
        m_window->show();
        m_host = kit::OverlayHost::of(m_window.get());
    }

    void TearDown() override
    {
        // The window takes the card down with it while m_owner, which the card's callbacks point
        // to, still exists. The theme's own teardown comes last, after the last widget is gone.
        m_window.reset();
        ThemedTest::TearDown();
    }

    // Settles events before returning, because the metrics list is built a turn after the card.
    // Use buildUnsettled to look at the state before that.
    DataGraphWithControlButtons &build(GraphConfiguration config)
    {
        DataGraphWithControlButtons &card = buildUnsettled(std::move(config));
        tavrolo::testing::settleEvents();
        return card;
    }

    /// The card as its constructor leaves it, before any later turn of the event loop.
    DataGraphWithControlButtons &buildUnsettled(GraphConfiguration config)
    {
        // Stored first, since the controller and the inputs below are both made from the owner's
        // configuration.
        m_owner.config = std::move(config);
        // A new controller starts with the graph's stored filters as its working set. The
        // preferences store is shared between builds, so a remembered list state carries over to
        // the next card.
        m_controller = std::make_shared<GraphWithControlButtonsController>(m_owner.config.filters,
                                                                           m_preferences);
        m_owner.card = new DataGraphWithControlButtons(
            m_controller, m_owner.inputs(), m_owner.callbacks(), m_registry);
        // Adding the card to the layout makes it a child of the window, which then owns it.
        m_window->layout()->addWidget(m_owner.card);
        return *m_owner.card;
    }

    // Searches the overlay host and not the card, so it reaches buttons in popovers, dialogs and
    // sheets. A failed assertion here ends only this helper; the calling test goes on with a
    // recorded failure.
    void press(const QString &name)
    {
        auto *button = m_host->findChild<QAbstractButton *>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->click();
    }

    std::unique_ptr<QWidget> m_window;
    kit::OverlayHost *m_host = nullptr;
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<platform::InMemoryPreferencesStore> m_preferences =
        std::make_shared<platform::InMemoryPreferencesStore>();
    // Tests call its onFiltersChanged to play the filter editor's part without operating its
    // fields.
    std::shared_ptr<GraphWithControlButtonsController> m_controller;
    FakeOwner m_owner;
};

// The position is 3 so that a copy, which goes one place further, can be told apart by its 4.
GraphConfiguration graphOf(std::vector<TavroloVariable> series, XAxisType axis = XAxisType::Date)
{
    GraphConfiguration config;
    config.id = QStringLiteral("graph-1");
    config.position = 3;
    config.xAxisType = axis;
    config.metrics = std::move(series);
    return config;
}

// What counts is the number of different metrics after composites are opened. The same metric
// twice gives one; "zones" with only "hr" also gives one, because the composite itself is not
// counted; "zones" with "hr" and "p" gives two and enables the toggle.
TEST_F(InteractiveCardTest, CorrelationToggleNeedsTwoDistinctMetricsAndPassesTheMode)
{
    struct Case
    {
        const char *name;
        std::vector<TavroloVariable> series;
        bool enabled;
    };

    const Case cases[] = {
        {"one metric twice", {cardSeries("a"), cardSeries("a")}, false},
        {"composite of one", {cardSeries("zones", {cardSeries("hr")})}, false},
        {"composite counts children",
         {cardSeries("zones", {cardSeries("hr"), cardSeries("p")})},
         true},
        {"two metrics", {cardSeries("a"), cardSeries("b")}, true},
    };
    for (const Case &c : cases) {
        DataGraphWithControlButtons &card = build(graphOf(c.series));
        EXPECT_EQ(card.actions().correlationToggleEnabled(), c.enabled) << c.name;
        // Clears the window for the next case. The owner's pointer is replaced by the next build,
        // before anything uses it.
        delete &card;
    }

    DataGraphWithControlButtons &card = build(graphOf({cardSeries("a"), cardSeries("b")}));
    card.actions().toggleCorrelations();
    ASSERT_EQ(m_owner.graphChanges.size(), 1U);
    EXPECT_TRUE(m_owner.graphChanges[0].showCorrelations);
    // Switching on also sets a mode, as showing correlations with the mode None would leave
    // nothing to draw.
    EXPECT_EQ(m_owner.graphChanges[0].correlationMode, widget_spec::CorrelationMode::Heatmap);
    tavrolo::testing::settleEvents();
    EXPECT_EQ(card.control<kit::TavroloIconButton>("graphCardCorrelations")->toolTip(),
              QStringLiteral("Hide correlations"));

    // A selection is written straight into the configuration so that there is something to clear.
    // Switching off must reset the mode and the selection along with the flag.
    m_owner.config.selectedCorrelationMetrics = {"a"};
    m_owner.rebuild();
    tavrolo::testing::settleEvents();
    card.actions().toggleCorrelations();
    EXPECT_FALSE(m_owner.graphChanges.back().showCorrelations);
    EXPECT_EQ(m_owner.graphChanges.back().correlationMode, widget_spec::CorrelationMode::None);
    EXPECT_TRUE(m_owner.graphChanges.back().selectedCorrelationMetrics.isEmpty());
}

// The axes on offer depend on the coordinates, and the category selector depends on the axis.
// Polar offers only Category, although the configuration still says Date until the user picks it.
TEST_F(InteractiveCardTest, AxisChoicesAndTheCategorySelector)
{
    GraphConfiguration polar = graphOf({cardSeries("a")});
    polar.coordinatesType = widget_spec::CoordinatesType::Polar;
    DataGraphWithControlButtons &card = build(polar);
    EXPECT_EQ(card.actions().offeredXAxes(), std::vector<XAxisType>{XAxisType::Category});
    card.control<kit::TavroloDropdownButton<XAxisType>>("graphCardXAxis")->pickIndex(0);
    ASSERT_EQ(m_owner.config.xAxisType, XAxisType::Category);

    // Looked up after the pick, since the selector exists only while the axis is Category.
    auto *category = card.control<kit::TavroloDropdownButton<QString>>("graphCardCategory");
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(categoryColumns().size(), 18);
    category->pickIndex(5);
    EXPECT_EQ(m_owner.config.xAxis, QStringLiteral("training.type"));

    // Box coordinates offer other axes again, so the test can leave Category. The selector then
    // goes away, but the chosen column must stay stored.
    m_owner.config.coordinatesType = widget_spec::CoordinatesType::Box;
    m_owner.rebuild();
    card.control<kit::TavroloDropdownButton<XAxisType>>("graphCardXAxis")->pickIndex(2); // Hour
    EXPECT_EQ(card.control<QWidget>("graphCardCategory"), nullptr);
    EXPECT_EQ(m_owner.config.xAxis, QStringLiteral("training.type")) << "kept while hidden";
}

// Period comparison, its difference and missing points make sense only on calendar axes. On the
// five other axes their controls are not built, while the stored values stay on for a return to a
// calendar axis.
TEST_F(InteractiveCardTest, CalendarOnlyOptionsHideAndKeepTheirValues)
{
    GraphConfiguration config = graphOf({cardSeries("a")}, XAxisType::Week);
    config.periodOverPeriodComparison = true;
    config.showMissingPoints = true;
    DataGraphWithControlButtons &card = build(config);
    for (const char *key : {"graphCardPeriod", "graphCardDifference", "graphCardMissingPoints"})
        EXPECT_NE(card.control<QWidget>(QString::fromLatin1(key)), nullptr) << key;
    card.control<kit::TavroloCheckbox>("graphCardDifference")->box()->toggle();
    EXPECT_TRUE(m_owner.config.fillBetweenPeriodOverPeriod);

    for (const XAxisType axis : {XAxisType::Hour,
                                 XAxisType::Minute,
                                 XAxisType::IntraDay,
                                 XAxisType::Category,
                                 XAxisType::Record}) {
        card.actions().chooseXAxis(axis);
        for (const char *key : {"graphCardPeriod", "graphCardDifference", "graphCardMissingPoints"})
            EXPECT_EQ(card.control<QWidget>(QString::fromLatin1(key)), nullptr) << key;
        // The legend option does not depend on the axis, so its presence shows that the other
        // controls were left out one by one and not the whole row.
        EXPECT_NE(card.control<QWidget>("graphCardLegend"), nullptr);
        EXPECT_TRUE(m_owner.config.periodOverPeriodComparison);
        EXPECT_TRUE(m_owner.config.showMissingPoints);
    }
}

// A copy is reported at once, while a removal waits for the user's answer. The filter is there to
// show that the copy takes the filters along with the metrics.
TEST_F(InteractiveCardTest, CopyGraphFromTheMenuAndRemoveOnlyWhenConfirmed)
{
    GraphConfiguration config = graphOf({cardSeries("a")});
    config.filters = {TavroloFilter{.metric = "x", .values = {"1"}, .id = "f1"}};
    DataGraphWithControlButtons &card = build(config);
    card.showMoreMenu();
    tavrolo::testing::settleEvents();
    ASSERT_NE(m_host->topSurface(), nullptr);
    EXPECT_GE(m_host->topSurface()->width(), 200);
    card.actions().copyGraph();
    ASSERT_EQ(m_owner.graphChanges.size(), 1U);
    const GraphConfiguration &copy = m_owner.graphChanges[0];
    // Metrics and filters are equal to the original's; the id must differ, or the owner would take
    // the copy for a change to the same graph.
    EXPECT_NE(copy.id, config.id);
    EXPECT_EQ(copy.position, 4);
    EXPECT_EQ(copy.metrics, config.metrics);
    EXPECT_EQ(copy.filters, config.filters);
    // Closes the menu, so the dialog opened next is the only surface in the host.
    m_host->dismissAll();

    // Cancel has to come first, because the log adds up over the loop: no removal after
    // cancelling, then exactly one after confirming.
    for (const auto &[button, removals] :
         {std::pair{"dialog-cancel", 0U}, std::pair{"dialog-destructive", 1U}}) {
        // The task stays open until the dialog is answered. It is therefore started first, the
        // dialog is given a turn to appear, and the task is awaited only after a button is
        // pressed; awaiting it earlier would block the test before the press.
        auto task = card.confirmRemoveGraph();
        tavrolo::testing::settleEvents();
        bool messageShown = false;
        for (const QLabel *label : m_host->findChildren<QLabel *>())
            messageShown |=
                label->text()
                == QStringLiteral("This removes the graph and its metrics from this view.");
        EXPECT_TRUE(messageShown);
        press(QString::fromLatin1(button));
        tavrolo::testing::awaitTask(std::move(task), std::chrono::seconds(5));
        EXPECT_EQ(std::count(m_owner.calls.begin(), m_owner.calls.end(), "remove"), removals)
            << button;
    }
}

// Edits collect in the controller as a working set and reach the owner only through the apply
// button. Closing the popover stores nothing, yet does not discard the edits either.
TEST_F(InteractiveCardTest, FilterPopoverKeepsEditsUntilApplied)
{
    GraphConfiguration config = graphOf({cardSeries("a")});
    const TavroloFilter stored{.metric = "x", .values = {"1"}, .id = "f1"};
    config.filters = {stored};
    DataGraphWithControlButtons &card = build(config);
    EXPECT_EQ(card.control<QWidget>("graphCardFilters")->toolTip(),
              QStringLiteral("Graph-specific filters active"));

    card.toggleFilterPopover();
    tavrolo::testing::settleEvents();
    ASSERT_NE(card.filterPopover(), nullptr);
    const TavroloFilter edited{.metric = "y", .values = {"2"}, .id = "f2"};
    // Plays an edit made in the popover: the stored filter is kept and a second is added.
    m_controller->onFiltersChanged({stored, edited});
    press(QStringLiteral("graphCardFilterClose"));
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(m_owner.filterChanges.empty()) << "closing stores nothing";
    EXPECT_EQ(card.filterPopover(), nullptr);

    card.toggleFilterPopover();
    tavrolo::testing::settleEvents();
    press(QStringLiteral("graphCardApplyFilters"));
    ASSERT_EQ(m_owner.filterChanges.size(), 1U);
    // The filter added before the popover was closed is still in the working set, so applying now
    // stores both.
    EXPECT_EQ(m_owner.filterChanges[0], (std::vector<TavroloFilter>{stored, edited}));
    tavrolo::testing::settleEvents();

    // Removing a filter through the actions is stored at once, with no apply step.
    card.actions().removeFilter("f1");
    EXPECT_EQ(m_owner.filterChanges.back(), std::vector<TavroloFilter>{edited});
    card.toggleFilterPopover();
    tavrolo::testing::settleEvents();
    press(QStringLiteral("graphCardUseGlobalFilters"));
    // The log is compared as a whole, so this also shows that applying and removing filters called
    // none of the logged actions before.
    EXPECT_EQ(m_owner.calls, std::vector<QString>{"clearFilters"});
}

// The button leads back to the page's range, so it is there only while the graph has a range of
// its own. The click makes the owner clear that range and rebuild the card, which removes the
// button.
TEST_F(InteractiveCardTest, PageRangeButtonOnlyWithItsOwnRange)
{
    GraphConfiguration config = graphOf({cardSeries("a")});
    config.timeRange = widget_spec::TavroloTimeRange::defaultTimeRange();
    DataGraphWithControlButtons &card = build(config);
    auto *pageRange = card.control<QAbstractButton>("graphCardUsePageRange");
    ASSERT_NE(pageRange, nullptr);
    pageRange->click();
    EXPECT_EQ(m_owner.calls.back(), "pageRange");
    EXPECT_EQ(card.control<QWidget>("graphCardUsePageRange"), nullptr);
}

// With the list collapsed the new row would not be seen, so adding a metric must also open the
// list and store that choice.
TEST_F(InteractiveCardTest, AddMetricWhileCollapsedExpandsAndRemembers)
{
    // Written before the card is built, because build creates the controller that starts from this
    // preference.
    m_preferences->setValue(GraphWithControlButtonsController::variableListExpandedKey(), false);
    DataGraphWithControlButtons &card = build(graphOf({cardSeries("a"), cardSeries("b")}));
    EXPECT_EQ(card.variableList(), nullptr);
    card.control<QAbstractButton>("graphCardAddMetric")->click();
    ASSERT_EQ(m_owner.seriesChanges.size(), 1U);
    // A copy and not a reference: seriesChanges grows again below, which can move its entries in
    // memory.
    const std::vector<TavroloVariable> series = m_owner.seriesChanges[0];
    ASSERT_EQ(series.size(), 3U);
    // The new series goes last, after positions 0 and 1, and has no metric until the user picks
    // one.
    EXPECT_EQ(series[2].position, 2);
    EXPECT_TRUE(series[2].metric.isEmpty());
    EXPECT_EQ(m_preferences->getBool(GraphWithControlButtonsController::variableListExpandedKey()),
              std::optional(true));
    ASSERT_NE(card.variableList(), nullptr);
    EXPECT_EQ(card.variableList()->rows().size(), 3U);

    // Moving the first up changes nothing; the copy goes last with a fresh key.
    card.actions().moveSeries(series[0].key, -1);
    // Still one logged change, so a move that is not possible is not reported at all.
    EXPECT_EQ(m_owner.seriesChanges.size(), 1U);
    card.actions().copySeries(series[0].key);
    ASSERT_EQ(m_owner.seriesChanges.size(), 2U);
    EXPECT_EQ(m_owner.seriesChanges[1].size(), 4U);
    // The copy needs its own key, as series are addressed by key when they are moved or copied.
    EXPECT_NE(m_owner.seriesChanges[1][3].key, series[0].key);
    EXPECT_EQ(m_owner.seriesChanges[1][3].position, 3);
}

// A configured metric alone is not enough for a chart; the queried data decides. As soon as the
// owner passes rows, the chart and the empty state change places, without a further turn of the
// event loop.
TEST_F(InteractiveCardTest, EmptyStateWithoutQueriedSeries)
{
    DataGraphWithControlButtons &card = build(graphOf({cardSeries("a")}));
    EXPECT_TRUE(card.emptyState()->isVisible());
    EXPECT_FALSE(card.chart()->isVisible());
    EXPECT_EQ(card.emptyState()->message(),
              QStringLiteral(
                  "No metrics to display. Select a date range and metrics to show the graph."));
    m_owner.data = {withRows(m_owner.config.metrics[0], 50)};
    m_owner.rebuild();
    EXPECT_TRUE(card.chart()->isVisible());
    EXPECT_FALSE(card.emptyState()->isVisible());
}

TEST_F(InteractiveCardTest, TheListBuiltAfterTheCardFollowsAToggleMadeBeforeIt)
{
    // The first list is built a turn after the card; a toggle in between decides what stands.
    DataGraphWithControlButtons &card = buildUnsettled(graphOf({cardSeries("a"), cardSeries("b")}));
    EXPECT_EQ(card.variableList(), nullptr) << "built with the card";
    // Collapses the card while the first build of the list is still waiting for its turn. That
    // turn has to check the state again, or a collapsed card would get a list.
    card.control<QAbstractButton>("graphCardListToggle")->click();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(card.variableList(), nullptr) << "the collapsed card built its list anyway";

    card.control<QAbstractButton>("graphCardListToggle")->click();
    tavrolo::testing::settleEvents();
    ASSERT_NE(card.variableList(), nullptr);
    EXPECT_EQ(card.variableList()->rows().size(), 2U);
    // The card may now have had two occasions to build a list, the delayed turn and this toggle;
    // counting the child lists shows that only one did.
    EXPECT_EQ(card.findChildren<GraphVariableList *>().size(), 1) << "built twice";
}

// New data must not replace the controls, since a rebuild would close an open dropdown or drop the
// focus. Only a changed option may build the rows again.
TEST_F(InteractiveCardTest, NewPointsReachTheChartAndListWhileTheControlsStand)
{
    DataGraphWithControlButtons &card = build(graphOf({cardSeries("a")}));
    // A QPointer turns null when its widget is deleted. A plain pointer could pass the comparison
    // below by chance, if a new widget were given the old one's address.
    const QPointer<QWidget> axis = card.control<QWidget>(QStringLiteral("graphCardXAxis"));
    const QPointer<QWidget> more = card.control<QWidget>(QStringLiteral("graphCardMore"));
    const QPointer<GraphVariableList> list = card.variableList();
    ASSERT_TRUE(axis && more && list);

    // Changes nothing but the data, so the same widgets must be found after the rebuild.
    m_owner.data = {withRows(m_owner.config.metrics[0], 50)};
    m_owner.rebuild();
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(card.chart()->isVisible());
    EXPECT_EQ(card.control<QWidget>(QStringLiteral("graphCardXAxis")), axis.data());
    EXPECT_EQ(card.control<QWidget>(QStringLiteral("graphCardMore")), more.data());
    EXPECT_EQ(card.variableList(), list.data());

    // A changed option builds the rows again, with the points kept.
    m_owner.config.showLegend = !m_owner.config.showLegend;
    m_owner.rebuild();
    tavrolo::testing::settleEvents();
    EXPECT_NE(card.control<QWidget>(QStringLiteral("graphCardXAxis")), axis.data());
    EXPECT_TRUE(card.chart()->isVisible());
}

// Builds the card once per theme and saves both pictures in one image. It checks that saving
// worked and compares the pictures with no reference.
TEST_F(InteractiveCardTest, TheCardInLightAndDark)
{
    // Index 0 holds the light picture and index 1 the dark one.
    QImage shots[2];
    for (const bool dark : {false, true}) {
        // Switched before the card is built, so the card is made under the theme it is pictured
        // in.
        m_theme->setDarkMode(dark);
        GraphConfiguration config =
            graphOf({cardSeries("sleep.score"), cardSeries("sleep.hr_average")}, XAxisType::Date);
        config.metrics[0].color = {0xFF3B82F6U};
        config.metrics[1].color = {0xFFF97316U};
        config.metrics[1].position = 1;
        config.filters = {
            TavroloFilter{.metric = "training.type",
                          .comparison = widget_spec::QuerableItemFilterComparison::Equal,
                          .values = {"running", "cycling"},
                          .id = "f1"}};
        config.timeRange = rowsTimeRange();
        m_owner.data = {withRows(config.metrics[0], 70), withRows(config.metrics[1], 48)};
        m_owner.data[0].variable = config.metrics[0];
        m_owner.data[1].variable = config.metrics[1];
        DataGraphWithControlButtons &card = build(config);
        m_window->resize(960, 1400);
        tavrolo::testing::runFor(300);
        tavrolo::testing::runFor(700);
        // The card down to the end of its metrics list.
        QWidget *list = card.variableList();
        ASSERT_NE(list, nullptr);
        // The lower edge of the list in the card's own coordinates plus a margin of 24, so the
        // picture ends with the metrics list and leaves out the space below it.
        const int height = list->mapTo(&card, QPoint(0, list->height())).y() + 24;
        shots[dark ? 1 : 0] = card.grab(QRect(0, 0, card.width(), height)).toImage();
        delete &card;
    }
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     shots[0], shots[1], QStringLiteral("graph-interactive-card.png"))
                     .isEmpty());
}

/// The same card in a phone-size window: its narrow form.
class InteractiveCardMobileTest : public InteractiveCardTest
{
protected:
    // Resizes the window before the card is built, so the card finds a width of 390 and takes its
    // narrow form. The returned form belongs to the card, which the owner still points to, so it
    // must not be used after that card is deleted.
    DataGraphWithControlButtonsMobile &buildNarrow(GraphConfiguration config, int height = 1400)
    {
        // A phone's window: its width is the screen's, whatever the content asks for.
        m_window->layout()->setSizeConstraint(QLayout::SetNoConstraint);
        m_window->resize(390, height);
        DataGraphWithControlButtons &card = build(std::move(config));
        tavrolo::testing::settleEvents();
        DataGraphWithControlButtonsMobile *narrow = card.mobileForm();
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns a reference.
        EXPECT_NE(narrow, nullptr);
        return *narrow;
    }

    // Static and free of side effects, so a test can call it again to get the untouched defaults
    // for comparison.
    static GraphConfiguration twoSeries(XAxisType axis)
    {
        GraphConfiguration config;
        config.id = "g";
        config.xAxisType = axis;
        config.metrics = {cardSeries("sleep.hr_average"), cardSeries("training.distance")};
        config.metrics[1].position = 1;
        return config;
    }

    static QStringList
    section(const QStringList &titles, const QString &header, const QString &next)
    {
        // Gives the titles strictly between the two headers. With the headers at 0 and 3, mid(1,
        // 2) returns the two entries between them. If either header is missing, or the second
        // comes before the first, the list is empty.
        const qsizetype from = titles.indexOf(header);
        const qsizetype to = titles.indexOf(next);
        return from < 0 || to < from ? QStringList() : titles.mid(from + 1, to - from - 1);
    }
};

// The display options follow the axis: Hour keeps the two that fit any axis, while Week adds the
// three that need a calendar. The comparison covers the order as well as the titles.
TEST(InteractiveCardMobileRules, FilterTitlesAxisNamesAndOptionsByAxis)
{
    EXPECT_EQ(graphFilterRowTitle(3), QStringLiteral("Graph-specific filters (3)"));
    EXPECT_EQ(graphFilterRowTitle(0), QStringLiteral("Add graph-specific filters"));
    EXPECT_EQ(xAxisCaseName(XAxisType::IntraDay), QStringLiteral("Intraday"));
    EXPECT_EQ(xAxisCaseName(XAxisType::Record), QStringLiteral("Record"));
    EXPECT_EQ(removeGraphIconColor(true), QColor(0xF4, 0x43, 0x36));
    EXPECT_EQ(removeGraphIconColor(false), QColor(0xD3, 0x2F, 0x2F));

    struct Case
    {
        XAxisType axis;
        QStringList titles;
    };

    const std::vector<Case> cases{
        {XAxisType::Hour, {"Y-axis from zero", "Show legend"}},
        {XAxisType::Week,
         {"Y-axis from zero",
          "Period over period",
          "Show difference between two series",
          "Show legend",
          "Show missing points"}},
    };
    for (const Case &c : cases) {
        GraphConfiguration config;
        config.xAxisType = c.axis;
        QStringList titles;
        for (const MobileDisplayOption &option : mobileDisplayOptions(config))
            titles << option.title;
        EXPECT_EQ(titles, c.titles) << xAxisCaseName(c.axis).toStdString();
    }
}

// The counts in the titles come from the configuration: three filters and two metrics. The graph
// has no range of its own, so that section must be missing.
TEST_F(InteractiveCardMobileTest, NarrowWindowShowsTheSectionsInOrder)
{
    GraphConfiguration config = twoSeries(XAxisType::Hour);
    config.filters = {TavroloFilter{.metric = "a", .id = "f1"},
                      TavroloFilter{.metric = "b", .id = "f2"},
                      TavroloFilter{.metric = "c", .id = "f3"}};
    const QStringList titles = buildNarrow(config).shownTitles();
    for (const char *header :
         {"Graph Settings", "Display Options", "Advanced", "Graph-specific Settings", "Metrics"})
        EXPECT_TRUE(titles.contains(QString::fromLatin1(header))) << header;
    // Hour is not a calendar axis, so just two options may stand between these headers.
    EXPECT_EQ(section(titles, "Display Options", "Advanced"),
              (QStringList{"Y-axis from zero", "Show legend"}));
    EXPECT_TRUE(titles.contains("Graph-specific filters (3)"));
    EXPECT_TRUE(titles.contains("Metrics (2)"));
    EXPECT_FALSE(titles.contains("Graph-specific time range"));
    // Found through the base class, as only the labels are read and the value type does not
    // matter.
    auto *axis = m_window->findChild<kit::DropdownButtonBase *>("graphCardMobileXAxis");
    ASSERT_NE(axis, nullptr);
    EXPECT_TRUE(axis->itemLabels().contains("Intraday"));
    EXPECT_TRUE(axis->itemLabels().contains("Record"));
}

// Each tapped row must reach the owner's callback. The fake owner only logs a removal, so the card
// is still there for the rows tapped after it.
TEST_F(InteractiveCardMobileTest, RemoveGraphRemovesAtOnceAndRowsReachTheOwner)
{
    DataGraphWithControlButtonsMobile &card = buildNarrow(twoSeries(XAxisType::Date));
    EXPECT_TRUE(card.tapRow("Remove graph"));
    EXPECT_EQ(m_owner.calls, (std::vector<QString>{"remove"}));
    // No question first, unlike the wide card.
    EXPECT_EQ(m_host->findChild<QWidget *>("dialog-phone"), nullptr);
    EXPECT_EQ(m_host->findChild<QWidget *>("dialog-kit"), nullptr);
    EXPECT_TRUE(card.tapRow("Add to dashboard"));
    EXPECT_EQ(m_owner.calls.back(), "dashboard");
    EXPECT_TRUE(card.tapRow("Show legend"));
    ASSERT_FALSE(m_owner.graphChanges.empty());
    // Compared with a fresh configuration, so the test holds whichever value the legend starts
    // with.
    EXPECT_NE(m_owner.graphChanges.back().showLegend, twoSeries(XAxisType::Date).showLegend);
}

// The clear button takes the same way as the wide card's page range button: the owner logs
// "pageRange", drops the range and rebuilds. The section disappears once events have settled.
TEST_F(InteractiveCardMobileTest, OwnTimeRangeBlockClearsAndReportsOnlyWithACallback)
{
    GraphConfiguration config = twoSeries(XAxisType::Date);
    config.timeRange = rowsTimeRange();
    DataGraphWithControlButtonsMobile &card = buildNarrow(config);
    EXPECT_TRUE(card.shownTitles().contains("Graph-specific time range"));
    auto *clear = card.findChild<QAbstractButton *>("clearOwnTimeRange");
    ASSERT_NE(clear, nullptr);
    clear->click();
    ASSERT_FALSE(m_owner.calls.empty());
    EXPECT_EQ(m_owner.calls.back(), "pageRange");
    tavrolo::testing::settleEvents();
    EXPECT_FALSE(card.shownTitles().contains("Graph-specific time range"));
}

// The phone form edits the same working set in the controller, but in a sheet instead of a
// popover. Applying hands the set to the owner once and closes the sheet.
TEST_F(InteractiveCardMobileTest, FilterSheetAppliesTheWorkingFilters)
{
    DataGraphWithControlButtonsMobile &card = buildNarrow(twoSeries(XAxisType::Date));
    EXPECT_TRUE(card.shownTitles().contains("Add graph-specific filters"));
    card.showFilterSheet();
    tavrolo::testing::settleEvents();
    ASSERT_NE(m_host->findChild<QWidget *>("graphFilterSheet"), nullptr);
    EXPECT_EQ(m_host->findChild<QLabel *>("sheet-page-title")->text(),
              QStringLiteral("Graph-specific Filters"));
    m_controller->onFiltersChanged({TavroloFilter{.metric = "training.type", .id = "n"}});
    press("graphFilterSheetApply");
    tavrolo::testing::settleEvents();
    ASSERT_EQ(m_owner.filterChanges.size(), 1u);
    EXPECT_EQ(m_owner.filterChanges[0].size(), 1u);
    EXPECT_EQ(m_host->findChild<QWidget *>("graphFilterSheet"), nullptr);
}

TEST_F(InteractiveCardMobileTest, TheNarrowCardInLightAndDark)
{
    std::array<QImage, 2> shots;
    for (const bool dark : {false, true}) {
        m_theme->setDarkMode(dark);
        GraphConfiguration config = twoSeries(XAxisType::Date);
        config.filters = {
            TavroloFilter{.metric = "training.type",
                          .comparison = widget_spec::QuerableItemFilterComparison::Equal,
                          .values = {"running"},
                          .id = "f1"}};
        config.timeRange = rowsTimeRange();
        m_owner.data = {withRows(config.metrics[0], 70), withRows(config.metrics[1], 48)};
        // The window is made 2400 high so that the long single column has room down to the metrics
        // list that ends the picture.
        DataGraphWithControlButtonsMobile &card = buildNarrow(config, 2400);
        tavrolo::testing::runFor(700);
        QWidget *list = card.variableList();
        ASSERT_NE(list, nullptr);
        const int height = list->mapTo(&card, QPoint(0, list->height())).y() + 16;
        shots[dark ? 1 : 0] = card.grab(QRect(0, 0, card.width(), height)).toImage();
        // Deletes the whole card, and the narrow form with it. The pointer is then cleared, so a
        // rebuild before the next build would do nothing.
        delete m_owner.card;
        m_owner.card = nullptr;
    }
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     shots[0], shots[1], QStringLiteral("graph-interactive-card-mobile.png"))
                     .isEmpty());
}

} // namespace interactive_card_test
} // namespace tavrolo::graph
