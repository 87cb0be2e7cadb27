/*
 * Exercises the phone editing sheet of a chart series in two settings: standing alone, and opened
 * from a row of a series list. The first fixture builds the sheet from plain inputs and keeps what
 * its callbacks report without handing anything back, so a later read of series() shows what the
 * sheet remembers by itself. The second fixture puts a list in a window and returns every reported
 * list as new input, closing the loop from an edit to the row that displays it. Edits are followed
 * by settling the events before controls are looked up again, because the sheet rebuilds its
 * content and earlier pointers may be stale.
 */
#include "core/metric_query/queryable_metric_catalogue.h"
#include "runtime/service_registry.h"
#include "screens/common_components/graph/graph_metric_list/edit_metric_sheet.h"
#include "screens/common_components/graph/graph_metric_list/graph_data_selector.h"
#include "screens/common_components/graph/graph_metric_list/graph_data_selector_mobile.h"
#include "screens/common_components/graph/graph_metric_list/graph_variable_list.h"
#include "screens/common_components/graph/graph_metric_list/metric_color_swatches.h"
#include "screens/common_components/metric_picker/graph_limit_editor_mobile.h"
#include "support/event_turns.h"
#include "support/themed_test.h"
#include "tests/screens/common_components/graph/metric_list_fixtures.h"
#include "ui_kit/kit/choice/dropdown_button_base.h"
#include "ui_kit/kit/choice/hsv_color_picker.h"
#include "ui_kit/kit/choice/segmented_control_base.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/form/form_row.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::graph {
namespace {

using metric_query::MetricKind;
using widget_spec::CoordinatesType;

// The fixed colour 0xFF123456 matters to the swatch tests: it is not one of the palette's own, so
// the sheet shows it as an extra swatch in front. Position defaults to 0, so lists with several
// series must pass distinct positions themselves.
TavroloVariable mobileSeries(const char *key, const char *metric, int position = 0)
{
    return listedSeries(key, metric, position, {0xFF123456U});
}

// Reports and counters pile up over the whole test, even when a second sheet is built, so a test
// that builds several sheets should look at the last report and not at the count. The registry is
// declared before the sheet and is therefore destroyed after it.
class GraphMobileSheetTest : public tavrolo::testing::ThemedTest
{
protected:
    /// A sheet whose reports are kept, as the row keeps them.
    EditMetricSheet &makeSheet(TavroloVariable series,
                               CoordinatesType coordinates = CoordinatesType::Box,
                               bool child = false,
                               std::vector<TavroloQuerableMetric> available = {})
    {
        // Assigning here destroys the sheet of an earlier call, so references and child pointers
        // taken from it end with the next makeSheet. The callbacks record and do nothing else: the
        // sheet has to carry its own edits forward.
        m_sheet = std::make_unique<EditMetricSheet>(
            EditMetricSheetInputs{.series = std::move(series),
                                  .availableMetrics = std::move(available),
                                  .calculationTypes = everyCalculation,
                                  .coordinatesType = coordinates,
                                  .isChild = child},
            EditMetricSheetCallbacks{
                .onChanged = [this](const TavroloVariable &next) { m_reports.push_back(next); },
                .onRemove = [this] { ++m_removes; },
                .onClearTimeRange = [this] { ++m_clears; }},
            m_registry);
        return *m_sheet;
    }

    template<typename T>
    T *find(const char *name) const
    {
        // The lookup matches both object name and type, and gives null when either differs. Tests
        // use that twice over: null proves a part is absent, and the type tells apart two controls
        // that share one name, such as segments and a dropdown.
        return m_sheet->findChild<T *>(QString::fromLatin1(name));
    }

