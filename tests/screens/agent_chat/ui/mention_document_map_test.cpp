/*
 * Checks the mapping between the message text, where a mention is a long token, and the editor's
 * document, where it is one character. The map is built from a text and the registered mentions,
 * then asked for the document text, the chips and positions in either direction.
 */
#include "screens/agent_chat/ui/mention_document_map.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

using global_search::SearchResult;

RegisteredMentions runAndNight()
{
    RegisteredMentions registered;
    registered.registerTokenData("training", "s1", SearchResult{.id = "s1", .displayName = "Run"});
    registered.registerTokenData("sleep", "n1", SearchResult{.id = "n1", .displayName = "Night"});
    return registered;
}

TEST(MentionDocumentMap, OnlyRegisteredTokensBecomeOneObjectCharacter)
{
    // "n9" is not registered, so it stays plain text between two chips.
    const QString text = QStringLiteral("a @training/s1 b @sleep/n9 c @sleep/n1");
    const MentionDocumentMap map(text, runAndNight());
    const QString chip(QChar(MentionDocumentMap::chipCharacter));
    EXPECT_EQ(map.documentText(), "a " + chip + " b @sleep/n9 c " + chip);
    ASSERT_EQ(map.chips().size(), 2U);
    EXPECT_EQ(map.chips()[0].label(), "Run");
    EXPECT_EQ(map.chips()[1].label(), "Night");

    const MentionDocumentMap plain(QStringLiteral("no chips @training/s2"), runAndNight());
    EXPECT_EQ(plain.documentText(), "no chips @training/s2");
    // Without chips both texts are the same, and 21 is simply the end of the text.
    EXPECT_EQ(plain.documentPosition(21), 21);
}

TEST(MentionDocumentMap, PositionsMapBothWaysAroundChips)
{
    // Model: "a @training/s1 b @sleep/n1" — tokens at [2,14) and [17,26).
    const MentionDocumentMap map(QStringLiteral("a @training/s1 b @sleep/n1"), runAndNight());
    // The tokens of 12 and 9 characters shrink to 1 each: 26 - 11 - 8 = 7.
    ASSERT_EQ(map.documentText().size(), 7);

    // These positions lie outside the tokens or on their edges, so they survive the round trip;
    // those inside do not.
    const struct
    {
        int model;
        int document;
    } bothWays[] = {{0, 0}, {2, 2}, {14, 3}, {15, 4}, {17, 6}, {26, 7}};

    for (const auto &p : bothWays) {
        SCOPED_TRACE(p.model);
        EXPECT_EQ(map.documentPosition(p.model), p.document);
        EXPECT_EQ(map.modelPosition(p.document), p.model);
    }
    // Inside a token the caret snaps to the nearer edge of its chip.
    EXPECT_EQ(map.documentPosition(4), 2);
    // Position 12 is 2 from the token's end and 10 from its start, so it lands behind the chip.
    EXPECT_EQ(map.documentPosition(12), 3);
}

} // namespace
} // namespace tavrolo::agent_chat
