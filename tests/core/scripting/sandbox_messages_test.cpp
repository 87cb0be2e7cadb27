/*
 * Checks that messageLine and toolReplySuccessLine write byte for byte what the JSON library's own
 * dump gives. One table of values drives both: each value is compared as a whole message, then as
 * the result inside a tool reply, with libraryLine as the reference.
 */
#include "interpreter/sandbox/sandbox_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavrolo::sandbox {
namespace {

using nlohmann::ordered_json;

std::string libraryLine(const ordered_json &message)
{
    // The replace handler turns invalid UTF-8 into U+FFFD, where the default one would throw.
    // Without an indent, the final newline is the only raw one, since those inside strings are
    // escaped.
    return message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
}

// Lines are written as the JSON library writes them, texts that need no escape copied whole.
TEST(SandboxMessagesTest, LinesReadAsTheJsonLibraryWritesThem)
{
    const ordered_json values[] = {
        ordered_json::object(),
        ordered_json::array(),
        {{"a", 1},
         {"b", -2},
         {"c", std::numeric_limits<std::uint64_t>::max()},
         {"d", std::numeric_limits<std::int64_t>::min()}},
        {{"doubles",
          {1.0,
           0.1,
           -2.5,
           1e300,
           5e-324,
           -0.0,
           std::nan(""),
           std::numeric_limits<double>::infinity()}}},
        {{"plain", "name"},
         {"empty", ""},
         {"unicode", "h\xC3\xA9llo \xF0\x9F\x98\x80"},
         {"escapes", "quote \" backslash \\ tab \t line \n nul " + std::string(1, '\0')},
         {"control", "\x01\x1F\x7F"}},
        {{"invalid",
          "a\xFF"
          "b\xC3(\xED\xA0\x80\xF4\x90\x80\x80\xC0\x80"}},
        {{"key \"quoted\"\n", true}, {"k\xFF", false}, {"null", nullptr}},
        {{"rows", {{{"tagId", "tag-1"}, {"name", "n"}}, {{"nested", {{"deep", {1, {2, {3}}}}}}}}}},
    };
    for (const ordered_json &value : values) {
        SCOPED_TRACE(libraryLine(value));
        EXPECT_EQ(messageLine(value), libraryLine(value));
        ordered_json reply = {{"type", "tool_reply"}, {"id", 7}, {"success", true}};
        // The ordered type keeps insertion order, so the result must be added last to match.
        reply["result"] = value;
        EXPECT_EQ(toolReplySuccessLine(7, value), libraryLine(reply));
    }
}

} // namespace
} // namespace tavrolo::sandbox
