/*
 * Shows growing Markdown with a cursor line below it, pacing the costly layout work by a shared
 * clock. sync() stores the newest text and either applies it or leaves it to a single pending
 * timer. Blinking and fading run on two further timers, and the cursor's opacity is computed from
 * the clock at each paint, not stored per frame. A timer id of 0 means that none is pending, so
 * each callback clears or replaces its id.
 */
#include "screens/agent_chat/ui/streaming_text_block.h"

#include "common/ui_util.h"
#include "screens/agent_chat/ui/clock_animation.h"
#include "screens/agent_chat/ui/plain_text_line.h"
#include "ui_kit/content_widgets/tavrolo_markdown_body.h"
#include "ui_kit/kit/painting.h"

#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::agent_chat {

StreamingTextBlock::StreamingTextBlock(const QString &text,
                                       bool isStreaming,
                                       const content_widgets::TavroloMarkdownStyleSheet &styleSheet,
                                       QWidget *parent)
    : QWidget(parent)
    , m_clock(runtime::Clock::shared())
    , m_body(new content_widgets::TavroloMarkdownBody(text, styleSheet, {.keepLineBreaks = false}))
    , m_pending(text)
    , m_streaming(isStreaming)
{
    m_cursorStyle = styleSheet.paragraph.style;
    m_cursor = new PlainTextLine(
        QStringLiteral("|"),
        [this](const kit::ThemeTokens &) { return m_cursorStyle; },
        [this](const kit::ThemeTokens &) {
            return kit::withOpacityScaled(m_cursorStyle.color, cursorOpacity());
        });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(m_body);
    column->addWidget(m_cursor);
    m_lastRelayout = m_clock->monotonic();
    // Dating the fade back by its whole length makes it count as finished, so the cursor starts
    // fully opaque.
    m_fadeStartedAt = m_clock->monotonic() - cursorFade;
    showCursorState();
    startCursorTimer();
}

StreamingTextBlock::~StreamingTextBlock()
{
    if (m_blinkTimer != 0)
        m_clock->cancelTimer(m_blinkTimer);
    if (m_relayoutTimer != 0)
        m_clock->cancelTimer(m_relayoutTimer);
    if (m_fadeTimer != 0)
        m_clock->cancelTimer(m_fadeTimer);
}

double StreamingTextBlock::cursorOpacity() const
{
    const double target = m_cursorVisible ? 1.0 : 0.0;
    const auto elapsed = m_clock->monotonic() - m_fadeStartedAt;
    if (common::shouldReduceMotion() || elapsed >= cursorFade)
        return target;
    // For example, 50 ms into a fade from 1 to 0 the opacity is 1 - 50/150, about 0.67.
    const double progress = static_cast<double>(elapsed.count()) / cursorFade.count();
    return m_fadeFrom + (target - m_fadeFrom) * progress;
}

void StreamingTextBlock::startCursorFade()
{
    // The fade starts from where the last one is now, so a flip mid-fade does not jump.
    const double previousTarget = m_cursorVisible ? 0.0 : 1.0;
    const auto elapsed = m_clock->monotonic() - m_fadeStartedAt;
    m_fadeFrom = elapsed >= cursorFade
                     ? previousTarget
                     : m_fadeFrom
                           + (previousTarget - m_fadeFrom) * static_cast<double>(elapsed.count())
                                 / cursorFade.count();
    // Set only after m_fadeFrom is worked out, which needs the old start time.
    m_fadeStartedAt = m_clock->monotonic();
    if (m_fadeTimer == 0)
        scheduleFadeFrame();
}

void StreamingTextBlock::scheduleFadeFrame()
{
    // Cancelled in the destructor, so the callback never outlives the block.
    m_fadeTimer = m_clock->startTimer(ClockAnimation::frameInterval, [this] {
        m_fadeTimer = 0;
        // The repaint comes before the check, so the tick that finds the fade over still paints
        // its final value. Ending early while hidden loses nothing, as the opacity follows the
        // clock.
        m_cursor->update();
        if (m_clock->monotonic() - m_fadeStartedAt < cursorFade && isVisible())
            scheduleFadeFrame();
    });
}

void StreamingTextBlock::startCursorTimer()
{
    if (m_blinkTimer != 0)
        m_clock->cancelTimer(m_blinkTimer);
    m_blinkTimer = 0;
    // Only a block born streaming blinks; one that starts streaming later shows a steady cursor.
    if (m_streaming)
        scheduleBlink();
}

void StreamingTextBlock::scheduleBlink()
{
    // Cancelled in the destructor, so the callback never outlives the block.
    m_blinkTimer = m_clock->startTimer(blinkInterval, [this] {
        if (m_streaming) {
            m_cursorVisible = !m_cursorVisible;
            startCursorFade();
            showCursorState();
        }
        // Armed again even when not streaming, so blinking resumes if the text starts to stream
        // once more.
        scheduleBlink();
    });
}

void StreamingTextBlock::sync(const QString &text, bool isStreaming)
{
    // Stored before any wait, so a timer already pending applies the newest text and later deltas
    // need no timer of their own.
    m_pending = text;
    m_streaming = isStreaming;
    showCursorState();
    const auto now = m_clock->monotonic();
    const runtime::Milliseconds wait = relayoutWait();
    if (!isStreaming || now - m_lastRelayout >= wait) {
        applyPending();
        return;
    }
    // With a wait of 33 ms and the last relayout 10 ms ago, the timer runs for 23 ms.
    if (m_relayoutTimer == 0)
        m_relayoutTimer = m_clock->startTimer(wait - (now - m_lastRelayout), [this] {
            m_relayoutTimer = 0;
            applyPending();
        });
}

runtime::Milliseconds StreamingTextBlock::relayoutWait() const
{
    // A relayout that cost 5 ms keeps the 33 ms floor; one that cost 40 ms raises the wait to 120
    // ms.
    return std::max(relayoutInterval, 3 * m_relayoutCost);
}

void StreamingTextBlock::applyPending()
{
    // A direct call, such as for the final text, overtakes the pending timer, which would
    // otherwise fire for nothing.
    if (m_relayoutTimer != 0) {
        m_clock->cancelTimer(m_relayoutTimer);
        m_relayoutTimer = 0;
    }
    // Taken before setText(), so the wait includes the relayout itself: of 120 ms after a 40 ms
    // relayout, 80 are left for other work. Unchanged text also restarts the wait but leaves the
    // measured cost alone.
    m_lastRelayout = m_clock->monotonic();
    if (m_pending == m_body->text())
        return;
    m_body->setText(m_pending);
    m_relayoutCost = m_clock->monotonic() - m_lastRelayout;
    ++m_relayouts;
}

void StreamingTextBlock::setStyleSheet(const content_widgets::TavroloMarkdownStyleSheet &styleSheet)
{
    m_body->setStyleSheet(styleSheet);
    m_cursorStyle = styleSheet.paragraph.style;
    m_cursor->update();
}

bool StreamingTextBlock::cursorShown() const
{
    return m_streaming && m_cursorVisible;
}

QString StreamingTextBlock::shownText() const
{
    return m_body->text();
}

void StreamingTextBlock::showCursorState()
{
    // The cursor keeps its room while streaming so a blink never moves what follows.
    m_cursor->setVisible(m_streaming);
    m_cursor->update();
}

} // namespace tavrolo::agent_chat
