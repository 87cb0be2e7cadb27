/*
 * Holds parseOrderedJson to the results of the nlohmann parser, and parseCappedJson and
 * checkJsonCaps to their limits on size and depth. The first two tests parse the same text both
 * ways and compare. The capped tests use small limits to reach the edges cheaply, then the default
 * ones. parseCappedJson works on text and returns a result, while checkJsonCaps takes a decoded
 * value and returns an error text or nothing.
 */
#include "common/ordered_json_parse.h"

#include "common/capped_json_parse.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrolo::common {
namespace {

using Json = nlohmann::ordered_json;

// Builds an object with the keys k0 to k39, then k3 again and k40. The repeat comes after many
// other keys, and the k3 inside k40 belongs to another object, so it must not count as a repeat.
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
        // With false as the third argument the library returns a discarded value on bad input
        // instead of throwing.
        const Json expected = Json::parse(text, nullptr, false);
        const Json parsed = parseOrderedJson(text);
        ASSERT_FALSE(expected.is_discarded());
        EXPECT_EQ(parsed, expected);
        // Equality treats 1 and 1.0 as the same number, so comparing the dumps is what catches a
        // changed number kind.
        EXPECT_EQ(parsed.dump(), expected.dump());
    }
}

TEST(OrderedJsonParseTest, TextThatIsNotOneDocumentIsDiscarded)
{
    for (const char *text :
         {"", "{", R"({"a": 1,})", "[1] [2]", "{\"a\": 1e999}", "nul", "\"\xff\""}) {
        SCOPED_TRACE(text);
        // The library has to refuse the text as well, which proves that the case is a fair one.
        // 1e999 is refused because it does not fit a double.
        ASSERT_TRUE(Json::parse(text, nullptr, false).is_discarded());
        EXPECT_TRUE(parseOrderedJson(text).is_discarded());
    }
}

// Gives arrays nested to the given depth, two bytes for each level: nested(3) is "[[[]]]".
std::string nested(int depth)
{
    return std::string(static_cast<std::size_t>(depth), '[')
           + std::string(static_cast<std::size_t>(depth), ']');
}

TEST(CappedJsonParseTest, ReadsWithinTheCapsAndRefusesBeyondThem)
{
    const JsonCaps small{.maxBytes = 64, .maxDepth = 3};

    struct Case
    {
        std::string text;
        const char *error; ///< a part of the message; none: read
    };

    // The limits themselves are allowed: depth 3 passes and depth 4 fails. 64 spaces and a digit
    // make 65 bytes, one too many. In the malformed object the closing brace is the seventh
    // character, hence column 7.
    const Case cases[] = {
        {R"({"a": [1, {"b": 2}]})", nullptr},
        {nested(3), nullptr},
        {nested(4), "nested deeper than 3 levels"},
        {R"({"a": {"b": {"c": {}}}})", "nested deeper than 3 levels"},
        {std::string(64, ' ') + "1", "larger than 64 bytes"},
        {"{\"a\": }", "parse error at line 1, column 7"},
        {"", "unexpected end of input"},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.text);
        const auto parsed = parseCappedJson(entry.text, small);
        if (!entry.error) {
            ASSERT_TRUE(parsed.isSuccess()) << parsed.error();
            EXPECT_EQ(parsed.value(), Json::parse(entry.text));
            continue;
        }
        ASSERT_TRUE(parsed.isFailure());
        EXPECT_NE(parsed.error().find(entry.error), std::string::npos) << parsed.error();
        // The library's own messages start with a bracketed exception id, which must not reach the
        // caller.
        EXPECT_FALSE(parsed.error().starts_with('[')) << parsed.error();
    }
}

// The default caps: a megabyte and 64 levels, which the readers of widget JSON rely on.
TEST(CappedJsonParseTest, DefaultCapsAreOneMebibyteAnd64Levels)
{
    EXPECT_TRUE(parseCappedJson(nested(64)).isSuccess());
    // These 200,000 bytes fit within the size limit, so it is the depth that refuses them.
    EXPECT_EQ(parseCappedJson(nested(100000)).error(), "JSON is nested deeper than 64 levels");
    // Two brackets and 2^20 - 2 spaces make exactly 1,048,576 bytes, and the extra space below
    // goes one over.
    const std::string padded = "[" + std::string((std::size_t{1} << 20) - 2, ' ') + "]";
    EXPECT_TRUE(parseCappedJson(padded).isSuccess());
    EXPECT_EQ(parseCappedJson(padded + " ").error(), "JSON is larger than 1 MiB");
}

// A value decoded elsewhere meets the same caps; its size is that of its compact text.
TEST(CappedJsonParseTest, DecodedValuesAreHeldToTheSameCaps)
{
    const JsonCaps small{.maxBytes = 64, .maxDepth = 3};
    // The quotes count towards the size, so 62 letters give 64 bytes and 63 give 65. In the list
    // with a 5 at its end, the depth has to fall again when an inner array closes.
    const std::pair<std::string, const char *> cases[] = {
        {R"({"a": [1, {"b": 2}]})", nullptr},
        {nested(3), nullptr},
        {nested(4), "JSON is nested deeper than 3 levels"},
        {R"({"a": {"b": {"c": {}}}})", "JSON is nested deeper than 3 levels"},
        {R"([1, 2, [3, [4]], 5])", nullptr},
        {"\"" + std::string(62, 'x') + "\"", nullptr},
        {"\"" + std::string(63, 'x') + "\"", "JSON is larger than 64 bytes"},
    };
    for (const auto &[text, error] : cases) {
        SCOPED_TRACE(text);
        const auto verdict = checkJsonCaps(Json::parse(text), small);
        if (error)
            EXPECT_EQ(verdict, std::optional<std::string>(error));
        else
            EXPECT_FALSE(verdict) << *verdict;
    }
    EXPECT_FALSE(checkJsonCaps(Json::parse(nested(64))));
    EXPECT_EQ(checkJsonCaps(Json::parse(nested(65))), "JSON is nested deeper than 64 levels");
}

} // namespace
} // namespace tavrolo::common
