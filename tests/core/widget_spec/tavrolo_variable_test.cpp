/*
 * Pins how one series of a chart is read from JSON, written back and compared. Most cases go
 * through TavroloVariable::fromMap, which yields either a value or an error carrying a key path;
 * readVariable() unwraps the value where success is expected, while the failure cases call fromMap
 * directly. Table-driven tests trace the JSON of the current row, so a failure names its input.
 * The later cases cover the depth limit on children, the round trip through text, and how far down
 * equality and hashing look.
 */
#include "core/widget_spec/tavrolo_variable.h"

#include "model_test_support.h"
#include "support/value_changes.h"

#include <gtest/gtest.h>

namespace tavrolo::widget_spec {
namespace {

using common::DateTime;
using testing::parseJson;

// A failed read is reported without stopping the test: EXPECT_TRUE records it and the caller goes
// on with a default variable. The error text is only built on failure, because the streamed part
// of a gtest check is not evaluated when the check passes.
TavroloVariable readVariable(const Json &map)
{
    const auto variable = TavroloVariable::fromMap(map);
    EXPECT_TRUE(variable.isSuccess()) << variable.error().toString().toStdString();
    return variable.dataOrNull().value_or(TavroloVariable{});
}

// A series nested `levels` deep: each level has one child.
Json nested(int levels)
{
    Json map = {{"key", "leaf"}};
    // Wraps from the inside out, so the highest number ends up outermost. With levels = 2 the
    // result is level1 holding level0 holding leaf; with 0 it is the bare leaf. Json::array is
    // spelled out so that a single child is still written as a list.
    for (int i = 0; i < levels; ++i)
        map = {{"key", "level" + std::to_string(i)}, {"children", Json::array({map})}};
    return map;
}

TEST(TavroloVariableTest, AnEmptyMapReadsAsABlackLineSummingItsValues)
{
    const TavroloVariable variable = readVariable(Json::object());
    EXPECT_EQ(variable.type, GraphType::Line);
    EXPECT_EQ(variable.calculationType, CalculationType::Sum);
    EXPECT_EQ(variable.color, ArgbColor{0xFF000000U});
    EXPECT_TRUE(variable.key.isEmpty() && variable.metric.isEmpty() && variable.name.isEmpty());
    EXPECT_TRUE(variable.stackedColumn.isEmpty());
    EXPECT_EQ(variable.position, 0);
    EXPECT_TRUE(variable.limits.empty() && variable.children.empty() && variable.filters.empty());
    EXPECT_FALSE(variable.showAverage || variable.showLinearTrend || variable.showMovingAverage
                 || variable.showLabel || variable.showMin || variable.showMax
                 || variable.overrideThemeColor);
    EXPECT_EQ(variable.valueLabelMode, GraphValueLabelMode::Off);
    EXPECT_EQ(variable.yAxisSide, YAxisSide::Left);
    EXPECT_EQ(variable.xAxisSide, XAxisSide::Bottom);
    EXPECT_EQ(variable.timeRange, std::nullopt);
    // The checks above fix each default by value; this one ties them to the struct, so reading an
    // empty map and default construction cannot drift apart.
    EXPECT_EQ(variable, TavroloVariable{});
}

TEST(TavroloVariableTest, WritesAllKeysInOrderAndNoLegacyKeys)
{
    // The input uses the old names on purpose: variable must come out as metric and rangeMetrics
    // as children, with neither old name left in the output.
    const Json map =
        readVariable(parseJson(R"({"variable": "sleep.score", "rangeMetrics": [{}]})")).toMap();
    std::vector<std::string> keys;
    // The keys are collected in the order the map holds them, so comparing the vectors checks the
    // order as well as the set. A renamed, added or moved key fails here.
    for (const auto &item : map.items())
        keys.push_back(item.key());
    const std::vector<std::string> expected = {"key",
                                               "metric",
                                               "name",
                                               "color",
                                               "position",
                                               "type",
                                               "calculationType",
                                               "showAverage",
                                               "stackedColumn",
                                               "showLabel",
                                               "showMin",
                                               "showMax",
                                               "valueLabelMode",
                                               "showMovingAverage",
                                               "limits",
                                               "showLinearTrend",
                                               "yAxisSide",
                                               "xAxisSide",
                                               "children",
                                               "filters",
                                               "timeRange",
                                               "overrideThemeColor"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(map["metric"], "sleep.score");
    EXPECT_EQ(map["children"].size(), 1U);
    // An unset time range is written as an explicit null instead of being left out, which keeps
    // the key list the same for all variables.
    EXPECT_EQ(map["timeRange"], Json(nullptr));
    EXPECT_EQ(map["color"], Json(0xFF000000U));
}

TEST(TavroloVariableTest, LegacyKeysAndLabelDefaults)
{
    struct Case
    {
        const char *json = nullptr;
        const char *metric = nullptr;
        std::size_t children = 0;
        GraphValueLabelMode labels{};
    };

    // The current name wins when both are given, and null counts as not given: metric null with
    // variable b reads b. The lists are not merged, so one child beside two rangeMetrics gives 1,
    // not 3. For labels, a known valueLabelMode decides even against showLabel; an absent or
    // unknown one, such as loud, falls back to showLabel, where true means All.
    const Case cases[] = {
        {R"({"variable": "sleep.score"})", "sleep.score", 0, GraphValueLabelMode::Off},
        {R"({"metric": "a", "variable": "b"})", "a", 0, GraphValueLabelMode::Off},
        {R"({"metric": null, "variable": "b"})", "b", 0, GraphValueLabelMode::Off},
        {R"({"rangeMetrics": [{}, {}]})", "", 2, GraphValueLabelMode::Off},
        {R"({"children": [{}], "rangeMetrics": [{}, {}]})", "", 1, GraphValueLabelMode::Off},
        {R"({"children": null, "rangeMetrics": [{}, {}]})", "", 2, GraphValueLabelMode::Off},
        {R"({"showLabel": true})", "", 0, GraphValueLabelMode::All},
        {R"({"showLabel": true, "valueLabelMode": "extremes"})",
         "",
         0,
         GraphValueLabelMode::Extremes},
        {R"({"showLabel": true, "valueLabelMode": "loud"})", "", 0, GraphValueLabelMode::All},
        {R"({"showLabel": false, "valueLabelMode": "all"})", "", 0, GraphValueLabelMode::All},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const TavroloVariable variable = readVariable(parseJson(c.json));
        EXPECT_EQ(variable.metric, QString::fromUtf8(c.metric));
        EXPECT_EQ(variable.children.size(), c.children);
        EXPECT_EQ(variable.valueLabelMode, c.labels);
    }
}

TEST(TavroloVariableTest, UnknownEnumNamesTakeTheirDefaults)
{
    // Names are accepted with their enum prefix, as in GraphType.stackedBar. An unknown name like
    // median falls back to the default instead of failing, and so does a number where a name is
    // expected, as with xAxisSide 3. That is looser than the other fields, where a wrong type is a
    // read error.
    const TavroloVariable variable = readVariable(parseJson(
        R"({"type": "GraphType.stackedBar", "calculationType": "median", "yAxisSide": "right",
            "xAxisSide": 3, "limits": [{"type": "between"}]})"));
    EXPECT_EQ(variable.type, GraphType::StackedBar);
    EXPECT_EQ(variable.calculationType, CalculationType::Sum);
    EXPECT_EQ(variable.yAxisSide, YAxisSide::Right);
    EXPECT_EQ(variable.xAxisSide, XAxisSide::Bottom);
    ASSERT_EQ(variable.limits.size(), 1U);
    // The fallback applies inside nested objects too: between is no known limit type, so the limit
    // itself is kept and reads as MoreThan.
    EXPECT_EQ(variable.limits[0].type, LimitType::MoreThan);
}

TEST(TavroloVariableTest, FieldsOfTheWrongTypeAreReadErrorsNamingTheKey)
{
    struct Case
    {
        const char *json = nullptr;
        const char *key = nullptr;
    };

    // Integers are strict: 1.0 is refused although it is whole, and 3000000000 because it exceeds
    // the 32-bit signed maximum of 2147483647. A colour must be an integer as well, so
    // 4278190080.0 fails. Paths grow with the nesting and use the name found in the document, so
    // an entry of the old list is reported as rangeMetrics[0].name. In the last row null passes
    // for overrideThemeColor, which leaves stackedColumn as the key to blame.
    const Case cases[] = {
        {R"({"position": 1.5})", "position"},
        {R"({"position": 1.0})", "position"},
        {R"({"position": 3000000000})", "position"},
        {R"({"showAverage": "true"})", "showAverage"},
        {R"({"key": 1})", "key"},
        {R"({"metric": ["a"]})", "metric"},
        {R"({"color": "#ff0000"})", "color"},
        {R"({"color": 4278190080.0})", "color"},
        {R"({"limits": {}})", "limits"},
        {R"({"limits": [1]})", "limits[0]"},
        {R"({"limits": [{}, {"value": "80"}]})", "limits[1].value"},
        {R"({"limits": [{"color": 1.5}]})", "limits[0].color"},
        {R"({"limits": [{"id": 3}]})", "limits[0].id"},
        {R"({"children": ["x"]})", "children[0]"},
        {R"({"children": [{}, {"children": [{"showMin": 1}]}]})",
         "children[1].children[0].showMin"},
        {R"({"rangeMetrics": [{"name": false}]})", "rangeMetrics[0].name"},
        {R"({"filters": [{"comparison": "=>"}]})", "filters[0].comparison"},
        {R"({"timeRange": "pastRolling7Days"})", "timeRange"},
        {R"({"overrideThemeColor": null, "stackedColumn": 0})", "stackedColumn"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const auto variable = TavroloVariable::fromMap(parseJson(c.json));
        // A fatal check, because the next line reads error(), which only makes sense after a
        // failed read. It ends the whole test, so later rows do not run.
        ASSERT_FALSE(variable.isSuccess());
        EXPECT_EQ(variable.error().key, QString::fromUtf8(c.key))
            << variable.error().toString().toStdString();
    }
    const auto filterError =
        TavroloVariable::fromMap(parseJson(R"({"filters": [{"comparison": "=>"}]})"));
    // The wording of the comparison error reaches the caller unchanged, while the key has gained
    // the path to the filter.
    EXPECT_EQ(filterError.error().message, QStringLiteral("Invalid comparison string: =>"));
    EXPECT_FALSE(TavroloVariable::fromMap(Json::array()).isSuccess());
}

TEST(TavroloVariableTest, ChildrenFromJsonNestAtMostFourDeep)
{
    // Exactly at the limit is still allowed. With a limit of 4 the leaf is reached by four steps
    // into children, and at() throws if one of them is missing, so a shortened tree cannot pass.
    const TavroloVariable deepest = readVariable(nested(TavroloVariable::maxChildDepth));
    EXPECT_EQ(deepest.children.at(0).children.at(0).children.at(0).children.at(0).key,
              QStringLiteral("leaf"));

    // One level more must fail. The path has five steps because it names the first child beyond
    // the limit, not the last one allowed.
    const auto tooDeep = TavroloVariable::fromMap(nested(TavroloVariable::maxChildDepth + 1));
    ASSERT_FALSE(tooDeep.isSuccess());
    EXPECT_EQ(tooDeep.error().key,
              QStringLiteral("children[0].children[0].children[0].children[0].children[0]"));
    EXPECT_EQ(tooDeep.error().message, QStringLiteral("Child series nest deeper than 4 levels"));

    // Hostile depth ends in the same typed error without walking the whole document.
    EXPECT_FALSE(TavroloVariable::fromMap(nested(500)).isSuccess());
}

TEST(TavroloVariableTest, ColoursKeepAll32Bits)
{
    // The value lies above the signed 32-bit maximum, so reading it through a signed int would
    // lose or flip the top bit. Its bytes are 80 FF 00 00 for alpha, red, green and blue.
    const TavroloVariable variable =
        readVariable(parseJson(R"({"color": 2164195328})")); // 0x80FF0000
    EXPECT_EQ(variable.color.alpha(), 128);
    EXPECT_EQ(variable.color.red(), 255);
    EXPECT_EQ(variable.color.green(), 0);
    EXPECT_EQ(variable.color.blue(), 0);
    // Alpha 128 of 255 is about 0.502, hence the tolerance instead of an exact half.
    EXPECT_NEAR(variable.color.opacity(), 0.5, 0.01);
    EXPECT_EQ(variable.toMap()["color"], Json(2164195328U));
}

TEST(TavroloVariableTest, RoundTripsThroughItsJsonForm)
{
    const TavroloVariable child{.key = QStringLiteral("c1"),
                                .metric = QStringLiteral("training.distance"),
                                .color = ArgbColor{0xFF2196F3U},
                                .type = GraphType::Bar,
                                .position = 1};
    // Each field is set to something other than its default, since a field lost on the way would
    // otherwise come back as the same value and go unnoticed. A new field needs a non-default
    // value here for the same reason.
    const TavroloVariable variable{
        .key = QStringLiteral("k"),
        .metric = QStringLiteral("sleep.score"),
        .name = QStringLiteral("Sleep score"),
        .color = ArgbColor{0x80FF0000U},
        .type = GraphType::StackedBar,
        .calculationType = CalculationType::Average,
        .stackedColumn = QStringLiteral("s"),
        .position = -2,
        .limits = {GraphLimit{
            QStringLiteral("l1"), 80.0, ArgbColor{0xFF00FF00U}, LimitType::LessThan}},
        .showAverage = true,
        .showLinearTrend = true,
        .showMovingAverage = true,
        .showLabel = true,
        .showMin = true,
        .showMax = true,
        .valueLabelMode = GraphValueLabelMode::Extremes,
        .yAxisSide = YAxisSide::Right,
        .xAxisSide = XAxisSide::Top,
        .children = {child,
                     child.copyWith([](TavroloVariable &v) { v.key = QStringLiteral("c2"); })},
        .filters = {TavroloFilter{.metric = QStringLiteral("training.sport"),
                                  .comparison = QuerableItemFilterComparison::Equal,
                                  .values = {"running"},
                                  .id = QStringLiteral("f")}},
        .timeRange = TavroloTimeRange{DateTime::local(2024, 1, 1),
                                      DateTime::local(2024, 2, 1),
                                      TavroloTimeRangeQuickSelection::Custom},
        .overrideThemeColor = true,
    };
    // Goes through real text and not just the map, so number formatting and parsing are part of
    // the trip.
    const auto back = TavroloVariable::fromMap(Json::parse(variable.toJson().toStdString()));
    ASSERT_TRUE(back.isSuccess()) << back.error().toString().toStdString();
    EXPECT_EQ(*back, variable);
    // Comparing the maps does not depend on the equality operator, so a field that operator passed
    // over would still show up here.
    EXPECT_EQ(back->toMap(), variable.toMap());
}

TEST(TavroloVariableTest, EqualityAndHashReachGrandchildrenAndCountGreatGrandchildren)
{
    // Builds a chain of four: root, child, grandchild, great-grandchild. The name changes the
    // lowest level and the colour the one above it, which are the two sides of the border where
    // comparison stops looking at content.
    const auto withGreatGrandchild = [](const QString &name, ArgbColor grandchildColor) {
        TavroloVariable greatGrandchild{.name = name};
        TavroloVariable grandchild{.color = grandchildColor, .children = {greatGrandchild}};
        TavroloVariable child{.children = {grandchild}};
        return TavroloVariable{.key = QStringLiteral("root"), .children = {child}};
    };
    const ArgbColor black{};
    const TavroloVariable a = withGreatGrandchild(QStringLiteral("a"), black);
    const TavroloVariable b = withGreatGrandchild(QStringLiteral("b"), black);
    EXPECT_EQ(a, b) << "great-grandchildren are only counted";
    // Equal values must hash equally or hashed containers would hold duplicates, so the hash may
    // not look deeper than equality does. The seeded form has to keep the same rule.
    EXPECT_EQ(qHash(a), qHash(b)) << "equal series hash equally";
    EXPECT_EQ(qHash(a, 7), qHash(b, 7));

    const TavroloVariable otherColour =
        withGreatGrandchild(QStringLiteral("a"), ArgbColor{0xFFFF0000U});
    // The names match here, so only the colour of the grandchild can make the difference.
    EXPECT_NE(a, otherColour);

    TavroloVariable extraGreatGrandchild = a;
    // Adds a second great-grandchild. Their content is ignored but their number is not, so one
    // against two is unequal.
    extraGreatGrandchild.children[0].children[0].children.push_back({});
    EXPECT_NE(a, extraGreatGrandchild);

    // Each entry changes one field to a value that differs from the default held by a, so an entry
    // that makes no difference points at a field left out of the comparison. For timeRange, even
    // an empty range counts as a change, because the starting value is no range at all.
    const tavrolo::testing::ValueChange<TavroloVariable> changes[] = {
        {"limit", [](TavroloVariable &v) { v.limits.push_back({}); }},
        {"filter",
         [](TavroloVariable &v) { v.filters.push_back(TavroloFilter{.id = QStringLiteral("x")}); }},
        {"time range", [](TavroloVariable &v) { v.timeRange = TavroloTimeRange{}; }},
        {"position", [](TavroloVariable &v) { v.position = 3; }},
        {"stacked column", [](TavroloVariable &v) { v.stackedColumn = QStringLiteral("s"); }},
        {"labels", [](TavroloVariable &v) { v.valueLabelMode = GraphValueLabelMode::All; }},
        {"theme colour", [](TavroloVariable &v) { v.overrideThemeColor = true; }},
    };

    tavrolo::testing::expectEachChangeTells(a, changes);
}

} // namespace
} // namespace tavrolo::widget_spec
