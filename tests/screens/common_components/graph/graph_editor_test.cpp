/*
 * Covers the editing rules of the graph editor through its controller and the free functions it
 * builds on, with no widgets involved. The controller derives a configuration from a spec, applies
 * an edit to it and hands a complete new spec to the change callback, where a recorder collects
 * it. Tests then look at the controller's configuration, the recorded specs or both. The part most
 * easily broken is the data source: an edit may keep an inline dataset or replace it with a
 * metrics query.
 */
#include "screens/common_components/graph/graph_editor/graph_widget_editor_controller.h"

#include <gtest/gtest.h>

namespace tavrolo::graph {
namespace editor_test {

using widget_spec::GraphType;
using widget_spec::TavroloVariable;
using widget_spec::TavroloWidgetSpecV2;
using widget_spec::XAxisType;

TavroloWidgetSpecV2 editorSpec(widget_spec::WidgetData data,
                               widget_spec::ChartPresentation chart = {})
{
    return TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("w1"), .data = std::move(data), .presentation = std::move(chart)});
}

// Without an explicit metric the key doubles as the metric, which is the form a series needs to
// match an inline dataset field.
TavroloVariable editorSeries(QString key, GraphType type = GraphType::Line, QString metric = {})
{
    TavroloVariable item;
    item.key = key;
    item.metric = metric.isEmpty() ? key : metric;
    item.type = type;
    return item;
}

// One x field and one value field "hr", without rows; the preservation rules look at fields only.
widget_spec::InlineDatasetData hrDataset()
{
    widget_spec::InlineDatasetData data;
    data.xField = "x";
    data.fields = {{.key = "x"}, {.key = "hr"}};
    return data;
}

// The callback captures this object by address, so a recorder must be declared before its
// controller and stay in place while the controller can emit.
struct Recorder
{
    std::vector<TavroloWidgetSpecV2> emitted;

    GraphWidgetEditorController::ChangeCallback callback()
    {
        return [this](const TavroloWidgetSpecV2 &spec) { emitted.push_back(spec); };
    }
};

TEST(GraphEditorRules, MobileHeightReadsAndWrites)
{
    // Row counts read in pairs: 1 and 2 are compact, 3 and 4 normal, 5 and 6 tall. An unset height
    // reads as normal.
    const std::vector<std::pair<std::optional<int>, MobileWidgetHeight>> cases = {
        {1, MobileWidgetHeight::Compact},
        {2, MobileWidgetHeight::Compact},
        {3, MobileWidgetHeight::Normal},
        {4, MobileWidgetHeight::Normal},
        {5, MobileWidgetHeight::Tall},
        {6, MobileWidgetHeight::Tall},
        {std::nullopt, MobileWidgetHeight::Normal}};
    for (const auto &[rows, expected] : cases) {
        EXPECT_EQ(mobileHeightFromRows(rows), expected) << rows.value_or(-1);
    }
    const TavroloWidgetSpecV2 spec =
        editorSpec(widget_spec::MetricsQueryData{}).copyWithLayout([](auto &layout) {
            layout.smallScreenHeight = 3;
        });
    Recorder recorder;
    GraphWidgetEditorController editor(spec, recorder.callback());
    EXPECT_EQ(editor.mobileHeight(), MobileWidgetHeight::Normal);
    editor.setMobileHeight(MobileWidgetHeight::Compact);
    ASSERT_EQ(recorder.emitted.size(), 1U);
    // Compact is written as 2 rows, which reads back as compact by the table above. Only the
    // layout changes; presentation and data must stay equal to the input.
    EXPECT_EQ(recorder.emitted[0].layout().smallScreenHeight, 2);
    EXPECT_EQ(recorder.emitted[0].presentation(), spec.presentation());
    EXPECT_EQ(recorder.emitted[0].data(), spec.data());
}

