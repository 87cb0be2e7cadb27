/*
 * Checks the passage of JSON into script values and back, and the direct reading of JSON text into
 * values. Most tests convert a host document with valueFromJson, run a small script on it or build
 * a value in one, and compare what jsonFromValue gives back. The two conversion modes differ in
 * how they treat lists inside lists and in the element type a list of maps carries. The direct
 * reader is held to the result of parseCappedJson followed by the tool conversion, so the two
 * routes have to change together.
 */
#include "interpreter/json_values.h"

#include "common/capped_json_parse.h"
#include "script_run.h"

#include <gtest/gtest.h>

namespace tavrolo::interpreter {
namespace {

using nlohmann::ordered_json;
using testing::callMain;
using testing::runScript;

constexpr ConversionMode modes[] = {ConversionMode::Script, ConversionMode::Tool};

// What `main` of `source` returned, as a host value.
ordered_json returned(const QString &source, const std::vector<Value> &arguments = {})
{
    const auto result = callMain(source, arguments);
    EXPECT_TRUE(result) << (result ? std::string() : result.error().message.toStdString());
    // A failed run is recorded with its message and yields a JSON null, so the calling test
    // carries on to its own comparison instead of reading an absent result.
    return result ? jsonFromValue(*result) : ordered_json();
}

TEST(JsonValuesTest, AHostMapEntersAsAStringKeyedMapAndComesBackEqualWithItsNumberKinds)
{
    const ordered_json host =
        ordered_json::parse(R"({"a": 1, "b": 2.0, "c": null, "d": [1, "x"]})");
    for (const ConversionMode mode : modes) {
        SCOPED_TRACE(int(mode));
        const ordered_json back =
            returned(QStringLiteral(
                         "main(m) {\n"
                         "  if (m is! Map<String, dynamic> || m['d'] is! List<dynamic>) return 0;\n"
                         "  if (m['a'] is! int || m['b'] is! double) return 1;\n"
                         "  return m;\n}\n"),
                     {valueFromJson(host, mode)});
        // JSON equality treats 2 and 2.0 as the same number, so the kinds are checked separately,
        // and the dumps also compare the written form.
        EXPECT_EQ(back, host);
        EXPECT_TRUE(back["a"].is_number_integer());
        EXPECT_TRUE(back["b"].is_number_float());
        EXPECT_EQ(back.dump(), host.dump());
    }
}

TEST(JsonValuesTest, ScriptModeTakesOnlyMapsAndPlainValuesAsListElements)
{
    // In script mode a list directly inside a list becomes null at any depth shown here: [1, 2] in
    // the outer list and [4] beside 3. The list under "k" stays, because it is a map's value. Both
    // modes turn 18446744073709551615, which is above the largest signed 64-bit integer, into a
    // double.
    const ordered_json host =
        ordered_json::parse(R"([[1, 2], {"k": [3, [4]]}, true, 18446744073709551615])");
    const QString identity = QStringLiteral("main(v) => v;\n");
    EXPECT_EQ(returned(identity, {valueFromJson(host, ConversionMode::Script)}),
              ordered_json::parse(R"([null, {"k": [3, null]}, true, 1.8446744073709552e19])"));
    EXPECT_EQ(returned(identity, {valueFromJson(host, ConversionMode::Tool)}),
              ordered_json::parse(R"([[1, 2], {"k": [3, [4]]}, true, 1.8446744073709552e19])"));
}

TEST(JsonValuesTest, AHistoryOfMapsEntersAScriptAsAListOfStringKeyedMaps)
{
    const QString history = QStringLiteral(
        "main(days) => [days is List<Map<String, dynamic>>, days.isEmpty || days[0]['rows'] is "
        "List<Map<String, dynamic>>];\n");
    // The outer list counts as a list of string-keyed maps, but the list under "rows" does not,
    // although it also holds only a map.
    EXPECT_EQ(returned(history,
                       {valueFromJson(ordered_json::parse(R"([{"rows": [{}]}])"),
                                      ConversionMode::Script)}),
              ordered_json::parse("[true, false]"));
    // An empty list still gets the map element type in script mode; isEmpty then short-circuits,
    // so days[0] is not read.
    EXPECT_EQ(returned(history, {valueFromJson(ordered_json::array(), ConversionMode::Script)}),
              ordered_json::parse("[true, true]"));
    // In tool mode even the outer list fails the type test, though its one element is a map.
    EXPECT_EQ(
        returned(history,
                 {valueFromJson(ordered_json::parse(R"([{"rows": 1}])"), ConversionMode::Tool)}),
        ordered_json::parse("[false, false]"));
}

TEST(JsonValuesTest, WhatJsonCannotHoldLeavesAsItsText)
{
    const struct
    {
        const char *name;
        const char *expression;
        const char *json;
    } cases[] = {
        {"a date-time", "DateTime.utc(2025, 3, 30, 7)", R"("2025-03-30T07:00:00.000Z")"},
        {"a duration", "const Duration(minutes: 90)", R"("1:30:00.000000")"},
        {"an instance", "P()", R"("Instance of 'P'")"},
        {"a closure", "f", R"("Closure: f")"},
        {"a set", "{1, 2}", R"("{1, 2}")"},
        {"numbers that are not finite", "[double.nan, double.infinity]", R"(["NaN", "Infinity"])"},
        {"keys that are not texts",
         "{1: 'a', P(): 2, null: [DateTime.utc(2025)]}",
         R"({"1": "a", "Instance of 'P'": 2, "null": ["2025-01-01T00:00:00.000Z"]})"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // P and f are declared in front of each expression, so a case can use them without
        // declaring them itself.
        const auto result = runScript(QStringLiteral("class P {}\nint f() => 1;\nmain() => ")
                                      + QString::fromUtf8(c.expression) + QStringLiteral(";\n"));
        ASSERT_TRUE(result) << result.error().message.toStdString();
        EXPECT_EQ(jsonFromValue(*result).dump(), ordered_json::parse(c.json).dump());
    }
}

TEST(JsonValuesTest, EachKeyThatIsNotATextIsReported)
{
    const auto result = runScript(QStringLiteral("main() => {'a': {2: 0}, 'b': {1.5: 0}};"));
    ASSERT_TRUE(result);
    QStringList warnings;
    // The callback receives the key's type name and the text that becomes the JSON key. The string
    // keys 'a' and 'b' are not reported, only 2 and 1.5 inside their maps.
    const ordered_json json = jsonFromValue(
        *result, [&](const QString &type, const QString &text) { warnings << type + u' ' + text; });
    EXPECT_EQ(json.dump(), R"({"a":{"2":0},"b":{"1.5":0}})");
    EXPECT_EQ(warnings, QStringList({QStringLiteral("int 2"), QStringLiteral("double 1.5")}));
}

TEST(JsonValuesTest, ACollectionInsideItselfOrNestedTooDeepEndsInItsText)
{
    const auto cyclic =
        runScript(QStringLiteral("main() { final l = <Object>[1]; l.add(l); return l; }"));
    ASSERT_TRUE(cyclic);
    ordered_json json = jsonFromValue(*cyclic);
    int depth = 0;
    // The list is [1, itself], so each level comes out as a pair whose second element is the next
    // level. The walk copies that element before replacing the value that contains it, and stops
    // at the text that ends the nesting.
    while (json.is_array() && json.size() == 2) {
        EXPECT_EQ(json[0], 1);
        json = ordered_json(json[1]);
        ++depth;
    }
    EXPECT_EQ(json, "[...]");
    EXPECT_GT(depth, 100);
    // Values hold each other by count: the cycle is broken so that the list is freed.
    cyclic->list()->items.pop_back();

    // No cycle is needed to reach the limit: 5000 nested lists end in the same text. Had the whole
    // depth been converted, the innermost value would be 0.
    const auto deep = runScript(QStringLiteral(
        "main() { Object v = 0; for (var i = 0; i < 5000; i++) { v = [v]; } return v; }"));
    ASSERT_TRUE(deep);
    ordered_json inner = jsonFromValue(*deep);
    while (inner.is_array())
        inner = ordered_json(inner[0]);
    EXPECT_EQ(inner, "[...]");

    std::string text(20000, '[');
    text += std::string(20000, ']');
    // On the way in, 20000 levels have to convert without failing; only the kind of the outermost
    // value is checked.
    const Value in =
        valueFromJson(ordered_json::parse(text, nullptr, true, false), ConversionMode::Tool);
    EXPECT_EQ(in.kind, Value::Kind::List);
}

// Read straight from text, a document enters as the capped reader and the tool conversion
// together take it, and the texts that reader refuses give nothing.
TEST(JsonValuesTest, TextReadDirectlyEntersAsTheCappedReaderAndToolConversionTakeIt)
{
    // One constant sets the depth limit of both readers and builds the texts at the edge: 300
    // levels are the last depth accepted, 301 the first refused.
    constexpr int nesting = 300;
    const auto nested = [](int levels) {
        return std::string(std::size_t(levels), '[') + std::string(std::size_t(levels), ']');
    };
    const std::string texts[] = {
        R"({"a":1,"b":-2.5,"c":"x","d":[true,false,null],"e":{},"f":[]})",
        R"({"a":1,"b":2,"a":3})",
        R"([{"a":1,"\u0061":2,"b\"":3},{"a":4,"b\"":5,"c":{"a":6}},{"\u0061":7}])",
        R"(["\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00", "a\u0000b"])",
        "[\"h\xC3\xA9llo \xF0\x9F\x98\x80\", \"\xE2\x82\xAC\"]",
        "[9223372036854775807, 9223372036854775808, 18446744073709551615, "
        "18446744073709551616, -9223372036854775808, -9223372036854775809]",
        "[0, -0, -0.0, 1E+2, 0.5e-3, 1e-400, 4.9e-324, 1.7976931348623157e308, 123.456]",
        " \t\r\n{ \"a\" : [ 1 , 2 ] } \n",
        "\xEF\xBB\xBF{}",
        "1",
        "\"x\"",
        "null",
        nested(255),
        nested(256),
        nested(257),
        nested(nesting),
        // Refused:
        nested(nesting + 1),
        "",
        "{",
        "{\"a\":}",
        "[1,]",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{1:2}",
        "[1 2]",
        "{} x",
        "01",
        "+1",
        ".5",
        "1.",
        "1e",
        "-",
        "1e400",
        "-1e400",
        "tru",
        "nul",
        "\"abc",
        "\"\x01\"",
        "\"\xC3\"",
        "\"\xC3(\"",
        "\"\xC0\x80\"",
        "\"\xE0\x80\x80\"",
        "\"\xED\xA0\x80\"",
        "\"\xF4\x90\x80\x80\"",
        "\"\xFF\"",
        "{\"\xFF\":1}",
        R"("\ud800")",
        R"("\udc00")",
        R"("\ud800\u0041")",
        R"("\x")",
        R"("\u12g4")",
        R"("\u12")",
    };
    for (const std::string &text : texts) {
        SCOPED_TRACE(text.size() > 80 ? text.substr(0, 80) : text);
        // The capped reader's verdict is the expected value for each text, so acceptance and
        // refusal are both compared. The byte cap of 1 MiB is far above every text here, which
        // leaves depth and syntax to decide.
        const auto document = common::parseCappedJson(
            text, common::JsonCaps{.maxBytes = std::size_t(1) << 20, .maxDepth = nesting});
        const std::optional<Value> read = valueFromJsonText(text, nesting);
        ASSERT_EQ(read.has_value(), bool(document));
        if (!read)
            continue;
        // Comparing dumps makes key order, repeated keys and the written form of numbers count.
        EXPECT_EQ(jsonFromValue(*read).dump(),
                  jsonFromValue(valueFromJson(*document, ConversionMode::Tool)).dump());
    }
}