    runtime::ServiceRegistry m_registry;
    std::unique_ptr<EditMetricSheet> m_sheet;
    std::vector<TavroloVariable> m_reports;
    int m_removes = 0;
    int m_clears = 0;
};

TEST_F(GraphMobileSheetTest, RunningTotalFollowsTheSumSegment)
{
    auto series = mobileSeries("d", "training.distance");
    // Cumulative has no segment of its own. It is presented as Sum plus a ticked running-total
    // row, so one stored value drives two controls.
    series.calculationType = CalculationType::Cumulative;
    makeSheet(series,
              CoordinatesType::Box,
              false,
              {sheetEntry("training.distance", MetricKind::Measure)});
    auto *segments = find<kit::SegmentedControlBase>("metric_sheet_calculate");
    ASSERT_NE(segments, nullptr);
    EXPECT_EQ(segments->labels(), (QStringList{"Avg", "Min", "Max", "Sum"}));
    // Index 3 is Sum in Avg, Min, Max, Sum, although the series holds Cumulative.
    EXPECT_EQ(segments->selectedIndex(), 3);
    auto *running = find<kit::FormRow>("metric_sheet_running_total");
    ASSERT_NE(running, nullptr);
    EXPECT_TRUE(running->checkboxControl()->value());
    // Unticking turns Cumulative into plain Sum. The report arrives during the tap, before any
    // events are processed, which is why it can be checked at once.
    running->tap();
    ASSERT_EQ(m_reports.size(), 1u);
    EXPECT_EQ(m_reports.back().calculationType, CalculationType::Sum);
    tavrolo::testing::settleEvents();
    // Rebuilt from the new series: the box is no longer ticked; ticking brings cumulative back.
    running = find<kit::FormRow>("metric_sheet_running_total");
    EXPECT_FALSE(running->checkboxControl()->value());
    // This second tap works from the sheet's own Sum series, since the fixture did not hand the
    // first report back. Sum with the box ticked becomes Cumulative again.
    running->tap();
    EXPECT_EQ(m_reports.back().calculationType, CalculationType::Cumulative);
}

TEST_F(GraphMobileSheetTest, CountOnlyMetricOffersAvgAloneInADropdown)
{
    auto sport = mobileSeries("s", "training.sport");
    sport.calculationType = CalculationType::Average;
    // The metric's kind comes from the entry passed as available: Dimension leaves Avg as the one
    // calculation, while Measure in the test above gives four. With a single choice the control
    // under the same name is a dropdown, not segments.
    makeSheet(
        sport, CoordinatesType::Box, false, {sheetEntry("training.sport", MetricKind::Dimension)});
    auto *dropdown = find<kit::DropdownButtonBase>("metric_sheet_calculate");
    ASSERT_NE(dropdown, nullptr);
    EXPECT_EQ(dropdown->itemLabels(), QStringList{QStringLiteral("Avg")});
}

// Checks which parts a fresh sheet shows, by label text. Hidden labels matter as much as shown
// ones: a composite parent leaves metric, calculation and colour to its children, and a child
// leaves style and axis to its parent.
TEST_F(GraphMobileSheetTest, ChartAndSeriesDecideTheSheetsParts)
{
    struct Case
    {
        const char *name;
        TavroloVariable series;
        CoordinatesType coordinates;
        bool child;
        QStringList shown;
        QStringList hidden;
    };

    // An empty metric together with children and a stacked type makes this series the composite
    // parent of the second case.
    auto stacked = mobileSeries("p", "");
    stacked.type = GraphType::StackedBar;
    stacked.children = {mobileSeries("c1", "training.hr_zone_1")};
    // The cases vary chart coordinates, series shape and the child flag. Polar removes the axis
    // and style parts from an ordinary series but keeps its moving average, so the trends part is
    // reduced and not dropped.
    const std::vector<Case> cases{
        {"polar chart",
         mobileSeries("a", "sleep.hr_average"),
         CoordinatesType::Polar,
         false,
         {"Calculate", "Show moving average", "Extra visualizations", "Metric specific Settings"},
         {"Style", "Axis", "Color", "X-axis side", "Show average", "Show linear trendline"}},
        {"composite parent",
         stacked,
         CoordinatesType::Box,
         false,
         {"Style", "Axis", "X-axis side"},
         {"Choose a metric", "Calculate", "Color", "Metric specific Settings", "Display name"}},
        {"child of a composite",
         mobileSeries("c", "training.hr_zone_1"),
         CoordinatesType::Box,
         true,
         {"Hr zone 1", "Calculate", "Color", "Metric specific Settings"},
         {"Style", "Axis", "Trends", "Extra visualizations", "Advanced"}},
    };
    // Each pass replaces the sheet, and the trace adds the case name to a failure, which would
    // otherwise show just the label.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList labels = makeSheet(c.series, c.coordinates, c.child).shownLabels();
        for (const QString &label : c.shown)
            EXPECT_TRUE(labels.contains(label)) << label.toStdString();
        for (const QString &label : c.hidden)
            EXPECT_FALSE(labels.contains(label)) << label.toStdString();
    }
}

