#pragma once

#include "features/home/ai_chat_overlay_layout.h"
#include "features/home/overlay_manager.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QScrollArea;
class QVariantAnimation;

namespace tavrolo::home {

/// The card of a floating AI chat: an optional header with the title and a close button, an
/// optional divider, and the chat in a scrolling area. It grows and shrinks with the chat up to
/// the frame's maximum height.
class BaseAiChatOverlay final : public QWidget
{
    Q_OBJECT

public:
    BaseAiChatOverlay(AiChatOverlayFrame frame,
                      QWidget *chat,
                      std::function<void()> close,
                      QWidget *parent = nullptr);

    [[nodiscard]] const AiChatOverlayFrame &frame() const { return m_frame; }

    [[nodiscard]] QWidget *chat() const { return m_chat; }

    /// The card's height now (it animates towards the chat's).
    [[nodiscard]] int currentHeight() const { return m_height; }

    /// Where the card goes in a window of `area`; none (and a close after this frame) on a
    /// narrow window.
    [[nodiscard]] std::optional<QRect> placeIn(QSize area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildHeader();
    [[nodiscard]] int wantedHeight() const;
    void followChat();
    void applyHeight();

    AiChatOverlayFrame m_frame;
    QPointer<QWidget> m_chat;
    std::function<void()> m_close;
    QScrollArea *m_scroll = nullptr;
    QVariantAnimation *m_resize = nullptr;
    int m_height = 0;
    bool m_closeQueued = false;
};

/// Makes the chat of a floating frame, given the frame's close action (the copy chat's own
/// close button runs it). The action does nothing once the frame has gone.
using AiChatMaker = std::function<QWidget *(std::function<void()> close)>;

/// Shows the chat framed in the overlay layer of the context's window, over a 30 % barrier
/// whose tap runs close (as do Escape and the header's close button), at most once. Destroying
/// the entry takes the chat away without running close.
[[nodiscard]] std::unique_ptr<AiChatOverlayEntry> openAiChatOverlay(QWidget *context,
                                                                    const AiChatOverlayFrame &frame,
                                                                    const AiChatMaker &makeChat,
                                                                    std::function<void()> close);

/// The overlay manager's inserter for chats made by `makeChat` in the context's window.
[[nodiscard]] AiChatOverlayInserter makeAiChatOverlayInserter(QWidget *context,
                                                              AiChatMaker makeChat);

} // namespace tavrolo::home
