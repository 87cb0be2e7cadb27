#pragma once

#include "features/agent_chat/chat_message.h"
#include "screens/agent_chat/page/entity_embed_card.h"
#include "screens/agent_chat/ui/tool_progress_delay.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace tavrolo::agent_chat {

class AgentChatProvider;
class MessageEmbeds;
class StreamingTextBlock;

/// One message of a conversation: header, tool result lines, the current thinking step, the
/// text, the progress line, confirmation options, attachment chips, the action row and the
/// processing time. It keeps its parts and follows each new value of the message; a change of
/// the text alone touches only the text block. Embeds in its texts show as widgets, record
/// cards and questions; the widget views it holds are released when it goes.
class AgentMessageWidget final : public QWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void()> onRetry{};
        std::function<void()> onDelete{};
        std::function<void(const QString &messageId,
                           const ConfirmationOption &option,
                           const ConfirmationRequestData &request)>
            onConfirmationOptionSelected{};
        /// None: the records are read from the registered stores.
        EntityEmbedLoader entityLoader{};
    };

    AgentMessageWidget(AgentMessage message, Actions actions, QWidget *parent = nullptr);
    ~AgentMessageWidget() override;

    void sync(const AgentMessage &message);
    /// New actions from the list (retry and delete come and go with the running turn).
    void setActions(Actions actions);

    [[nodiscard]] const AgentMessage &message() const { return m_message; }

    /// How often the parts were built anew (not counting text-only changes).
    [[nodiscard]] int rebuildCount() const { return m_rebuilds; }

protected:
    bool event(QEvent *event) override;

private:
    void rebuild();
    void followScope();
    [[nodiscard]] QWidget *buildHeader() const;
    [[nodiscard]] QWidget *buildText(const QString &text);
    [[nodiscard]] QWidget *buildActionsRow();
    void copyMessage();

    AgentMessage m_message;
    Actions m_actions;
    ToolProgressDelay m_toolProgress;
    QVBoxLayout *m_column;
    QPointer<QWidget> m_body;
    QPointer<StreamingTextBlock> m_textBlock;
    std::unique_ptr<MessageEmbeds> m_embeds;
    QPointer<AgentChatProvider> m_scope;
    int m_rebuilds = 0;
};

} // namespace tavrolo::agent_chat
