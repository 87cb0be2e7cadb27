#pragma once

#include "features/agent_chat/agent_attachment.h"
#include "runtime/runtime_fwd.h"
#include "screens/agent_chat/ui/agent_mention.h"
#include "screens/agent_chat/ui/mention_suggestion_source.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::kit {
class WrapRow;
}

namespace tavrolo::agent_chat {

class AgentChatInputWidget;
class AgentChatService;
class ComposerBox;
class ComposerCancelButton;
class ComposerSendSlot;
class ComposerTextField;
class MentionAttachments;
class MentionSuggestionCard;
class MobileComposerToolbarReveal;

/// Opens the attachment picker's popup under the wide attach chip; what is picked there goes to
/// `onSelected`.
using AttachmentPopupOpener = std::function<void(
    QWidget *attachChip, std::function<void(std::vector<AgentAttachment>)> onSelected)>;

/// What a host gives its composer; the host hands a new set with setOptions when a value
/// changes. `mentionConfig`, `mentionSearch` and `services` are read once, when the composer is
/// made.
struct AgentChatInputOptions
{
    /// Gets the trimmed draft when the user sends.
    std::function<void(const QString &)> onSendMessage{};
    /// Cancels the answer being produced; the cancel button shows only while it is given.
    std::function<void()> onCancel{};
    bool enabled = true;
    /// An answer is being produced.
    bool isLoading = false;
    /// While loading, the send button shows a spinner instead of its icon.
    bool showSendSpinner = false;
    QString hintText{};
    /// Room kept free at the right end of the field.
    std::optional<int> trailingOverlayWidth{};
    /// Focus the field once it is first shown.
    bool autofocus = false;
    /// Told every change of the field's focus.
    std::function<void(bool)> onFocusChanged{};

    /// The host's pending attachments, shown as chips in the toolbar.
    std::vector<AgentAttachment> attachments{};
    /// Opens the host's attachment picker (the attach chip on narrow windows).
    std::function<void()> onShowAttachmentDialog{};
    /// Gets what is picked in the wide attach chip's popup.
    std::function<void(const std::vector<AgentAttachment> &)> onAttachmentsSelected{};
    /// Told when an attachment chip or a mention is removed.
    std::function<void(const QString &attachmentId)> onRemoveAttachment{};
    /// Gets the attachment of each mention chosen in the draft.
    std::function<void(const std::vector<AgentAttachment> &)> onAttachmentsAdded{};
    /// Turns "@" mentions on.
    std::optional<AgentMentionConfig> mentionConfig{};
    /// The flat box: corners of 18, no ring and no shadow unless a border colour is given.
    bool useBorderlessStyle = false;
    std::optional<QColor> inputContainerColor{};
    std::optional<QColor> inputBorderColor{};
    /// Laid over the right end of the field, in place of the narrow in-field cancel button;
    /// built once.
    std::function<QWidget *()> trailingOverlay{};
    /// An extra element among the toolbar chips, built for each layout of the chips.
    std::function<QWidget *()> toolbarExtra{};
    /// The integrations chip also without integrations, reading its zero count.
    bool showIntegrationsChipWhenEmpty = false;
    /// The integrations the chip counts instead of the stored ones.
    std::optional<QStringList> integrationsChipOverride{};
    std::function<void()> onIntegrationsChipPressedWhenEmpty{};
    /// Opens the wide attach chip's popup; without it the wide chip opens the host's picker too.
    AttachmentPopupOpener openAttachmentPopup{};
    /// Finds mentioned items; the registered database's search when empty.
    MentionItemSearch mentionSearch{};
    /// Where the database and the settings are found; the process registry when null.
    runtime::ServiceRegistry *services = nullptr;
};

/// A handle through which text reaches a composer from outside; the composer made with it
/// is its current one while it lives.
class AgentChatInputKey final
{
public:
    [[nodiscard]] AgentChatInputWidget *current() const { return m_current.data(); }

private:
    friend class AgentChatInputWidget;
    QPointer<AgentChatInputWidget> m_current;
};

/// The composer of the assistant chat: a rounded box holding a field of 1 to 3 lines and, below
/// it, the toolbar of chips with the cancel and send controls. It owns the draft, the field's
/// focus and the mentions typed into the draft; the attachments are the host's, shown here and
/// reported back. On send it hands the trimmed draft to its host and sends nothing itself.
class AgentChatInputWidget final : public QWidget
{
    Q_OBJECT

public:
    explicit AgentChatInputWidget(AgentChatInputOptions options,
                                  std::shared_ptr<AgentChatInputKey> key = {},
                                  QWidget *parent = nullptr);
    ~AgentChatInputWidget() override;