TEST_F(GraphMobileSheetTest, SwatchesSelectByColourAndATapRecolours)
{
    struct Case
    {
        std::uint32_t color;
        int swatches;
        int selected;
    };

    // The first colour is outside the palette, so it gets a swatch of its own: 7 in total, with
    // index 0 selected. The second has alpha 0x80 and is still expected to select index 4 among
    // the usual 6, with no swatch added for it.
    for (const Case c : {Case{0xFF123456U, 7, 0}, Case{0x803B82F6U, 6, 4}}) {
        auto series = mobileSeries("a", "sleep.hr_average");
        series.color = {c.color};
        makeSheet(series);
        const auto swatches =
            m_sheet->findChildren<QAbstractButton *>(QStringLiteral("colorSwatch"));
        // The count has to hold before the loop, because the comparison runs over the swatches
        // found and a short list would skip the expected one.
        ASSERT_EQ(swatches.size(), c.swatches);
        for (int i = 0; i < swatches.size(); ++i)
            EXPECT_EQ(swatches[i]->isChecked(), i == c.selected) << i;
        // The button for more colours has another object name, so it is not part of the counts
        // above.
        EXPECT_NE(find<QAbstractButton>("moreColorsSwatch"), nullptr);
    }
    // The sheet left over from the loop is the second case, which has no extra leading swatch, so
    // index 0 is the palette's first colour, the red 0xFFEF4444. With a series colour outside the
    // palette the same red sits at index 1.
    find<MetricColorSwatches>("metricColorSwatches")->tap(0);
    ASSERT_FALSE(m_reports.empty());
    EXPECT_EQ(m_reports.back().color, ArgbColor{0xFFEF4444U});
}

TEST_F(GraphMobileSheetTest, LimitEditorLivesWhileItsSectionIsOpenAndKeepsItsOpenEntry)
{
    makeSheet(mobileSeries("a", "sleep.hr_average"));
    // The section starts closed, and its editor does not exist until the section is opened.
    // Closing it again at the end removes the editor.
    EXPECT_EQ(find<metric_picker::GraphLimitEditorMobile>("graphLimitEditorMobile"), nullptr);
    m_sheet->toggleSection(EditMetricSheet::Section::ExtraVisualizations);
    auto *editor = find<metric_picker::GraphLimitEditorMobile>("graphLimitEditorMobile");
    ASSERT_NE(editor, nullptr);
    // A limit is entered as text and then added, as in the editor's own form. Settling after each
    // one lets the sheet rebuild before the next value goes into the same editor, whose pointer is
    // kept throughout.
    for (const char *value : {"150", "90"}) {
        editor->controller()->list().setNewValueText(QString::fromLatin1(value));
        editor->controller()->list().addLimit();
        tavrolo::testing::settleEvents();
    }
    const auto &limits = m_sheet->series().limits;
    ASSERT_EQ(limits.size(), 2u);
    // Limits stay in the order they were added: 150 comes first although 90 is smaller.
    EXPECT_EQ(limits[0].value, 150.0);
    EXPECT_EQ(limits[1].color, ArgbColor{0xFF448AFFU});
    // The id is copied, not referenced, because the change below gives the sheet a new state of
    // its limits.
    const QString first = limits[0].id;
    // The first limit is opened while the second is changed. If the rebuild made a new editor or
    // reset it, the open entry would be lost and the checks below would fail.
    editor->controller()->toggleOpen(first);
    editor->controller()->changeType(limits[1].id, widget_spec::LimitType::MoreThan);
    tavrolo::testing::settleEvents();
    // The sheet rebuilt around the same editor: its open entry is still the first limit.
    EXPECT_EQ(find<metric_picker::GraphLimitEditorMobile>("graphLimitEditorMobile"), editor);
    EXPECT_EQ(editor->controller()->openId(), first);
    EXPECT_EQ(m_sheet->series().limits[1].type, widget_spec::LimitType::MoreThan);
    m_sheet->toggleSection(EditMetricSheet::Section::ExtraVisualizations);
    EXPECT_EQ(find<metric_picker::GraphLimitEditorMobile>("graphLimitEditorMobile"), nullptr);
}

