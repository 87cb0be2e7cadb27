/*
 * Builds the view of one chat message as a column of parts and keeps it in step with later values
 * of that message. A full build makes a new body widget and drops the previous one, while a change
 * of the text alone goes straight to the text block on show. New values come in through sync(),
 * new callbacks through setActions(), a new chat scope through a change of parent, and the tool
 * progress tracker calls back by itself; beyond the text shortcut, a change ends in rebuild(). The
 * embeds object lives across builds and has to exist before the first one.
 */
#include "screens/agent_chat/page/agent_message_widget.h"

#include "features/agent_chat/agent_chat_provider.h"
#include "features/agent_chat/agent_message_copy_text.h"
#include "features/agent_chat/embed_cutter.h"
#include "features/agent_chat/markdown_widget_registry.h"
#include "features/agent_chat/service/agent_chat_service.h"
#include "l10n/l10n.h"
#include "screens/agent_chat/page/embedded_content.h"
#include "screens/agent_chat/page/training_template_preview.h"
#include "screens/agent_chat/ui/agent_attachment_chip.h"
#include "screens/agent_chat/ui/confirmation_options_widget.h"
#include "screens/agent_chat/ui/copy_with_notice.h"
#include "screens/agent_chat/ui/message_view_rules.h"
#include "screens/agent_chat/ui/plain_text_line.h"
#include "screens/agent_chat/ui/streaming_text_block.h"
#include "screens/agent_chat/ui/thinking_indicators.h"
#include "screens/agent_chat/ui/tool_result_display.h"
#include "screens/agent_chat/ui/wave_sweep_shader.h"
#include "ui_kit/content_widgets/markdown_style_sheet.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace tavrolo::agent_chat {

namespace {

using L10n = l10n::L10n;

constexpr kit::Icon pendingApprovalIcon{0xE1FF};
constexpr kit::Icon failedIcon{0xE193};
constexpr kit::Icon copyMessageIcon{0xE09E};
constexpr kit::Icon retryIcon{0xE144};
constexpr kit::Icon deleteIcon{0xE18D};

// Margins and spacing are zero so that the gaps in a message come only from explicit addSpacing()
// calls; a part that is left out then leaves no gap behind.
QVBoxLayout *messageColumn(QWidget *owner)
{
    auto *column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

// The content becomes a child of the returned box once the box has a parent layout chain; the
// caller only has to place the box, which has no parent yet.
QWidget *padded(QWidget *content, int vertical)
{
    auto *box = new QWidget;
    auto *column = messageColumn(box);
    column->setContentsMargins(0, vertical, 0, vertical);
    column->addWidget(content);
    return box;
}

} // namespace

// The tool progress callback and the first build both reach rebuild(), which dereferences
// m_embeds, so the embeds are created before follow() is called. The actions config is also set
// first, so the first build already uses the scope's.
AgentMessageWidget::AgentMessageWidget(AgentMessage message, Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_message(std::move(message))
    , m_actions(std::move(actions))
    , m_toolProgress([this] { rebuild(); })
    , m_column(messageColumn(this))
{
    setObjectName(QStringLiteral("agent_message_") + m_message.id);
    QPointer<AgentMessageWidget> self(this);
    m_embeds = std::make_unique<MessageEmbeds>(MessageEmbeds::Setup{
        .registry = runtime::ServiceRegistry::instance().tryFind<MarkdownWidgetRegistry>(),
        .holder = this,
        .messageId = m_message.id,
        .actionsConfig = {},
        .onQuestion =
            [self](const QString &prompt) {
                // The scope is looked up when the question is asked, not when the callback is
                // made, because the row may have been moved under another chat since then. The
                // guarded pointer covers a callback that outlives the widget.
                if (!self)
                    return;
                // Without a chat around the message a question has nowhere to go.
                if (AgentChatProvider *scope = AgentChatProvider::maybeOf(self);
                    scope && scope->chatService())
                    scope->chatService()->injectTextIntoInput(prompt);
            },
        .loader = m_actions.entityLoader
                      ? m_actions.entityLoader
                      : registeredEntityEmbedLoader(runtime::ServiceRegistry::instance())});
    m_scope = AgentChatProvider::maybeOf(this);
    if (m_scope)
        m_embeds->setActionsConfig(m_scope->widgetActionsConfig());
    m_toolProgress.follow(m_message);
    rebuild();
}

AgentMessageWidget::~AgentMessageWidget()
{
    // The widget views go back to the registry while the body holding them still stands.
    m_embeds.reset();
}

// Qt sends ParentChange to the widget that is itself moved, so a row created without a parent
// finds its chat here, once the list places it.
bool AgentMessageWidget::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange)
        followScope();
    return handled;
}

