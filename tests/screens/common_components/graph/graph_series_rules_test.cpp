/*
 * Checks the rules behind a graph's series list and its editors: which metrics, calculation types
 * and trends are offered, which texts are shown, and how edits change rows and children. The rules
 * are called as free functions or through two small state holders, DetailsWidthState and
 * SeriesColorEditing, so no widget is built here. The helpers at the top build series and parents
 * with predictable keys and positions, and many tests compare whole ordered lists, so a change of
 * order fails as surely as a missing entry. Where services matter, a test fills its own local
 * ServiceRegistry, which keeps the tests independent of one another.
 */
#include "core/metric_query/queryable_metric_catalogue.h"
#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "data/database/tavrolo_database.h"
#include "features/settings/athlete_settings_notifier.h"
#include "runtime/service_registry.h"
#include "screens/common_components/graph/graph_metric_list/graph_series_edits.h"
#include "screens/common_components/graph/graph_metric_list/graph_variable_rules.h"
#include "support/await_task.h"
#include "support/fixed_custom_metrics.h"
#include "support/scoped_time.h"
#include "support/temp_app_folder.h"
#include "ui_kit/chart_core/row_json.h"
#include "ui_kit/kit/color_contrast.h"
#include "ui_kit/kit/theme_tokens.h"

#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