// A dataset survives only if each metric names a value field with key and metric alike. One metric
// outside it, such as "k2" with an empty metric, rejects the whole dataset, and the x field does
// not count as a value field. With no metrics, the dataset is kept only if it has no value field
// either.
TEST(GraphEditorRules, InlinePreservation)
{
    widget_spec::InlineDatasetData onlyX;
    onlyX.xField = "x";
    onlyX.fields = {{.key = "x"}};

    struct Case
    {
        const char *name;
        widget_spec::InlineDatasetData data;
        std::vector<widget_spec::QueryMetric> metrics;
        bool kept;
    };

    const std::vector<Case> cases = {
        {"value field named by key and metric", hrDataset(), {{.key = "hr", .metric = "hr"}}, true},
        {"metric differs from key", hrDataset(), {{.key = "hr", .metric = "training.hr"}}, false},
        {"x field is no value field", hrDataset(), {{.key = "x", .metric = "x"}}, false},
        {"one metric outside the dataset",
         hrDataset(),
         {{.key = "hr", .metric = "hr"}, {.key = "k2", .metric = ""}},
         false},
        {"no metrics with a value field", hrDataset(), {}, false},
        {"no metrics and only the x field", onlyX, {}, true},
    };
    for (const Case &item : cases) {
        EXPECT_EQ(preservesInlineChartData(item.data, item.metrics), item.kept) << item.name;
    }
}

TEST(GraphWidgetEditor, InlineDatasetKeptThroughLegendChangeReplacedOnNewSeries)
{
    widget_spec::ChartPresentation chart;
    chart.baseGraphType = widget_spec::BaseGraphType::StackedBar;
    chart.series = {{.key = "hr"}};
    Recorder recorder;
    GraphWidgetEditorController editor(editorSpec(hrDataset(), chart), recorder.callback());
    ASSERT_EQ(editor.config().metrics.size(), 1U);

    // The series still matches the "hr" field after a legend change, so the dataset is emitted as
    // it was.
    editor.setConfig(editor.config().copyWith({.showLegend = false}));
    ASSERT_EQ(recorder.emitted.size(), 1U);
    EXPECT_EQ(recorder.emitted[0].data(), widget_spec::WidgetData(hrDataset()));
    const auto *written = recorder.emitted[0].presentation().as<widget_spec::ChartPresentation>();
    ASSERT_NE(written, nullptr);
    EXPECT_FALSE(written->showLegend);
    // The input chart was a stacked bar, yet the written base type is Basic although the edit
    // touched only the legend.
    EXPECT_EQ(written->baseGraphType, widget_spec::BaseGraphType::Basic);

    // The added series has an empty metric that no dataset field matches, so the data turns into a
    // metrics query holding "hr" and the new entry.
    editor.addMetric();
    // The pointer reaches into the last recorded spec, so it has to be used before another edit
    // makes the vector grow.
    const auto *query =
        std::get_if<widget_spec::MetricsQueryData>(&recorder.emitted.back().data().source());
    ASSERT_NE(query, nullptr);
    ASSERT_EQ(query->metrics.size(), 2U);
    EXPECT_EQ(query->metrics[1].metric, "");
}

// Static content has no query to take settings from, so saving series creates one with no dataset
// and with both flags off.
TEST(GraphWidgetEditor, StaticContentGetsAnEmptyTemplatedQuery)
{
    Recorder recorder;
    GraphWidgetEditorController editor(editorSpec(widget_spec::StaticContentData{}),
                                       recorder.callback());
    editor.saveVariables({editorSeries("a")});
    const auto *query =
        std::get_if<widget_spec::MetricsQueryData>(&recorder.emitted.back().data().source());
    ASSERT_NE(query, nullptr);
    EXPECT_FALSE(query->dataset.has_value());
    EXPECT_FALSE(query->fillMissingPoints);
    EXPECT_FALSE(query->includeTags);
    ASSERT_EQ(query->metrics.size(), 1U);
    EXPECT_EQ(query->metrics[0].key, "a");
}

// Even an axis change rebuilds the query. Settings that the configuration does not carry, here the
// dataset and the two flags, must come over from the previous query or they would be lost on each
// edit.
TEST(GraphWidgetEditor, FormerQueryIsTheTemplate)
{
    widget_spec::MetricsQueryData former;
    former.dataset = "ds";
    former.fillMissingPoints = true;
    former.includeTags = true;
    former.metrics = {{.key = "a", .metric = "a"}};
    Recorder recorder;
    GraphWidgetEditorController editor(editorSpec(former), recorder.callback());
    editor.setXAxisType(XAxisType::Week);
    const auto *query =
        std::get_if<widget_spec::MetricsQueryData>(&recorder.emitted.back().data().source());
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->dataset, "ds");
    EXPECT_TRUE(query->fillMissingPoints && query->includeTags);
}