void AgentMessageWidget::followScope()
{
    // m_embeds is null once the destructor has reset it, and then there is nothing to configure.
    // An unchanged scope returns early, which spares a rebuild when the row only moves within the
    // same chat.
    AgentChatProvider *scope = AgentChatProvider::maybeOf(this);
    if (!m_embeds || scope == m_scope)
        return;
    m_scope = scope;
    // Outside any chat the embeds fall back to an empty config, so they don't keep the actions of
    // the scope they left.
    m_embeds->setActionsConfig(scope ? scope->widgetActionsConfig()
                                     : RenderedWidgetActionsConfig{});
    rebuild();
}

void AgentMessageWidget::sync(const AgentMessage &message)
{
    // The list syncs every row after each change; an unchanged message keeps all it built.
    if (message == m_message)
        return;
    // The old message with the new text put in serves as a probe: if it equals the new message,
    // the text was the only difference. Going from "Hel" to "Hello" passes; a new tool name
    // arriving with the same text does not, and leads to a full build.
    AgentMessage previousWithNewText = m_message;
    previousWithNewText.content = message.content;
    m_message = message;
    // Read before follow(), which may change it. If the progress line appears or goes, the column
    // needs other parts, so the text shortcut can't be taken.
    const bool wasShowing = m_toolProgress.showing();
    m_toolProgress.follow(m_message);
    // A streamed delta changes only the text: the rest of the view stays as built.
    if (previousWithNewText == message && m_textBlock && !message.content.isEmpty()
        && wasShowing == m_toolProgress.showing()) {
        // The shortcut needs a live text block. User bubbles and texts with embeds never set one,
        // and empty text has none to show, so those cases go through rebuild().
        m_textBlock->sync(message.content, message.isStreaming);
        return;
    }
    rebuild();
}

void AgentMessageWidget::setActions(Actions actions)
{
    // Buttons hold copies of the retry and delete callbacks, and the row shows them only if they
    // are set, so storing new actions has no effect on the view until it is built again.
    m_actions = std::move(actions);
    rebuild();
}