TEST_F(GraphMobileSheetTest, OwnTimeRangeAndFiltersComeAndGo)
{
    // Two filters are set from the start so that the chips exist before the time range part; they
    // must survive setting and clearing the range.
    auto series = mobileSeries("a", "sleep.hr_average");
    series.filters = {widget_spec::TavroloFilter{.metric = QStringLiteral("sleep.score")},
                      widget_spec::TavroloFilter{.metric = QStringLiteral("sleep.hrv")}};
    makeSheet(series);
    EXPECT_TRUE(m_sheet->shownLabels().contains(QStringLiteral("Use metric specific time")));
    // Taking an own range stores one of type Custom and changes the section's label, so the label
    // tells the user which state applies.
    m_sheet->useOwnTimeRange();
    tavrolo::testing::settleEvents();
    ASSERT_TRUE(m_sheet->series().timeRange.has_value());
    EXPECT_EQ(m_sheet->series().timeRange->type,
              std::optional(widget_spec::TavroloTimeRangeQuickSelection::Custom));
    EXPECT_TRUE(m_sheet->shownLabels().contains(QStringLiteral("Metric specific time range")));
    m_sheet->clearOwnTimeRange();
    tavrolo::testing::settleEvents();
    // Clearing has a callback of its own, separate from onChanged. The sheet also drops the range
    // from its own copy, so it shows the right state without waiting for the host.
    EXPECT_EQ(m_clears, 1);
    EXPECT_FALSE(m_sheet->series().timeRange.has_value());
    EXPECT_TRUE(m_sheet->shownLabels().contains(QStringLiteral("Use metric specific time")));

    EXPECT_NE(find<QWidget>("metricSheetFilterChips"), nullptr);
    // Using the global filters means that the series' own filter list becomes empty; the chips
    // disappear with it.
    m_sheet->useGlobalFilters();
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(m_sheet->series().filters.empty());
    EXPECT_EQ(find<QWidget>("metricSheetFilterChips"), nullptr);
}

TEST_F(GraphMobileSheetTest, ChoosingTheCompositeMetricReplacesTheSeriesUnderItsKey)
{
    // Position 2 is not the default, so a replacement that built a new series and forgot the old
    // position would show up as 0.
    makeSheet(mobileSeries("k", "sleep.hr_average", 2));
    const auto &catalogue = metric_query::kQueryableMetrics().entries();
    // Takes the first composite entry, whichever it is. The test relies on the kind alone and on
    // the catalogue having at least one such entry.
    const auto composite = std::find_if(catalogue.begin(), catalogue.end(), [](const auto &m) {
        return m.kind == MetricKind::Composite;
    });
    ASSERT_NE(composite, catalogue.end());
    m_sheet->chooseMetric(*composite);
    tavrolo::testing::settleEvents();
    const TavroloVariable &now = m_sheet->series();
    // Key and position survive because the host finds the series by its key and orders it by
    // position; the rest is replaced by the composite, which has no calculation of its own to
    // show.
    EXPECT_EQ(now.key, QStringLiteral("k"));
    EXPECT_EQ(now.position, 2);
    EXPECT_TRUE(now.isComposite());
    EXPECT_FALSE(m_sheet->shownLabels().contains(QStringLiteral("Calculate")));
}

