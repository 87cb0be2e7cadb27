#pragma once

#include "core/widget_spec/model_read_error.h"
#include "features/agent_chat/agent_attachment.h"
#include "features/agent_chat/rendered_widget_actions.h"
#include "features/agent_chat/widget_attachment.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace tavrolo::agent_chat {

/// A tool's arguments and its result map.
using ToolMap = nlohmann::ordered_json;
using ToolHandler = std::function<QCoro::Task<ToolMap>(ToolMap arguments)>;
/// Handlers a chat runs instead of the agent's registered tools of the same names.
using ToolOverrides = std::map<QString, ToolHandler>;

struct EmbeddedAgentChatOptions
{
    /// The conversation state is kept under this key across chat instances.
    QString sessionKey;
    QString placeholder;
    /// Added to a new conversation's context as "widget_mode".
    QString widgetMode;
    bool keepSession = true;
    bool showAppBar = false;
    bool showSuggestionChips = false;
    bool embedded = true;
    /// The view's own key, apart from the state it shows.
    QString viewKey{};
    /// Every new conversation starts with this context map ("widget_mode" is added to it).
    widget_spec::Json conversationContext = widget_spec::Json::object();
    /// A new conversation "New Chat" is created when the chat is made.
    bool startNewConversation = false;
    /// Turns the typed text into the text sent; the conversation shows the typed text.
    std::function<QString(const QString &)> messageDecorator{};
    /// Shown by an empty conversation instead of the welcome message; none keeps the welcome.
    std::function<QWidget *(QWidget *parent)> emptyConversation{};
    RenderedWidgetActionsConfig widgetActions{};
    /// Sent on its own once per session and text (with autoSendInitialMessage), else put into
    /// the composer as a draft.
    std::optional<QString> initialMessage{};
    bool autoSendInitialMessage = false;
    /// The composer stays at the bottom also while the conversation is empty.
    bool dockComposer = false;
    /// Added to the attachments of the next message.
    std::vector<AgentAttachment> initialAttachments{};
    /// Told after the frame whenever the chat's has-messages value changes.
    std::function<void(bool)> onHasMessagesChanged{};
    /// "@" mentions of all six domains in the composer; off otherwise.
    bool mentionsOnAllDomains = false;
    /// A stored conversation opened once the chat is shown; no new one is created for it.
    std::optional<QString> conversationId{};
};

/// One embedded agent chat.
class EmbeddedAgentChat
{
public:
    virtual ~EmbeddedAgentChat() = default;

    /// The chat's view; owned by whoever it is parented to.
    [[nodiscard]] virtual QWidget *widget() = 0;
    /// Merged into the composer's attachments.
    virtual void setAttachments(std::vector<WidgetAttachment> attachments) = 0;
    /// Given to the chat service when the map differs from the last one.
    virtual void setToolOverrides(ToolOverrides overrides) = 0;
    /// Creates the conversation "New Chat" in the chat's widget mode.
    virtual void startNewConversation() = 0;
};

/// Makes embedded chats; installed in the registry by the chat page when it lands, until then
/// the screens that embed a chat show that the assistant is not available.
struct EmbeddedAgentChatFactory
{
    std::function<std::unique_ptr<EmbeddedAgentChat>(EmbeddedAgentChatOptions, QWidget *parent)>
        create;
};

} // namespace tavrolo::agent_chat
