/*
 * Covers the series list and its rows in the desktop and compact layouts: which details show at
 * which width, how edits travel up, and which widgets survive an update. A row reports a changed
 * series, the list turns that into a complete new list, and the fixture stores it and sets it as
 * the next input, all within the triggering call. Several tests therefore compare row pointers
 * before and after, since rows that were recreated would lose their open details and popovers.
 * Child rows take the same path through their parent row.
 */
#include "core/metric_query/queryable_metric_catalogue.h"
#include "runtime/service_registry.h"
#include "screens/common_components/graph/graph_metric_list/collapsible_section.h"
#include "screens/common_components/graph/graph_metric_list/graph_data_selector.h"
#include "screens/common_components/graph/graph_metric_list/graph_variable_list.h"
#include "screens/common_components/graph/graph_metric_list/graph_variable_selector_compact.h"
#include "support/scoped_time.h"
#include "support/themed_test.h"
#include "tests/screens/common_components/graph/metric_list_fixtures.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/size_reveal.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

namespace tavrolo::graph {
namespace {

// The colour 0xFF3366CC is compared literally in the compact card test, so change both together.
TavroloVariable rowSeries(const char *key, const char *metric = "", int position = 0)
{
    return listedSeries(key, metric, position, {0xFF3366CCU});
}

// Returns a copy of the catalogue entry for the heart rate zone composite. The search result is
// used directly, so the catalogue must contain that variable.
TavroloQuerableMetric rowHrZoneEntry()
{
    const auto &catalogue = metric_query::kQueryableMetrics().entries();
    return *std::find_if(catalogue.begin(), catalogue.end(), [](const auto &m) {
        return m.variable == QLatin1String(hrZoneAccumulationMetric);
    });
}

class GraphSeriesRowsTest : public tavrolo::testing::ThemedTest
{
protected:
    /// A list whose host stores every reported list and hands it back, as the editors do.
    std::unique_ptr<GraphVariableList> makeList(std::vector<TavroloVariable> variables)
    {
        m_variables = std::move(variables);
        auto list = std::make_unique<GraphVariableList>(
            GraphVariableListInputs{.variables = m_variables},
            GraphVariableListCallbacks{
                .onVariablesChanged =
                    [this](const std::vector<TavroloVariable> &next) {
                        // Reports are kept as a history while m_variables holds the latest list,
                        // so a test can check both how often something was reported and where it
                        // ended up.
                        m_reports.push_back(next);
                        m_variables = next;
                        m_list->setInputs({.variables = m_variables});
                    },
                .onMoveUp = [this](const TavroloVariable &v) { m_moved << v.key; },
                .onCopyVariable = [this](const TavroloVariable &v) { m_copied << v.key; },
                .onClearVariableTimeRange = [this](const QString &key) { m_cleared << key; }},
            m_registry);
        // The callback above uses m_list, so it has to be set before the first user action. The
        // caller owns the list; this pointer just observes it and stays usable after release()
        // hands the list to a window.
        m_list = list.get();
        return list;
    }

