#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::kit {
class TavroloIconButton;
class TavroloSpinner;
} // namespace tavrolo::kit

namespace tavrolo::agent_chat {

class AgentChatInputWidget;
class AgentChatService;
class ComposerTextField;

/// What a host gives its composer; the host hands a new set with setOptions when a value
/// changes.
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

/// The composer of the assistant chat: a plain-text field of 1 to 3 lines and, below it, the
/// cancel and send controls. It owns the draft and the field's focus; on send it hands the
/// trimmed draft to its host and sends nothing itself.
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

    /// 12 on phone-size windows, 8 otherwise: the padding around the composer's box.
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

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyOptions();
    void syncControls();
    void reportFocus(bool focused);
    [[nodiscard]] bool isNarrow() const;

    AgentChatInputOptions m_options;
    std::shared_ptr<AgentChatInputKey> m_key;
    std::weak_ptr<AgentChatService> m_service;
    ComposerTextField *m_field;
    QWidget *m_sendSlot;
    kit::TavroloIconButton *m_send;
    kit::TavroloSpinner *m_spinner;
    kit::TavroloIconButton *m_cancel;
    bool m_lastFocus = false;
    bool m_autofocusDone = false;
};

} // namespace tavrolo::agent_chat
