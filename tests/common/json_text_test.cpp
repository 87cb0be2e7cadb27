/*
 * Checks how JSON values turn into plain log text and how a text member is read from an object.
 * The first tests parse or build a value, pass it to jsonValueText and compare the whole text or
 * its brackets. The last one asks jsonTextMember for keys of differing kinds, where an empty
 * optional means there is no text to give.
 */
#include "common/json_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace tavrolo::common {
namespace {

using Json = nlohmann::ordered_json;

TEST(JsonValueTextTest, WritesEachKindAsTheLogsReadIt)
{
    // Strings and keys lose their quotes, while 2.0 keeps its fraction and so stays distinct from
    // the integer 1.
    const std::pair<const char *, const char *> cases[] = {
        {R"({"a": 1, "b": [1, 2.0]})", "{a: 1, b: [1, 2.0]}"},
        {"null", "null"},
        {R"("plain text")", "plain text"},
        {R"({"b": true, "a": false})", "{b: true, a: false}"},
        {"[]", "[]"},
        {"{}", "{}"},
        {"1e21", "1e+21"},
        {"0.0000015", "0.0000015"},
        {"1.5e-7", "1.5e-7"},
        {"18446744073709551615", "18446744073709551615"},
        {"-42", "-42"},
        {R"({"nested": {"list": [{"x": null}]}})", "{nested: {list: [{x: null}]}}"},
    };
    for (const auto &[json, text] : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(jsonValueText(Json::parse(json)), QString::fromUtf8(text));
    }
}

TEST(JsonValueTextTest, ADeepValueIsCutAtTheDepthLimit)
{
    Json value = Json::array();
    // Each pass moves the array into a new one, so the nesting grows without copying what is
    // already inside.
    for (int level = 0; level < 10'000; ++level)
        value = Json::array({std::move(value)});
    const QString text = jsonValueText(value);
    // The levels up to the limit each write one bracket, and the cut level adds one more through
    // its "[...]".
    EXPECT_EQ(text.count(QLatin1Char('[')), jsonTextDepthLimit + 1);
    EXPECT_TRUE(text.contains(QStringLiteral("[...]")));
}

TEST(JsonTextMemberTest, GivesAMembersTextOnlyWhenItIsAText)
{
    const Json object = Json::parse(R"({"name": "Easy ride", "empty": "", "count": 3,
                                        "none": null, "list": ["a"], "map": {"name": "inner"}})");
    // An empty string is present and differs from std::nullopt, which stands for null, other kinds
    // and missing keys alike.
    const std::vector<std::pair<const char *, std::optional<QString>>> cases{
        {"name", QStringLiteral("Easy ride")},
        {"empty", QString()},
        {"count", std::nullopt},
        {"none", std::nullopt},
        {"list", std::nullopt},
        {"map", std::nullopt},
        {"missing", std::nullopt},
    };
    for (const auto &[key, text] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(jsonTextMember(object, key), text);
    }
    // A value that is no object has no members.
    EXPECT_EQ(jsonTextMember(Json::parse(R"(["name"])"), "name"), std::nullopt);
    EXPECT_EQ(jsonTextMember(Json("name"), "name"), std::nullopt);
}

} // namespace
} // namespace tavrolo::common
