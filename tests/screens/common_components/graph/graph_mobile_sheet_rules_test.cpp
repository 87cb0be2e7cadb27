#include "screens/common_components/graph/graph_metric_list/metric_sheet_rules.h"
#include "tests/screens/common_components/graph/metric_list_fixtures.h"

#include <gtest/gtest.h>

namespace tavrolo::graph {
namespace {

using metric_query::MetricKind;
using widget_spec::CoordinatesType;

TavroloVariable sheetSeries(GraphType type, int children = 0)
{
    TavroloVariable series;
    series.key = QStringLiteral("s");
    series.metric = QStringLiteral("sleep.hr_average");
    series.type = type;
    for (int i = 0; i < children; ++i)
        series.children.push_back(TavroloVariable{});
    return series;
}

TEST(MetricSheetRulesTest, RowTitleSummarisesCompositesElseNameElseMetricInWords)
{
    struct Case
    {
        TavroloVariable series;
        bool child;
        const char *title;
    };

    auto named = sheetSeries(GraphType::Line);
    named.name = QStringLiteral("Resting HR");
    const std::vector<Case> cases{
        {sheetSeries(GraphType::StackedBar, 3), false, "Stacked bar (3 child metrics)"},
        {sheetSeries(GraphType::Range, 1), false, "Range (1 range metric)"},
        {sheetSeries(GraphType::Range, 2), false, "Range (2 range metrics)"},
        // An unnamed series by its metric in words, not the catalogue key.
        {sheetSeries(GraphType::Line), false, "HR average"},
        {named, false, "Resting HR"},
        // A child row and a parent without children show their own texts.
        {sheetSeries(GraphType::StackedBar, 3), true, "HR average"},
        {sheetSeries(GraphType::StackedArea, 0), false, "HR average"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mobileRowTitle(c.series, c.child), QString::fromUtf8(c.title));
}

TEST(MetricSheetRulesTest, CalculationFollowsTheMetricsRollups)
{
    using C = CalculationType;

    struct Case
    {
        const char *name;
        std::optional<TavroloQuerableMetric> entry;
        std::vector<C> rowTypes;
        C current;
        CalculateField field;
    };

    const std::vector<Case> cases{
        {"all rollups, cumulative: Sum shown with a ticked running total",
         sheetEntry("training.distance", MetricKind::Measure),
         everyCalculation,
         C::Cumulative,
         {true, {C::Average, C::Min, C::Max, C::Sum}, C::Sum, true, true}},
        {"avg, min and max: three segments without running total",
         sheetEntry("sleep.hr_average", MetricKind::Sample),
         everyCalculation,
         C::Average,
         {true, {C::Average, C::Min, C::Max}, C::Average, false, false}},
        {"count only: the current calculation alone, as a dropdown",
         sheetEntry("training.sport", MetricKind::Dimension),
         everyCalculation,
         C::Average,
         {false, {C::Average}, C::Average, false, false}},
        {"no catalogue entry: every row type",
         std::nullopt,
         everyCalculation,
         C::Max,
         {true, {C::Average, C::Min, C::Max, C::Sum}, C::Max, true, false}},
        {"a shown calculation outside the segments: the dropdown",
         sheetEntry("sleep.hr_average", MetricKind::Sample),
         {C::Min, C::Max, C::Cumulative},
         C::Cumulative,
         {false, {C::Min, C::Max, C::Cumulative}, C::Cumulative, false, false}},
        {"intraday axis without cumulative: four segments",
         std::nullopt,
         {C::Average, C::Min, C::Max, C::Sum},
         C::Min,
         {true, {C::Average, C::Min, C::Max, C::Sum}, C::Min, false, false}},
        {"composite metric allows nothing: the row's types",
         sheetEntry("training.tavrolo_hr_zone_accumulation", MetricKind::Composite),
         {C::Average, C::Sum},
         C::Sum,
         {true, {C::Average, C::Sum}, C::Sum, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto options = sheetCalculationOptions(c.rowTypes, c.entry, c.current);
        EXPECT_EQ(calculateField(options, c.current), c.field);
    }
    EXPECT_EQ(sheetCalculationLabel(C::Average), QStringLiteral("Avg"));
    EXPECT_EQ(sheetCalculationLabel(C::Cumulative), QStringLiteral("Cumulative"));
}

TEST(MetricSheetRulesTest, SwatchesLeadWithAColourThePaletteLacks)
{
    const auto &palette = sheetPalette();
    ASSERT_EQ(palette.size(), 6u);
    const auto own = swatchColors({0xFF123456U});
    ASSERT_EQ(own.size(), 7u);
    EXPECT_EQ(own.front(), ArgbColor{0xFF123456U});
    // Half-opaque blue is the palette's blue: alpha does not count.
    const ArgbColor halfBlue{0x803B82F6U};
    EXPECT_EQ(swatchColors(halfBlue), palette);
    EXPECT_TRUE(sameColor(halfBlue, palette[4]));
    EXPECT_FALSE(sameColor(halfBlue, palette[5]));
}

TEST(MetricSheetRulesTest, FieldsDependOnChartSeriesAndChildFlag)
{
    struct Case
    {
        const char *name;
        TavroloVariable series;
        CoordinatesType coordinates;
        bool child;
        SheetFields fields;
    };

    const std::vector<Case> cases{
        {"line on a box chart",
         sheetSeries(GraphType::Line),
         CoordinatesType::Box,
         false,
         {true, true, true, true, true, true, true, true, true, true, true}},
        {"bar on a polar chart",
         sheetSeries(GraphType::Bar),
         CoordinatesType::Polar,
         false,
         {true, true, true, false, false, false, false, false, true, true, true}},
        {"child of a composite",
         sheetSeries(GraphType::Line),
         CoordinatesType::Box,
         true,
         {true, true, true, false, false, true, false, false, false, false, true}},
        {"composite parent with children",
         sheetSeries(GraphType::StackedBar, 2),
         CoordinatesType::Box,
         false,
         {false, false, false, true, true, false, true, false, false, false, false}},
        {"composite parent without children keeps its name",
         sheetSeries(GraphType::Range),
         CoordinatesType::Box,
         false,
         {false, true, false, true, true, false, true, false, false, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sheetFields(c.series, c.coordinates, c.child), c.fields);
    }
    EXPECT_TRUE(styleIsSegmented(GraphType::Point, false));
    EXPECT_FALSE(styleIsSegmented(GraphType::Bar, true));
    EXPECT_FALSE(styleIsSegmented(GraphType::Area, false));
}

TEST(MetricSheetRulesTest, MetricTileTexts)
{
    struct Case
    {
        std::optional<TavroloQuerableMetric> entry;
        const char *metric;
        const char *title;
        std::optional<QString> subtitle;
    };

    const std::vector<Case> cases{
        {std::nullopt, "", "Choose a metric", std::nullopt},
        {sheetEntry("my_metric", MetricKind::Measure, "custom"),
         "my_metric",
         "my_metric",
         std::nullopt},
        {sheetEntry("sleep.hr_average", MetricKind::Sample, "Average heart rate"),
         "sleep.hr_average",
         "Average heart rate",
         QStringLiteral("Sleep · bpm")},
        {sheetEntry("sleep.hr_average", MetricKind::Sample, "Avg. heart rate"),
         "sleep.hr_average",
         "Hr average",
         QStringLiteral("Sleep · bpm")},
        {std::nullopt, "training.max_power_", "Max power", std::nullopt},
        {sheetEntry("training.sport", MetricKind::Dimension),
         "training.sport",
         "Sport",
         QStringLiteral("Training")},
        {std::nullopt, "weird.", "weird.", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.metric);
        EXPECT_EQ(sheetMetricName(c.entry, QString::fromLatin1(c.metric)),
                  QString::fromUtf8(c.title));
        EXPECT_EQ(sheetMetricSubtitle(c.entry, QString::fromLatin1(c.metric)), c.subtitle);
    }
}

} // namespace
} // namespace tavrolo::graph
