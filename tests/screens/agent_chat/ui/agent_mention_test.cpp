/*
 * Pins down how a mention in the message draft is parsed, completed, shown and dropped. The parser
 * turns text and a caret into a range with a domain part and an item part; domain mode leads to
 * keyword suggestions, item mode to a search in one domain. A chosen item then exists in three
 * places that must agree: the edited text, RegisteredMentions, which knows it by domain and id,
 * and MentionTokenBook, which ties an attachment id to one exact range. The tests walk that path
 * forwards, then break it by editing and removing.
 */
#include "screens/agent_chat/ui/agent_mention.h"

#include <gtest/gtest.h>

#include <optional>

namespace tavrolo::agent_chat {
namespace {

using global_search::SearchDomain;
using global_search::SearchResult;

// One row of the parser table, where a missing expected value means that no mention is being typed
// at the caret.
struct ParseCase
{
    const char *text;
    // -1 stands for the end of the text, and a caret past the end is cut back to it: 99 on
    // "@sleep" gives an end of 6.
    int caret;
    std::optional<AgentMentionParseResult> expected;
};

TEST(AgentMention, ParsesTheMentionBeingTypedBeforeTheCaret)
{
    using Mode = AgentMentionMode;
    // Expected values read start, exclusive end, domain part, item part and mode. In "Look @SL"
    // the "@" is at 5 and the end is 8. The domain part comes back in lower case while the item
    // part keeps its case, and just the first slash separates them, so "@Training/Ran/x" gives
    // "training" and "Ran/x". An "@" straight after a letter starts nothing, nor does a slash with
    // no domain before it.
    const ParseCase cases[] = {
        {"@", -1, AgentMentionParseResult{0, 1, "", "", Mode::domain}},
        {"Look @SL", -1, AgentMentionParseResult{5, 8, "sl", "", Mode::domain}},
        {"a@", -1, std::nullopt},
        {"a@training/x", -1, std::nullopt},
        {"no mention", -1, std::nullopt},
        {"@training/ran", -1, AgentMentionParseResult{0, 13, "training", "ran", Mode::item}},
        {"@Training/Ran/x", -1, AgentMentionParseResult{0, 15, "training", "Ran/x", Mode::item}},
        {"@training/ ran", -1, std::nullopt},
        {"@/x", -1, std::nullopt},
        // The caret bounds the context: the text after it plays no part.
        {"@sleep/abc tail", 9, AgentMentionParseResult{0, 9, "sleep", "ab", Mode::item}},
        {"@sleep", 99, AgentMentionParseResult{0, 6, "sleep", "", Mode::domain}},
        // Unicode white space ends a mention like a blank does.
        {"\u00a0@tr\u2003x", -1, std::nullopt},
        {"x\u2003@tr", -1, AgentMentionParseResult{2, 5, "tr", "", Mode::domain}},
        // Only the last "@" before the caret counts.
        {"@sleep/a @tra", -1, AgentMentionParseResult{9, 13, "tra", "", Mode::domain}},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.text);
        // Positions count QString's UTF-16 units, not UTF-8 bytes. U+2003 takes three bytes but
        // one unit, which is why the "@" in the case that begins with "x" is expected at 2.
        EXPECT_EQ(parseMentionContext(c.caret, QString::fromUtf8(c.text)), c.expected);
    }
}

// Goes through the parser and the suggestion list as typing would, with the caret at the end. An
// empty list has several causes: no mention, a mention already in item mode, or a prefix that no
// keyword has.
QStringList suggestedKeywords(const QString &text)
{
    QStringList keywords;
    const auto parse = parseMentionContext(-1, text);
    if (!parse || parse->mode != AgentMentionMode::domain)
        return keywords;
    for (const MentionDomainRow &row : domainSuggestions(AgentMentionConfig{}, parse->domainQuery))
        keywords << domainSuggestionResult(row).displayName;
    return keywords;
}

TEST(AgentMention, DomainSuggestionsFollowTheTableOrderAndTheTypedPrefix)
{
    EXPECT_EQ(suggestedKeywords(QStringLiteral("@")),
              (QStringList{
                  "@training/", "@sleep/", "@activity/", "@widget/", "@template/", "@planned/"}));
    EXPECT_EQ(suggestedKeywords(QStringLiteral("@SL")), QStringList{"@sleep/"});
    EXPECT_EQ(suggestedKeywords(QStringLiteral("Look at @t")),
              (QStringList{"@training/", "@template/"}));
    // Here a mention is found but no keyword starts with "x"; in the next line there is no mention
    // at all.
    EXPECT_TRUE(suggestedKeywords(QStringLiteral("@x")).isEmpty());
    EXPECT_TRUE(suggestedKeywords(QStringLiteral("a@")).isEmpty());

    const SearchResult training = domainSuggestionResult(mentionDomainRows().front());
    EXPECT_EQ(training.previewText, "Training");
    EXPECT_TRUE(isDomainSuggestion(training));
    EXPECT_FALSE(isDomainSuggestion(SearchResult{.id = "s1"}));

    // An empty prefix matches whatever the config allows, so the count of 1 comes from the config
    // alone.
    AgentMentionConfig onlySleep;
    onlySleep.domains = {AgentMentionDomain::sleep};
    EXPECT_EQ(domainSuggestions(onlySleep, "").size(), 1U);
}

TEST(AgentMention, ItemModeSearchesOnlyTheDomainWhoseKeywordWasTyped)
{
    const struct
    {
        const char *text;
        // Empty when the typed domain part is not a complete keyword. "train" would still be
        // offered a suggestion while typing, but after the slash a prefix is no longer enough.
        std::optional<SearchDomain> searched;
    } cases[] = {
        {"@training/ran", SearchDomain::training},
        {"@Training/ran", SearchDomain::training},
        {"@planned/", SearchDomain::plannedSession},
        {"@plannedSession/", std::nullopt},
        {"@train/x", std::nullopt},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto parse = parseMentionContext(-1, QString::fromUtf8(c.text));
        // The parser accepts unknown domain parts such as "train"; turning them down is left to
        // itemSearchDomain, so a parse is required in each case here.
        ASSERT_TRUE(parse.has_value());
        const auto row = itemSearchDomain(AgentMentionConfig{}, parse->domainQuery);
        // Comparing presence first, and stopping on a difference, keeps the dereference of
        // c.searched below valid.
        ASSERT_EQ(row.has_value(), c.searched.has_value());
        if (row) {
            EXPECT_EQ(row->searchDomain, *c.searched);
        }
    }
}

TEST(AgentMention, OptionsKeyTellsModesAndQueriesApart)
{
    // "@tr" and "@tr/" have the same domain part and an empty item part, so the mode at the front
    // of the key is what separates them.
    const auto domain = parseMentionContext(-1, QStringLiteral("@tr"));
    const auto item = parseMentionContext(-1, QStringLiteral("@tr/"));
    const auto query = parseMentionContext(-1, QStringLiteral("@tr/a"));
    EXPECT_EQ(buildMentionOptionsKey(*domain), "domain:tr:");
    EXPECT_EQ(buildMentionOptionsKey(*item), "item:tr:");
    EXPECT_EQ(buildMentionOptionsKey(*query), "item:tr:a");
}

TEST(AgentMention, EachDomainTextMapsToItsAttachmentKind)
{
    for (const MentionDomainRow &row : mentionDomainRows())
        EXPECT_EQ(attachmentTypeForMentionDomain(row.keyword), row.attachmentType)
            << row.keyword.toStdString();
    // "plannedSession" is accepted here although it is not the typed keyword, which is "planned";
    // the same text finds no domain in an item search.
    EXPECT_EQ(attachmentTypeForMentionDomain("plannedSession"),
              AgentAttachmentType::trainingSession);
}

SearchResult run(QString id)
{
    return SearchResult{.id = std::move(id),
                        .domain = SearchDomain::training,
                        .displayName = "Morning run",
                        .previewText = "10 km"};
}

// What the composer does when an item is chosen: the edit, the registration and the token.
struct Chosen
{
    MentionEdit edit;
    MentionToken token;
};

// The text must end in a mention, because the parse is dereferenced unchecked. The same domain
// part and id go into the edit, the registration and the token, so a later lookup by key finds the
// item. The token's end follows from the key's length: for "Look at @training/ru" and "s1" the
// start is 8, the key has 12 characters and the end is 20.
Chosen choose(const QString &text, const SearchResult &item, RegisteredMentions &registered)
{
    const auto parse = parseMentionContext(-1, text);
    const MentionEdit edit = insertMentionToken(text, *parse, item.id);
    registered.registerTokenData(parse->domainQuery, item.id, item);
    const QString token = mentionKey(parse->domainQuery, item.id);
    return {edit,
            MentionToken{token,
                         parse->mentionStart,
                         parse->mentionStart + int(token.size()),
                         parse->domainQuery,
                         item.id,
                         item}};
}

TEST(AgentMention, ChoosingADomainAndThenAnItemLeavesTheTokenWithTheCaretBehindIt)
{
    const QString draft = QStringLiteral("Compare @sl tonight");
    // Caret 11 is right behind "@sl", which starts at 8. Its three characters become the seven of
    // "@sleep/", so the caret moves to 15, and " tonight" stays as it was.
    const auto domainParse = parseMentionContext(11, draft);
    ASSERT_TRUE(domainParse.has_value());
    EXPECT_EQ(completeMentionDomain(draft, *domainParse, "sleep"),
              (MentionEdit{"Compare @sleep/ tonight", 15}));

    RegisteredMentions registered;
    const Chosen chosen = choose(QStringLiteral("Look at @training/ru"), run("s1"), registered);
    EXPECT_EQ(chosen.edit, (MentionEdit{"Look at @training/s1", 20}));

    const auto tokens = getMentionTokens(chosen.edit.text, registered);
    ASSERT_EQ(tokens.size(), 1U);
    EXPECT_EQ(tokens[0].start, 8);
    EXPECT_EQ(tokens[0].end, 20);
    EXPECT_EQ(tokens[0].label(), "Morning run - 10 km");
    // Right after the choice the caret still stands in an item context.
    EXPECT_EQ(parseMentionContext(chosen.edit.caret, chosen.edit.text)->itemQuery, "s1");
}

TEST(AgentMention, AnEditThatMovesOrChangesATokenEndsItsAttachment)
{
    RegisteredMentions registered;
    const Chosen chosen = choose(QStringLiteral("Look at @training/ru"), run("s1"), registered);

    const struct
    {
        const char *name;
        QString text;
        // Whether the token in the edited text still finds its registered item. That depends on
        // the key alone, while the book also checks the position, so one letter typed in front
        // ends the attachment but leaves the chip.
        bool stillAChip;
    } edits[] = {
        {"a letter typed before it", "xLook at @training/s1", true},
        {"a character deleted inside it", "Look at @training/s", false},
        {"the id changed", "Look at @training/s2", false},
    };

    for (const auto &e : edits) {
        SCOPED_TRACE(e.name);
        MentionTokenBook book;
        // Broken tokens are taken out of the book as they are reported, so each edit needs a fresh
        // one.
        book.insert("att-1", chosen.token);
        // The unedited text must report nothing, otherwise the next check could pass for the wrong
        // reason.
        EXPECT_TRUE(book.takeBrokenTokens(chosen.edit.text).empty());
        EXPECT_EQ(book.takeBrokenTokens(e.text), std::vector<QString>{"att-1"});
        EXPECT_TRUE(book.isEmpty());
        const auto tokens = getMentionTokens(e.text, registered);
        ASSERT_EQ(tokens.size(), 1U);
        EXPECT_EQ(tokens[0].data.has_value(), e.stillAChip);
    }
}

TEST(AgentMention, RemovingAMentionCutsItsTokenAndUnregistersItsKey)
{
    RegisteredMentions registered;
    const Chosen first = choose(QStringLiteral("@training/r"), run("s1"), registered);
    const QString twice = first.edit.text + QStringLiteral(" and @training/r");
    // The second token starts at 17, after "@training/s1" (12 characters) and " and " (5).
    Chosen second = choose(twice, run("s1"), registered);
    EXPECT_EQ(second.edit.text, "@training/s1 and @training/s1");
    EXPECT_EQ(getMentionTokens(second.edit.text, registered)[0].data.has_value(), true);

    // The same item twice keeps only the later token under its attachment.
    MentionTokenBook book;
    book.insert("att-1", first.token);
    book.insert("att-1", second.token);
    const MentionToken *token = book.find("att-1");
    ASSERT_NE(token, nullptr);
    // The pointer comes from the book, so cutting and unregistering both read it before the book's
    // entry is removed.
    const auto cut = cutMentionToken(second.edit.text, *token);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(*cut, (MentionEdit{"@training/s1 and ", 17}));
    // Both occurrences share one key, so unregistering it also turns the remaining first token
    // into plain text, whose label falls back to the domain.
    registered.removeTokenFromCache(token->domain, token->id);
    book.remove("att-1");

    const auto tokens = getMentionTokens(cut->text, registered);
    ASSERT_EQ(tokens.size(), 1U);
    EXPECT_FALSE(tokens[0].data.has_value());
    EXPECT_EQ(tokens[0].label(), "training");
    // A token whose range no longer fits the text cuts nothing.
    EXPECT_FALSE(cutMentionToken(QStringLiteral("short"), second.token).has_value());
}

TEST(AgentMention, ATypedOrPastedTokenIsPlainTextUnlessItsKeyWasChosen)
{
    RegisteredMentions registered;
    // The comma and the exclamation mark end an id, whereas the hyphen in "n-2" belongs to it.
    const auto typed = getMentionTokens(QStringLiteral("see @sleep/n1, @sleep/n-2!"), registered);
    ASSERT_EQ(typed.size(), 2U);
    EXPECT_EQ(typed[0].text, "@sleep/n1");
    EXPECT_EQ(typed[1].id, "n-2");
    EXPECT_FALSE(typed[0].data.has_value());

    registered.registerTokenData("sleep", "n1", SearchResult{.id = "n1", .displayName = "Night"});
    const auto pasted = getMentionTokens(QStringLiteral("again @sleep/n1"), registered);
    ASSERT_EQ(pasted.size(), 1U);
    EXPECT_EQ(pasted[0].label(), "Night");
}

} // namespace
} // namespace tavrolo::agent_chat
