#pragma once

#include "runtime/clock.h"
#include "ui_kit/content_widgets/markdown_style_sheet.h"
#include "ui_kit/kit/text_style.h"

#include <QWidget>

#include <memory>

namespace tavrolo::content_widgets {
class TavroloMarkdownBody;
}

namespace tavrolo::agent_chat {

class PlainTextLine;

/// An answer's Markdown while it grows, with a blinking cursor under it while it streams.
/// Deltas are coalesced: at most one relayout per `relayoutInterval` while streaming, and never
/// sooner than three times the last relayout's own time after it, so that a long answer leaves
/// the event loop free while it grows; the final text is shown at once.
class StreamingTextBlock final : public QWidget
{
    Q_OBJECT

public:
    static constexpr runtime::Milliseconds relayoutInterval{33};
    static constexpr runtime::Milliseconds blinkInterval{530};
    static constexpr runtime::Milliseconds cursorFade{150};

    StreamingTextBlock(const QString &text,
                       bool isStreaming,
                       const content_widgets::TavroloMarkdownStyleSheet &styleSheet,
                       QWidget *parent = nullptr);
    ~StreamingTextBlock() override;

    /// The message's current text and streaming state.
    void sync(const QString &text, bool isStreaming);
    void setStyleSheet(const content_widgets::TavroloMarkdownStyleSheet &styleSheet);

    [[nodiscard]] bool isStreaming() const { return m_streaming; }

    /// Whether the cursor is on (or fading in); false without streaming.
    [[nodiscard]] bool cursorShown() const;
    /// The cursor's opacity now: it fades linearly over 150 ms at each blink.
    [[nodiscard]] double cursorOpacity() const;
    /// The text the Markdown view shows now (behind the newest delta by at most one interval).
    [[nodiscard]] QString shownText() const;

    [[nodiscard]] int relayoutCount() const { return m_relayouts; }

    [[nodiscard]] content_widgets::TavroloMarkdownBody *body() const { return m_body; }

private:
    void startCursorTimer();
    void scheduleBlink();
    void applyPending();
    /// How long the next relayout waits after the last one.
    [[nodiscard]] runtime::Milliseconds relayoutWait() const;
    void showCursorState();
    void startCursorFade();
    void scheduleFadeFrame();

    std::shared_ptr<runtime::Clock> m_clock;
    content_widgets::TavroloMarkdownBody *m_body;
    PlainTextLine *m_cursor;
    kit::TextStyle m_cursorStyle;
    QString m_pending;
    bool m_streaming;
    bool m_cursorVisible = true;
    int m_blinkTimer = 0;
    int m_relayoutTimer = 0;
    int m_fadeTimer = 0;
    runtime::Milliseconds m_fadeStartedAt{0};
    double m_fadeFrom = 1.0;
    runtime::Milliseconds m_lastRelayout{-relayoutInterval};
    runtime::Milliseconds m_relayoutCost{0};
    int m_relayouts = 0;
};

} // namespace tavrolo::agent_chat
