/*
 * Drives the graph editor through a small host that stores each reported change, hands it back to
 * the editor and to the graph controller found in the service registry, and fetches after a 200 ms
 * pause. The widget tests build a definition with viewSpec, operate a control or the editor's
 * controller, and read the result from the host's spec. Time is a fixed clock moved by hand and
 * queries are answered by a fake engine, so a test can count fetches without waiting. The
 * definition's id links host, editor and registered controller. The closing tests call the label,
 * range and choice rules directly, with no window.
 */
#include "common_components/widget_controllers/widget_controller_registry.h"
#include "fake_metric_query.h"
#include "runtime/debouncer.h"
#include "screens/common_components/filter_editor/note_widget_controller.h"
#include "screens/common_components/filter_editor/widget_header_editor.h"
#include "screens/common_components/graph/graph_editor/graph_editor_axis_card.h"
#include "screens/common_components/graph/graph_editor/graph_editor_display_column.h"
#include "screens/common_components/graph/graph_editor/graph_editor_display_options.h"
#include "screens/common_components/graph/graph_editor/graph_widget_editor.h"
#include "screens/common_components/graph/graph_metric_list/graph_variable_list.h"
#include "screens/common_components/graph/graph_with_data_query_controller.h"
#include "support/await_task.h"
#include "support/scoped_time.h"
#include "support/themed_test.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/choice/tavrolo_segmented_control.h"
#include "ui_kit/kit/form/form_row.h"
#include "ui_kit/kit/input/tavrolo_text_field_with_save.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace tavrolo::graph {
namespace editor_view_test {

using widget_spec::GraphType;
using widget_spec::TavroloVariable;
using widget_spec::TavroloWidgetSpecV2;
using widget_spec::XAxisType;

// Puts each key into both the query and the chart, which is what ties a metric to its drawing
// type. For example, "hr" becomes metric "sleep.hr" with the name "HR"; tests that look for a
// label need the upper-case form. The id is the same for each definition built here, so hosts
// sharing a registry also share the controller entry.
TavroloWidgetSpecV2 viewSpec(std::vector<std::pair<QString, GraphType>> series,
                             XAxisType axis = XAxisType::Week)
{
    widget_spec::MetricsQueryData query;
    widget_spec::ChartPresentation chart;
    chart.xAxisType = axis;
    int position = 0;
    for (const auto &[key, type] : series) {
        query.metrics.push_back({.key = key, .metric = "sleep." + key, .name = key.toUpper()});
        // Positions count up from 0 in the order given, so the list's order is the order of the
        // series.
        chart.series.push_back({.key = key, .graphType = type, .position = position++});
    }
    return TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("editor-view"),
                                           .title = QStringLiteral("Sleep"),
                                           .data = query,
                                           .presentation = chart});
}

/// Plays the add and edit dialog's part: keeps the widget definition, hands every change to the
/// editor and to the widget's graph controller without fetching, and fetches 200 ms after the
/// last change.
class EditorHost
{
public:
    // The editor is created in the body, not in the initialiser list, because it is declared
    // before m_spec, m_registry and m_fetch and its callback uses all three. It is given m_spec,
    // as the spec parameter has been moved from. The callback holds this, so a host has to stay
    // where it was built.
    EditorHost(TavroloWidgetSpecV2 spec,
               runtime::ServiceRegistry &registry,
               GraphWidgetEditor::Options options = {})
        : m_spec(std::move(spec))
        , m_registry(registry)
        , m_fetch(std::chrono::milliseconds(200), runtime::Clock::shared())
    {
        editor = std::make_unique<GraphWidgetEditor>(
            m_spec, [this](const TavroloWidgetSpecV2 &next) { changed(next); }, options, registry);
    }

    [[nodiscard]] const TavroloWidgetSpecV2 &spec() const { return m_spec; }

