/*
 * Drives the composer's mention feature with real key presses and mouse clicks against a fake
 * search, from typing an @ to the attachment a chosen item adds. A test types into the field, the
 * composer asks the search lambda, which records the call and answers with a coroutine task, and
 * the suggestion card then shows the rows. Choosing a row rewrites the draft, draws the token as a
 * chip and reports an added id. The tests follow that state through later edits, removal and
 * sending, and read it back from the draft, the caret and the recorded ids.
 */
#include "screens/agent_chat/ui/mention_chip_object.h"
#include "screens/agent_chat/ui/mention_suggestion_list.h"
#include "tests/screens/agent_chat/ui/composer_fixture.h"

#include <QClipboard>
#include <QTextBlock>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

using global_search::SearchDomain;
using global_search::SearchResult;
using tavrolo::testing::waitFor;

// One request as the composer made it, kept so that a test can check what was asked apart from
// what was shown.
struct ComposerSearchCall
{
    SearchDomain domain;
    std::optional<QString> query;
    int limit;
};

// Both arguments are taken by value because a coroutine keeps its own copies of them across the
// suspension; a reference to the caller's local list would dangle during the delay.
QCoro::Task<std::vector<SearchResult>> answerAfter(std::vector<SearchResult> results,
                                                   std::chrono::milliseconds delay)
{
    // With no delay the task never suspends and is finished when it is returned, so tests can look
    // at the rows right after typing.
    if (delay.count() > 0)
        co_await QCoro::sleepFor(delay);
    co_return results;
}

SearchResult run(const char *id, const char *name, const char *preview)
{
    return {.id = QString::fromUtf8(id),
            .domain = SearchDomain::training,
            .displayName = QString::fromUtf8(name),
            .previewText = QString::fromUtf8(preview)};
}

/// A composer with mentions on over a fake search: each query answers its own items, a query
/// starting with "slow" only after 300 ms.
class MentionComposerTest : public composer_test::ComposerFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, and the field gets the focus last because it belongs
        // to the composer made in between.
        ComposerFixture::SetUp();
        makeComposer(mentionOptions());
        focusField();
    }

    AgentChatInputOptions mentionOptions()
    {
        AgentChatInputOptions options;
        options.mentionConfig = AgentMentionConfig{};
        options.mentionSearch =
            [this](SearchDomain domain, std::optional<QString> query, int limit) {
                // The call is recorded before the answer is built, so a slow search counts from
                // the moment it is asked.
                calls.push_back({domain, query, limit});
                const QString text = query.value_or(QString());
                // The second id tells the two kinds of query apart: a missing or empty one gives
                // s2, a typed one such as "ru" gives s3. The first row is s1 in both cases.
                std::vector<SearchResult> found{
                    run("s1", "Morning run", "10 km"),
                    run(text.isEmpty() ? "s2" : "s3", "Long run", ""),
                };
                if (text.startsWith(QStringLiteral("slow")))
                    found = {run("old", "Old answer", "")};
                return answerAfter(found,
                                   std::chrono::milliseconds(text.startsWith(u"slow") ? 300 : 0));
            };
        return options;
    }

    [[nodiscard]] QStringList shownNames() const
    {
        QStringList names;
        // No card gives an empty list, so a closed list and a card without rows look the same
        // here; tests that care also check the card pointer.
        if (const MentionSuggestionCard *card = composer->suggestionCard()) {
            for (const SearchResult &item : card->rows()->suggestions())
                names << item.displayName;
        }
        return names;
    }

    /// The labels the document's chips carry, in order.
    [[nodiscard]] QStringList chipLabels() const
    {
        QStringList labels;
        const QTextDocument *document = composer->field()->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            // A chip is stored as an object character with its own format, so it is found by
            // walking the text fragments and comparing the object type, not by searching the text.
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (format.objectType() == mentionChipObjectType)
                    labels << format.property(mentionChipLabel).toString();
            }
        }
        return labels;
    }

    void chooseWithEnter()
    {
        // A fatal assertion leaves only this helper, not the test that called it. It still stops
        // the Enter below from being pressed with no list open, where it could send the draft.
        ASSERT_NE(composer->suggestionCard(), nullptr);
        press(Qt::Key_Return);
    }

    std::vector<ComposerSearchCall> calls;
};

