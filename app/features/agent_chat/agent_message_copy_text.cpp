/*
 * Turns a chat message into clipboard text, trying its content blocks, then the streamed text,
 * then the plain content. Each block goes through the blockText overload for its type, picked by
 * std::visit, and the results that are not blank are joined. A new block type needs an overload of
 * its own.
 */
#include "features/agent_chat/agent_message_copy_text.h"

#include "features/agent_chat/chat_embed_syntax.h"

#include <QStringList>

namespace tavrolo::agent_chat {

namespace {

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

QString blockText(const AssistantTextContentBlock &block)
{
    return block.text;
}

QString blockText(const AssistantWidgetContentBlock &block)
{
    // A widget with missing, null or empty settings is written by its id alone, as in
    // @@widget[chart].
    const bool noSpecification =
        !block.widgetConfig || block.widgetConfig->is_null() || block.widgetConfig->empty();
    if (noSpecification)
        return QStringLiteral("@@widget[%1]").arg(block.widgetId);
    return generateMarkdownSyntax(block.widgetId, *block.widgetConfig);
}

QString blockText(const AssistantQuestionPromptContentBlock &block)
{
    const QString id = block.promptId.isEmpty() ? block.model.text : block.promptId;
    // Both values go in with one arg call, so a %2 inside the prompt's own text is left as it is.
    return QStringLiteral("@@question[%1] %2")
        .arg(id, QString::fromStdString(block.model.toMap().dump()));
}

} // namespace

QString
AgentMessageCopyText::assistantContentBlocksToText(const std::vector<AssistantContentBlock> &blocks)
{
    QStringList texts;
    for (const AssistantContentBlock &block : blocks) {
        QString text = std::visit([](const auto &shown) { return blockText(shown); }, block);
        // Blankness is only tested on a trimmed copy; the text kept has its own spacing.
        if (!isBlank(text))
            texts.append(std::move(text));
    }
    return texts.join(QStringLiteral("\n\n"));
}

QString AgentMessageCopyText::messageToCopyText(const AgentMessage &message)
{
    if (!message.assistantContentBlocks.empty()) {
        QString blocks = assistantContentBlocksToText(message.assistantContentBlocks);
        // Blocks can be present and still yield nothing, for example when they hold only spaces;
        // the message then falls back to its other texts.
        if (!isBlank(blocks))
            return blocks;
    }
    if (message.streamingContent && !isBlank(*message.streamingContent))
        return *message.streamingContent;
    return message.content;
}

} // namespace tavrolo::agent_chat