    // The definitions reported so far, oldest first; an empty list shows that a control changed
    // nothing stored.
    std::vector<TavroloWidgetSpecV2> emitted;
    std::unique_ptr<GraphWidgetEditor> editor;

private:
    // Runs inside the editor's report of a change. The definition is stored first, then given back
    // to the editor, then to the controller, so after a control is operated a test can read the
    // new state from all three at once.
    void changed(const TavroloWidgetSpecV2 &next)
    {
        m_spec = next;
        emitted.push_back(next);
        editor->setSpec(next);
        // Looked up by id at each change, which requires a graph controller to be registered under
        // that id by the time the first change arrives. Building the editor ensures this, even
        // where a test registers none itself.
        const auto controller =
            widget_controllers::getWidgetController<GraphWithDataQueryController>(next.id(),
                                                                                  m_registry);
        // Waits for the update to finish, so that the controller's spec already equals the host's
        // when the change returns. With refetch off, the query is left to the debouncer.
        testing::awaitTask(controller->updateWidget(next, {.refetch = false}));
        // A new run replaces the waiting one: changes at 0 ms and 150 ms lead to a single fetch at
        // 350 ms. The lambda holds the controller by shared pointer, so it is still alive when the
        // wait ends.
        m_fetch.run([controller] { testing::awaitTask(controller->fetchData()); });
    }

    TavroloWidgetSpecV2 m_spec;
    runtime::ServiceRegistry &m_registry;
    // Measures its wait on the shared clock, which the fixture's m_now holds and advances.
    runtime::Debouncer m_fetch;
};

// Gives each test a held clock, an empty registry and a fresh fake engine. A test that needs to
// count queries calls registerController before it builds its host, so that the editor picks up
// the controller wired to this engine.
class GraphEditorViewTest : public tavrolo::testing::ThemedTest
{
protected:
    /// The widget's graph controller over the fake engine, registered as the dashboard would.
    std::shared_ptr<GraphWithDataQueryController>
    registerController(const TavroloWidgetSpecV2 &spec)
    {
        return widget_controllers::getOrCreateWidgetController<GraphWithDataQueryController>(
            spec.id(),
            [&spec, this] {
                return std::make_shared<GraphWithDataQueryController>(
                    spec,
                    m_registry,
                    GraphQueryServices{
                        .query =
                            [engine = m_engine](metric_query::MetricQueryParameters p) {
                                // The engine is captured by shared pointer, so the calls recorded
                                // here are the ones a test reads from m_engine, and the engine
                                // lives as long as the controller that queries it.
                                return testing::answerFakeMetricQuery(engine, std::move(p));
                            },
                        .processSeries = {}});
            },
            m_registry);
    }

    // Declared first, so the clock is held before the registry and engine are made and released
    // after they are gone. It stands 48 hours after the engine's first day.
    testing::ScopedNow m_now{testing::FakeMetricQueryEngine{}.firstDay.add(std::chrono::hours(48))};
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<testing::FakeMetricQueryEngine> m_engine =
        std::make_shared<testing::FakeMetricQueryEngine>();
};

// The first change comes at 0 ms and the second at 150 ms. At 300 ms only 150 ms have passed since
// the second, so nothing is fetched yet; the last 50 ms complete the wait at 350 ms.
TEST_F(GraphEditorViewTest, HostFetchesOnce200MsAfterTheLastChange)
{
    const TavroloWidgetSpecV2 spec = viewSpec({{"hr", GraphType::Line}});
    const auto controller = registerController(spec);
    EditorHost host(spec, m_registry);
    ASSERT_EQ(host.editor->dataController(), controller) << "the editor takes the registered one";

    auto &editor = host.editor->controller();
    editor.setConfig(editor.config().copyWith({.showLegend = false}));
    m_now.advance(std::chrono::milliseconds(150));
    editor.addMetric();
    m_now.advance(std::chrono::milliseconds(150));
    // Without the restart, the first change would already have fetched at 200 ms.
    EXPECT_TRUE(m_engine->calls.empty()) << "a change restarts the wait";
    EXPECT_EQ(controller->spec.value(), host.spec()) << "updated without fetching";
    m_now.advance(std::chrono::milliseconds(50));
    ASSERT_EQ(m_engine->calls.size(), 1U);

    // The rows show what the controller queried, as of the next change.
    editor.setConfig(editor.config().copyWith({.showLegend = true}));
    EXPECT_FALSE(controller->seriesData.value().empty());
    // One row for "hr" and one for the metric that addMetric added.
    EXPECT_EQ(host.editor->variableList()->rows().size(), 2U);
}