void AgentMessageWidget::rebuild()
{
    ++m_rebuilds;
    // Everything that asks m_embeds for content below runs between this call and endBuild(); a new
    // part with embeds has to stay within that span.
    m_embeds->beginBuild();
    if (m_body) {
        // The old body is hidden at once so that it takes no room beside the new one, but deleted
        // later: the rebuild may have been started by a button inside it whose handler is still
        // running.
        m_body->hide();
        m_body->deleteLater();
    }
    // The old block lives until the deferred deletion, so the guarded pointer would not clear by
    // itself yet, and sync() could write into the hidden body.
    m_textBlock = nullptr;
    auto *body = new QWidget;
    auto *column = messageColumn(body);
    column->addWidget(buildHeader());
    column->addSpacing(12);

    const bool streaming = m_message.isStreaming;
    // Tells whether anything stands above the next part. It decides the 12 pixel gap before the
    // later parts and is handed to the thinking dots rule.
    bool produced = false;
    for (const MessageContentBlock &block : chronologicalBlocks(m_message)) {
        produced = true;
        if (const auto *tool = std::get_if<ToolResultBlock>(&block)) {
            if (isTrainingTemplateResult(tool->result)) {
                // The preview may be null; the ordinary tool result line follows in either case.
                if (QWidget *preview = buildTrainingTemplatePreview(
                        tool->result, runtime::ServiceRegistry::instance())) {
                    column->addWidget(preview);
                    column->addSpacing(8);
                }
            }
            column->addWidget(new ToolResultDisplay(tool->result));
            column->addSpacing(12);
        } else if (const auto *step = std::get_if<ThinkingStepBlock>(&block)) {
            column->addWidget(new ThinkingStepDisplay(step->step, streaming));
            column->addSpacing(12);
        } else if (QWidget *text = buildText(std::get<TextContentBlock>(block).text)) {
            column->addWidget(text);
        }
    }
    if (!m_message.assistantContentBlocks.empty()) {
        if (produced)
            column->addSpacing(12);
        produced = true;
        column->addWidget(
            m_embeds->buildAssistantContentBlocks(m_message.assistantContentBlocks, streaming));
    }
    // The progress line wins over the interpreting line, so at most one of the two is shown, even
    // if the message carries both states.
    if (m_toolProgress.showing()) {
        if (produced)
            column->addSpacing(12);
        produced = true;
        column->addWidget(
            new ToolProgressIndicator(m_message.currentToolName, m_message.currentToolMessage));
    } else if (m_message.interpretingResults) {
        if (produced)
            column->addSpacing(12);
        produced = true;
        // The name can be missing or empty, and both leave out the separator: a tool called
        // "search" gives "Reading results · search", no name gives just "Reading results".
        const QString tool = m_message.currentToolName.value_or(QString());
        column->addWidget(new ToolInterpretingIndicator(
            tool.isEmpty() ? QStringLiteral("Reading results")
                           : QStringLiteral("Reading results · ") + tool));
    }
    // Asked only after all blocks and progress lines have had their turn, since the answer depends
    // on the final value of produced.
    if (showsThinkingDots(m_message, produced))
        column->addWidget(new ThinkingDotsIndicator(L10n::pick(u"Thinking", u"Ajattelee")));

    if (m_message.confirmationRequest) {
        column->addSpacing(12);
        // The id and the request are copied into the handler, so a choice reports the request its
        // buttons were built from, even after m_message has been replaced. The callback itself is
        // read from m_actions at the time of the click.
        const QString id = m_message.id;
        const ConfirmationRequestData request = *m_message.confirmationRequest;
        column->addWidget(new ConfirmationOptionsWidget(
            request, [this, id, request](const ConfirmationOption &option) {
                if (m_actions.onConfirmationOptionSelected)
                    m_actions.onConfirmationOptionSelected(id, option, request);
            }));
    }
    if (!m_message.attachments.empty()) {
        column->addSpacing(12);
        auto *chips = new kit::WrapRow(8, 4);
        for (const AgentAttachment &attachment : m_message.attachments)
            chips->addWidget(new AgentAttachmentChip({.attachment = attachment}));
        column->addWidget(chips);
    }
    if (QWidget *actions = buildActionsRow()) {
        column->addSpacing(12);
        column->addWidget(actions);
    }
    if (m_message.processingTime) {
        column->addSpacing(12);
        QLabel *time = makeSurfaceLabel(
            processingTimeText(*m_message.processingTime), currentTheme().app.text.bodySmall, 0.6);
        QFont italic = time->font();
        italic.setItalic(true);
        time->setFont(italic);
        time->setObjectName(QStringLiteral("message_processing_time"));
        column->addWidget(time);
    }
    // The body joins the visible column only when complete; adding it to the layout also makes
    // this widget its owner.
    m_body = body;
    m_column->addWidget(body);
    m_embeds->endBuild();
}

QWidget *AgentMessageWidget::buildHeader() const
{
    const auto &theme = currentTheme();
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    if (m_message.type == AgentMessageType::assistant) {
        // The stretch before the name pushes it to the right edge. In the other branch the stretch
        // comes after the status icon, which keeps that at the left; with neither status the
        // header is an empty row.
        row->addStretch(1);
        const bool dark = theme.brightness() == kit::Brightness::Dark;
        QLabel *name = makePlainLabel(QStringLiteral("Tavrolo AI"),
                                      theme.app.text.labelMedium.withWeight(400),
                                      dark ? QColor(0xFE, 0xCA, 0xCA) : QColor(0xC2, 0x18, 0x5B));
        name->setObjectName(QStringLiteral("message_author"));
        row->addWidget(name);
        return header;
    }
    if (m_message.status == AgentMessageStatus::pendingApproval)
        row->addWidget(new kit::IconGlyph(pendingApprovalIcon, QColor(0xFF, 0xC1, 0x07), 14));
    else if (m_message.status == AgentMessageStatus::failed)
        row->addWidget(new kit::IconGlyph(failedIcon, QColor(0xF4, 0x43, 0x36), 14));
    row->addStretch(1);
    return header;
}

