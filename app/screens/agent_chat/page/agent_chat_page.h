#pragma once

#include "features/agent/assistant_access.h"
#include "features/agent_chat/agent_attachment.h"
#include "features/agent_chat/agent_chat_state.h"
#include "runtime/clock.h"
#include "runtime/runtime_fwd.h"
#include "screens/agent_chat/ui/agent_attachment_picker.h"
#include "screens/agent_chat/ui/agent_mention.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QBoxLayout;
class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace tavrolo::agent {
class CloudAiConsentPreferences;
}

namespace tavrolo::agent_chat {

class AgentChatAppBarActions;
class AgentChatInputKey;
class AgentChatInputWidget;
class AgentChatProvider;
class AgentChatService;
class AgentPlanProgressHeader;
class ChatMessageList;
class EmptyComposerDock;
class ToolCallApprovalWidget;

/// What a host gives the chat page; fixed for one build of it.
struct AgentChatPageOptions
{
    /// Sent on its own (with autoSendInitialMessage) or put into the composer as a draft.
    std::optional<QString> initialMessage{};
    bool autoSendInitialMessage = false;
    bool showSuggestions = false;
    /// The composer stays at the bottom also while the conversation is empty.
    bool dockComposer = false;
    std::optional<QString> inputPlaceholder{};
    /// Rewrites the text the agent gets; the conversation shows the text as typed.
    std::function<QString(const QString &)> messageTransformer{};
    std::vector<AgentAttachment> initialAttachments{};
    /// Told after the frame whenever the page's has-messages value changes; the first frame
    /// always tells.
    std::function<void(bool)> onHasMessagesChanged{};
    /// The page's own top bar with the chat header's actions.
    bool showAppBar = false;
    /// Handed to the composer unchanged; none leaves "@" mentions off.
    std::optional<AgentMentionConfig> mentionConfig{};
    /// Shown above the composer while the conversation is empty; none shows nothing there.
    std::function<QWidget *(QWidget *parent)> emptyConversation{};
};

/// What the page reads besides its chat scope.
struct AgentChatPageServices
{
    runtime::ServiceRegistry *registry = nullptr;
    std::shared_ptr<runtime::Clock> clock = runtime::Clock::shared();
    /// Whether the page shows its chat, the sign-in prompt or the way to set up a model; none
    /// shows the chat.
    std::function<agent::AssistantAccess()> access{};
    /// Calls the function, for the context's life, whenever the access may have changed (the
    /// sign-in state, the AI settings); none when it never changes.
    std::function<void(QObject *context, std::function<void()> onChange)> followAccess{};

    /// The registry's own: the access its sign-in state and settings give, and its clock.
    [[nodiscard]] static AgentChatPageServices of(runtime::ServiceRegistry &registry);
};

/// The conversation surface of the assistant: the message list of the open conversation, the
/// plan header and the approval card above the composer, and the layouts of a conversation
/// without messages. It owns no chat state: it reads the session of the chat scope it stands
/// under (its parent's) and acts through that scope's chat service.
class AgentChatPage final : public QWidget
{
    Q_OBJECT

public:
    /// The parent holds the chat scope; without one the page shows the session of none and
    /// sends nothing.
    AgentChatPage(AgentChatPageOptions options, AgentChatPageServices services, QWidget *parent);
    ~AgentChatPage() override;

    /// Sends through the consent gate; false (and the attachments kept) when nothing was sent.
    QCoro::Task<bool> sendMessageAfterConsent(QString text);

    /// Appended to the attachments of the next message, skipping ids already there.
    void mergeIncomingAttachments(const std::vector<AgentAttachment> &attachments);

    [[nodiscard]] const std::vector<AgentAttachment> &pendingAttachments() const
    {
        return m_pendingAttachments;
    }

    [[nodiscard]] AgentChatInputWidget *composer() const { return m_composer; }

    [[nodiscard]] ChatMessageList *messageList() const { return m_list; }