// The registry entry under the widget's id may hold a controller of another kind. The editor has
// to put a graph controller in its place, and that one must outlive the editor.
TEST_F(GraphEditorViewTest, AControllerOfAnotherKindIsReplacedAndTheEditorsStays)
{
    const TavroloWidgetSpecV2 spec = viewSpec({{"hr", GraphType::Line}});
    // Registered under the abstract base type, the key that the check at the end of this test uses
    // too. The note controller therefore occupies the very entry the graph editor needs.
    m_registry.put<widget_controllers::AbstractTavroloWidgetController>(
        std::make_shared<filter_editor::NoteWidgetController>(spec), spec.id());
    {
        // The inner block destroys the host and its editor, so the check after it sees what
        // remains in the registry.
        EditorHost host(spec, m_registry);
        ASSERT_NE(host.editor->dataController(), nullptr);
        EXPECT_EQ(widget_controllers::getWidgetController<GraphWithDataQueryController>(spec.id(),
                                                                                        m_registry),
                  host.editor->dataController());
    }
    EXPECT_TRUE(
        m_registry.isRegistered<widget_controllers::AbstractTavroloWidgetController>(spec.id()))
        << "the host, not the editor, removes it";
}

// The header and the configuration controller both change the same definition. If the
// configuration side still worked from the definition it started with, choosing an axis would
// bring the title "Sleep" back.
TEST_F(GraphEditorViewTest, AHeaderChangeSurvivesTheNextConfigurationChange)
{
    EditorHost host(viewSpec({{"hr", GraphType::Line}}), m_registry);
    filter_editor::WidgetHeaderEditor *header = host.editor->displayColumn()->headerEditor();
    header->titleField()->findChild<QLineEdit *>()->setText(QStringLiteral("Resting"));
    header->titleField()->save();
    ASSERT_EQ(host.spec().title(), QStringLiteral("Resting"));

    host.editor->controller().setXAxisType(XAxisType::Month);
    EXPECT_EQ(host.spec().title(), QStringLiteral("Resting"));
    EXPECT_EQ(host.spec().presentation().as<widget_spec::ChartPresentation>()->xAxisType,
              XAxisType::Month);
}

// A line and a bar cannot be compared, so the block is shown but disabled, with a hint; a line and
// an area can. With no series the whole block is hidden.
TEST_F(GraphEditorViewTest, DifferenceBlockFollowsTheComparableSeries)
{
    struct Case
    {
        std::vector<std::pair<QString, GraphType>> series;
        bool blockShown, enabled, hintShown;
    };

    const Case cases[] = {
        {{}, false, false, false},
        {{{"hr", GraphType::Line}, {"score", GraphType::Bar}}, true, false, true},
        {{{"hr", GraphType::Line}, {"score", GraphType::Area}}, true, true, false},
    };
    for (const Case &c : cases) {
        EditorHost host(viewSpec(c.series), m_registry);
        host.editor->resize(900, 1600);
        // Qt's isVisible is true only when the widget and its ancestors are shown, so the editor
        // must be on show before the checks below mean anything.
        host.editor->show();
        GraphEditorDisplayOptions *options = host.editor->displayColumn()->options();
        kit::FormRow *row = options->row(QStringLiteral("graphEditorDifference"));
        ASSERT_NE(row, nullptr);
        // The row's parent is the block as a whole, so this checks the block and not just the row.
        EXPECT_EQ(row->parentWidget()->isVisible(), c.blockShown) << c.series.size();
        EXPECT_EQ(row->isEnabled(), c.enabled) << c.series.size();
        EXPECT_EQ(options->differenceHint()->isVisible(), c.hintShown) << c.series.size();
        if (c.enabled) {
            // Exactly two series are comparable here, so switching the option on can choose both
            // of them, in series order, without asking.
            row->tap();
            EXPECT_EQ(host.spec()
                          .presentation()
                          .as<widget_spec::ChartPresentation>()
                          ->differenceSeriesKeys,
                      std::vector<QString>({"hr", "score"}));
            EXPECT_TRUE(options->differencePair()->isVisible());
        }
    }
}

