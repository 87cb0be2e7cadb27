/*
 * Checks how a message history is cut down to a token budget. The helpers build messages of a
 * known estimated size with a short tag at the start, and tags reduces a trimmed history to those
 * tags, so each expectation reads as a list of survivors. The tests cover the estimate itself, the
 * grouping of tool calls with their results, and the order in which groups are dropped.
 */
#include "agent_core/context/context_trimmer.h"

#include <gtest/gtest.h>

using namespace tavrolo::agent_core;

namespace {

// Content of 4·tokens − 16 characters, so the message alone estimates `tokens`.
LLMMessage sized(LLMRole role, int tokens, const QString &tag = {})
{
    QString content = tag;
    content += QString(4 * tokens - 16 - tag.size(), QLatin1Char('x'));
    return LLMMessage{role, content, {}, {}, {}};
}

LLMMessage callingTools(int calls, const QString &tag)
{
    std::vector<LLMToolCall> list;
    for (int i = 0; i < calls; ++i)
        list.push_back(
            LLMToolCall{QStringLiteral("c%1").arg(i), QStringLiteral("t"), QStringLiteral("{}")});
    return LLMMessage{LLMRole::assistant, tag, list, {}, {}};
}

// The id is "c" for each result and matches none of the ids c0, c1 made by callingTools, so the
// grouping tested here goes by position and number of calls.
LLMMessage toolResult(const QString &tag)
{
    return LLMMessage{LLMRole::tool, tag, {}, QStringLiteral("c"), QStringLiteral("t")};
}

// Cuts the content at the first "x", where the padding of sized begins. A tag must therefore not
// contain that letter.
QStringList tags(const std::vector<LLMMessage> &messages)
{
    QStringList out;
    for (const LLMMessage &message : messages)
        out.append(message.content.value_or(QString()).section('x', 0, 0));
    return out;
}

} // namespace

TEST(ContextTrimmer, EstimateCountsEveryPartOnceOverTheSum)
{
    EXPECT_EQ(ContextTrimmer::estimateTokens({}), 0);
    // Even an empty message costs its fixed 16 characters: 100 × 16 / 4 = 400.
    EXPECT_EQ(ContextTrimmer::estimateTokens(std::vector<LLMMessage>(100)), 400);
    // 17 characters each: per message 5 tokens, over the sum 9.
    const LLMMessage one{LLMRole::user, QStringLiteral("a"), {}, {}, {}};
    EXPECT_EQ(ContextTrimmer::estimateTokens({one, one}), 9);
    const LLMMessage full{LLMRole::assistant,
                          QStringLiteral("é😀"),
                          std::vector<LLMToolCall>{{"id", "name", "{\"a\":1}"}},
                          QStringLiteral("call"),
                          QStringLiteral("tool")};
    // 16 + 3 UTF-16 units + 2 + 4 + 7 + 4 + 4.
    EXPECT_EQ(ContextTrimmer::characterCount(full), 40);
}

TEST(ContextTrimmer, HistoryWithinBudgetOrNoBudgetIsKeptWhole)
{
    ContextTrimmer trimmer;
    const std::vector<LLMMessage> history{sized(LLMRole::user, 10, "u"),
                                          sized(LLMRole::assistant, 10, "a")};
    // The two messages make exactly 20 tokens, which still fits. Zero and negative budgets mean no
    // limit, and not that everything has to go.
    EXPECT_EQ(trimmer.trim(history, 20), history);
    EXPECT_EQ(trimmer.trim(history, 0), history);
    EXPECT_EQ(trimmer.trim(history, -5), history);
    EXPECT_TRUE(trimmer.trim({}, 10).empty());
    // One token short, the newer assistant message goes and the older user message stays, because
    // the latest user message is protected.
    EXPECT_EQ(tags(trimmer.trim(history, 19)), QStringList{"u"});
}

TEST(ContextTrimmer, ToolCallsStayWithTheirResults)
{
    ContextTrimmer trimmer;
    // The assistant group takes two results; the third is a group of its own.
    std::vector<LLMMessage> history{callingTools(2, "A"),
                                    toolResult("r1"),
                                    toolResult("r2"),
                                    toolResult("r3"),
                                    sized(LLMRole::user, 10, "u")};
    // The history has 127 characters, rounded up to 32 tokens. A budget of 31 is missed by one
    // token, yet the call goes together with both its results, as results left alone would answer
    // a call that is no longer there.
    const int whole = ContextTrimmer::estimateTokens(history);
    EXPECT_EQ(tags(trimmer.trim(history, whole - 1)), (QStringList{"r3", "u"}));

    // An empty call list makes no group: each following tool message stands alone.
    history[0] = callingTools(0, "A");
    EXPECT_EQ(tags(trimmer.trim(history, ContextTrimmer::estimateTokens(history) - 1)),
              (QStringList{"r1", "r2", "r3", "u"}));

    // A tool result after a user message ends the group that is short of answers.
    const std::vector<LLMMessage> interrupted{
        callingTools(2, "A"), toolResult("r1"), sized(LLMRole::user, 10, "u"), toolResult("r2")};
    EXPECT_EQ(tags(trimmer.trim(interrupted, ContextTrimmer::estimateTokens(interrupted) - 1)),
              (QStringList{"u", "r2"}));
}

TEST(ContextTrimmer, OldestDropFirstAroundTheProtectedGroups)
{
    ContextTrimmer trimmer;
    // Seven groups of 10 tokens make 70. The first system message and the last user message are
    // protected; the second system message and the earlier user message are not.
    const std::vector<LLMMessage> history{sized(LLMRole::system, 10, "s1"),
                                          sized(LLMRole::assistant, 10, "a1"),
                                          sized(LLMRole::system, 10, "s2"),
                                          sized(LLMRole::user, 10, "u1"),
                                          sized(LLMRole::user, 10, "u2"),
                                          sized(LLMRole::tool, 10, "t1"),
                                          sized(LLMRole::tool, 10, "t2")};

    struct Case
    {
        int budget;
        QStringList kept;
    };

    // Each step down takes the oldest unprotected group: a1 at 69, then s2 at 50, u1 at 40, t1 at
    // 30 and t2 at 20.
    const Case cases[] = {
        {69, {"s1", "s2", "u1", "u2", "t1", "t2"}},
        {50, {"s1", "u1", "u2", "t1", "t2"}},
        {40, {"s1", "u2", "t1", "t2"}},
        {30, {"s1", "u2", "t2"}},
        {20, {"s1", "u2"}},
        // Nothing else is left to drop: the protected pair is returned over budget.
        {5, {"s1", "u2"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tags(trimmer.trim(history, c.budget)), c.kept) << c.budget;
}

TEST(ContextTrimmer, WithoutUserOrSystemEveryGroupMayGo)
{
    ContextTrimmer trimmer;
    const std::vector<LLMMessage> history{sized(LLMRole::assistant, 10, "a1"),
                                          sized(LLMRole::tool, 10, "t1"),
                                          sized(LLMRole::assistant, 30, "a2")};
    // Dropping a1 and t1 leaves exactly 30 tokens, which fits. At 29 the last group goes too, and
    // the result is an empty history.
    EXPECT_EQ(tags(trimmer.trim(history, 30)), QStringList{"a2"});
    EXPECT_TRUE(trimmer.trim(history, 29).empty());
}