TEST_F(GraphMobileSheetTest, MoreStylesTurnsTheSegmentsIntoTheDropdown)
{
    auto bar = mobileSeries("b", "sleep.score");
    // Bar is among the three short choices, so the sheet can start with segments. Area, used
    // further down, is not, and has to start as the dropdown or its style could not be shown.
    bar.type = GraphType::Bar;
    makeSheet(bar);
    auto *style = find<kit::SegmentedControlBase>("metricSheetStyle");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->labels(), (QStringList{"Line", "Bar", "Dots"}));
    m_sheet->showMoreStyles();
    tavrolo::testing::settleEvents();
    auto *dropdown = find<kit::DropdownButtonBase>("metricSheetStyle");
    ASSERT_NE(dropdown, nullptr);
    // The dropdown takes over the segments' object name and offers 10 styles instead of 3.
    EXPECT_EQ(dropdown->itemLabels().size(), 10);
    auto area = mobileSeries("a", "sleep.score");
    area.type = GraphType::Area;
    makeSheet(area);
    EXPECT_NE(find<kit::DropdownButtonBase>("metricSheetStyle"), nullptr);
}

TEST_F(GraphMobileSheetTest, MoreColorsSavesThePickedColourAndCancelSavesNothing)
{
    QWidget window;
    window.resize(390, 800);
    window.show();
    tavrolo::testing::settleEvents();
    auto *host = kit::OverlayHost::of(&window);
    std::vector<ArgbColor> picks;
    // Cancel goes first on purpose: picks must still be empty after it, and the single entry
    // expected after confirm then comes from the second round alone.
    for (const char *action : {"dialog-cancel", "dialog-confirm"}) {
        pickMoreColors(&window, ArgbColor{0xFF123456U}, [&](ArgbColor c) { picks.push_back(c); });
        tavrolo::testing::settleEvents();
        auto *picker = host->findChild<kit::HsvColorPicker *>();
        ASSERT_NE(picker, nullptr);
        // The point is in the picker's own coordinates. The click moves the colour away from the
        // starting one, so the cancel round discards a real change.
        QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, QPoint(150, 60));
        // Read before the button is clicked, because the picker is gone once the dialog has
        // closed.
        const ArgbColor picked = picker->color();
        host->findChild<QAbstractButton *>(QString::fromLatin1(action))->click();
        tavrolo::testing::settleEvents();
        EXPECT_EQ(host->findChild<kit::HsvColorPicker *>(), nullptr);
        if (QString::fromLatin1(action) == "dialog-confirm") {
            ASSERT_EQ(picks.size(), 1u);
            EXPECT_EQ(picks[0], picked);
            // Guards the click itself: if it had missed, the starting colour would be returned and
            // the equality above would still hold.
            EXPECT_NE(picks[0], ArgbColor{0xFF123456U});
        } else {
            EXPECT_TRUE(picks.empty());
        }
    }
}

/// A series list in a phone-size window whose host stores each report and hands it back.
class GraphMobileListTest : public GraphMobileSheetTest
{
protected:
    // May be called again within a test: the old window goes together with its list, and m_list is
    // set to the new one. Recorded reports in m_lists are not cleared.
    void open(std::vector<TavroloVariable> variables, int width)
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(width, 800);
        auto *column = new QVBoxLayout(m_window.get());
        column->setContentsMargins(0, 0, 0, 0);
        m_variables = std::move(variables);
        m_list = new GraphVariableList({.variables = m_variables},
                                       {.onVariablesChanged =
                                            [this](const std::vector<TavroloVariable> &next) {
                                                // The host runs inside the list's own callback and
                                                // gives it new inputs before returning, so rows are
                                                // updated by the time a test's tap or click comes
                                                // back.
                                                m_lists.push_back(next);
                                                m_variables = next;
                                                m_list->setInputs({.variables = m_variables});
                                            }},
                                       m_registry);
        // With no margins and a fixed width, the list is exactly as wide as the test asks, which
        // is what the layout choice depends on.
        m_list->setFixedWidth(width);
        column->addWidget(m_list);
        column->addStretch(1);
        m_window->show();
        tavrolo::testing::settleEvents();
    }

    GraphDataSelectorMobileLayout *row(int index) const
    {
        // Null means that the row is not in its narrow layout. The index is not checked, so it
        // must be below the number of rows.
        return m_list->rows()[static_cast<std::size_t>(index)]->mobileRow();
    }

    std::unique_ptr<QWidget> m_window;
    // Owned by the window through the layout, so this pointer is valid until the next open.
    GraphVariableList *m_list = nullptr;
    std::vector<TavroloVariable> m_variables;
    std::vector<std::vector<TavroloVariable>> m_lists;
};

