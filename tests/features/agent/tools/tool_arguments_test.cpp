/*
 * Checks how one member of a tool's arguments is read as text, and that nothing but a map is taken
 * as the arguments. One table drives both readers: the strict one refuses a value that is not
 * text, the loose one writes it out. For both, a missing member and a null mean no value, while an
 * empty text is a value.
 */
#include "features/agent/tools/tool_arguments.h"

#include "tests/features/agent/tools/tool_json.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace tavrolo::agent_tools {
namespace {

using testing::json;

struct TextMemberCase
{
    const char *arguments;
    /// What textOrValueText reads; none for none.
    std::optional<const char *> valueText;
    /// Whether textOfKind refuses the member; when it does not, it reads as valueText.
    bool refusedAsWrongKind;
};

// Texts come back as they are, with their blanks. Lists and maps are written without quotes, so
// ["a", 1] reads as "[a, 1]".
const TextMemberCase textMemberCases[] = {
    {R"({"other": "x"})", std::nullopt, false},
    {R"({"note": null})", std::nullopt, false},
    {R"({"note": "  Easy run "})", "  Easy run ", false},
    {R"({"note": ""})", "", false},
    {R"({"note": "Järvi"})", "Järvi", false},
    {R"({"note": 42})", "42", true},
    {R"({"note": 2.5})", "2.5", true},
    {R"({"note": true})", "true", true},
    {R"({"note": ["a", 1]})", "[a, 1]", true},
    {R"({"note": {"a": 1}})", "{a: 1}", true},
};

TEST(ToolArgumentsTest, ReadsAnOptionalTextMemberStrictlyOrAsItsValueText)
{
    for (const TextMemberCase &testCase : textMemberCases) {
        SCOPED_TRACE(testCase.arguments);
        const auto arguments = json(testCase.arguments);
        const std::optional<QString> expected =
            testCase.valueText ? std::optional(QString::fromUtf8(*testCase.valueText))
                               : std::nullopt;
        EXPECT_EQ(textOrValueText(arguments, "note"), expected);
        if (!testCase.refusedAsWrongKind) {
            EXPECT_EQ(textOfKind(arguments, "note"), expected);
            continue;
        }
        // Caught by hand so that the message can be checked, which has to name the member.
        try {
            (void)textOfKind(arguments, "note");
            ADD_FAILURE() << "a value of another kind was read as text";
        } catch (const std::invalid_argument &error) {
            EXPECT_STREQ(error.what(), "note must be a text");
        }
    }
}

TEST(ToolArgumentsTest, HandsOnlyAPresentValueOfAnotherKindToTheCallersReader)
{
    int handedOver = 0;
    // Doubles the number, so a result from this reader can be told from a plain conversion: 21
    // becomes 42, while the text "21" stays "21".
    const auto countingReader = [&handedOver](const ToolMap &value) {
        ++handedOver;
        return QString::number(value.get<int>() * 2);
    };
    EXPECT_EQ(textMember(json(R"({"n": 21})"), "n", countingReader), QStringLiteral("42"));
    EXPECT_EQ(textMember(json(R"({"n": "21"})"), "n", countingReader), QStringLiteral("21"));
    EXPECT_EQ(textMember(json(R"({"n": null})"), "n", countingReader), std::nullopt);
    EXPECT_EQ(textMember(json(R"({})"), "n", countingReader), std::nullopt);
    // Of the four calls only the one with a number reached the reader.
    EXPECT_EQ(handedOver, 1);
}

TEST(ToolArgumentsTest, OnlyAMapPassesAsTheArguments)
{
    EXPECT_NO_THROW(requireArgumentMap(json("{}")));
    // Null is refused here, although a null member inside the map merely counts as absent.
    for (const char *notAMap : {"[]", R"("a")", "null", "7"}) {
        SCOPED_TRACE(notAMap);
        try {
            requireArgumentMap(json(notAMap));
            ADD_FAILURE() << "arguments that are no map passed";
        } catch (const std::invalid_argument &error) {
            EXPECT_STREQ(error.what(), "the arguments must be a map");
        }
    }
}

} // namespace
} // namespace tavrolo::agent_tools
