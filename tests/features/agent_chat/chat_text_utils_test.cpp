/*
 * Checks two text helpers of the chat with tables of input and expected output: one strips
 * comments from JSON text, the other cuts the time from a date pattern.
 */
#include "features/agent_chat/chat_text_utils.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

TEST(ChatTextUtilsTest, CommentsGoAndStringsStay)
{
    // Line breaks survive inside removed comments: the three-line block leaves two breaks, and an
    // unclosed block still leaves its one. Comment marks inside a string stay, which is why the
    // slashes of the address and the block after an escaped quote are kept.
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral(R"({"url": "https://x.org/a"} // note)"
                        "\n}"),
         QStringLiteral(R"({"url": "https://x.org/a"} )"
                        "\n}")},
        {QStringLiteral("{/* one\ntwo\nthree */}"), QStringLiteral("{\n\n}")},
        {QStringLiteral(R"({"a": "say \"/* hi */\""})"),
         QStringLiteral(R"({"a": "say \"/* hi */\""})")},
        {QStringLiteral("{} // last"), QStringLiteral("{} ")},
        {QStringLiteral("{/* open\n"), QStringLiteral("{\n")},
        {QStringLiteral(R"("open)"), QStringLiteral(R"("open)")},
        {QStringLiteral("a/"), QStringLiteral("a/")},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(stripJsonComments(text), expected) << text.toStdString();
}

TEST(ChatTextUtilsTest, TheDateOnlyFormatDropsTheTime)
{
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("dd.MM.yyyy HH:mm"), QStringLiteral("dd.MM.yyyy")},
        {QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd")},
        {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy-MM-dd")},
        {QStringLiteral("d.M.yyyy H:mm"), QStringLiteral("d.M.yyyy")},
    };
    for (const auto &[pattern, expected] : cases)
        EXPECT_EQ(chatDateOnlyFormat(pattern), expected);
}

} // namespace
} // namespace tavrolo::agent_chat