// The selection is stored by label, not by key: the series has the key "score", but viewSpec names
// it "SCORE", and that is the value expected in the definition.
TEST_F(GraphEditorViewTest, CorrelationBoxesStoreTheirLabels)
{
    EditorHost host(viewSpec({{"hr", GraphType::Line}, {"score", GraphType::Line}}), m_registry);
    host.editor->resize(900, 1600);
    host.editor->show();
    GraphEditorDisplayOptions *options = host.editor->displayColumn()->options();
    EXPECT_FALSE(options->correlationMetrics()->isVisible());
    options->row(QStringLiteral("graphEditorCorrelations"))->tap();
    ASSERT_TRUE(options->correlationMetrics()->isVisible());
    auto *score = options->correlationMetrics()->findChild<kit::TavroloCheckbox *>("SCORE");
    ASSERT_NE(score, nullptr);
    score->box()->toggle();
    EXPECT_EQ(
        host.spec().presentation().as<widget_spec::ChartPresentation>()->selectedCorrelationMetrics,
        std::vector<QString>({"SCORE"}));
    // Searched for again instead of read through score, because the change has gone back into the
    // editor and the boxes may have been built anew.
    EXPECT_TRUE(options->correlationMetrics()->findChild<kit::TavroloCheckbox *>("SCORE")->value());
}

// Both options are switched on while the axis is still Week. Moving to Category must hide their
// rows but leave the stored values on, so that they are not lost to a change of axis.
TEST_F(GraphEditorViewTest, CalendarRowsHideWithoutLosingTheirValues)
{
    TavroloWidgetSpecV2 spec = viewSpec({{"hr", GraphType::Line}});
    EditorHost host(spec, m_registry);
    host.editor->resize(900, 1600);
    host.editor->show();
    auto &editor = host.editor->controller();
    editor.setConfig(
        editor.config().copyWith({.periodOverPeriodComparison = true, .showTags = true}));
    host.editor->displayColumn()->xAxisDropdown()->pickIndex(6); // Category
    GraphEditorDisplayOptions *options = host.editor->displayColumn()->options();
    EXPECT_FALSE(options->row(QStringLiteral("graphEditorPeriod"))->isVisible());
    EXPECT_FALSE(options->row(QStringLiteral("graphEditorTags"))->isVisible());
    const auto chart = *host.spec().presentation().as<widget_spec::ChartPresentation>();
    EXPECT_EQ(chart.xAxisType, XAxisType::Category);
    EXPECT_TRUE(chart.periodOverPeriodComparison);
    EXPECT_TRUE(chart.showTags);
}

TEST_F(GraphEditorViewTest, NarrowWindowOffersTheAxisCard)
{
    // Declared before the host, so it is destroyed after it. The editor becomes a child of this
    // window but is owned by the host's unique pointer; deleting the editor first detaches it, and
    // the window does not delete it a second time.
    QWidget window;
    window.resize(600, 1600);
    EditorHost host(viewSpec({{"hr", GraphType::Line}}, XAxisType::Week), m_registry);
    host.editor->setParent(&window);
    host.editor->setGeometry(0, 0, 600, 1600);
    window.show();
    GraphEditorDisplayColumn *column = host.editor->displayColumn();
    ASSERT_TRUE(column->axisCard()->isVisible());
    EXPECT_FALSE(column->xAxisDropdown()->isVisible());
    EXPECT_TRUE(column->options()->isNarrow());
    // The height row is not built at all in the narrow form, hence a null pointer and not a hidden
    // row.
    EXPECT_EQ(column->options()->row(QStringLiteral("graphEditorHeight")), nullptr);

    // "Other" is a choice of list, not an axis, so it opens the second box and reports nothing
    // until an axis is picked there. That pick is then the first and only emitted change.
    column->axisCard()->axisControl()->tapSegment(3); // "Other"
    EXPECT_TRUE(host.emitted.empty()) << "Other changes nothing stored";
    EXPECT_TRUE(column->axisCard()->otherAxisBox()->isVisible());
    EXPECT_TRUE(column->axisCard()->otherAxis()->showsPlaceholder());
    column->axisCard()->otherAxis()->pickIndex(2); // Hour
    ASSERT_EQ(host.emitted.size(), 1U);
    EXPECT_EQ(host.spec().presentation().as<widget_spec::ChartPresentation>()->xAxisType,
              XAxisType::Hour);
    EXPECT_EQ(column->axisCard()->otherAxis()->shownText(), QStringLiteral("Hour"));

    // An axis with its own segment is stored at once and closes the box for the others.
    column->axisCard()->axisControl()->tapSegment(0); // Date
    EXPECT_EQ(host.spec().presentation().as<widget_spec::ChartPresentation>()->xAxisType,
              XAxisType::Date);
    EXPECT_FALSE(column->axisCard()->otherAxisBox()->isVisible());
}

