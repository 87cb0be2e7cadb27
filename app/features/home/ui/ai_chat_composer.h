#pragma once

#include "features/agent_chat/widget_attachment.h"

#include <QColor>
#include <QWidget>

#include <optional>
#include <vector>

class QPlainTextEdit;
class QHBoxLayout;

namespace tavrolo::kit {
class TavroloIconButton;
class TavroloSpinner;
} // namespace tavrolo::kit

namespace tavrolo::home {

struct AiChatComposerOptions
{
    QString placeholder;
    /// No border of its own unless a border colour is given; rounder corners.
    bool borderless = false;
    std::optional<QColor> containerColor{};
    std::optional<QColor> borderColor{};
    /// Kept free at the right end (for a button laid over the composer).
    int trailingWidth = 0;
    /// Offers the attach button and the attachment chips.
    bool attachments = true;
    bool autofocus = false;
};

/// The AI chats' composer: the attached widgets as chips, the text, an attach button and the
/// send button (a spinner while busy). Enter sends, Shift+Enter breaks the line.
class AiChatComposer final : public QWidget
{
    Q_OBJECT

public:
    explicit AiChatComposer(AiChatComposerOptions options, QWidget *parent = nullptr);

    /// The space around the composer: 12 on phone-size windows, 8 otherwise.
    [[nodiscard]] static int outerInset(const QWidget *context);

    /// The corner radius of the composer's box.
    [[nodiscard]] double radius() const;

    void setInputEnabled(bool enabled);
    void setBusy(bool busy);
    void setAttachments(const std::vector<agent_chat::WidgetAttachment> &attachments);

    [[nodiscard]] QString text() const;
    void setText(const QString &text);

    /// Sends the text as Enter does.
    void send();

signals:
    /// The trimmed text is not empty; the field is emptied.
    void submitted(const QString &text);
    void attachRequested();
    void attachmentRemoved(const QString &widgetId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fitText();
    void syncSend();

    AiChatComposerOptions m_options;
    QPlainTextEdit *m_text;
    QWidget *m_chips;
    QHBoxLayout *m_chipRow;
    kit::TavroloIconButton *m_attach = nullptr;
    kit::TavroloIconButton *m_send;
    kit::TavroloSpinner *m_spinner;
    bool m_enabled = true;
    bool m_busy = false;
};

} // namespace tavrolo::home
