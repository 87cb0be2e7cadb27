#pragma once

#include "features/agent_chat/agent_attachment.h"
#include "ui_kit/kit/icons.h"

#include <QAbstractTextDocumentLayout>
#include <QObject>
#include <QTextFormat>

namespace tavrolo::agent_chat {

struct MentionToken;

/// The object type of a mention chip in the composer's document.
inline constexpr int mentionChipObjectType = QTextFormat::UserObject + 21;

/// What a chip's object character carries.
enum MentionChipProperty {
    /// The token in its literal form, "@" domain "/" id: what the chip stands for in the text.
    mentionChipToken = QTextFormat::UserProperty + 21,
    mentionChipLabel,
    mentionChipIcon,
};

/// Each kind of mentioned item has an icon of its own.
[[nodiscard]] kit::Icon mentionChipIconFor(AgentAttachmentType type);

/// The format of the one object character that draws the token as a chip.
[[nodiscard]] QTextCharFormat mentionChipFormat(const MentionToken &token);

/// Draws mention chips inline: 20 high, middle of the line, icon, gap and a one-line label.
class MentionChipObject final : public QObject, public QTextObjectInterface
{
public:
    using QObject::QObject;

    /// The document layout finds the interface by its id; moc cannot see the interface's
    /// declaration here, so the cast is answered by hand.
    void *qt_metacast(const char *name) override;

    static constexpr int chipHeight = 20;
    static constexpr int maxLabelWidth = 220;

    [[nodiscard]] QSizeF
    intrinsicSize(QTextDocument *document, int position, const QTextFormat &format) override;
    void drawObject(QPainter *painter,
                    const QRectF &rect,
                    QTextDocument *document,
                    int position,
                    const QTextFormat &format) override;
};

} // namespace tavrolo::agent_chat