TEST_F(MentionComposerTest, AnAtListsTheDomainsAndTheirPrefixesButNotInsideAWord)
{
    // The rows cover a bare @, a prefix in the other case, an @ after a blank with two matches, an
    // @ glued to a letter, and a prefix that matches nothing.
    const struct
    {
        const char *typed;
        QStringList shown;
    } cases[] = {
        {"@", {"@training/", "@sleep/", "@activity/", "@widget/", "@template/", "@planned/"}},
        {"@SL", {"@sleep/"}},
        {"see @t", {"@training/", "@template/"}},
        {"a@", {}},
        {"@x", {}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Typing adds to what is there, so the draft is emptied first; otherwise "@SL" would
        // follow the "@" of the row before and match nothing.
        composer->setDraftText(QString());
        type(QString::fromUtf8(c.typed));
        EXPECT_EQ(shownNames(), c.shown);
        EXPECT_EQ(composer->suggestionCard() != nullptr, !c.shown.isEmpty());
    }
    EXPECT_TRUE(calls.empty()) << "domain mode never searches";
}

TEST_F(MentionComposerTest, AnItemQuerySearchesItsDomainAndABlankClosesTheList)
{
    // The keys arrive one by one and may start a search each, so the checks look at the last call,
    // the one for the whole query.
    type(QStringLiteral("@training/ran"));
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().domain, SearchDomain::training);
    EXPECT_EQ(calls.back().query, QStringLiteral("ran"));
    EXPECT_EQ(calls.back().limit, 8);
    EXPECT_EQ(shownNames(), (QStringList{"Morning run", "Long run"}));

    type(QStringLiteral(" "));
    EXPECT_EQ(composer->suggestionCard(), nullptr);
    // Here the blank comes straight after the slash, so there is no item query that the caret
    // still stands in.
    composer->setDraftText(QStringLiteral("@training/ ran"));
    EXPECT_EQ(composer->suggestionCard(), nullptr);

    // The keyword for planned sessions in the domain list is "planned", so this longer word before
    // the slash names no domain.
    composer->setDraftText(QStringLiteral("@plannedSession/"));
    EXPECT_EQ(composer->suggestionCard(), nullptr) << "no keyword, no search";
}

TEST_F(MentionComposerTest, ChoosingADomainThenAnItemLeavesTheTokenAsAChipWithOneAttachment)
{
    // "tr" fits training but not template, so the list has one row and Enter takes it.
    type(QStringLiteral("Look at @tr"));
    chooseWithEnter();
    EXPECT_EQ(composer->draft(), QStringLiteral("Look at @training/"));
    // "Look at " is 8 characters and "@training/" is 10, so the caret stands at 18, right behind
    // the slash and ready for the item query.
    EXPECT_EQ(composer->field()->modelCaret(), 18);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().query, std::nullopt) << "an empty item query lists the newest items";

    type(QStringLiteral("ru"));
    // Down and Up lead back to the first row. The list has to take both keys, and the id s1 below,
    // not s3, shows that the selection returned.
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    chooseWithEnter();
    EXPECT_EQ(composer->draft(), QStringLiteral("Look at @training/s1"));
    // The caret counts in the draft's text, not in drawn characters: 8 plus the 12 of
    // "@training/s1" makes 20, although the chip is a single character in the document.
    EXPECT_EQ(composer->field()->modelCaret(), 20);
    EXPECT_EQ(addedIds, QStringList{"s1"});
    EXPECT_EQ(chipLabels(), QStringList{"Morning run - 10 km"});
    EXPECT_TRUE(sent.isEmpty()) << "Enter chose; it did not send";

    // The chip is one character: a Backspace removes the whole token and ends the attachment.
    EXPECT_EQ(composer->field()->chipCount(), 1);
    EXPECT_TRUE(removed.isEmpty());
    press(Qt::Key_Backspace);
    EXPECT_EQ(composer->draft(), QStringLiteral("Look at "));
    EXPECT_EQ(removed, QStringList{"s1"});
}

TEST_F(MentionComposerTest, EditsThatMoveOrChangeATokenEndItsAttachmentButKeepTheChip)
{
    type(QStringLiteral("@training/ru"));
    chooseWithEnter();
    ASSERT_EQ(addedIds, QStringList{"s1"});

    // The x lands directly before the @, so the token now starts inside a word. That ends the
    // attachment, while the chip is still drawn because its key was chosen before.
    QTest::keyClick(composer->field(), Qt::Key_Home);
    type(QStringLiteral("x"));
    EXPECT_EQ(composer->draft(), QStringLiteral("x@training/s1"));
    EXPECT_EQ(removed, QStringList{"s1"});
    EXPECT_EQ(composer->field()->chipCount(), 1) << "the key stays registered";

    // Deleting inside the token: the text is plain again.
    composer->setDraftText(QStringLiteral("x @training/s"));
    // "@training/s" is not the key that was chosen, "@training/s1", so nothing in this draft is
    // drawn as a chip.
    EXPECT_EQ(composer->field()->chipCount(), 0);

    // A typed token of a chosen key is drawn, but adds no attachment.
    composer->setDraftText(QString());
    type(QStringLiteral("again @training/s1 "));
    EXPECT_EQ(composer->field()->chipCount(), 1);
    // The id zz was never chosen, so its token stays plain text and the count remains at the one
    // chip typed before.
    type(QStringLiteral("and @training/zz "));
    EXPECT_EQ(composer->field()->chipCount(), 1);
    EXPECT_EQ(addedIds.size(), 1);
    EXPECT_EQ(composer->draft(), QStringLiteral("again @training/s1 and @training/zz "));
}