TEST(GraphWidgetEditor, AddAndCopyAppendAtTheFormerCountWithFreshKeys)
{
    Recorder recorder;
    GraphWidgetEditorController editor(editorSpec(widget_spec::MetricsQueryData{}),
                                       recorder.callback());
    editor.saveVariables({editorSeries("a")});
    editor.addMetric();
    // Taken by value because the copy below changes the series list, which could leave a reference
    // dangling.
    const TavroloVariable added = editor.config().metrics.at(1);
    EXPECT_EQ(added.position, 1);
    EXPECT_FALSE(added.key.isEmpty());
    EXPECT_NE(added.key, "a");
    EXPECT_EQ(added.calculationType, widget_spec::CalculationType::Average);
    EXPECT_TRUE(added.showAverage && added.showMin && added.showMax);
    // Shifting by 24 bits leaves the alpha byte, so any opaque colour passes.
    EXPECT_EQ(added.color.argb >> 24, 0xFFU);

    // The copy goes to the end, index and position 2, and not next to its source at index 0. It
    // keeps the metric but needs a key of its own, since edits find a series by key.
    editor.copySeries("a");
    const TavroloVariable copy = editor.config().metrics.at(2);
    EXPECT_EQ(copy.position, 2);
    EXPECT_EQ(copy.metric, "a");
    EXPECT_NE(copy.key, "a");
    EXPECT_NE(copy.key, added.key);
}

// A move exchanges two neighbours together with their positions: moving "a" down gives "b" at 0
// and "a" at 1. Moving past either end or naming an unknown key returns the list unchanged, so
// positions read 0 and 1 in each case.
TEST(GraphWidgetEditor, MovesSwapPlacesAndPositionsButNotAtTheEnds)
{
    TavroloVariable a = editorSeries("a");
    TavroloVariable b = editorSeries("b");
    b.position = 1;
    const std::vector<TavroloVariable> start = {a, b};

    struct Case
    {
        const char *name;
        QString key;
        int direction;
        std::vector<QString> order;
    };

    const std::vector<Case> cases = {
        {"first up", "a", -1, {"a", "b"}},
        {"last down", "b", 1, {"a", "b"}},
        {"first down", "a", 1, {"b", "a"}},
        {"last up", "b", -1, {"b", "a"}},
        {"unknown", "z", 1, {"a", "b"}},
    };
    for (const Case &item : cases) {
        const auto moved = movedSeries(start, item.key, item.direction);
        ASSERT_EQ(moved.size(), 2U);
        EXPECT_EQ(moved[0].key, item.order[0]) << item.name;
        EXPECT_EQ(moved[0].position, 0) << item.name;
        EXPECT_EQ(moved[1].position, 1) << item.name;
    }
}

TEST(GraphWidgetEditor, ClearingOneSeriesTimeRangeKeepsTheOthers)
{
    TavroloVariable a = editorSeries("a");
    TavroloVariable b = editorSeries("b");
    // A default time range is still a present one; the test depends on whether the optional is
    // set, not on its contents.
    a.timeRange = widget_spec::TavroloTimeRange{};
    b.timeRange = widget_spec::TavroloTimeRange{};
    Recorder recorder;
    GraphWidgetEditorController editor(editorSpec(widget_spec::MetricsQueryData{}),
                                       recorder.callback());
    editor.saveVariables({a, b});
    editor.clearVariableTimeRange("a");
    EXPECT_FALSE(editor.config().metrics[0].timeRange.has_value());
    EXPECT_TRUE(editor.config().metrics[1].timeRange.has_value());
}

// The mobile view has segments for some axis types and an "other" choice, passed as an empty
// optional. Choosing "other" is view state only: nothing is emitted and the stored axis stays Week
// until a type is picked.
TEST(GraphWidgetEditor, MobileOtherAxisKeepsTheStoredAxis)
{
    Recorder recorder;
    GraphWidgetEditorController editor(editorSpec(widget_spec::MetricsQueryData{}),
                                       recorder.callback());
    editor.chooseMobileXAxisSegment(XAxisType::Week);
    EXPECT_EQ(editor.mobileXAxis().segment, XAxisType::Week);
    const std::size_t before = recorder.emitted.size();
    editor.chooseMobileXAxisSegment(std::nullopt);
    EXPECT_EQ(recorder.emitted.size(), before);
    EXPECT_EQ(editor.config().xAxisType, XAxisType::Week);
    EXPECT_FALSE(editor.mobileXAxis().segment.has_value());
    // Week has its own segment, so the dropdown for other types shows no value yet. Category has
    // none and appears there once set.
    EXPECT_FALSE(editor.mobileXAxis().otherDropdownValue.has_value());
    editor.setXAxisType(XAxisType::Category);
    EXPECT_EQ(editor.mobileXAxis().otherDropdownValue, XAxisType::Category);
    // Picking a real segment also leaves the "other" state.
    editor.chooseMobileXAxisSegment(XAxisType::Date);
    EXPECT_FALSE(editor.otherAxisFlag());
}