namespace tavrolo::graph {
namespace {

using widget_spec::CoordinatesType;
using widget_spec::Json;
using widget_spec::TavroloTimeRange;

// Sets just the key and the metric; everything else keeps the defaults of TavroloVariable. With
// the default empty metric it stands for a row whose metric has not been chosen yet, which
// compactTitle() shows as "Select metric".
TavroloVariable ruleSeries(const char *key, const char *metric = "")
{
    TavroloVariable variable;
    variable.key = QString::fromLatin1(key);
    variable.metric = QString::fromLatin1(metric);
    return variable;
}

// Builds a composite series without a metric or name of its own. The children are keyed by index
// and their positions match it, so a count of 3 gives c0 at 0, c1 at 1 and c2 at 2. The edit test
// relies on this start state to tell a renumbered child from an untouched one.
TavroloVariable ruleParent(GraphType type, int count)
{
    TavroloVariable parent = ruleSeries("parent");
    parent.type = type;
    for (int i = 0; i < count; ++i) {
        // The temporary std::string lives until the end of the full expression, long enough for
        // ruleSeries() to copy the characters into a QString.
        auto child = ruleSeries(("c" + std::to_string(i)).c_str());
        child.position = i;
        parent.children.push_back(child);
    }
    return parent;
}

// Writes each child as key@position in list order, so that one comparison covers both the order
// and the stored position. After a swap of the first two children the list starts with "c1@0",
// "c0@1"; had the positions not been renumbered, it would start with "c1@1", "c0@0".
QStringList ruleChildKeys(const TavroloVariable &parent)
{
    QStringList keys;
    for (const auto &child : parent.children)
        keys << child.key + QLatin1Char('@') + QString::number(child.position);
    return keys;
}

TEST(GraphSeriesRulesTest, OpaqueColourRuleOnlyTouchesFullyTransparentColours)
{
    struct Case
    {
        std::uint32_t in;
        std::uint32_t out;
    };

    // Only alpha 0 is replaced by 0xFF, and the colour channels stay as they are. The case with
    // alpha 0x01 marks the boundary: almost invisible, yet kept unchanged.
    for (const Case c : {Case{0x00123456U, 0xFF123456U},
                         Case{0x80123456U, 0x80123456U},
                         Case{0x01ABCDEFU, 0x01ABCDEFU},
                         Case{0xFF000000U, 0xFF000000U}}) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(ensureColorNotTransparent({c.in}).argb, c.out);
    }
    // The colour is random, so one draw would prove little; each of the 200 draws has to be fully
    // opaque.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(createRandomColorWithOpacity().alpha(), 255);
}

// A new series is seen on the page of either theme: no pale pink on white, no navy on black.
TEST(GraphSeriesRulesTest, ANewSeriesColourStandsOutInBothThemes)
{
    // Both page colours are collected up front because each colour has to reach the contrast on
    // both surfaces, not just on that of the theme in use.
    const QColor pages[] = {
        kit::ThemeTokens::forBrightness(kit::Brightness::Light).app.scheme.surface,
        kit::ThemeTokens::forBrightness(kit::Brightness::Dark).app.scheme.surface};
    // Counts distinct colours. More than 400 of the 500 draws must differ, which leaves room for
    // chance repeats but rules out a small fixed palette.
    QSet<QRgb> seen;
    for (int i = 0; i < 500; ++i) {
        const QColor color = QColor::fromRgba(createRandomColorWithOpacity().argb);
        seen.insert(color.rgba());
        for (const QColor &page : pages) {
            // ASSERT ends the test at the first colour that falls short, and the message names
            // that colour and the page it failed on.
            ASSERT_GE(kit::contrastRatio(color, page), kit::markContrast)
                << color.name().toStdString() << " on " << page.name().toStdString();
        }
    }
    // Still a random colour, not one fixed colour.
    EXPECT_GT(seen.size(), 400);
}

TEST(GraphSeriesRulesTest, CalculationTypesDropCumulativeOnIntradayAxes)
{
    // The vectors are compared element by element, so this is also the order in which the types
    // are offered.
    const std::vector<CalculationType> intraday{
        CalculationType::Average, CalculationType::Min, CalculationType::Max, CalculationType::Sum};
    for (const auto axis : {XAxisType::IntraDay, XAxisType::Minute, XAxisType::Hour})
        EXPECT_EQ(availableCalculationTypes(axis), intraday);
    // Extending the intraday list fixes two things at once: the shared types keep their order, and
    // Cumulative comes last. The Category axis follows the daily list too, although it is not a
    // time axis.
    auto daily = intraday;
    daily.push_back(CalculationType::Cumulative);
    for (const auto axis :
         {XAxisType::Date, XAxisType::Week, XAxisType::Month, XAxisType::Category})
        EXPECT_EQ(availableCalculationTypes(axis), daily);
    QStringList labels;
    for (const auto type : daily)
        labels << calculationTypeLabel(type);
    EXPECT_EQ(labels, (QStringList{"Average", "Min", "Max", "Sum", "Cumulative"}));
}

TEST(GraphSeriesRulesTest, LabelsOfTheDropdownItems)
{
    // The labels are collected from offeredGraphTypes() itself, so the test fails when a type is
    // added, dropped or moved as well as when a label changes.
    QStringList graphTypes;
    for (const auto type : offeredGraphTypes())
        graphTypes << graphTypeLabel(type);
    EXPECT_EQ(graphTypes,
              (QStringList{"Line",
                           "Smooth line",
                           "Bar",
                           "Area",
                           "Point",
                           "Range",
                           "Stacked bar",
                           "Stacked bar 100%",
                           "Stacked area",
                           "Stacked area 100%"}));
    EXPECT_EQ(valueLabelModeLabel(widget_spec::GraphValueLabelMode::Extremes), u"Min & max");
    EXPECT_EQ(yAxisSideLabel(widget_spec::YAxisSide::Right), u"Right");
    EXPECT_EQ(xAxisSideLabel(widget_spec::XAxisSide::Top), u"Top");
}

// Starts from a custom entry and overrides what sets a catalogue entry apart here. The kind
// follows the flag: Sample for an intraday metric, Measure otherwise.
TavroloQuerableMetric catalogueEntry(const char *variable, bool intraday)
{
    auto entry = customMetricEntry(QString::fromLatin1(variable));
    entry.description = QStringLiteral("catalogue");
    entry.isIntraDay = intraday;
    entry.kind = intraday ? metric_query::MetricKind::Sample : metric_query::MetricKind::Measure;
    return entry;
}

TEST(GraphSeriesRulesTest, HourAxisOffersIntradayCatalogueAndEveryCustomMetricOnce)
{
    // Two sources feed the choices. The available entries are used when there are some, and the
    // full list steps in when they are empty, as the second and fourth cases show. The two lists
    // differ in sleep.score and training.distance, so the result reveals which one was used.
    const std::vector available{catalogueEntry("training.hr_samples", true),
                                catalogueEntry("training.distance", false),
                                catalogueEntry("training.power_samples", true)};
    const std::vector all{catalogueEntry("sleep.score", false),
                          catalogueEntry("training.hr_samples", true)};
    const auto before = available;

    runtime::ServiceRegistry registry;
    // A registry without custom metrics gives an empty list of names.
    EXPECT_TRUE(registeredCustomMetricNames(registry).isEmpty());
    // custom.load is registered twice on purpose. It must show up once in the final choices, ahead
    // of custom.mood.
    tavrolo::testing::registerCustomMetricsNamed(registry,
                                                 {QStringLiteral("custom.load"),
                                                  QStringLiteral("custom.mood"),
                                                  QStringLiteral("custom.load")});
    const auto names = registeredCustomMetricNames(registry);

    struct Case
    {
        XAxisType axis;
        std::vector<TavroloQuerableMetric> available;
        QStringList variables;
    };

    // On Hour and Minute axes the catalogue part is reduced to intraday entries: training.distance
    // drops out of the first case and sleep.score out of the second. On the Date axis nothing is
    // filtered. The custom metrics follow the catalogue entries in each case.
    const Case cases[] = {
        {XAxisType::Hour,
         available,
         {"training.hr_samples", "training.power_samples", "custom.load", "custom.mood"}},
        {XAxisType::Minute, {}, {"training.hr_samples", "custom.load", "custom.mood"}},
        {XAxisType::Date,
         available,
         {"training.hr_samples",
          "training.distance",
          "training.power_samples",
          "custom.load",
          "custom.mood"}},
        {XAxisType::Date, {}, {"sleep.score", "training.hr_samples", "custom.load", "custom.mood"}},
    };
    for (const auto &c : cases) {
        QStringList variables;
        for (const auto &choice :
             metricChoices(catalogueChoicesFrom(c.available, all, c.axis), names))
            variables << choice.variable;
        EXPECT_EQ(variables, c.variables);
    }
    EXPECT_EQ(available, before);
    // A custom entry is not marked as intraday, yet the Hour and Minute cases above offer it. The
    // intraday filter therefore has to stay in catalogueChoicesFrom(); applied after the custom
    // names were added, it would remove them.
    const auto entry = customMetricEntry(QStringLiteral("custom.load"));
    EXPECT_EQ(entry.description, u"custom");
    EXPECT_EQ(entry.kind, metric_query::MetricKind::Measure);
    EXPECT_EQ(entry.unit, metric_query::MetricUnit::None);
    EXPECT_FALSE(entry.isIntraDay);
}

TEST(GraphSeriesRulesTest, CatalogueIsEmptyUntilTheProviderHasLoaded)
{
    // Declared first, so it is destroyed last, after the registry and the provider.
    tavrolo::testing::TempAppFolder folder;
    runtime::ServiceRegistry registry;
    registry.put<database::TavroloDatabase>(std::make_shared<database::TavroloDatabase>());
    metric_query_engine::QueryableMetricsProvider provider(registry);
    // Before loading, the call returns an empty list and does not wait for the data. The provider
    // still reports that it is loading afterwards.
    EXPECT_TRUE(catalogueMetricChoices(&provider, XAxisType::Date).empty());
    EXPECT_TRUE(provider.isLoading());
    // Once the load has finished, the Date axis offers as many entries as the provider has, since
    // that axis filters nothing.
    tavrolo::testing::awaitTask(provider.initialize());
    EXPECT_EQ(catalogueMetricChoices(&provider, XAxisType::Date).size(),
              provider.availableMetrics().size());
    // A null provider is a permitted argument and gives no choices.
    EXPECT_TRUE(catalogueMetricChoices(nullptr, XAxisType::Date).empty());
}

TEST(GraphSeriesRulesTest, ChosenMetricIsTheFirstEntryWithTheVariable)
{
    const std::vector<TavroloQuerableMetric> choices{customMetricEntry(QStringLiteral("a.x")),
                                                     customMetricEntry(QStringLiteral("b.y"))};
    EXPECT_EQ(chosenMetricOf(choices, QStringLiteral("b.y"))->variable, u"b.y");
    EXPECT_FALSE(chosenMetricOf(choices, QString()).has_value());
    EXPECT_FALSE(chosenMetricOf(choices, QStringLiteral("c.z")).has_value());
}

TEST(GraphSeriesRulesTest, CompositeTakesTheZoneCountOfLoadedAthleteSettings)
{
    runtime::ServiceRegistry registry;
    // With no settings notifier in the registry the count falls back to 5.
    EXPECT_EQ(currentCompositeContext(registry).heartRateZoneCount, 5);
    auto settings = settings::AthleteSettings::defaultSettings();
    // Three zones differ from the default of 5, so each later check shows whether the count came
    // from the settings or from the fallback.
    settings.heartRateZones.resize(3);
    auto notifier = std::make_shared<settings::AthleteSettingsNotifier>(settings);
    registry.put<settings::AthleteSettingsNotifier>(notifier);
    // Not loaded yet: the default count holds.
    EXPECT_EQ(currentCompositeContext(registry).heartRateZoneCount, 5);
    // Registering the notifier is not enough; its settings count only once initialize() has
    // completed.
    tavrolo::testing::awaitTask(notifier->initialize());
    EXPECT_EQ(currentCompositeContext(registry).heartRateZoneCount, 3);

    // A composite gets one child per heart rate zone, so 3 zones give 3 children. A metric that is
    // not composite, such as training.distance, gives an empty optional.
    const auto composite =
        createCompositeVariable(QLatin1String(hrZoneAccumulationMetric), {.heartRateZoneCount = 3});
    ASSERT_TRUE(composite.has_value());
    EXPECT_EQ(composite->children.size(), 3U);
    EXPECT_FALSE(createCompositeVariable(QStringLiteral("training.distance"), {}).has_value());
}

TEST(GraphSeriesRulesTest, ChoosingAMetricKeepsKeyPositionAndFollowsTheThemeColour)
{
    // Position, colour and name all get values of their own, so the checks below can tell what was
    // kept from the row and what was replaced.
    auto row = ruleSeries("row-key", "training.distance");
    row.position = 1;
    row.color = {0xFF112233U};
    row.name = QStringLiteral("Mine");
    // The entries are held in a local because the iterator found next points into them and is used
    // until the composite has been applied.
    const auto catalogue = metric_query::kQueryableMetrics().entries();
    const auto hr = std::find_if(catalogue.begin(), catalogue.end(), [](const auto &m) {
        return m.variable == QLatin1String(hrZoneAccumulationMetric);
    });
    // Has to be an ASSERT: the next line dereferences the iterator, which is not allowed for
    // end().
    ASSERT_NE(hr, catalogue.end());
    ASSERT_EQ(hr->kind, metric_query::MetricKind::Composite);
    // When a composite is passed, its type and children are taken over while the key and position
    // still come from the row. The empty context yields the default of five zones, hence five
    // children.
    const auto composite = applyChosenMetric(
        row, *hr, createCompositeVariable(hr->variable, {}), ArgbColor{0xFFABCDEFU});
    EXPECT_EQ(composite.key, u"row-key");
    EXPECT_EQ(composite.position, 1);
    EXPECT_EQ(composite.type, GraphType::StackedArea);
    EXPECT_EQ(composite.children.size(), 5U);

    // For a plain metric the theme colour replaces the row's colour as long as the row does not
    // override it, and the name "Mine" survives the change of metric.
    const auto plain = customMetricEntry(QStringLiteral("training.duration"));
    const auto themed = applyChosenMetric(row, plain, std::nullopt, ArgbColor{0xFFABCDEFU});
    EXPECT_EQ(themed.metric, u"training.duration");
    EXPECT_EQ(themed.color.argb, 0xFFABCDEFU);
    EXPECT_EQ(themed.name, u"Mine");
    // With the override set, the row's 0xFF112233 wins over the theme's 0xFFABCDEF. The last call
    // passes no theme colour at all, and the row's colour stays as well.
    row.overrideThemeColor = true;
    EXPECT_EQ(applyChosenMetric(row, plain, std::nullopt, ArgbColor{0xFFABCDEFU}).color.argb,
              0xFF112233U);
    EXPECT_EQ(applyChosenMetric(row, plain, std::nullopt, std::nullopt).color.argb, 0xFF112233U);
}

TEST(GraphSeriesRulesTest, OwnTimeRangeCopiesTheChartRangeOrTakesTheLastThirtyDays)
{
    const auto now = common::DateTime::local(2024, 6, 15, 10, 30);
    // The end of the range is compared for equality with this instant, so the clock must not move
    // during the test.
    tavrolo::testing::ScopedNow fixed(now);
    const auto own = initialOwnTimeRange(std::nullopt);
    EXPECT_EQ(own.type, widget_spec::TavroloTimeRangeQuickSelection::Custom);
    ASSERT_TRUE(own.start && own.end);
    EXPECT_EQ(*own.end, now);
    // Thirty days are 30 * 86,400 = 2,592,000 seconds, multiplied by a million because the
    // difference is in microseconds.
    EXPECT_EQ(own.end->microsecondsSinceEpoch() - own.start->microsecondsSinceEpoch(),
              2'592'000LL * 1'000'000LL);
    // A range already set on the chart is taken over unchanged, here a quick selection without
    // start or end.
    const auto chart =
        TavroloTimeRange{.type = widget_spec::TavroloTimeRangeQuickSelection::PastRolling7Days};
    EXPECT_EQ(initialOwnTimeRange(chart), chart);
}

TEST(GraphSeriesRulesTest, TitlesAndHeadersOfCompositeSeries)
{
    struct Case
    {
        TavroloVariable series;
        bool isChild;
        const char *title;
    };

    // Has both a name and a metric, to show that the name takes precedence.
    auto named = ruleSeries("n", "training.distance");
    named.name = QStringLiteral("Distance");
    // The title is picked in steps: the name, then the metric, then the graph type with its child
    // count, then "Select metric". A parent without children falls through to the last step. So
    // does the same three-child parent when it is shown as a child, because the count is left out
    // there. One child gives the singular, and Range has a wording of its own.
    const Case cases[] = {
        {ruleSeries("blank"), false, "Select metric"},
        {ruleSeries("m", "sleep.score"), false, "sleep.score"},
        {named, false, "Distance"},
        {ruleParent(GraphType::StackedBar, 3), false, "Stacked bar (3 child metrics)"},
        {ruleParent(GraphType::Range, 1), false, "Range (1 range metric)"},
        {ruleParent(GraphType::StackedArea, 1), false, "Stacked area (1 child metric)"},
        {ruleParent(GraphType::StackedBar, 0), false, "Select metric"},
        {ruleParent(GraphType::StackedBar, 3), true, "Select metric"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(compactTitle(c.series, c.isChild), QString::fromLatin1(c.title));
    }
    // A Range takes at most two children, so adding is refused at 2 and allowed at 1. A stacked
    // bar shows no such limit, even with 9.
    EXPECT_EQ(childHeaderText(ruleParent(GraphType::Range, 2)), u"Range metrics (2)");
    EXPECT_EQ(childHeaderText(ruleParent(GraphType::StackedBar, 5)), u"Child metrics (5)");
    EXPECT_FALSE(canAddChild(ruleParent(GraphType::Range, 2)));
    EXPECT_TRUE(canAddChild(ruleParent(GraphType::Range, 1)));
    EXPECT_TRUE(canAddChild(ruleParent(GraphType::StackedBar, 9)));
    EXPECT_EQ(addChildTooltip(ruleParent(GraphType::Range, 0)), u"Add range metric");
}

TEST(GraphSeriesRulesTest, TrendsFollowCoordinatesAndGraphType)
{
    auto line = ruleSeries("l");
    line.showMovingAverage = true;
    line.showLinearTrend = true;
    // Each option carries the series as it would be after a click, with that one flag flipped. The
    // average was off, so the first option turns it on; the moving average was on, so the second
    // turns it off.
    const auto box = trendOptions(line, CoordinatesType::Box);
    ASSERT_EQ(box.size(), 3U);
    EXPECT_EQ(box[0].label, u"Show average");
    EXPECT_TRUE(box[0].toggled.showAverage);
    EXPECT_FALSE(box[1].toggled.showMovingAverage);
    // The number counts trends that are both switched on and offered. Moving average and linear
    // trend give 2 for Box. Polar offers only the moving average, so the linear trend is not
    // counted there and the button reads 1.
    EXPECT_EQ(trendsButtonText(line, CoordinatesType::Box), u"Trends (2)");
    const auto polar = trendOptions(line, CoordinatesType::Polar);
    ASSERT_EQ(polar.size(), 1U);
    EXPECT_EQ(polar[0].label, u"Show moving average");
    EXPECT_EQ(trendsButtonText(line, CoordinatesType::Polar), u"Trends (1)");
    // A stacked parent offers no trends, so the list is empty.
    EXPECT_TRUE(trendOptions(ruleParent(GraphType::StackedBar, 1), CoordinatesType::Box).empty());
    // The number in brackets is that of the limits; a series without any shows the bare text.
    line.limits.resize(2);
    EXPECT_EQ(extraVisualizationsText(line), u"Extra Visualizations (2)");
    EXPECT_EQ(extraVisualizationsText(ruleSeries("x")), u"Extra Visualizations");
}

TEST(GraphSeriesRulesTest, DetailsFollowTheWidthOnlyWhenItCrossesTwelveHundred)
{
    struct Step
    {
        int width;
        bool toggle;
        bool shown;
    };

    // Opened at 1199, widened, hidden by hand, resized without crossing, crossed twice.
    const Step steps[] = {{1199, false, false},
                          {1200, false, true},
                          {1300, true, false},
                          {1250, false, false},
                          {1100, false, false},
                          {1300, false, true}};
    // One state lives through all the steps, since it has to remember on which side of 1200 the
    // last width was. 1200 itself counts as wide. At 1250 the details stay hidden because the
    // width stayed on the wide side, so the choice made by hand at 1300 holds. Going down to 1100
    // and back up to 1300 crosses the mark again and shows them.
    DetailsWidthState state;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.width);
        // The width comes before the toggle: at 1300 the details are still shown when the toggle
        // hides them.
        state.applyWidth(step.width);
        if (step.toggle)
            state.detailsShown = !state.detailsShown;
        EXPECT_EQ(state.detailsShown, step.shown);
    }
}

