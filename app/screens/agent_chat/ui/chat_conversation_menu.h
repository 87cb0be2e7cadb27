#pragma once

#include "features/agent_chat/agent_chat_provider.h"
#include "features/agent_chat/chat_conversation.h"
#include "ui_kit/kit/menu/tavrolo_menu_item.h"

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::common {
class DateTime;
}

namespace tavrolo::agent_chat {

class ChatHistoryProvider;

/// The date of a history entry in the active theme's date pattern without its time part.
[[nodiscard]] QString formatChatConversationTimestamp(const common::DateTime &value);

/// "Are you sure you want to delete "title"? This action cannot be undone." in the active
/// language.
[[nodiscard]] QString deleteConversationQuestion(const QString &title);

/// The delete confirmation of a conversation: true only when "Delete" was pressed.
QCoro::Task<bool> confirmDeleteConversation(QWidget *context, QString title);

/// Confirms, then deletes the entry through the chat session when there is one (it drops the
/// conversation from the session and from the history), else from the history list. True when
/// the deletion ran.
QCoro::Task<bool> confirmAndDeleteConversation(QWidget *context,
                                               ConversationMetadata entry,
                                               std::optional<AgentChatSessionHandle> session,
                                               std::shared_ptr<ChatHistoryProvider> history);

/// The same from a list that may have closed before the deletion was asked for: nothing once
/// the context has gone.
QCoro::Task<void> confirmAndDeleteConversationFrom(QPointer<QWidget> context,
                                                   ConversationMetadata entry,
                                                   std::optional<AgentChatSessionHandle> session,
                                                   std::shared_ptr<ChatHistoryProvider> history);

/// The conversation menu's one entry, "Delete" in the error colour.
[[nodiscard]] kit::TavroloMenuItem deleteConversationMenuItem(std::function<void()> onDelete);

/// The conversation menu: under `button` when given, else at the press point (global
/// coordinates), as a bottom sheet on phones.
QCoro::Task<void> showChatConversationContextMenu(QWidget *context,
                                                  std::function<void()> onDelete,
                                                  QWidget *button = nullptr,
                                                  std::optional<QPoint> pressedAt = {});

/// The more-options button of a history entry ("Chat options"); it opens the conversation menu
/// below itself.
class ChatConversationMenuButton final : public QWidget
{
    Q_OBJECT

public:
    ChatConversationMenuButton(std::function<void()> onDelete,
                               double iconSize,
                               std::optional<QColor> iconColor = {},
                               QWidget *parent = nullptr);

    /// As a tap does.
    void open();

private:
    std::function<void()> m_onDelete;
    QWidget *m_button;
};

} // namespace tavrolo::agent_chat
