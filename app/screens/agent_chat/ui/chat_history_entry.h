#pragma once

#include "features/agent_chat/chat_conversation.h"

#include <QPoint>
#include <QWidget>

#include <functional>

namespace tavrolo::agent_chat {

/// How one list draws a history entry.
struct ChatHistoryEntryLook
{
    /// The open conversation: a light primary fill and a bolder title.
    bool isOpen = false;
    /// The popup wraps the preview onto a second line; the dialog and the sheet cut it.
    bool twoLinePreview = false;
    /// The popup leaves an empty preview out; the dialog and the sheet show its empty line.
    bool showsEmptyPreview = true;
    /// The control at the right end (taken).
    QWidget *trailing = nullptr;
};

/// One history entry: the title in one line, the preview and the date below it, the trailing
/// control at the right. A tap runs `onTap`; a long press or right click runs `onLongPress`
/// with the entry and the point of the press in global coordinates.
[[nodiscard]] QWidget *makeChatHistoryEntry(const ConversationMetadata &entry,
                                            ChatHistoryEntryLook look,
                                            std::function<void()> onTap,
                                            std::function<void(QWidget *, QPoint)> onLongPress);

} // namespace tavrolo::agent_chat