    [[nodiscard]] bool suggestionsDismissed() const { return m_suggestionsDismissed; }

    /// How far the empty chat's composer has slid down on a narrow window (0 to 1).
    [[nodiscard]] double emptyComposerDock() const;

    /// The plan header shown now, above the composer or over the bottom of the list; or null.
    [[nodiscard]] QWidget *planHeader() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onAccessChanged();
    QWidget *buildAppBar();
    void syncAppBar(bool mobile);
    void buildSignInPrompt();
    void buildSetUpPrompt();
    [[nodiscard]] agent::AssistantAccess access() const;
    void addAttachments(const std::vector<AgentAttachment> &attachments);
    void removeAttachment(const QString &attachmentId);
    [[nodiscard]] AttachmentPickerOptions pickerOptions();
    void showAttachmentSheet();
    void showAttachmentPopup(QWidget *chip,
                             std::function<void(std::vector<AgentAttachment>)> picked);
    void buildChatBody();
    QWidget *buildSuggestions();
    void refresh();
    void arrangeEmptyLayout(bool mobile);
    void syncPlanHeader(const AgentChatState &state, bool mobile);
    void placePlanOverlay();
    void onEmptyStateFocusChanged(bool focused);
    void onDockMoved();
    void applySuggestionsLook(bool mobile);
    void syncApprovalCard(const AgentChatState &state);
    void syncComposer(const AgentChatState &state, bool mobile);
    void reportHasMessages(bool has);
    void sendFromComposer(const QString &text);
    void retryMessage(const QString &messageId);
    void deleteMessage(const QString &messageId);
    void startInitialMessage();
    void dismissSuggestions();
    [[nodiscard]] bool usesTavroloCloud() const;
    [[nodiscard]] bool isMobile() const;

    AgentChatPageOptions m_options;
    AgentChatPageServices m_services;
    QPointer<AgentChatProvider> m_scope;
    std::shared_ptr<AgentChatStateNotifier> m_notifier;
    std::shared_ptr<AgentChatService> m_service;
    std::shared_ptr<agent::CloudAiConsentPreferences> m_consent;
    std::shared_ptr<AgentChatInputKey> m_composerKey;
    std::vector<AgentAttachment> m_pendingAttachments;
    std::optional<QString> m_dismissedPlanMessageId;
    std::optional<bool> m_lastReportedHasMessages;
    bool m_suggestionsDismissed = false;
    /// An auto-sent initial message waiting for the chat to be open to the user (signed in, or
    /// a model set up).
    bool m_initialMessageWaitsForAccess = false;

    QWidget *m_appBar = nullptr;
    QPointer<AgentChatAppBarActions> m_appBarActions;
    QWidget *m_signIn = nullptr;
    QWidget *m_setUp = nullptr;
    QWidget *m_body = nullptr;
    QBoxLayout *m_bodyLayout = nullptr;
    ChatMessageList *m_list = nullptr;
    QWidget *m_topSpace = nullptr;
    QWidget *m_inputStack = nullptr;
    QBoxLayout *m_inputLayout = nullptr;
    QPointer<AgentPlanProgressHeader> m_planHeader;
    QString m_planMessageId;
    /// The plan header lies over the bottom of the list (narrow windows).
    bool m_planOnOverlay = false;
    EmptyComposerDock *m_dock = nullptr;
    bool m_emptyComposerFocused = false;
    /// The suggestions' fade after the first send (1 to 0).
    double m_suggestionsFade = 1.0;
    QWidget *m_suggestionsColumn = nullptr;
    ToolCallApprovalWidget *m_approval = nullptr;
    QString m_approvalMessageId;
    std::vector<PendingToolCall> m_approvalCalls;
    AgentChatInputWidget *m_composer = nullptr;
    QWidget *m_suggestionsRow = nullptr;
    QGraphicsOpacityEffect *m_suggestionsOpacity = nullptr;
    QWidget *m_bottomSpace = nullptr;
};

} // namespace tavrolo::agent_chat
