/*
 * Orders the mixed blocks of a message by a fixed rank for their kind and, within one rank, by
 * timestamp. Both visitors have one overload for each alternative of the variant, so a new kind of
 * block does not compile until it is given a rank and a time.
 */
#include "features/agent_chat/message_display_blocks.h"

#include <algorithm>

namespace tavrolo::agent_chat {

namespace {
struct RankOf
{
    int operator()(const ToolResultBlock &) const { return 1; }

    int operator()(const ThinkingStepBlock &) const { return 2; }

    int operator()(const TextContentBlock &) const { return 10; }
};

struct TimeOf
{
    common::DateTime operator()(const ToolResultBlock &block) const
    {
        return block.result.timestamp;
    }

    common::DateTime operator()(const ThinkingStepBlock &block) const
    {
        return block.step.timestamp;
    }

    common::DateTime operator()(const TextContentBlock &block) const { return block.timestamp; }
};
} // namespace

int displayRank(const MessageContentBlock &block)
{
    return std::visit(RankOf{}, block);
}

common::DateTime displayTime(const MessageContentBlock &block)
{
    return std::visit(TimeOf{}, block);
}

void sortForDisplay(std::vector<MessageContentBlock> &blocks)
{
    std::ranges::stable_sort(
        blocks, [](const MessageContentBlock &a, const MessageContentBlock &b) {
            // Time counts only between equal ranks: a text from 10:00 still comes after a tool
            // result from 10:05.
            const int rankA = displayRank(a);
            const int rankB = displayRank(b);
            return rankA != rankB ? rankA < rankB : displayTime(a) < displayTime(b);
        });
}

} // namespace tavrolo::agent_chat
