#include "common/ordered_json_parse.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrolo::common {
namespace {

using Json = nlohmann::ordered_json;

std::string manyKeysWithARepeat()
{
    std::string text = "{";
    for (int i = 0; i < 40; ++i)
        text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    return text + "\"k3\": \"last\", \"k40\": {\"k3\": [1, {\"x\": null}]}}";
}

// Every document reads as the library's own parser reads it: order, repeated keys, kinds.
TEST(OrderedJsonParseTest, ReadsAsTheLibraryParserDoes)
{
    const std::string texts[] = {
        R"({"b": 1, "a": {"z": [1, 2.5, "x", true, null, {}], "y": []}, "c": -3})",
        R"({"a": 1, "b": 2, "a": {"n": 3}})",
        manyKeysWithARepeat(),
        R"([{"v": 1}, [[], [{}]], 18446744073709551615, -9223372036854775808, 1e300])",
        R"("text with \u00e4 and \n")",
        "  42  ",
        "[{\"a\": \"\xc3\xa4\"}]",
    };
    for (const std::string &text : texts) {
        SCOPED_TRACE(text);
        const Json expected = Json::parse(text, nullptr, false);
        const Json parsed = parseOrderedJson(text);
        ASSERT_FALSE(expected.is_discarded());
        EXPECT_EQ(parsed, expected);
        EXPECT_EQ(parsed.dump(), expected.dump());
    }
}

TEST(OrderedJsonParseTest, TextThatIsNotOneDocumentIsDiscarded)
{
    for (const char *text :
         {"", "{", R"({"a": 1,})", "[1] [2]", "{\"a\": 1e999}", "nul", "\"\xff\""}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(Json::parse(text, nullptr, false).is_discarded());
        EXPECT_TRUE(parseOrderedJson(text).is_discarded());
    }
}

} // namespace
} // namespace tavrolo::common
