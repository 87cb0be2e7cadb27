/*
 * Follows a mention from the moment an item is chosen until its attachment goes, with a fake host
 * that records what it is told. Choosing an item edits the text and reports an addition; later
 * texts are passed to syncWithText, which reports a removal once the token is no longer where it
 * was.
 */
#include "screens/agent_chat/ui/mention_attachments.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

using global_search::SearchResult;

struct Host
{
    QStringList added;
    QStringList removed;
};

// Additions are recorded by item id but removals by attachment id, hence "s1" and "att-s1" in the
// checks. The callbacks keep a reference to the host, so it must outlive the returned object.
MentionAttachments attachmentsFor(Host &host)
{
    return MentionAttachments(
        [](const SearchResult &item) -> QString { return QStringLiteral("att-") + item.id; },
        {.onAttachmentAdded = [&host](const SearchResult &item) { host.added << item.id; },
         .onRemoveAttachment = [&host](const QString &id) { host.removed << id; }});
}

const SearchResult morningRun{.id = "s1", .displayName = "Morning run", .previewText = "10 km"};

TEST(MentionAttachments, ChoosingAnItemReportsOneAttachmentAndEditsFollowTheToken)
{
    Host host;
    MentionAttachments mentions = attachmentsFor(host);
    const QString typed = QStringLiteral("Look at @training/ru");
    // The typed "ru" gives way to the item's id, and the caret lands behind the token: 8 + 12 =
    // 20.
    const MentionEdit edit = mentions.choose(typed, *parseMentionContext(-1, typed), morningRun);
    EXPECT_EQ(edit, (MentionEdit{"Look at @training/s1", 20}));
    EXPECT_EQ(host.added, QStringList{"s1"});
    mentions.syncWithText(edit.text);
    EXPECT_TRUE(host.removed.isEmpty());

    // "x" typed before the chip: the attachment goes, the chip stays drawn.
    const QString moved = u'x' + edit.text;
    mentions.syncWithText(moved);
    EXPECT_EQ(host.removed, QStringList{"att-s1"});
    EXPECT_TRUE(getMentionTokens(moved, mentions.registered())[0].data.has_value());
    // Syncing the same text again must not report the removal twice.
    mentions.syncWithText(moved);
    EXPECT_EQ(host.removed.size(), 1);

    // A pasted copy of the token adds nothing.
    mentions.syncWithText(moved + QStringLiteral(" @training/s1"));
    EXPECT_EQ(host.added.size(), 1);
}

TEST(MentionAttachments, RemovingTheChipCutsItsTokenAndAPickerAttachmentOnlyTellsTheHost)
{
    Host host;
    MentionAttachments mentions = attachmentsFor(host);
    const QString typed = QStringLiteral("Compare @training/m with last week");
    // Caret 19 is right behind "@training/m", so the words after it must survive the choice.
    const auto parse = parseMentionContext(19, typed);
    const MentionEdit edit = mentions.choose(typed, *parse, morningRun);
    EXPECT_EQ(edit.text, "Compare @training/s1 with last week");

    const auto cut = mentions.removeAttachmentAndToken(edit.text, "att-s1");
    ASSERT_TRUE(cut.has_value());
    // The spaces on both sides of the token stay, and the caret moves to where the token began, at
    // 8.
    EXPECT_EQ(*cut, (MentionEdit{"Compare  with last week", 8}));
    EXPECT_EQ(host.removed, QStringList{"att-s1"});
    // The item is no longer registered, so even the old text shows its token without data.
    EXPECT_FALSE(getMentionTokens(edit.text, mentions.registered())[0].data.has_value());

    // No token belongs to this id, so there is no text edit, yet the host is still told.
    EXPECT_FALSE(mentions.removeAttachmentAndToken(cut->text, "picked-1").has_value());
    EXPECT_EQ(host.removed, (QStringList{"att-s1", "picked-1"}));
}

} // namespace
} // namespace tavrolo::agent_chat
