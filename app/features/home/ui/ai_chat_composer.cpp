/*
 * Builds the chat input box: a row of attachment chips, a text field that grows with its content,
 * and a bottom row with the attach button, spinner and send button. The widget holds no chat
 * logic; the owner pushes state in through the setters and hears back through signals. Text edits,
 * setInputEnabled and setBusy all end in syncSend, which derives the send button and spinner from
 * m_enabled, m_busy and the text. Enter and the send button share send(), so the same checks apply
 * to both.
 */
#include "features/home/ui/ai_chat_composer.h"

#include "features/agent_chat/ui/composer_text_field.h"
#include "tavrolo_ui_library/kit/form_factor.h"
#include "tavrolo_ui_library/kit/icons.h"
#include "tavrolo_ui_library/kit/loading/tavrolo_spinner.h"
#include "tavrolo_ui_library/kit/overlay/surface_card.h"
#include "tavrolo_ui_library/kit/tavrolo_icon_button.h"
#include "tavrolo_ui_library/kit/theme_accessors.h"
#include "tavrolo_ui_library/kit/theme_service.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::home {

namespace {

// The field grows up to this many lines; longer text scrolls inside it.
constexpr int maxTextLines = 6;

/// An attached widget: its name and a remove button.
QWidget *attachmentChip(const agent_chat::WidgetAttachment &attachment,
                        std::function<void()> remove,
                        QWidget *parent)
{
    const auto &tokens = kit::ThemeService::current();
    auto *chip = new kit::SurfaceCard(
        {tokens.app.scheme.surfaceContainerHighest, tokens.app.scheme.outlineVariant, 8.0}, parent);
    chip->setObjectName(QStringLiteral("ai_chat_attachment_") + attachment.widgetId);
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 2, 2, 2);
    row->setSpacing(2);
    // A widget without a name is shown by its id, so the chip is not blank.
    auto *name = kit::makeStyledLabel(attachment.widgetName.isEmpty() ? attachment.widgetId
                                                                      : attachment.widgetName,
                                      tokens.app.text.labelMedium,
                                      chip,
                                      true);
    row->addWidget(name);
    auto *button = new kit::TavroloIconButton(
        kit::icons::close,
        kit::IconButtonFrame::Borderless,
        {.onPressed = std::move(remove), .tooltip = QStringLiteral("Remove"), .iconSize = 12});
    button->setObjectName(QStringLiteral("ai_chat_attachment_remove"));
    row->addWidget(button);
    return chip;
}

} // namespace

AiChatComposer::AiChatComposer(AiChatComposerOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("ai_chat_composer"));
    const auto &tokens = kit::ThemeService::current();
    auto *column = new QVBoxLayout(this);
    // The right margin grows by the reserved width: with trailingWidth 36 it is 8 + 36 = 44, so
    // text and buttons stay clear of whatever is laid over that end.
    column->setContentsMargins(12, 8, 8 + m_options.trailingWidth, 8);
    column->setSpacing(4);

    m_chips = new QWidget(this);
    m_chipRow = new QHBoxLayout(m_chips);
    m_chipRow->setContentsMargins(0, 0, 0, 0);
    m_chipRow->setSpacing(6);
    m_chips->hide();
    column->addWidget(m_chips);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("ai_chat_composer_text"));
    m_text->setPlaceholderText(m_options.placeholder);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control instead of being typed into the message.
    m_text->setTabChangesFocus(true);
    m_text->viewport()->setAutoFillBackground(false);
    // The composer's box is the field's frame.
    m_text->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: transparent; border: none; padding: 0; }"));
    m_text->document()->setDocumentMargin(2);
    // Key presses reach eventFilter before the field handles them, which is what lets Enter send
    // instead of adding a line.
    m_text->installEventFilter(this);
    // The handler uses m_spinner and m_send, which are created further down, so nothing in between
    // may change the text.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        fitText();
        syncSend();
    });
    column->addWidget(m_text);

    auto *actions = new QHBoxLayout();
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(4);
    // Without attachments m_attach stays null, and code that uses it has to check.
    if (m_options.attachments) {
        m_attach = new kit::TavroloIconButton(kit::icons::paperclip,
                                              kit::IconButtonFrame::Borderless,
                                              {.onPressed = [this] { emit attachRequested(); },
                                               .tooltip = QStringLiteral("Attach widget"),
                                               .iconSize = 16});
        m_attach->setObjectName(QStringLiteral("ai_chat_composer_attach"));
        actions->addWidget(m_attach);
    }
    actions->addStretch(1);
    m_spinner = new kit::TavroloSpinner(kit::TavroloSpinnerSize::Small,
                                        std::nullopt,
                                        kit::getTavroloAiRed(tokens.brightness()),
                                        this);
    m_spinner->setObjectName(QStringLiteral("ai_chat_composer_busy"));
    m_spinner->hide();
    actions->addWidget(m_spinner);
    m_send = new kit::TavroloIconButton(kit::icons::arrowUp,
                                        kit::IconButtonFrame::Bordered,
                                        {.onPressed = [this] { send(); },
                                         .tooltip = QStringLiteral("Send"),
                                         .iconSize = 16,
                                         .color = kit::getTavroloAiRed(tokens.brightness())});
    m_send->setObjectName(QStringLiteral("ai_chat_composer_send"));
    actions->addWidget(m_send);
    // The buttons were made without a parent; adding their layout here makes this widget their
    // parent and owner.
    column->addLayout(actions);
    // No text change has fired yet, so the starting height and button state are set by hand.
    fitText();
    syncSend();
}

