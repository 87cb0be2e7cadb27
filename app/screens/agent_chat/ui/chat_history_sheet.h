#pragma once

#include "features/agent_chat/chat_conversation.h"
#include "screens/agent_chat/ui/chat_header_services.h"
#include "screens/agent_chat/ui/conversation_search_list.h"
#include "ui_kit/kit/dialog/dialog_rules.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace tavrolo::kit {
class TavroloDenseTextField;
}

namespace tavrolo::agent_chat {

/// What the sheet does with an entry and with "New chat".
struct AllChatsSheetCallbacks
{
    std::function<void(const QString &id)> onSelectConversation{};
    std::function<void()> onNewChat{};
    std::function<void(const ConversationMetadata &)> onDeleteConversation{};
};

/// The narrow layout's history: "Chat history" with "New chat", a search field and every
/// stored conversation, following the history list as it changes.
class AllChatsBottomSheet final : public ConversationSearchList
{
    Q_OBJECT

public:
    AllChatsBottomSheet(std::shared_ptr<ChatHistoryProvider> history,
                        AllChatsSheetCallbacks callbacks,
                        QWidget *parent = nullptr);

    void rebuild() override;

private:
    [[nodiscard]] QWidget *makeEntry(const ConversationMetadata &entry);

    AllChatsSheetCallbacks m_callbacks;
};

/// The draggable frame of the history sheet: 0.7 of the window high at first, dragged between
/// 0.5 and 0.95 by its top; let go at or below half height, it closes.
class ChatHistorySheetFrame final : public QWidget
{
    Q_OBJECT

public:
    static constexpr double initialRatio = 0.7;
    static constexpr double minRatio = 0.5;
    static constexpr double maxRatio = 0.95;

    explicit ChatHistorySheetFrame(QWidget *body, QWidget *parent = nullptr);

    [[nodiscard]] double heightRatio() const { return m_drag.ratio(); }

    /// Moves the top edge down by dy pixels, as a drag does.
    void dragBy(double dy);
    /// Ends a drag: closes the sheet at or below its minimum.
    void endDrag();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    kit::SheetDrag m_drag;
    std::optional<double> m_lastY;
};

/// Opens the sheet over the history list; resolves when it has closed. A selected entry and
/// "New chat" close the sheet before their callback runs; a deletion leaves it open.
QCoro::Task<void> showAllChatsBottomSheet(QWidget *context,
                                          std::shared_ptr<ChatHistoryProvider> history,
                                          AllChatsSheetCallbacks callbacks);

/// Refreshes the history, then opens the sheet for the chat session of the context: an entry
/// opens in that session, deletions go through it (or through the history list without one).
QCoro::Task<void> showAgentChatHistorySheet(QWidget *context,
                                            AgentChatHeaderServices services,
                                            std::function<void()> onNewChat);

} // namespace tavrolo::agent_chat