    void setOptions(AgentChatInputOptions options);

    [[nodiscard]] const AgentChatInputOptions &options() const { return m_options; }

    /// 12 on narrow windows (below 850), 8 otherwise: the padding around the composer's box.
    [[nodiscard]] static int composerOuterInset(const QWidget *context);

    /// The composer enclosing `context` when it was made with a key, else null.
    [[nodiscard]] static AgentChatInputWidget *of(const QObject *context);
    /// Nothing while the key's composer is gone.
    static void injectTextIntoKey(const AgentChatInputKey &key, const QString &text);
    static void setDraftTextIntoKey(const AgentChatInputKey &key, const QString &text);

    /// The draft becomes the text, the caret after its last character.
    void setDraftText(const QString &text);
    /// Appended after one blank to a draft that is not empty, then the field is focused.
    void injectText(const QString &text);

    /// The service puts text into this composer from now on, until it goes.
    void attachToService(const std::shared_ptr<AgentChatService> &service);

    [[nodiscard]] QString draft() const;

    [[nodiscard]] ComposerTextField *field() const { return m_field; }

    /// Sends as Enter and the send button do: the trimmed draft, when it may be sent.
    void send();

    /// The remove button of an attachment chip: cuts a mention's token, then tells the host.
    void removeAttachmentAndToken(const QString &attachmentId);

    [[nodiscard]] ComposerBox *box() const { return m_box; }

    [[nodiscard]] kit::WrapRow *chipGroup() const { return m_chips; }

    [[nodiscard]] MobileComposerToolbarReveal *toolbarReveal() const { return m_reveal; }

    /// The open suggestion list, or null.
    [[nodiscard]] MentionSuggestionCard *suggestionCard() const;

    /// Whether the narrow toolbar is folded away now.
    [[nodiscard]] bool isToolbarCollapsed() const;

    [[nodiscard]] const QStringList &loadedIntegrations() const { return m_loadedIntegrations; }

    [[nodiscard]] const QStringList &loadedSportTypes() const { return m_loadedSportTypes; }

    /// Applies the stored integrations and sport types once loaded.
    void applyDataInfo(QStringList integrations, QStringList sportTypes);
    /// Applies a suggestion answer; `request` numbers it, and only the newest is shown.
    void applySuggestions(quint64 request, std::vector<global_search::SearchResult> options);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyOptions();
    void syncControls();
    void rebuildChips();
    void reportFocus(bool focused);
    void onModelTextChanged();
    void placeInFieldCancel();
    void requestSuggestions();
    void showSuggestionCard();
    void closeSuggestionCard();
    void chooseSuggestion(int index);
    void openAttachmentPopup();
    void onAttachChipPressed();
    [[nodiscard]] bool isNarrow() const;
    [[nodiscard]] bool autoApprovalOn() const;
    [[nodiscard]] runtime::ServiceRegistry &services() const;
    [[nodiscard]] QString chipSignature() const;

    AgentChatInputOptions m_options;
    std::shared_ptr<AgentChatInputKey> m_key;
    std::weak_ptr<AgentChatService> m_service;
    ComposerBox *m_box;
    ComposerTextField *m_field;
    ComposerCancelButton *m_inFieldCancel;
    QPointer<QWidget> m_trailingOverlay;
    MobileComposerToolbarReveal *m_reveal;
    kit::WrapRow *m_chips;
    QWidget *m_cancelSlot;
    ComposerCancelButton *m_cancel;
    ComposerSendSlot *m_sendSlot;
    std::unique_ptr<MentionAttachments> m_mentions;
    std::unique_ptr<MentionSuggestionSource> m_suggestions;
    QPointer<MentionSuggestionCard> m_suggestionCard;
    QWidget *m_attachChip = nullptr;
    std::vector<global_search::SearchResult> m_shownOptions;
    quint64 m_suggestionRequest = 0;
    QString m_requestedText;
    int m_requestedCaret = -1;
    bool m_suggestionsDismissed = false;
    QStringList m_loadedIntegrations;
    QStringList m_loadedSportTypes;
    QString m_chipSignature;
    bool m_lastFocus = false;
    bool m_autofocusDone = false;
};

} // namespace tavrolo::agent_chat
