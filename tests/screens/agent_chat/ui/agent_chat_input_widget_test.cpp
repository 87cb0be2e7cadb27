/*
 * Checks the composer's basic behaviour without chips or mentions: sending, line breaks, text put
 * in from outside, its controls and its growing height. The fixture keeps one composer in an
 * active window and collects the sent messages in a list. Text gets in by key presses, through the
 * composer, through a key that can outlive it, or from the chat service. Several tests delete the
 * composer to check that the key or the service then finds nothing, and make a new one at the end.
 */
#include "screens/agent_chat/ui/agent_chat_input_widget.h"

#include "features/agent_chat/agent_chat_state.h"
#include "features/agent_chat/service/agent_chat_service.h"
#include "runtime/service_registry.h"
#include "screens/agent_chat/ui/composer_buttons.h"
#include "screens/agent_chat/ui/composer_text_field.h"
#include "support/fake_agent.h"
#include "support/themed_test.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

/// A shown composer in a desktop-wide window, recording what it sends.
class ComposerTest : public tavrolo::testing::ThemedTest
{
protected:
    void SetUp() override
    {
        // The theme is set up before the composer is made. The window is shown and activated last,
        // since a widget can hold the focus only in an active window.
        ThemedTest::SetUp();
        window.resize(900, 300);
        makeComposer({});
        window.show();
        QApplication::setActiveWindow(&window);
    }

    void makeComposer(AgentChatInputOptions options)
    {
        // The old composer is deleted before the new one takes the same key, so two never share
        // it. On the first call the pointer is null and the delete does nothing.
        delete composer;
        // Replaces any send callback in the options, so a test reads its messages from the list
        // and cannot pass its own.
        options.onSendMessage = [this](const QString &text) { sent << text; };
        composer = new AgentChatInputWidget(std::move(options), key, &window);
        composer->resize(900, 120);
        composer->show();
    }

    void type(const QString &text) { QTest::keyClicks(composer->field(), text); }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(composer->field(), key, modifiers);
    }

    [[nodiscard]] QWidget *child(const char *name) const
    {
        return composer->findChild<QWidget *>(QString::fromUtf8(name));
    }

    QWidget window;
    // Shared and owned by the fixture, so it is still there to be asked after a composer has been
    // deleted.
    std::shared_ptr<AgentChatInputKey> key = std::make_shared<AgentChatInputKey>();
    AgentChatInputWidget *composer = nullptr;
    QStringList sent;
};

TEST_F(ComposerTest, EnterSendsTheTrimmedDraftAndShiftEnterBreaksTheLine)
{
    // The outer blanks and the line break are cut on sending, and the draft is emptied afterwards.
    composer->setDraftText(QStringLiteral("  word \n"));
    press(Qt::Key_Return);
    EXPECT_EQ(sent, QStringList{QStringLiteral("word")});
    EXPECT_TRUE(composer->draft().isEmpty());

    type(QStringLiteral("one"));
    press(Qt::Key_Return, Qt::ShiftModifier);
    type(QStringLiteral("two"));
    EXPECT_EQ(composer->draft(), QStringLiteral("one\ntwo"));
    // These combinations must not send. What they do to the draft is left open, so it is set again
    // below.
    for (Qt::KeyboardModifiers modifiers :
         {Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier}) {
        press(Qt::Key_Return, modifiers);
        EXPECT_EQ(sent.size(), 1) << "a modified Enter sent";
    }
    composer->setDraftText(QStringLiteral("one\ntwo"));
    // Enter on the number pad arrives as another key and with a modifier of its own, yet it counts
    // as a plain Enter. The inner line break is kept.
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(sent.last(), QStringLiteral("one\ntwo"));
}

TEST_F(ComposerTest, NothingIsSentWhileTheDraftIsBlankOrSendingIsNotAllowed)
{
    const struct
    {
        const char *name;
        QString draft;
        bool enabled;
        bool loading;
    } cases[] = {
        {"blanks and line breaks", QStringLiteral("  \n \n "), true, false},
        {"disabled", QStringLiteral("hello"), false, false},
        {"loading", QStringLiteral("hello"), true, true},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new composer for each row, so that no draft or state is carried over.
        makeComposer({.enabled = c.enabled, .isLoading = c.loading});
        composer->setDraftText(c.draft);
        press(Qt::Key_Return);
        // Calling send directly must be refused too, so the rule cannot lie in the key handling
        // alone.
        composer->send();
        EXPECT_TRUE(sent.isEmpty());
        EXPECT_EQ(composer->draft(), c.draft) << "plain Enter must never break the line";
    }
}

TEST_F(ComposerTest, AnInputMethodStillComposingKeepsEnterForItself)
{
    // The third argument tells whether an input method is composing. The first and third calls
    // differ in nothing else, so it alone turns the answer.
    EXPECT_TRUE(isComposerSendKey(Qt::Key_Return, Qt::NoModifier, false));
    EXPECT_TRUE(isComposerSendKey(Qt::Key_Enter, Qt::KeypadModifier, false));
    EXPECT_FALSE(isComposerSendKey(Qt::Key_Return, Qt::NoModifier, true));
    EXPECT_FALSE(isComposerSendKey(Qt::Key_Return, Qt::ShiftModifier, false));
    EXPECT_FALSE(isComposerSendKey(Qt::Key_A, Qt::NoModifier, false));
}

