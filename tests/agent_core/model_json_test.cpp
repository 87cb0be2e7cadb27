/*
 * Checks how JSON written by the model is read: nesting is capped, unusable tool-call arguments
 * come out as an empty object, and the canonical form makes key order irrelevant.
 */
#include "agent_core/model_json.h"

#include "agent_core/llm_messages.h"

#include <gtest/gtest.h>

using namespace tavrolo::agent_core;

namespace {

QString nestedObjects(int depth)
{
    QString text;
    // Wraps depth - 1 objects around an innermost empty one, so depth 3 gives {"a":{"a":{}}} and
    // depth 1 gives {}.
    for (int i = 0; i < depth - 1; ++i)
        text += QStringLiteral("{\"a\":");
    text += QStringLiteral("{}");
    for (int i = 0; i < depth - 1; ++i)
        text += QLatin1Char('}');
    return text;
}

} // namespace

TEST(ModelJson, ArgumentsDeeperThanTheCapAreNotJson)
{
    EXPECT_TRUE(decodeModelJson(nestedObjects(64)).has_value());
    EXPECT_FALSE(decodeModelJson(nestedObjects(65)).has_value());
    const LLMToolCall deep{QStringLiteral("c"), QStringLiteral("x"), nestedObjects(65)};
    EXPECT_TRUE(deep.parsedArguments().empty());
    const LLMToolCall fine{QStringLiteral("c"), QStringLiteral("x"), nestedObjects(64)};
    EXPECT_TRUE(fine.parsedArguments().contains("a"));
}

TEST(ModelJson, ParsedArgumentsAreAnObjectOrEmpty)
{
    for (const char *text : {"", "not json", "[1,2]", "3", "\"text\"", "{\"a\":"}) {
        SCOPED_TRACE(text);
        const LLMToolCall call{QStringLiteral("c"), QStringLiteral("x"), QString::fromUtf8(text)};
        EXPECT_EQ(call.parsedArguments(), nlohmann::ordered_json::object());
    }
    // Valid arguments keep the key order of the text, b before a, and é is dumped as itself, not
    // as an escape.
    const LLMToolCall call{
        QStringLiteral("c"), QStringLiteral("x"), QStringLiteral(R"({"b":1,"a":"é"})")};
    EXPECT_EQ(call.parsedArguments().dump(), R"({"b":1,"a":"é"})");
}

TEST(ModelJson, CanonicalFormIgnoresKeyOrderAtEveryLevel)
{
    const auto one = decodeModelJson(QStringLiteral(R"({"b":{"y":1,"x":[{"q":1,"p":2}]},"a":2})"));
    const auto two = decodeModelJson(QStringLiteral(R"({"a":2,"b":{"x":[{"p":2,"q":1}],"y":1}})"));
    // Both texts must have decoded before they are dereferenced below.
    ASSERT_TRUE(one && two);
    EXPECT_EQ(canonicalJson(*one).dump(), canonicalJson(*two).dump());
}