// Checks both sides of the limit: 980 puts the columns side by side and 979 does not. With the
// split option, 820 is already wide enough.
TEST_F(GraphEditorViewTest, ColumnsStandSideBySideFrom980)
{
    for (const auto &[width, side] : {std::pair{980, true}, std::pair{979, false}}) {
        EditorHost host(viewSpec({{"hr", GraphType::Line}}), m_registry);
        host.editor->resize(width, 1200);
        host.editor->show();
        EXPECT_EQ(host.editor->columnsSideBySide(), side) << width;
    }
    EditorHost split(viewSpec({{"hr", GraphType::Line}}),
                     m_registry,
                     {.splitGraphMetricsForNarrowLayout = true});
    split.editor->resize(820, 1200);
    split.editor->show();
    EXPECT_TRUE(split.editor->columnsSideBySide());
}

// Thirty days are 30 x 86,400 = 2,592,000 seconds, compared here in microseconds. The range ends
// exactly at the given time, and a range that is passed in comes back unchanged.
TEST(GraphEditorRules, ShownTimeRangeIsTheLastThirtyDaysWithoutOne)
{
    const common::DateTime now = common::DateTime::fromSecondsSinceEpoch(1'750'000'000, true);
    const widget_spec::TavroloTimeRange shown = shownGraphTimeRange(std::nullopt, now);
    // Stops the test if either end is missing, as both are dereferenced below.
    ASSERT_TRUE(shown.start && shown.end);
    EXPECT_EQ(shown.end->microsecondsSinceEpoch() - shown.start->microsecondsSinceEpoch(),
              2'592'000LL * 1'000'000LL);
    EXPECT_EQ(*shown.end, now);
    const widget_spec::TavroloTimeRange own = widget_spec::TavroloTimeRange::defaultTimeRange();
    EXPECT_EQ(shownGraphTimeRange(own, now), own);
}

// The flag of the mobile label selects the Finnish text; the desktop label takes no such flag.
TEST(GraphEditorRules, AxisLabels)
{
    EXPECT_EQ(xAxisDesktopLabel(XAxisType::IntraDay), QStringLiteral("Intraday"));
    EXPECT_EQ(xAxisDesktopLabel(XAxisType::Record), QStringLiteral("Record"));
    EXPECT_EQ(xAxisMobileLabel(XAxisType::IntraDay, false), QStringLiteral("Intraday"));
    EXPECT_EQ(xAxisMobileLabel(XAxisType::IntraDay, true), QStringLiteral("Päivän sisällä"));
    EXPECT_EQ(xAxisMobileLabel(XAxisType::Record, true), QStringLiteral("Tietue"));
}

TEST(GraphEditorRules, DifferenceLabelsAndChoices)
{
    // Covers a named series, an unnamed one and a bar, which cannot be compared.
    std::vector<TavroloVariable> series(3);
    series[0] = {.key = "a", .metric = "sleep.a", .name = "Alpha"};
    series[1] = {.key = "b", .metric = "sleep.b"};
    series[2] = {.key = "c", .metric = "sleep.c", .type = GraphType::Bar};
    // Unnamed: the metric in words.
    EXPECT_EQ(differenceKeyLabel(series, "b"), QStringLiteral("B"));
    // A key that is not comparable falls back to the first series' label, here "Alpha".
    EXPECT_EQ(differenceKeyLabel(series, "c"), QStringLiteral("Alpha")) << "not comparable";
    // The series given as the second argument is left out of the choices, so a series cannot be
    // compared with itself. The bar "c" is missing from both lists.
    EXPECT_EQ(differenceChoices(series, QStringLiteral("a")), QStringList({"b"}));
    EXPECT_EQ(differenceChoices(series, std::nullopt), QStringList({"a", "b"}));
}

} // namespace editor_view_test
} // namespace tavrolo::graph
