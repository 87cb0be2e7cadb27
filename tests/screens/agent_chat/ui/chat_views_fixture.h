#pragma once

#include "features/agent_chat/agent_chat_sessions.h"
#include "features/agent_chat/agent_chat_state.h"
#include "features/agent_chat/chat_history_in_temp_home.h"
#include "screens/agent_chat/ui/chat_header_services.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/fake_clipboard.h"
#include "support/fake_url_launcher.h"
#include "support/themed_test.h"
#include "support/wait_for.h"
#include "support/widget_clicks.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {

/// A window over a stored chat history, the primary chat session linked to it, and fakes of
/// the clipboard and the URL launcher: what the chat header and the history lists act on.
class ChatViewsFixture : public tavrolo::testing::ThemedTest, protected ChatHistoryInTempHome
{
protected:
    void SetUp() override
    {
        ThemedTest::SetUp();
        notifier->setHistoryProvider(history);
        window.resize(1000, 760);
        window.show();
    }

    void TearDown() override
    {
        // The openers of the dismissed surfaces resume on later turns of the loop.
        kit::OverlayHost::of(&window)->dismissAll();
        tavrolo::testing::settleEvents();
        ThemedTest::TearDown();
    }

    [[nodiscard]] AgentChatHeaderServices services() const
    {
        return {.history = history,
                .sessions = sessions,
                .clipboard = clipboard,
                .urlLauncher = launcher,
                .privacyPolicyUrl = QStringLiteral("https://tavrolo.test/privacy-policy")};
    }

    /// Stores a conversation updated `minutesAgo` before now and answers it.
    AgentConversation store(const QString &title,
                            const QString &text,
                            int minutesAgo = 0,
                            std::optional<common::DateTime> updatedAt = {})
    {
        const AgentConversation made =
            AgentConversation::create(title).addMessage(AgentMessage::user(text));
        const AgentConversation dated =
            made.copyWith({.updatedAt = updatedAt.value_or(
                               made.updatedAt().subtract(std::chrono::minutes(minutesAgo)))});
        const auto saved = tavrolo::testing::awaitTask(history->saveConversation(dated));
        EXPECT_TRUE(saved);
        return dated;
    }

    void storeMany(int count)
    {
        for (int i = 0; i < count; ++i)
            store(
                QStringLiteral("Chat %1").arg(i + 1), QStringLiteral("Question %1").arg(i + 1), i);
    }

    [[nodiscard]] kit::OverlayHost *host() { return kit::OverlayHost::of(&window); }

    /// The visible widget of the name (and accessible name), anywhere in the window.
    [[nodiscard]] QWidget *shown(const QString &name, const QString &accessibleName = {}) const
    {
        for (QWidget *found : window.findChildren<QWidget *>(name)) {
            if (found->isVisible()
                && (accessibleName.isEmpty() || found->accessibleName() == accessibleName))
                return found;
        }
        return nullptr;
    }

    template<typename T>
    [[nodiscard]] T *shownOf() const
    {
        for (T *found : window.findChildren<T *>()) {
            if (found->isVisible())
                return found;
        }
        return nullptr;
    }

    /// Clicks the widget of the name in the topmost surface once it is shown there.
    void clickInTopSurface(const QString &name)
    {
        QWidget *target = nullptr;
        ASSERT_TRUE(tavrolo::testing::waitFor([&] {
            QWidget *top = host()->topSurface();
            target = top ? top->findChild<QWidget *>(name) : nullptr;
            return target && target->isVisible();
        })) << name.toStdString();
        tavrolo::testing::clickCentre(target);
    }

    /// Types the text into the field as a user does, replacing what it holds.
    static void typeInto(QWidget *editor, const QString &text)
    {
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(editor, text);
    }

    /// Clicks the shown widget of the name once it is there.
    void clickWhenShown(const QString &name, const QString &accessibleName = {})
    {
        QWidget *target = nullptr;
        ASSERT_TRUE(tavrolo::testing::waitFor([&] {
            return (target = shown(name, accessibleName));
        })) << name.toStdString()
            << " " << accessibleName.toStdString();
        tavrolo::testing::clickCentre(target);
    }

    std::shared_ptr<AgentChatSessions> sessions = std::make_shared<AgentChatSessions>(clock);
    std::shared_ptr<AgentChatStateNotifier> notifier =
        sessions->getOrCreate(QString::fromLatin1(kPrimaryChatSessionKey))->notifier;
    std::shared_ptr<tavrolo::testing::FakeClipboard> clipboard =
        std::make_shared<tavrolo::testing::FakeClipboard>();
    std::shared_ptr<tavrolo::testing::FakeUrlLauncher> launcher =
        std::make_shared<tavrolo::testing::FakeUrlLauncher>();
    QWidget window;
};

} // namespace tavrolo::agent_chat