    runtime::ServiceRegistry m_registry;
    GraphVariableList *m_list = nullptr;
    std::vector<TavroloVariable> m_variables;
    std::vector<std::vector<TavroloVariable>> m_reports;
    QStringList m_moved;
    QStringList m_copied;
    QStringList m_cleared;
};

TEST_F(GraphSeriesRowsTest, DesktopRowShowsDetailsByWidthCrossingsAndKeepsTheUsersChoice)
{
    GraphDataSelector row({.variable = rowSeries("a", "training.distance")}, {}, m_registry);
    // Qt holds back the resize event of a hidden widget until it is shown, so the state is read
    // after show().
    row.resize(1199, 300);
    row.show();
    EXPECT_FALSE(row.detailsShown());
    row.resize(1200, 300);
    EXPECT_TRUE(row.detailsShown());
    row.resize(1300, 300);
    // The width decides when it crosses 1200 and not at every resize. From 1300 to 1250 nothing is
    // crossed, so the user's "Show less" holds; from 1100 back to 1300 the limit is crossed and
    // the details open again.
    row.toggleDetails(); // "Show less"
    EXPECT_FALSE(row.detailsShown());
    row.resize(1250, 300);
    EXPECT_FALSE(row.detailsShown());
    row.resize(1100, 300);
    row.resize(1300, 300);
    EXPECT_TRUE(row.detailsShown());
    EXPECT_TRUE(row.findChild<kit::SizeReveal *>(QStringLiteral("seriesDetails"))->isRevealed());
}

TEST_F(GraphSeriesRowsTest, HourAxisRowOffersFourCalculations)
{
    GraphDataSelectorInputs inputs{.variable = rowSeries("a")};
    // Hours on the x-axis narrow the calculations on offer to four, whatever the series itself
    // holds.
    inputs.graphConfiguration.xAxisType = XAxisType::Hour;
    GraphDataSelector row(inputs, {}, m_registry);
    EXPECT_EQ(row.availableCalculationTypes().size(), 4U);
    // Without a catalogue and without custom metrics there is nothing to choose.
    EXPECT_TRUE(row.metricChoices().empty());
}

TEST_F(GraphSeriesRowsTest, HeartRateZoneChoiceInTheSecondRowBecomesItsComposite)
{
    // The changed series sits in the middle, so the checks on "a" and "c" show that its neighbours
    // keep their places.
    auto list = makeList({rowSeries("a", "training.distance", 0),
                          rowSeries("b", "training.duration", 1),
                          rowSeries("c", "sleep.score", 2)});
    // A copy of the row pointers, to be compared after the update.
    const auto before = list->rows();
    before[1]->chooseMetric(rowHrZoneEntry());
    ASSERT_EQ(m_reports.size(), 1U);
    const auto &reported = m_reports.front();
    ASSERT_EQ(reported.size(), 3U);
    EXPECT_EQ(reported[0].key, u"a");
    EXPECT_EQ(reported[2].key, u"c");
    EXPECT_EQ(reported[1].key, u"b");
    // Choosing the composite replaces the content of the series but not its identity: key "b" and
    // position 1 stay, and five zone children are added.
    EXPECT_EQ(reported[1].position, 1);
    EXPECT_EQ(reported[1].metric, QLatin1String(hrZoneAccumulationMetric));
    EXPECT_EQ(reported[1].children.size(), 5U);
    const auto after = list->rows();
    // Rows are matched by key, so the unchanged key keeps the same widget even though the row now
    // has children.
    EXPECT_EQ(after, before);
    EXPECT_EQ(after[1]->childHeaderText(), u"Child metrics (5)");
    EXPECT_TRUE(after[1]->showsAddChildButton());
    EXPECT_EQ(after[1]->childRows().size(), 5U);
}

TEST_F(GraphSeriesRowsTest, ChildRowsReportThroughTheParent)
{
    auto list = makeList({rowSeries("a", "training.distance")});
    list->rows()[0]->chooseMetric(rowHrZoneEntry());
    auto children = list->rows()[0]->childRows();
    ASSERT_EQ(children.size(), 5U);
    // Child keys are built from the composite's name and a zone number that starts at 1, so index
    // 0 is zone 1.
    EXPECT_EQ(children[0]->inputs().variable.key, u"hr_zone_accumulation_zone_1");
    const auto firstChild = children[0];
    // The child has no host of its own. Its change is put into the parent's children, and the
    // parent is reported as part of the full list, which is why the result is read from
    // m_variables[0].children[1].
    children[1]->toggleOwnTimeRange();
    ASSERT_TRUE(m_variables[0].children[1].timeRange.has_value());
    // Changing one child must not recreate its sibling's row.
    EXPECT_EQ(list->rows()[0]->childRows()[0], firstChild);
    // Unlike a range, this composite accepts more children than it started with: five become six.
    list->rows()[0]->addChild();
    EXPECT_EQ(m_variables[0].children.size(), 6U);
    EXPECT_EQ(list->rows()[0]->childHeaderText(), u"Child metrics (6)");
}

TEST_F(GraphSeriesRowsTest, RangeWithTwoChildrenHasNoAddButton)
{
    auto range = rowSeries("r");
    // A range consists of a lower and an upper series, so with two children it is full and offers
    // no button for a third.
    range.type = GraphType::Range;
    range.children = {rowSeries("lo"), rowSeries("hi", "", 1)};
    GraphDataSelector row({.variable = range}, {}, m_registry);
    EXPECT_EQ(row.childHeaderText(), u"Range metrics (2)");
    EXPECT_FALSE(row.showsAddChildButton());
    EXPECT_EQ(row.childRows().size(), 2U);
    // The flag tells a child row that it is one end of a range and not a series in its own right.
    EXPECT_TRUE(row.childRows()[0]->inputs().isSubRangeVariable);
}

TEST_F(GraphSeriesRowsTest, OwnTimeRangeWithoutChartRangeIsTheLastThirtyDays)
{
    const auto now = common::DateTime::local(2024, 3, 1, 8, 0);
    // The default range ends at the current time, so the clock is pinned to make exact comparison
    // possible.
    tavrolo::testing::ScopedNow fixed(now);
    auto list = makeList({rowSeries("a", "training.distance")});
    list->rows()[0]->toggleOwnTimeRange();
    ASSERT_TRUE(m_variables[0].timeRange.has_value());
    EXPECT_EQ(*m_variables[0].timeRange->end, now);
    // 2,592,000 seconds is 30 times 86,400. The start is measured back from now as elapsed time,
    // so from 1 March 2024 at 08:00 it falls on 31 January.
    EXPECT_EQ(now.microsecondsSinceEpoch()
                  - m_variables[0].timeRange->start->microsecondsSinceEpoch(),
              2'592'000LL * 1'000'000LL);
    // With an own range the same button clears it through the host.
    list->rows()[0]->toggleOwnTimeRange();
    // Clearing is requested by key through its own callback, which this fixture records without
    // changing the series.
    EXPECT_EQ(m_cleared, QStringList{"a"});
}

TEST_F(GraphSeriesRowsTest, ListPicksCompactRowsBelowNineHundredAndKeepsRowsOnResize)
{
    auto list = makeList({rowSeries("a", "training.distance"), rowSeries("b")});
    EXPECT_EQ(list->layoutType(), VariableSelectorLayoutType::Desktop); // unbounded
    const auto rows = list->rows();
    // 899 is the widest compact width, and 900 is already desktop. The second series has no
    // metric, hence the title "Select metric" below.
    list->resize(899, 600);
    list->show();
    EXPECT_EQ(list->layoutType(), VariableSelectorLayoutType::Compact);
    ASSERT_NE(rows[1]->compactCard(), nullptr);
    EXPECT_EQ(rows[1]->compactCard()->title(), u"Select metric");
    list->resize(900, 600);
    EXPECT_EQ(list->layoutType(), VariableSelectorLayoutType::Desktop);
    // The card exists in the compact layout alone and is dropped on the way back, while the row
    // around it stays, so hold on to rows and not to cards across a width change.
    EXPECT_EQ(rows[1]->compactCard(), nullptr);
    EXPECT_EQ(list->rows(), rows);
}

TEST_F(GraphSeriesRowsTest, StackedBarCardTitleHasNoSwatch)
{
    auto stacked = rowSeries("s");
    stacked.type = GraphType::StackedBar;
    stacked.children = {rowSeries("x"), rowSeries("y", "", 1), rowSeries("z", "", 2)};
    // A row outside a list gets its layout from the inputs, not from its width.
    GraphDataSelector row(
        {.variable = stacked, .layoutType = VariableSelectorLayoutType::Compact}, {}, m_registry);
    ASSERT_NE(row.compactCard(), nullptr);
    EXPECT_EQ(row.compactCard()->title(), u"Stacked bar (3 child metrics)");
    // A composite has no single colour to show; its children have their own. For the same reason
    // Color is listed for the child below and not for the parent.
    EXPECT_FALSE(row.compactCard()->showsColorSwatch());
    EXPECT_EQ(row.compactCard()->shownSections(),
              (QStringList{"Visualization", "Y-Axis", "X-Axis", "Trends"}));
    // The parent's compact layout is passed on to its children, which show their own cards with
    // metric settings in place of axes and trends.
    const auto child = row.childRows()[0]->compactCard();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(
        child->shownSections(),
        (QStringList{
            "Display Name", "Metric", "Calculation Type", "Color", "Metric specific Settings"}));
}

TEST_F(GraphSeriesRowsTest, ReorderKeepsEachRowWithItsSeries)
{
    auto list = makeList({rowSeries("a"), rowSeries("b"), rowSeries("c")});
    const auto before = list->rows();
    // The new order is c, a, b. Matching by index would give each row another series; matching by
    // key gives old rows 2, 0, 1, and open details move with their series.
    list->setInputs({.variables = {rowSeries("c"), rowSeries("a"), rowSeries("b")}});
    const auto after = list->rows();
    ASSERT_EQ(after.size(), 3U);
    EXPECT_EQ(after[0], before[2]);
    EXPECT_EQ(after[1], before[0]);
    EXPECT_EQ(after[2], before[1]);
    EXPECT_EQ(after[0]->inputs().variable.key, u"c");
    // Each row also receives the rest of the list without itself: 3 - 1 = 2.
    EXPECT_EQ(after[0]->inputs().otherVariables.size(), 2U);
}

TEST_F(GraphSeriesRowsTest, CopyMoveAndRemoveButtonsReachTheHost)
{
    auto list = makeList({rowSeries("a"), rowSeries("b")});
    // Buttons are found by accessible name. isHidden() is true for those hidden explicitly, so the
    // check works although this list is never shown; isVisible() would reject them all.
    auto press = [](QWidget *row, const char *tooltip) {
        for (auto *button : row->findChildren<QAbstractButton *>()) {
            if (button->accessibleName() == QLatin1String(tooltip) && !button->isHidden()) {
                button->click();
                // Leaves right after the click, because the click may change the list and with it
                // the buttons being looped over.
                return;
            }
        }
        ADD_FAILURE() << "no button " << tooltip;
    };
    press(list->rows()[1], "Copy metric");
    press(list->rows()[1], "Move up");
    EXPECT_EQ(m_copied, QStringList{"b"});
    EXPECT_EQ(m_moved, QStringList{"b"});
    // Copy and move change nothing by themselves.
    EXPECT_TRUE(m_reports.empty());
    // Removal is different from copy and move: the list makes the change itself and reports what
    // is left, and the returned input reduces the rows to one.
    press(list->rows()[0], "Remove metric");
    ASSERT_EQ(m_reports.size(), 1U);
    ASSERT_EQ(m_reports[0].size(), 1U);
    EXPECT_EQ(m_reports[0][0].key, u"b");
    EXPECT_EQ(list->rows().size(), 1U);
}

TEST_F(GraphSeriesRowsTest, UseGlobalFiltersEmptiesTheSeriesFiltersAndClosesThePopover)
{
    QWidget window;
    window.resize(1400, 800);
    auto *column = new QVBoxLayout(&window);
    auto list = makeList({rowSeries("a", "training.distance")});
    m_list->setParent(&window);
    column->addWidget(m_list);
    window.show();
    auto filtered = m_variables;
    // Even a filter with nothing filled in counts as an own filter, so the active button appears.
    filtered[0].filters = {widget_spec::TavroloFilter::empty()};
    m_variables = filtered;
    // The change comes from the host's side here, through new inputs, and so adds nothing to
    // m_reports.
    m_list->setInputs({.variables = m_variables});
    auto *open = m_list->findChild<QAbstractButton *>(QStringLiteral("ownFiltersActive"));
    ASSERT_NE(open, nullptr);
    open->click();
    auto *host = kit::OverlayHost::of(&window);
    EXPECT_EQ(host->surfaceCount(), 1);
    auto *useGlobal = host->findChild<QAbstractButton *>(QStringLiteral("useGlobalFilters"));
    ASSERT_NE(useGlobal, nullptr);
    useGlobal->click();
    // The popover needs some time to close, so the surface count is read after running for a
    // while. The report itself does not depend on this.
    tavrolo::testing::runFor(50);
    ASSERT_FALSE(m_reports.empty());
    EXPECT_TRUE(m_reports.back()[0].filters.empty());
    EXPECT_EQ(host->surfaceCount(), 0);
    (void)list.release(); // owned by the window now
}

TEST_F(GraphSeriesRowsTest, TrendsPopoverTogglesAnOverlayAndCountsIt)
{
    QWidget window;
    window.resize(1400, 800);
    auto *column = new QVBoxLayout(&window);
    auto list = makeList({rowSeries("a", "training.distance")});
    column->addWidget(list.release());
    window.show();
    auto *trends = m_list->findChild<QAbstractButton *>(QStringLiteral("trendsButton"));
    ASSERT_NE(trends, nullptr);
    EXPECT_EQ(trends->text(), u"Trends");
    trends->click();
    auto *host = kit::OverlayHost::of(&window);
    // The boxes are searched under the overlay host, not under the row, because the popover lives
    // there.
    const auto boxes = host->findChildren<kit::TavroloCheckbox *>();
    ASSERT_EQ(boxes.size(), 3);
    boxes[1]->box()->toggle(); // "Show moving average"
    ASSERT_EQ(m_reports.size(), 1U);
    EXPECT_TRUE(m_variables[0].showMovingAverage);
    // The same box is read after the list has been updated: the open popover must stay and show
    // the new value instead of being rebuilt under the user's hand.
    EXPECT_TRUE(boxes[1]->value());
    // The button counts the active overlays and leaves the number out when there are none.
    EXPECT_EQ(trends->text(), u"Trends (1)");
}

TEST_F(GraphSeriesRowsTest, CompactCardKeepsTheColourWhenAMetricIsChosen)
{
    const auto now = common::DateTime::local(2024, 3, 1, 8, 0);
    tavrolo::testing::ScopedNow fixed(now);
    auto list = makeList({rowSeries("a", "training.distance")});
    // 700 lies between the phone limit of 600 and the desktop limit of 900, so the row has a
    // compact card.
    list->resize(700, 600);
    list->show();
    auto *card = list->rows()[0]->compactCard();
    ASSERT_NE(card, nullptr);
    card->chooseMetric(customMetricEntry(QStringLiteral("sleep.score")));
    EXPECT_EQ(m_variables[0].metric, u"sleep.score");
    // The new metric comes with an entry of its own, yet the colour the user sees for this series
    // must not jump.
    EXPECT_EQ(m_variables[0].color.argb, 0xFF3366CCU);
    card->useOwnTimeRange();
    ASSERT_TRUE(m_variables[0].timeRange.has_value());
    EXPECT_EQ(*m_variables[0].timeRange->end, now);
    // Two edits have gone through the host and back, and the card is still the same widget.
    EXPECT_EQ(list->rows()[0]->compactCard(), card);
}

TEST_F(GraphSeriesRowsTest, CollapsibleSectionTurnsItsIndicatorWithTheOwnersFlag)
{
    bool expanded = false;
    // The callback needs the section, but it is handed over while the section is being built. It
    // captures this variable by reference, and the variable is filled before the first tap.
    CollapsibleSection *section = nullptr;
    auto owner = std::make_unique<CollapsibleSection>(
        CollapsibleSectionOptions{.title = QStringLiteral("Trends"),
                                  .children = {new QLabel(QStringLiteral("Show average"))},
                                  .isExpanded = false,
                                  .onToggle = [&] {
                                      // The section does not flip itself: a tap asks the owner,
                                      // and the owner answers with setExpanded. Without that call
                                      // a tap would leave it closed.
                                      expanded = !expanded;
                                      section->setExpanded(expanded);
                                  }});
    section = owner.get();
    EXPECT_FALSE(section->body()->isRevealed());
    EXPECT_DOUBLE_EQ(section->indicatorTurns(), 0.0);
    section->tapHeader();
    EXPECT_TRUE(expanded);
    // The revealed flag changes at once, whereas the indicator and the body's progress move over
    // time and are checked after the run. A fully open section has its indicator turned by half a
    // circle, 0.5.
    EXPECT_TRUE(section->body()->isRevealed());
    tavrolo::testing::runFor(400);
    EXPECT_DOUBLE_EQ(section->indicatorTurns(), 0.5);
    EXPECT_DOUBLE_EQ(section->body()->progress(), 1.0);
}

} // namespace
} // namespace tavrolo::graph
