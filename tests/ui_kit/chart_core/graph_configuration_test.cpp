/*
 * Pins how a graph configuration is read from JSON, written back, copied and compared. fromMap
 * returns either a configuration or an error whose key names the entry at fault; missing or
 * unknown values become defaults, while values of the wrong kind are errors. toMap is its
 * counterpart except for the base graph type, which it leaves out. Equality and hash must agree
 * and must both notice the order of series, so a new field has to be carried through reading,
 * writing, copying and comparing.
 */
#include "ui_kit/chart_core/graph_configuration.h"

#include <gtest/gtest.h>

namespace tavrolo::chart_core {
namespace {

using widget_spec::Json;

// The series differ by key alone; the shared metric means the checks on keys cannot pass by way of
// another field.
Json seriesMap(const char *key)
{
    return Json{{"key", key}, {"metric", "training.distance"}};
}

TEST(GraphConfigurationTest, ReadsOlderKeysWhenTheCurrentOnesAreMissing)
{
    const Json rangeMap{{"start", "2024-03-01T00:00:00"}, {"end", "2024-03-03T00:00:00"}};
    // With no "metrics" entry the series come from "variables", in the order given.
    const auto onlyVariables = GraphConfiguration::fromMap(
        Json{{"variables", Json::array({seriesMap("a"), seriesMap("b")})}});
    ASSERT_TRUE(onlyVariables);
    ASSERT_EQ(onlyVariables->metrics.size(), 2u);
    EXPECT_EQ(onlyVariables->metrics[1].key, QStringLiteral("b"));

    // When both keys are present "metrics" wins outright: one series results, so the two lists are
    // not merged.
    const auto both = GraphConfiguration::fromMap(Json{
        {"metrics", Json::array({seriesMap("m")})}, {"variables", Json::array({seriesMap("v")})}});
    ASSERT_TRUE(both);
    ASSERT_EQ(both->metrics.size(), 1u);
    EXPECT_EQ(both->metrics[0].key, QStringLiteral("m"));

    // "datetimerange" is read as the time range when "timeRange" is absent.
    const auto onlyRange = GraphConfiguration::fromMap(Json{{"datetimerange", rangeMap}});
    ASSERT_TRUE(onlyRange);
    ASSERT_TRUE(onlyRange->timeRange.has_value());
    EXPECT_EQ(onlyRange->timeRange->start, common::DateTime::local(2024, 3, 1));
}

TEST(GraphConfigurationTest, MissingAndUnknownValuesTakeTheirDefaults)
{
    // An unknown axis name and a null id are treated like missing entries. In "XAxisType.heatmap"
    // the part before the dot is ignored, even though it names another enum, so the mode is still
    // found.
    const auto config = GraphConfiguration::fromMap(Json{
        {"xAxisType", "fortnight"}, {"id", nullptr}, {"correlationMode", "XAxisType.heatmap"}});
    ASSERT_TRUE(config);
    EXPECT_EQ(config->xAxisType, widget_spec::XAxisType::Date);
    EXPECT_EQ(config->legendStyle, widget_spec::GraphLegendStyle::Classic);
    EXPECT_EQ(config->correlationMode, widget_spec::CorrelationMode::Heatmap);
    EXPECT_EQ(config->id, QString());
    EXPECT_TRUE(config->showLegend);
    EXPECT_TRUE(config->startYAxisFromZero);
    EXPECT_FALSE(config->showMissingPoints);
}

TEST(GraphConfigurationTest, ValuesOfTheWrongKindAreReadErrors)
{
    Json tooMany = Json::array();
    // The <= adds one series more than the limit allows, the smallest list that must be refused.
    for (int i = 0; i <= static_cast<int>(GraphConfiguration::maxSeriesCount); ++i)
        tooMany.push_back(seriesMap("s"));
    Json deep = seriesMap("d");
    // Each pass wraps the previous map as the only child of a new one, so the nesting ends one
    // level beyond maxChildDepth.
    for (int depth = 0; depth <= widget_spec::TavroloVariable::maxChildDepth; ++depth)
        deep = Json{{"key", "p"}, {"type", "range"}, {"children", Json::array({deep})}};

    struct Case
    {
        const char *what;
        Json map;
        const char *key;
    };

    // Nothing is converted: the text "3" and the real 1.5 are both refused as a position. An error
    // inside a list carries the zero-based index, so the 2 after "a" is reported as
    // differenceSeriesKeys[1]. A list that is too long is reported under the list's own key.
    const Case cases[] = {
        {"position as text", Json{{"position", "3"}}, "position"},
        {"position as real", Json{{"position", 1.5}}, "position"},
        {"id as number", Json{{"id", 4}}, "id"},
        {"flag as text", Json{{"showTags", "yes"}}, "showTags"},
        {"series not a list", Json{{"metrics", "a"}}, "metrics"},
        {"series not a map", Json{{"metrics", Json::array({1})}}, "metrics[0]"},
        {"too many series", Json{{"metrics", tooMany}}, "metrics"},
        {"range not a map", Json{{"timeRange", 5}}, "timeRange"},
        {"key list with a number",
         Json{{"differenceSeriesKeys", Json::array({"a", 2})}},
         "differenceSeriesKeys[1]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto config = GraphConfiguration::fromMap(c.map);
        ASSERT_FALSE(config);
        EXPECT_EQ(config.error().key, QString::fromUtf8(c.key));
    }
    const auto tooDeep = GraphConfiguration::fromMap(Json{{"metrics", Json::array({deep})}});
    ASSERT_FALSE(tooDeep);
    // The error lies somewhere below the first series, so just the start of its path is fixed
    // here.
    EXPECT_TRUE(tooDeep.error().key.startsWith(u"metrics[0]"));
    // The root itself has to be a map; a list is an error and not an empty configuration.
    EXPECT_FALSE(GraphConfiguration::fromMap(Json::array()));
}

TEST(GraphConfigurationTest, MapFormRoundTripsAndLeavesTheBaseTypeOut)
{
    GraphConfiguration config;
    config.id = QStringLiteral("g1");
    config.baseGraphType = widget_spec::BaseGraphType::StackedBar;
    config.metrics.push_back(widget_spec::TavroloVariable{.key = QStringLiteral("a")});
    config.xAxisType = widget_spec::XAxisType::Week;
    config.xAxis = QStringLiteral("training.type");
    config.position = 2;
    config.legendStyle = widget_spec::GraphLegendStyle::Cards;
    config.timeRange =
        widget_spec::TavroloTimeRange{.start = common::DateTime::local(2024, 1, 1),
                                      .end = common::DateTime::local(2024, 2, 1),
                                      .type = widget_spec::TavroloTimeRangeQuickSelection::Custom};
    config.differenceSeriesKeys = {QStringLiteral("a")};
    config.showMissingPoints = true;

    const Json map = config.toMap();
    // The count covers optional entries too: an unset stackedColumn is written as null and not
    // left out. A field added to toMap changes this number.
    EXPECT_EQ(map.size(), 22u);
    EXPECT_FALSE(map.contains("baseGraphType"));
    EXPECT_EQ(map.begin().key(), "id");
    EXPECT_EQ(map["xAxisType"], "week");
    EXPECT_TRUE(map["stackedColumn"].is_null());

    const auto read = GraphConfiguration::fromMap(map);
    ASSERT_TRUE(read);
    // The base type is not in the map, so StackedBar cannot come back and reads as Basic. The
    // expected value changes that field alone, which makes the comparison cover the rest.
    GraphConfiguration expected = config;
    expected.baseGraphType = widget_spec::BaseGraphType::Basic;
    EXPECT_EQ(*read, expected);
    EXPECT_EQ(config.toString(),
              QStringLiteral("GraphConfiguration(id: g1, metrics: 1, position: 2)"));
}

TEST(GraphConfigurationTest, CopyWithKeepsWhatItIsNotGiven)
{
    // These fields are set so that a copy which lost one could be noticed. A flag that is false
    // and not named in the call has to stay false, and the optional time range has to stay set.
    GraphConfiguration config;
    config.timeRange = widget_spec::TavroloTimeRange::defaultTimeRange();
    config.legendStyle = widget_spec::GraphLegendStyle::Compact;
    config.showXLabels = false;
    config.showYLabels = false;
    config.xAxis = QStringLiteral("category");

    const GraphConfiguration moved = config.copyWith({.position = 3});
    EXPECT_EQ(moved.position, 3);
    EXPECT_EQ(moved.timeRange, config.timeRange);
    EXPECT_EQ(moved.legendStyle, widget_spec::GraphLegendStyle::Compact);
    EXPECT_FALSE(moved.showXLabels);
    EXPECT_FALSE(moved.showYLabels);
    EXPECT_EQ(moved.xAxis, config.xAxis);
    EXPECT_NE(moved, config);
}

TEST(GraphConfigurationTest, IdentityFollowsEveryFieldAndTheOrderOfSeries)
{
    // Reading one map twice gives two separate objects, so equality has to rest on the contents.
    // Equal configurations need equal hashes, or a lookup in a hash container would miss them.
    const Json map{{"id", "abc"},
                   {"position", 2},
                   {"metrics", Json::array({seriesMap("a"), seriesMap("b"), seriesMap("c")})},
                   {"differenceSeriesKeys", Json::array({"a", "b"})}};
    const auto first = GraphConfiguration::fromMap(map);
    const auto second = GraphConfiguration::fromMap(map);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(qHash(*first), qHash(*second));
    EXPECT_EQ(first->toString(),
              QStringLiteral("GraphConfiguration(id: abc, metrics: 3, position: 2)"));

    // Swapping a and b keeps the same set of series, so a hash that merely combined the elements
    // without regard to order would not change. Different hashes are expected for these particular
    // values; hashing in general allows collisions.
    GraphConfiguration swapped = *first;
    std::swap(swapped.metrics[0], swapped.metrics[1]);
    EXPECT_NE(swapped, *first);
    EXPECT_NE(qHash(swapped), qHash(*first));
    GraphConfiguration keys = *first;
    keys.differenceSeriesKeys = {QStringLiteral("b"), QStringLiteral("a")};
    EXPECT_NE(keys, *first);
    EXPECT_NE(qHash(keys), qHash(*first));
    GraphConfiguration missing = *first;
    // The flag is false by default, so setting it is a real change.
    missing.showMissingPoints = true;
    EXPECT_NE(missing, *first);
    EXPECT_NE(qHash(missing), qHash(*first));
}

} // namespace
} // namespace tavrolo::chart_core
