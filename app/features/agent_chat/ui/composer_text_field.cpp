/*
 * Fits a plain-text field's height to its wrapped text and turns plain Enter into a send request.
 * Text changes, resizes and new padding all end in fitHeight, which lays the text out at the
 * current width, counts its lines and moves the widget to a new target height. The key handler
 * relies on the composing flag that the input method handler updates, so an Enter pressed during a
 * composition goes to the base class and sends nothing.
 */
#include "features/agent_chat/ui/composer_text_field.h"

#include "tavrolo_ui_library/kit/motion.h"

#include <QAbstractTextDocumentLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace tavrolo::agent_chat {

bool isComposerSendKey(int key, Qt::KeyboardModifiers modifiers, bool composing)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // The keypad modifier is not among these, so Enter on the numeric keypad sends as well.
    constexpr Qt::KeyboardModifiers blocking =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return !(modifiers & blocking) && !composing;
}

ComposerTextField::ComposerTextField(QWidget *parent)
    : QTextEdit(parent)
    , m_heightAnimation(new QVariantAnimation(this))
{
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setCursorWidth(2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    // The composer's box draws the frame and the fill.
    setStyleSheet(QStringLiteral(
        "QTextEdit { background: transparent; border: none; padding: 0; margin: 0; }"));
    document()->setDocumentMargin(0);
    connect(m_heightAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        setFixedHeight(v.toInt());
    });
    connect(document(), &QTextDocument::contentsChanged, this, &ComposerTextField::fitHeight);
    fitHeight();
    setFixedHeight(m_targetHeight);
}

void ComposerTextField::setPadding(int left, int vertical, int right)
{
    // Kept as a member because fitHeight adds it twice, for top and bottom; the side margins
    // change where the text wraps, so the height is worked out again.
    m_verticalPadding = vertical;
    setViewportMargins(left, vertical, right, vertical);
    fitHeight();
}

int ComposerTextField::visualLines() const
{
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        // A block without laid-out lines still counts as one, so an empty draft is one line high.
        lines += std::max(1, layout ? layout->lineCount() : 1);
    }
    return std::max(1, lines);
}

void ComposerTextField::fitHeight()
{
    // Must come before the count, which reads the line breaks of this layout.
    document()->setTextWidth(viewport()->width());
    const int lines = visualLines();
    const int shown = std::clamp(lines, 1, maxLines());
    setVerticalScrollBarPolicy(lines > maxLines() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The laid-out lines, not the font's spacing: the document adds its own leading.
    const qreal documentHeight = document()->documentLayout()->documentSize().height();
    // With 5 lines in a document 100 high and a font height of 18, a line is 20; 3 are shown, so
    // with a padding of 14 the field becomes 3 * 20 + 2 * 14 = 88.
    const qreal lineHeight = std::max<qreal>(documentHeight / lines, fontMetrics().height());
    const int height = static_cast<int>(std::ceil(shown * lineHeight)) + 2 * m_verticalPadding;
    // Each animation step resizes the widget and so comes back here; comparing with the target,
    // not the present height, keeps those steps from restarting the animation.
    if (height == m_targetHeight)
        return;
    m_targetHeight = height;
    const kit::Motion motion = kit::Motion::of(kit::MotionKind::ComposerField);
    m_heightAnimation->stop();
    if (motion.duration.count() == 0 || !isVisible()) {
        setFixedHeight(height);
        return;
    }
    // Starting from the present height lets a change during a running animation go on without a
    // jump.
    m_heightAnimation->setStartValue(this->height());
    m_heightAnimation->setEndValue(height);
    m_heightAnimation->setDuration(static_cast<int>(motion.duration.count()));
    m_heightAnimation->setEasingCurve(motion.easing);
    m_heightAnimation->start();
}

void ComposerTextField::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (isComposerSendKey(key, event->modifiers(), m_composing)) {
        // Taken even when nothing can be sent: plain Enter never breaks the line.
        event->accept();
        emit sendRequested();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (event->modifiers() & Qt::ShiftModifier)
        && !m_composing) {
        // The line feed starts a new text block, which visualLines then counts.
        textCursor().insertText(QStringLiteral("\n"));
        ensureCursorVisible();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void ComposerTextField::inputMethodEvent(QInputMethodEvent *event)
{
    m_composing = !event->preeditString().isEmpty();
    QTextEdit::inputMethodEvent(event);
}

void ComposerTextField::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    emit focusChanged(true);
}

void ComposerTextField::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    emit focusChanged(false);
}

void ComposerTextField::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    fitHeight();
}

} // namespace tavrolo::agent_chat
