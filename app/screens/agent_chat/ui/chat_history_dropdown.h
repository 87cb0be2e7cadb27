#pragma once

#include "features/agent_chat/chat_conversation.h"
#include "screens/agent_chat/ui/chat_header_services.h"
#include "screens/agent_chat/ui/conversation_search_list.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace tavrolo::kit {
class TavroloDenseTextField;
class TavroloIconButton;
} // namespace tavrolo::kit

namespace tavrolo::agent_chat {

/// What the history lists do with an entry and with "New chat".
struct ChatHistoryCallbacks
{
    /// After a conversation was opened from the list.
    std::function<void()> onConversationLoaded{};
    std::function<void()> onNewChat{};
};

/// The content of the recent chats popup: the six newest entries as the history held them when
/// it opened, "New chat" and the link to the whole history.
class RecentChatsPopupContent final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxWidth = 360;
    static constexpr int maxHeight = 420;
    static constexpr int contentHeight = 340;
    static constexpr int shownEntries = 6;

    struct Actions
    {
        std::function<void(const ConversationMetadata &)> open{};
        std::function<void(const ConversationMetadata &)> remove{};
        std::function<void()> newChat{};
        std::function<void()> viewAll{};
    };

    RecentChatsPopupContent(const ChatHistoryProvider &history,
                            std::optional<QString> openConversationId,
                            Actions actions,
                            QWidget *parent = nullptr);

    /// The entries' titles as listed.
    [[nodiscard]] QStringList listedTitles() const;

private:
    /// Puts the list, its empty state or its spinner, and the footer, in place of the last.
    void showEntries(const ChatHistoryProvider &history);
    [[nodiscard]] QWidget *makeEntry(const ConversationMetadata &entry, bool isOpen);

    Actions m_actions;
    std::optional<QString> m_openId;
    std::vector<ConversationMetadata> m_shown;
    bool m_spinning = false;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_entries = nullptr;
};

/// The content of the chat history dialog: the search field with "New chat" and the entries by
/// day, rebuilt when the search changes or an entry was deleted from it.
class ChatHistoryDialogContent final : public ConversationSearchList
{
    Q_OBJECT

public:
    static constexpr int width = 680;
    static constexpr int height = 520;

    struct Actions
    {
        std::function<void(const ConversationMetadata &)> open{};
        /// Resolves once the deletion ended, or was not confirmed.
        std::function<QCoro::Task<void>(ConversationMetadata)> remove{};
        std::function<void()> newChat{};
    };

    ChatHistoryDialogContent(std::shared_ptr<ChatHistoryProvider> history,
                             std::optional<QString> openConversationId,
                             Actions actions,
                             QWidget *parent = nullptr);

    /// The actions may name the dialog that holds this content, so they come after it.
    void setActions(Actions actions) { m_actions = std::move(actions); }

    void rebuild() override;

    [[nodiscard]] QStringList groupLabels() const;

private:
    [[nodiscard]] QWidget *makeEntry(const ConversationMetadata &entry, bool isOpen);
    QCoro::Task<void> removeEntry(ConversationMetadata entry);

    std::optional<QString> m_openId;
    Actions m_actions;
};

/// The history control of the wide chat header: an icon button whose popup lists the recent
/// chats and leads to the chat history dialog.
class ChatHistoryDropdown final : public QWidget
{
    Q_OBJECT

public:
    ChatHistoryDropdown(AgentChatHeaderServices services,
                        ChatHistoryCallbacks callbacks,
                        QWidget *parent = nullptr);

    /// Opens the popup over the window, as a tap on the button does.
    void openPopup();

    /// Opens the chat history dialog; nothing without a chat session.
    QCoro::Task<void> showFullHistoryDialog();

    [[nodiscard]] const AgentChatHeaderServices &services() const { return m_services; }

private:
    QCoro::Task<void> loadConversation(QString id);
    QCoro::Task<void> deleteEntry(ConversationMetadata entry);

    AgentChatHeaderServices m_services;
    ChatHistoryCallbacks m_callbacks;
    kit::TavroloIconButton *m_button;
};

} // namespace tavrolo::agent_chat