TEST_F(ComposerTest, InjectedTextFollowsTheDraftAfterOneBlankWithTheCaretAtTheEnd)
{
    // The blank is added to any draft that is not empty, even one that ends in a blank: "a "
    // becomes "a  b". An empty draft gets none.
    const struct
    {
        QString draft;
        QString expected;
    } cases[] = {
        {QStringLiteral("a"), QStringLiteral("a b")},
        {QString(), QStringLiteral("b")},
        {QStringLiteral("a "), QStringLiteral("a  b")},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.draft.toStdString());
        // The focus is taken away first, so the check at the end proves that injecting the text
        // brought it back.
        composer->field()->clearFocus();
        composer->setDraftText(c.draft);
        AgentChatInputWidget::injectTextIntoKey(*key, QStringLiteral("b"));
        EXPECT_EQ(composer->draft(), c.expected);
        EXPECT_EQ(composer->field()->textCursor().position(), c.expected.size());
        EXPECT_TRUE(composer->field()->hasFocus());
    }
    AgentChatInputWidget::setDraftTextIntoKey(*key, QStringLiteral("fresh"));
    EXPECT_EQ(composer->draft(), QStringLiteral("fresh"));
}

TEST_F(ComposerTest, TheKeyAndTheLookupFindOnlyAComposerStillThere)
{
    EXPECT_EQ(AgentChatInputWidget::of(composer->field()), composer);
    // The lookup ignores a composer made without a key, even though the field lies inside one.
    AgentChatInputWidget keyless({}, nullptr, &window);
    EXPECT_EQ(AgentChatInputWidget::of(keyless.field()), nullptr);
    EXPECT_EQ(AgentChatInputWidget::of(&window), nullptr);

    delete composer;
    composer = nullptr;
    EXPECT_EQ(key->current(), nullptr);
    // With the composer gone, both calls have no target and must simply return.
    AgentChatInputWidget::setDraftTextIntoKey(*key, QStringLiteral("nowhere"));
    AgentChatInputWidget::injectTextIntoKey(*key, QStringLiteral("nowhere"));
    makeComposer({});
}

TEST_F(ComposerTest, TheControlsFollowLoadingAndTheDraft)
{
    bool cancelled = false;

    const struct
    {
        const char *name;
        // The send slot shows for a draft or while loading. The spinner needs its own flag
        // besides, and the cancel button needs a callback, as the row without one shows.
        AgentChatInputOptions options;
        QString draft;
        bool fieldEnabled;
        bool slotShown;
        bool spinner;
        bool cancel;
    } cases[] = {
        {"idle and empty", {}, QString(), true, false, false, false},
        {"idle with a draft", {}, QStringLiteral("hi"), true, true, false, false},
        {"loading with a spinner",
         {.onCancel = [&] { cancelled = true; }, .isLoading = true, .showSendSpinner = true},
         QString(),
         false,
         true,
         true,
         true},
        {"loading without cancel", {.isLoading = true}, QString(), false, true, false, false},
        {"disabled and empty", {.enabled = false}, QString(), false, false, false, false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        makeComposer(c.options);
        composer->setDraftText(c.draft);
        EXPECT_EQ(composer->field()->isEnabled(), c.fieldEnabled);
        // The cast is unchecked and rests on the object name, so the name must stay with a
        // ComposerSendSlot.
        const auto *slot = static_cast<ComposerSendSlot *>(child("agent_chat_input_send_slot"));
        EXPECT_EQ(slot->isShown(), c.slotShown);
        EXPECT_EQ(slot->button()->isSpinning(), c.spinner);
        EXPECT_EQ(child("agent_chat_cancel")->isVisible(), c.cancel);
        if (c.cancel) {
            static_cast<QAbstractButton *>(child("agent_chat_cancel"))->click();
            EXPECT_TRUE(cancelled);
        }
    }
}

TEST_F(ComposerTest, TheFieldGrowsWithItsLinesUpToThree)
{
    const int oneLine = composer->field()->targetHeight();
    // Measures one, two and five lines. If one line is 40 high and two are 60, five must give 80:
    // two steps above the first, the height of three lines.
    composer->setDraftText(QStringLiteral("1\n2"));
    const int twoLines = composer->field()->targetHeight();
    composer->setDraftText(QStringLiteral("1\n2\n3\n4\n5"));
    const int many = composer->field()->targetHeight();
    EXPECT_GT(twoLines, oneLine);
    EXPECT_EQ(many - oneLine, 2 * (twoLines - oneLine));
    // The shown field grows towards its height and stops there.
    QElapsedTimer elapsed;
    elapsed.start();
    // The height is animated, so events are run until it arrives, but for 3 seconds at most, so
    // that a wrong height fails and does not hang.
    while (composer->field()->height() != many && elapsed.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(composer->field()->height(), many);
    composer->setDraftText(QString());
    EXPECT_EQ(composer->field()->targetHeight(), oneLine);
}

TEST_F(ComposerTest, TheChatServiceReachesTheComposerItWasAttachedTo)
{
    runtime::ServiceRegistry registry;
    // The fake agent is registered before the service is built on the same registry.
    testing::registerFakeAgent(registry);
    auto notifier = std::make_shared<AgentChatStateNotifier>();
    auto service = std::make_shared<AgentChatService>(notifier, registry);
    composer->attachToService(service);
    composer->setDraftText(QStringLiteral("Compare"));
    service->injectTextIntoInput(QStringLiteral("@run"));
    // The service's text takes the same way as text injected through the key: one blank, then the
    // new text.
    EXPECT_EQ(composer->draft(), QStringLiteral("Compare @run"));

    delete composer;
    composer = nullptr;
    // The service outlives the composer here, so its hook must go with the composer, or the next
    // injection would reach a deleted widget.
    EXPECT_FALSE(service->hasInputHook());
    makeComposer({});
}

} // namespace
} // namespace tavrolo::agent_chat