// A null context counts as a large window and gives 8. The width is read at the time of the call
// and is not followed afterwards.
int AiChatComposer::outerInset(const QWidget *context)
{
    const QWidget *window = context ? context->window() : nullptr;
    return window && kit::isPhone(window->width()) ? 12 : 8;
}

double AiChatComposer::radius() const
{
    return m_options.borderless ? 18.0 : 12.0;
}

void AiChatComposer::setInputEnabled(bool enabled)
{
    m_enabled = enabled;
    // Read-only rather than disabled, so the text can still be selected while input is off. Enter
    // still reaches the filter then, and send() turns it down through m_enabled.
    m_text->setReadOnly(!enabled);
    if (m_attach)
        m_attach->setEnabled(enabled);
    syncSend();
}

void AiChatComposer::setBusy(bool busy)
{
    m_busy = busy;
    syncSend();
}

// Replaces the whole chip row with the given list; an empty list hides it.
void AiChatComposer::setAttachments(const std::vector<agent_chat::WidgetAttachment> &attachments)
{
    // takeAt gives up the layout item but not its widget, so both are deleted. The closing stretch
    // has no widget, and deleting null does nothing.
    while (auto *item = m_chipRow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto &attachment : attachments) {
        // The handler outlives this loop and the caller's vector, so it keeps its own copy of the
        // id.
        const QString id = attachment.widgetId;
        m_chipRow->addWidget(attachmentChip(
            attachment, [this, id] { emit attachmentRemoved(id); }, m_chips));
    }
    // The loop above removed the old stretch too; a new one keeps the chips packed to the left.
    m_chipRow->addStretch(1);
    m_chips->setVisible(!attachments.empty() && m_options.attachments);
}

QString AiChatComposer::text() const
{
    return m_text->toPlainText();
}

void AiChatComposer::setText(const QString &text)
{
    m_text->setPlainText(text);
}

// Does nothing while input is off, while busy, or when the text is only whitespace; in those cases
// the typed text stays in the field.
void AiChatComposer::send()
{
    const QString typed = m_text->toPlainText().trimmed();
    if (!m_enabled || m_busy || typed.isEmpty())
        return;
    // Cleared before the signal, so a slot that calls setText keeps its text. Clearing also fires
    // textChanged, which shrinks the field and disables the send button.
    m_text->clear();
    emit submitted(typed);
}

// Sets the height from the wrapped lines, not just the paragraphs. With a line spacing of 16 and a
// margin of 2, three lines give 3 * 16 + 4 + 4 = 56; eight lines are capped at six, giving 104,
// and the scroll bar is allowed.
void AiChatComposer::fitText()
{
    const int line = m_text->fontMetrics().lineSpacing();
    int lines = 0;
    // A block that has not been laid out reports no lines, so it counts as at least one.
    for (auto block = m_text->document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    const int shown = std::clamp(lines, 1, maxTextLines);
    m_text->setVerticalScrollBarPolicy(lines > maxTextLines ? Qt::ScrollBarAsNeeded
                                                            : Qt::ScrollBarAlwaysOff);
    m_text->setFixedHeight(shown * line + 2 * static_cast<int>(m_text->document()->documentMargin())
                           + 4);
}

// The spinner takes the send button's place while busy. Whitespace alone leaves the button
// disabled, matching the check in send().
void AiChatComposer::syncSend()
{
    m_spinner->setVisible(m_busy);
    m_send->setVisible(!m_busy);
    m_send->setEnabled(m_enabled && !m_text->toPlainText().trimmed().isEmpty());
}

bool AiChatComposer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QTextLayout *layout = m_text->textCursor().block().layout();
        // Preedit text means an input method is still composing, where Enter may confirm a
        // candidate rather than end the message.
        const bool composing = layout && !layout->preeditAreaText().isEmpty();
        if (agent_chat::isComposerSendKey(key->key(), key->modifiers(), composing)) {
            send();
            // The key is consumed even if send() declined, so a refused Enter does not add a line
            // break.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AiChatComposer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Focus is requested on every show, but only once the event loop runs again, after showing has
    // finished. With m_text as context the call is dropped if the field is destroyed first.
    if (m_options.autofocus)
        QTimer::singleShot(0, m_text, [text = m_text] { text->setFocus(Qt::OtherFocusReason); });
}

void AiChatComposer::paintEvent(QPaintEvent *)
{
    const auto &tokens = kit::ThemeService::current();
    // An explicit colour wins over the theme's. The theme is read on each paint, so a repaint
    // picks up its current colours.
    QColor fill = m_options.containerColor.value_or(
        m_options.borderless ? tokens.app.scheme.surface : tokens.app.scheme.surfaceContainerHigh);
    QColor border = m_options.borderColor.value_or(
        m_options.borderless ? QColor(Qt::transparent) : tokens.app.scheme.outlineVariant);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset centres a one pixel outline on whole pixels, so antialiasing does not
    // smear it over two.
    kit::paintSurface(
        painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), {fill, border, radius()});
}

} // namespace tavrolo::home