TEST(GraphSeriesRulesTest, ColourEditingKeepsTheSeriesColourUntilSave)
{
    // The series colour has alpha 0, so it is shown as opaque red.
    SeriesColorEditing editing({0x00FF0000U});
    EXPECT_EQ(editing.shownColor().argb, 0xFFFF0000U);
    editing.openDialog();
    // A picked colour goes through the same transparency rule, but it stays pending and does not
    // touch the series colour until save().
    editing.pick({0x0000FF00U});
    EXPECT_EQ(editing.pendingColor().argb, 0xFF00FF00U);
    // Cancel: nothing saved; opening again starts from the series' colour.
    editing.openDialog();
    EXPECT_EQ(editing.save().argb, 0xFFFF0000U);
    editing.openDialog();
    // Half-transparent blue is saved as it is, because only alpha 0 is corrected. After saving it
    // is also the colour shown.
    editing.pick({0x800000FFU});
    EXPECT_EQ(editing.save().argb, 0x800000FFU);
    EXPECT_EQ(editing.shownColor().argb, 0x800000FFU);
    // A colour set from outside replaces the saved one without a dialog being opened.
    editing.setInputColor({0xFF00FFFFU});
    EXPECT_EQ(editing.shownColor().argb, 0xFF00FFFFU);
}