TEST(GraphWidgetEditor, DifferenceAndCorrelationSwitches)
{
    chart_core::GraphConfiguration config;
    config.metrics = {editorSeries("l"), editorSeries("b", GraphType::Bar)};
    // Bars cannot be compared, so the line series is the only candidate.
    EXPECT_EQ(comparableSeriesKeys(config.metrics).size(), 1);

    config.metrics = {editorSeries("b", GraphType::Bar),
                      editorSeries("p", GraphType::Point),
                      editorSeries("s", GraphType::SmoothLine)};
    // One stored key is no complete pair, so switching on replaces it with the comparable series
    // in list order, "p" and "s"; the bar is skipped.
    config.differenceSeriesKeys = {"s"};
    const auto on = withDifferenceShown(config, true);
    EXPECT_TRUE(on.fillBetweenPeriodOverPeriod);
    EXPECT_EQ(on.differenceSeriesKeys, QStringList({"p", "s"}));
    // A complete pair is left alone, including its order.
    config.differenceSeriesKeys = {"s", "p"};
    EXPECT_EQ(withDifferenceShown(config, true).differenceSeriesKeys, QStringList({"s", "p"}));
    const auto off = withDifferenceShown(on, false);
    EXPECT_FALSE(off.fillBetweenPeriodOverPeriod);
    // Switching off clears the flag but keeps the pair, so switching on again finds the same
    // choice.
    EXPECT_EQ(off.differenceSeriesKeys, on.differenceSeriesKeys);

    // Equal keys collapse to one entry and a missing side is left out, so a pair may hold fewer
    // than two keys.
    EXPECT_EQ(differencePair("a", "a"), QStringList({"a"}));
    EXPECT_EQ(differencePair(std::nullopt, "b"), QStringList({"b"}));

    EXPECT_EQ(withCorrelationsShown(config, true).correlationMode,
              widget_spec::CorrelationMode::Heatmap);
    EXPECT_EQ(withCorrelationsShown(config, false).correlationMode,
              widget_spec::CorrelationMode::None);
    // The last argument is the wanted state, not a flip: adding a metric that is already selected
    // makes no duplicate.
    EXPECT_EQ(toggledCorrelationMetric({"x"}, "x", true), QStringList({"x"}));
    EXPECT_EQ(toggledCorrelationMetric({"x"}, "x", false), QStringList());
}

TEST(GraphWidgetEditor, HostSpecRederivesOnlyOnAPresentationChange)
{
    Recorder recorder;
    GraphWidgetEditorController editor(editorSpec(widget_spec::MetricsQueryData{}),
                                       recorder.callback());
    editor.saveVariables({editorSeries("a")});
    widget_spec::MetricsQueryData filtered;
    filtered.metrics = {{.key = "zzz", .metric = "zzz"}};
    // The host returns the emitted spec with other data but the same presentation. The
    // configuration must keep series "a"; deriving it again would replace it with "zzz" and
    // discard the user's edit.
    editor.setSpec(recorder.emitted.back().copyWith({.data = filtered}));
    EXPECT_EQ(editor.config().metrics.at(0).key, "a");
    widget_spec::ChartPresentation other;
    other.showLegend = false;
    // A different presentation is a real outside change, so the configuration is derived anew and
    // takes its legend setting.
    editor.setSpec(editor.spec().copyWith({.presentation = other}));
    EXPECT_FALSE(editor.config().showLegend);
}

// With all sections shown the columns sit side by side from width 980 inclusive. Passing true as
// the second argument lifts that limit, even at 400, but a single section stays in one column at
// any of these settings, here 1200.
TEST(GraphWidgetEditor, ColumnsSideBySide)
{
    EXPECT_TRUE(editorColumnsSideBySide(GraphEditorSection::All, false, 980));
    EXPECT_FALSE(editorColumnsSideBySide(GraphEditorSection::All, false, 979));
    EXPECT_TRUE(editorColumnsSideBySide(GraphEditorSection::All, true, 400));
    EXPECT_FALSE(editorColumnsSideBySide(GraphEditorSection::Display, true, 1200));
}

} // namespace editor_test
} // namespace tavrolo::graph