TEST_F(MentionComposerTest, RemovingAMentionsAttachmentChipCutsItsTokenAndPutsTheCaretThere)
{
    // Set before the first choice, so that the host's list holds the attachment and the toolbar
    // has a chip to click.
    hostKeepsAttachments = true;
    type(QStringLiteral("Compare @training/ru"));
    chooseWithEnter();
    type(QStringLiteral(" with May"));
    ASSERT_EQ(pending.size(), 1U);
    auto *chip = child<QWidget>("agent_chat_attachment_chip");
    ASSERT_NE(chip, nullptr);
    // The click lands 6 in from the chip's right edge at half its height, where the chip takes it
    // as a request to remove.
    QTest::mouseClick(chip, Qt::LeftButton, {}, QPoint(chip->width() - 6, chip->height() / 2));

    // Only the token is cut, so the blanks on both sides of it remain and the draft has two in a
    // row. The caret goes to 8, the length of "Compare ".
    EXPECT_EQ(composer->draft(), QStringLiteral("Compare  with May"));
    EXPECT_EQ(composer->field()->modelCaret(), 8);
    EXPECT_EQ(removed, QStringList{"s1"});
    EXPECT_TRUE(pending.empty());
    EXPECT_TRUE(waitFor([&] { return !child<QWidget>("agent_chat_attachment_chip"); }));

    // Sending ends every mention still standing before the host hears of the send.
    type(QStringLiteral(" @training/ru"));
    chooseWithEnter();
    ASSERT_EQ(pending.size(), 1U);
    // The caret behind the token still lists items for its id, until Escape or a blank.
    press(Qt::Key_Escape);
    press(Qt::Key_Return);
    EXPECT_EQ(sent, QStringList{"Compare  @training/s1 with May"});
    EXPECT_TRUE(pending.empty());
}

TEST_F(MentionComposerTest, ATapChoosesARowAndACopiedChipIsItsToken)
{
    type(QStringLiteral("Compare @"));
    MentionSuggestionCard *card = composer->suggestionCard();
    ASSERT_NE(card, nullptr);
    // The card is given its full size and the events are run before the click, so that the row
    // rectangles used below match what is laid out.
    card->resize(card->sizeHint());
    QApplication::processEvents();
    MentionSuggestionRows *rows = card->rows();
    // Rows count from zero, so row 1 is the second domain, sleep.
    QTest::mouseClick(rows, Qt::LeftButton, {}, rows->rowRect(1).center());
    EXPECT_EQ(composer->draft(), QStringLiteral("Compare @sleep/"));
    EXPECT_TRUE(composer->field()->hasFocus());

    composer->setDraftText(QStringLiteral("Compare @training/ru"));
    chooseWithEnter();
    type(QStringLiteral(" twice"));
    composer->field()->selectAll();
    composer->field()->copy();
    // The clipboard must hold the token's text, not the placeholder character that stands for the
    // chip in the document.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Compare @training/s1 twice"));
}

TEST_F(MentionComposerTest, AnOlderSearchAnsweringAfterANewerOneIsDropped)
{
    // Typed letter by letter, "s", "sl" and "slo" are answered at once, while "slow", "slowe" and
    // "slower" each wait 300 ms. Several old answers are therefore still on their way when the
    // fast query replaces the draft.
    type(QStringLiteral("@training/slow"));
    type(QStringLiteral("er"));
    composer->setDraftText(QStringLiteral("@training/fast"));
    EXPECT_EQ(shownNames(), (QStringList{"Morning run", "Long run"}));
    // Longer than the 300 ms delay, so the old answers have come in before the rows are read
    // again; "Old answer" must not have replaced them.
    QTest::qWait(450);
    EXPECT_EQ(shownNames(), (QStringList{"Morning run", "Long run"}));
}

TEST_F(MentionComposerTest, EscapeClosesTheListSoEnterSendsAndAComposerGoneDropsItsSearch)
{
    type(QStringLiteral("@sl"));
    ASSERT_NE(composer->suggestionCard(), nullptr);
    press(Qt::Key_Escape);
    EXPECT_EQ(composer->suggestionCard(), nullptr);
    press(Qt::Key_Return);
    EXPECT_EQ(sent, QStringList{"@sl"});

    type(QStringLiteral("@training/slow"));
    // The composer goes while its search is still waiting. The 400 ms below outlast the delay, so
    // the late answer arrives with no composer left to take it.
    delete composer;
    composer = nullptr;
    QTest::qWait(400);
    EXPECT_TRUE(addedIds.isEmpty());
}

} // namespace
} // namespace tavrolo::agent_chat