TEST(GraphSeriesRulesTest, ChildEditsMoveCopyRemoveAndAdd)
{
    // The edits return a changed parent and leave this one alone, so each case below starts from
    // the same c0, c1, c2.
    const auto parent = ruleParent(GraphType::StackedBar, 3);

    struct Case
    {
        const char *name;
        TavroloVariable result;
        QStringList keys;
    };

    // Moving past either end changes nothing, and so does an index out of range. A move renumbers
    // the positions, whereas remove leaves a gap: c2 stays at 2. A duplicate goes to the end at
    // position 3, even when the first child is copied. Replace takes the given series exactly as
    // it is, including its own position 0.
    const Case cases[] = {
        {"first up", child_edits::moveUp(parent, 0), {"c0@0", "c1@1", "c2@2"}},
        {"last down", child_edits::moveDown(parent, 2), {"c0@0", "c1@1", "c2@2"}},
        {"second up", child_edits::moveUp(parent, 1), {"c1@0", "c0@1", "c2@2"}},
        {"first down", child_edits::moveDown(parent, 0), {"c1@0", "c0@1", "c2@2"}},
        {"remove", child_edits::remove(parent, 1), {"c0@0", "c2@2"}},
        {"copy",
         child_edits::duplicate(parent, parent.children[0], "new", {0xFF010203U}),
         {"c0@0", "c1@1", "c2@2", "new@3"}},
        {"replace", child_edits::replace(parent, 2, ruleSeries("r")), {"c0@0", "c1@1", "r@0"}},
        {"out of range", child_edits::remove(parent, 7), {"c0@0", "c1@1", "c2@2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ruleChildKeys(c.result), c.keys);
    }
    auto timed = parent;
    timed.children[1].timeRange = TavroloTimeRange::defaultTimeRange();
    EXPECT_FALSE(child_edits::clearTimeRange(timed, 1).children[1].timeRange.has_value());

    // The parent gets a calculation type of its own, so that the new child can be seen to inherit
    // it.
    auto withRange = parent;
    withRange.calculationType = CalculationType::Max;
    // A new child starts as a line with average, minimum and maximum shown, and without metric or
    // name. It is appended after the three existing ones, hence position 3. The result is optional
    // because a full parent refuses: a Range that already has two children gives no value.
    const auto added = child_edits::add(withRange, QStringLiteral("k"), {0xFF445566U});
    ASSERT_TRUE(added.has_value());
    const auto &child = added->children.back();
    EXPECT_EQ(child.position, 3);
    EXPECT_EQ(child.calculationType, CalculationType::Max);
    EXPECT_EQ(child.type, GraphType::Line);
    EXPECT_TRUE(child.showAverage && child.showMin && child.showMax);
    EXPECT_TRUE(child.metric.isEmpty() && child.name.isEmpty());
    EXPECT_FALSE(child_edits::add(ruleParent(GraphType::Range, 2), "k", {}).has_value());
}

TEST(GraphSeriesRulesTest, ListRulesMatchRowsByMetricAndEditByKey)
{
    // Both breakpoints belong to the wider layout: 599 is Mobile and 600 Compact, 899 is Compact
    // and 900 Desktop. With no known width the list uses Desktop.
    EXPECT_EQ(listLayoutType(599), VariableSelectorLayoutType::Mobile);
    EXPECT_EQ(listLayoutType(600), VariableSelectorLayoutType::Compact);
    EXPECT_EQ(listLayoutType(899), VariableSelectorLayoutType::Compact);
    EXPECT_EQ(listLayoutType(900), VariableSelectorLayoutType::Desktop);
    EXPECT_EQ(listLayoutType(std::nullopt), VariableSelectorLayoutType::Desktop);

    // Both series share a metric but hold different rows, so the check shows that the first match
    // wins. A metric without a match gives no rows.
    chart_core::TavroloVariableWithData first{
        .variable = ruleSeries("a", "training.distance"),
        .data = tavrolo::chart_core::rowsFromJson({Json{{"v", 1}}})};
    chart_core::TavroloVariableWithData second{
        .variable = ruleSeries("b", "training.distance"),
        .data = tavrolo::chart_core::rowsFromJson({Json{{"v", 2}}})};
    const std::vector data{first, second};
    EXPECT_EQ(rowsForMetric(data, QStringLiteral("training.distance")), first.data);
    EXPECT_TRUE(rowsForMetric(data, QStringLiteral("sleep.score")).empty());

    const std::vector list{ruleSeries("a"), ruleSeries("b"), ruleSeries("c")};
    // Same key, different metric: the row is found by its key alone, is replaced in place, and its
    // neighbours stay as they were.
    auto changed = ruleSeries("b", "sleep.score");
    const auto replaced = replaceByKey(list, changed);
    ASSERT_EQ(replaced.size(), 3U);
    EXPECT_EQ(replaced[1], changed);
    EXPECT_EQ(replaced[0], list[0]);
    EXPECT_EQ(replaced[2], list[2]);
    const auto removed = removeByKey(list, QStringLiteral("b"));
    ASSERT_EQ(removed.size(), 2U);
    EXPECT_EQ(removed[1].key, u"c");
    // The ids have to be unique within the list. An empty or repeated key is replaced by # and the
    // row's index, so the second "x", at index 2, becomes "#2".
    EXPECT_EQ(seriesRowIds({ruleSeries("x"), ruleSeries(""), ruleSeries("x")}),
              (std::vector<QString>{"x", "#1", "#2"}));
}

} // namespace
} // namespace tavrolo::graph
