#pragma once

#include "features/agent_chat/chat_conversation.h"
#include "features/agent_chat/message_change_tracker.h"
#include "runtime/clock.h"
#include "screens/agent_chat/page/agent_message_widget.h"

#include <QHash>
#include <QScrollArea>

#include <functional>
#include <memory>
#include <vector>

class QVBoxLayout;

namespace tavrolo::agent_chat {

/// The open conversation's messages as a scrolling column: one view per message, kept by id
/// for as long as the message is there (none dropped off-screen, so embeds found by id never
/// depend on scrolling). A new list of messages syncs only the views whose message changed.
/// While it sticks to the bottom it follows new content; scrolling toward older messages stops
/// that, and coming back within 50 px of the end resumes it.
class ChatMessageList final : public QScrollArea
{
    Q_OBJECT

public:
    /// What a message's view offers; `turnRunning` tells whether a turn is running now.
    using ActionsFor =
        std::function<AgentMessageWidget::Actions(const AgentMessage &message, bool turnRunning)>;

    static constexpr int followSlack = 50;

    ChatMessageList(ActionsFor actionsFor,
                    std::shared_ptr<runtime::Clock> clock,
                    QWidget *parent = nullptr);
    ~ChatMessageList() override;

    void setMessages(const std::vector<SharedMessage> &messages, bool turnRunning);

    /// The list follows new content again and glides to the end.
    void followToEnd();

    [[nodiscard]] bool sticksToBottom() const { return m_stickToBottom; }

    [[nodiscard]] AgentMessageWidget *viewOf(const QString &messageId) const;

    [[nodiscard]] int messageCount() const { return static_cast<int>(m_order.size()); }

protected:
    bool focusNextPrevChild(bool next) override;

private:
    struct Row
    {
        QWidget *frame = nullptr;
        AgentMessageWidget *view = nullptr;
        SharedMessage shown;
        bool turnRunning = false;
    };

    Row makeRow(const SharedMessage &message, bool turnRunning);
    /// Lays the rows out in their order; the first `kept` rows already stand in place.
    void placeRows(std::size_t kept);
    void restyleRows();
    void scheduleScrollWithRetries();
    void jumpToBottom();
    void onScrollValueChanged(int value);

    ActionsFor m_actionsFor;
    std::shared_ptr<runtime::Clock> m_clock;
    QWidget *m_column;
    QVBoxLayout *m_layout;
    QHash<QString, Row> m_rows;
    std::vector<QString> m_order;
    MessageChangeTracker m_tracker;
    bool m_stickToBottom = true;
    bool m_scrollingItself = false;
    bool m_syncing = false;
    int m_lastValue = 0;
    int m_lastMaximum = 0;
    int m_firstRetry = -1;
    int m_secondRetry = -1;
};

} // namespace tavrolo::agent_chat
