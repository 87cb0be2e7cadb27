/*
 * Builds one row of a chat history list as a TapSurface holding a column of text lines and an
 * optional control on the right. The caller's callbacks are wrapped and handed to the surface,
 * which decides whether a press is a tap or a long press. The title and the muted lines take their
 * style and colour as functions of the theme, while the two-line preview is a label whose style is
 * read once when the row is made.
 */
#include "screens/agent_chat/ui/chat_history_entry.h"

#include "screens/agent_chat/ui/chat_conversation_menu.h"
#include "screens/agent_chat/ui/chat_list_parts.h"
#include "screens/agent_chat/ui/plain_text_line.h"
#include "ui_kit/kit/painting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace tavrolo::agent_chat {
namespace {

PlainTextLine *entryMutedLine(const QString &text, const char *name)
{
    auto *line = new PlainTextLine(
        text,
        [](const kit::ThemeTokens &theme) { return theme.app.text.bodySmall; },
        [](const kit::ThemeTokens &theme) {
            return kit::withOpacityScaled(theme.app.scheme.onSurface, 0.6);
        });
    line->setObjectName(QString::fromLatin1(name));
    return line;
}

QWidget *entryTwoLinePreview(const QString &text)
{
    // The height cap below comes from this same font and is rounded up, so a fraction of a pixel
    // is not lost from the second line: a line spacing of 15.4 gives 30.8, and the cap is 31.
    const kit::TextStyle style = currentTheme().app.text.bodySmall;
    QLabel *label = makeSurfaceLabel(text, style, 0.6);
    label->setObjectName(QStringLiteral("history-entry-preview"));
    // Two lines at most; the rest is cut off below the second.
    label->setMaximumHeight(
        static_cast<int>(std::ceil(QFontMetricsF(style.font()).lineSpacing() * 2)));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

QWidget *makeChatHistoryEntry(const ConversationMetadata &entry,
                              ChatHistoryEntryLook look,
                              std::function<void()> onTap,
                              std::function<void(QWidget *, QPoint)> onLongPress)
{
    // The options must be complete before the surface exists, yet the long press handler needs the
    // surface. The handler therefore shares this holder, which is filled right after construction.
    // It is a QPointer, so the surface does not own itself through its own callback, and it reads
    // null once the row is destroyed.
    auto holder = std::make_shared<QPointer<QWidget>>();
    TapSurface::Options options{
        .onTap = std::move(onTap),
        .onLongPress =
            [holder, onLongPress = std::move(onLongPress)](QPoint at) {
                if (*holder && onLongPress)
                    onLongPress(holder->data(), at);
            },
        .radius = 6,
    };
    if (look.isOpen)
        options.fill = [](const kit::ThemeTokens &theme) {
            return kit::withOpacityScaled(theme.app.scheme.primary, 0.1);
        };
    auto *surface = new TapSurface(std::move(options));
    *holder = surface;
    surface->setObjectName(look.isOpen ? QStringLiteral("history-entry-open")
                                       : QStringLiteral("history-entry"));
    surface->setAccessibleName(entry.title);
    auto *row = new QHBoxLayout(surface);
    row->setContentsMargins(10, 6, 4, 6);
    row->setSpacing(6);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Copied out because the style function is called after this function has returned; it must
    // not refer to the local look.
    const bool isOpen = look.isOpen;
    auto *title = new PlainTextLine(
        entry.title,
        [isOpen](const kit::ThemeTokens &theme) {
            return theme.app.text.bodyMedium.withWeight(isOpen ? 600 : 500);
        },
        [](const kit::ThemeTokens &theme) { return theme.app.scheme.onSurface; },
        surface);
    title->setObjectName(QStringLiteral("history-entry-title"));
    texts->addWidget(title);
    // An unset preview never gets a line. One that is set but empty gets a blank line only if the
    // look asks for it.
    if (entry.preview && (look.showsEmptyPreview || !entry.preview->isEmpty())) {
        texts->addWidget(look.twoLinePreview
                             ? entryTwoLinePreview(*entry.preview)
                             : entryMutedLine(*entry.preview, "history-entry-preview"));
    }
    texts->addWidget(
        entryMutedLine(formatChatConversationTimestamp(entry.updatedAt), "history-entry-date"));
    row->addLayout(texts, 1);
    if (look.trailing)
        row->addWidget(look.trailing, 0, Qt::AlignVCenter);
    return surface;
}

} // namespace tavrolo::agent_chat