// Gives one of three forms, or null for empty text: embedded content for either author, a bubble
// for the user's plain text, and otherwise a markdown block. Only the last is remembered in
// m_textBlock for later text-only updates.
QWidget *AgentMessageWidget::buildText(const QString &text)
{
    if (text.isEmpty())
        return nullptr;
    // An embed shows in place of its text, also in the user's own messages (without a bubble).
    if (containsEmbeddedSyntax(text))
        return padded(m_embeds->buildContentWithEmbeddedContent(text), 8);
    const auto &theme = currentTheme();
    if (m_message.type == AgentMessageType::user) {
        auto *bubble = new QFrame;
        bubble->setObjectName(QStringLiteral("user_message_bubble"));
        bubble->setMinimumHeight(44);
        const bool dark = theme.brightness() == kit::Brightness::Dark;
        // The selector names the bubble because QLabel is a QFrame too: a plain QFrame rule would
        // also give the label inside a background and rounded corners. It must match the object
        // name set above.
        bubble->setStyleSheet(
            QStringLiteral("QFrame#user_message_bubble { background: %1; border-radius: 8px; }")
                .arg(dark ? QStringLiteral("#1C1C1E") : QStringLiteral("#F5F5F5")));
        auto *column = messageColumn(bubble);
        column->setContentsMargins(16, 12, 16, 12);
        QLabel *label = makePlainLabel(text, theme.app.text.bodyMedium, theme.app.scheme.onSurface);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setObjectName(QStringLiteral("message_text"));
        column->addWidget(label);
        return bubble;
    }
    auto *block = new StreamingTextBlock(
        text, m_message.isStreaming, content_widgets::createTavroloMarkdownStyleSheet(theme.app));
    block->setObjectName(QStringLiteral("message_text"));
    m_textBlock = block;
    return padded(block, 8);
}

QWidget *AgentMessageWidget::buildActionsRow()
{
    // The rules learn only whether each callback exists. Without a row the caller also leaves out
    // the gap above it.
    const MessageActions shown = messageActions(
        m_message, static_cast<bool>(m_actions.onRetry), static_cast<bool>(m_actions.onDelete));
    if (!shown.row)
        return nullptr;
    const auto &theme = currentTheme();
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    QLabel *time = makeSurfaceLabel(
        m_message.timestamp.toLocal().toQDateTime().toString(QStringLiteral("HH:mm")),
        theme.app.text.bodySmall.withSize(11),
        0.5);
    layout->addWidget(time);
    layout->addStretch(1);
    const QString id = m_message.id;
    const auto button =
        [&](kit::Icon icon, const QString &name, QString tooltip, std::function<void()> onPressed) {
            auto *made = new kit::TavroloIconButton(
                icon,
                kit::IconButtonFrame::Borderless,
                {.onPressed = std::move(onPressed), .tooltip = std::move(tooltip)});
            // The message id makes the name unique within the list: id "m1" gives
            // "message_copy_m1".
            made->setObjectName(name + id);
            layout->addWidget(made);
        };
    button(copyMessageIcon,
           QStringLiteral("message_copy_"),
           L10n::pick(u"Copy message content", u"Kopioi viestin sisältö"),
           [this] { copyMessage(); });
    if (shown.retry) {
        button(retryIcon,
               QStringLiteral("message_retry_"),
               L10n::pick(u"Retry message", u"Yritä viestiä uudelleen"),
               m_actions.onRetry);
    }
    if (shown.remove) {
        button(deleteIcon,
               QStringLiteral("message_delete_"),
               L10n::pick(u"Delete message", u"Poista viesti"),
               m_actions.onDelete);
    }
    return row;
}

void AgentMessageWidget::copyMessage()
{
    // The text is composed at the click from the current m_message, so it includes text that
    // arrived after the button was built.
    copyWithNotice(this,
                   AgentMessageCopyText::messageToCopyText(m_message),
                   L10n::pick(u"Success", u"Onnistui"),
                   L10n::pick(u"Message copied to clipboard", u"Viesti kopioitu leikepöydälle"));
}

} // namespace tavrolo::agent_chat