TEST_F(GraphMobileListTest, ListsNarrowerThan600UseTheNarrowRows)
{
    // The limit is exclusive: 600 still gets the wider rows, and 599 is the first width with
    // narrow ones.
    open({mobileSeries("a", "sleep.hr_average")}, 600);
    EXPECT_EQ(row(0), nullptr);
    open({mobileSeries("a", "sleep.hr_average")}, 599);
    ASSERT_NE(row(0), nullptr);
    // Positions are stored from 0 and shown from 1, so position 0 reads "1".
    EXPECT_EQ(row(0)->findChild<QLabel *>(QStringLiteral("seriesPosition"))->text(),
              QStringLiteral("1"));
    EXPECT_EQ(row(0)->title(), QStringLiteral("HR average"));
}

TEST_F(GraphMobileListTest, EditMetricOpensTheSheetAndEachChangeReachesTheList)
{
    // The second row is edited, so a report that touched the wrong series would be noticed.
    open({mobileSeries("a", "sleep.hr_average"), mobileSeries("b", "sleep.score", 1)}, 599);
    row(1)->findChild<kit::TavroloIconButton *>(QStringLiteral("editMetric"))->click();
    tavrolo::testing::settleEvents();
    auto *host = kit::OverlayHost::of(m_window.get());
    auto *sheet = host->findChild<QWidget *>(QStringLiteral("sheet-page"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(host->findChild<QLabel *>(QStringLiteral("sheet-page-title"))->text(),
              QStringLiteral("Edit metric"));
    // The sheet takes 85 percent of its host's height, for example 680 of 800, with one pixel
    // allowed for rounding.
    EXPECT_NEAR(sheet->height(), 0.85 * host->height(), 1.0);
    EditMetricSheet *content = row(1)->editSheet();
    ASSERT_NE(content, nullptr);
    // The series' own colour leads the swatches; the next one is the palette's red.
    content->findChild<MetricColorSwatches *>()->tap(1);
    ASSERT_EQ(m_lists.size(), 1u);
    EXPECT_EQ(m_lists.back()[1].color, ArgbColor{0xFFEF4444U});
    // The row shows the new colour while the sheet is still open, since the host has already
    // returned the changed list.
    EXPECT_EQ(row(1)->shownSeries().color, ArgbColor{0xFFEF4444U});
    // "Done" only closes: the change stays.
    host->findChild<QAbstractButton *>(QStringLiteral("editMetricDone"))->click();
    tavrolo::testing::settleEvents();
    EXPECT_EQ(host->findChild<QWidget *>(QStringLiteral("sheet-page")), nullptr);
    EXPECT_EQ(m_variables[1].color, ArgbColor{0xFFEF4444U});
}

TEST_F(GraphMobileListTest, RemoveButtonsRemoveAtOnce)
{
    open({mobileSeries("a", "sleep.hr_average"), mobileSeries("b", "sleep.score", 1)}, 400);
    // No confirmation comes in between: the report and the shortened list are there when the click
    // returns.
    row(0)->findChild<kit::TavroloIconButton *>(QStringLiteral("removeVariable"))->click();
    ASSERT_EQ(m_lists.size(), 1u);
    ASSERT_EQ(m_variables.size(), 1u);
    EXPECT_EQ(m_variables[0].key, QStringLiteral("b"));
    tavrolo::testing::settleEvents();
    // After the first removal "b" has moved up to row 0, so this opens the sheet of the last
    // remaining series.
    row(0)->openEditSheet();
    tavrolo::testing::settleEvents();
    // Removes the very row that opened the sheet. The sheet must close with it, or it would be
    // left editing a series that no longer exists.
    row(0)->editSheet()->removeMetric();
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(m_variables.empty());
    EXPECT_EQ(
        kit::OverlayHost::of(m_window.get())->findChild<QWidget *>(QStringLiteral("sheet-page")),
        nullptr);
}

} // namespace
} // namespace tavrolo::graph