TEST(JsonValuesTest, TextReadDirectlyKeepsEachNumbersKindAndAMapsKeysFindable)
{
    const std::optional<Value> read =
        valueFromJsonText(R"({"i":2,"d":2.0,"big":18446744073709551615,"i":3})", 10);
    ASSERT_TRUE(read);
    MapValue *map = read->map();
    ASSERT_TRUE(map);
    // Four members give three entries, as "i" occurs twice and its later value, 3, wins.
    ASSERT_EQ(map->entries.size(), 3u);
    // Looks keys up through find, so it also proves that the map can be searched after direct
    // reading. A missing key gives a string, which fails the kind checks instead of dereferencing
    // null.
    const auto at = [&](const char *key) {
        const auto *entry = map->find(Value::ofString(QString::fromLatin1(key)));
        return entry ? entry->second : Value::ofString(QStringLiteral("missing"));
    };
    EXPECT_EQ(at("i").kind, Value::Kind::Int);
    EXPECT_EQ(at("i").intValue, 3);
    EXPECT_EQ(at("d").kind, Value::Kind::Double);
    EXPECT_EQ(at("big").kind, Value::Kind::Double);
    EXPECT_EQ(map->key.name, QStringLiteral("String"));
}

} // namespace
} // namespace tavrolo::interpreter
