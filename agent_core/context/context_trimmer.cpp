/*
 * Estimates the size of a chat history from its characters and cuts it down to a token budget.
 * trim splits the messages into groups that must stay together, marks groups as dropped from the
 * front until the rest fits, then moves the kept ones into a new list. The entry check and the
 * loop use the same count and rounding, so they agree. The result can still exceed the budget when
 * the protected groups alone are too large.
 */
#include "agent_core/context/context_trimmer.h"

#include <numeric>
#include <optional>

namespace tavrolo::agent_core {

namespace {

// A message's fixed share of the estimate: role and framing, so empty messages count too.
constexpr qsizetype messageOverhead = 16;

// A half-open range of the message list: end is one past the last message.
struct MessageGroup
{
    std::size_t first = 0;
    std::size_t end = 0;
    qsizetype characters = 0;
    bool kept = true;
};

qsizetype tokensFor(qsizetype characters)
{
    // Adding 3 rounds up: 5 characters make 2 tokens, and 0 make 0.
    return (characters + 3) / 4;
}

std::size_t groupEnd(const std::vector<LLMMessage> &messages, std::size_t start)
{
    const LLMMessage &head = messages[start];
    std::size_t end = start + 1;
    if (head.role != LLMRole::assistant || !head.toolCalls || head.toolCalls->empty())
        return end;
    // A head at index 4 with two calls takes at most indexes 5 and 6, so end is at most 7. Results
    // are counted, not matched by id, and the first message of another role ends the group early.
    const std::size_t answers = head.toolCalls->size();
    while (end < messages.size() && end - start - 1 < answers
           && messages[end].role == LLMRole::tool)
        ++end;
    return end;
}

std::vector<MessageGroup> messageGroups(const std::vector<LLMMessage> &messages)
{
    std::vector<MessageGroup> groups;
    for (std::size_t start = 0; start < messages.size();) {
        MessageGroup group{start, groupEnd(messages, start), 0, true};
        for (std::size_t i = group.first; i < group.end; ++i)
            group.characters += ContextTrimmer::characterCount(messages[i]);
        groups.push_back(group);
        // groupEnd returns at least start + 1, so the loop always advances and the groups cover
        // the list without gaps.
        start = group.end;
    }
    return groups;
}

bool holdsUser(const std::vector<LLMMessage> &messages, const MessageGroup &group)
{
    for (std::size_t i = group.first; i < group.end; ++i) {
        if (messages[i].role == LLMRole::user)
            return true;
    }
    return false;
}

} // namespace

qsizetype ContextTrimmer::characterCount(const LLMMessage &message)
{
    // "Hello" alone counts 16 + 5 = 21 characters.
    qsizetype count = messageOverhead + (message.content ? message.content->size() : 0);
    if (message.toolCalls) {
        for (const LLMToolCall &call : *message.toolCalls)
            count += call.id.size() + call.name.size() + call.arguments.size();
    }
    if (message.toolCallId)
        count += message.toolCallId->size();
    if (message.toolName)
        count += message.toolName->size();
    return count;
}

int ContextTrimmer::estimateTokens(const std::vector<LLMMessage> &messages)
{
    const qsizetype characters = std::accumulate(
        messages.begin(), messages.end(), qsizetype{0}, [](qsizetype sum, const LLMMessage &m) {
            return sum + characterCount(m);
        });
    return static_cast<int>(tokensFor(characters));
}

std::vector<LLMMessage> ContextTrimmer::trim(std::vector<LLMMessage> messages, int maxTokens)
{
    // A budget of zero or less means no limit.
    if (messages.empty() || maxTokens <= 0 || estimateTokens(messages) <= maxTokens)
        return messages;
    std::vector<MessageGroup> groups = messageGroups(messages);
    std::optional<std::size_t> systemGroup;
    std::optional<std::size_t> userGroup;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // Looking at the first message is enough, since groupEnd only ever adds tool messages
        // behind it.
        if (!systemGroup && messages[groups[g].first].role == LLMRole::system)
            systemGroup = g;
        // Overwritten on each hit, so the last such group remains.
        if (holdsUser(messages, groups[g]))
            userGroup = g;
    }
    // A running sum of what is kept, instead of re-summing every kept message before each drop.
    qsizetype keptCharacters = 0;
    for (const MessageGroup &group : groups)
        keptCharacters += group.characters;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (g == systemGroup || g == userGroup)
            continue;
        // Tested before each drop. With a budget of 10 and unprotected groups of 20, 30 and 25
        // characters, the estimate goes 19, 14, 7, and the third group stays.
        if (tokensFor(keptCharacters) <= maxTokens)
            break;
        groups[g].kept = false;
        keptCharacters -= groups[g].characters;
    }
    std::vector<LLMMessage> kept;
    for (const MessageGroup &group : groups) {
        if (!group.kept)
            continue;
        for (std::size_t i = group.first; i < group.end; ++i)
            kept.push_back(std::move(messages[i]));
    }
    return kept;
}

} // namespace tavrolo::agent_core
