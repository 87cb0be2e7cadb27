/*
 * Edits text in which a registered mention shows as a single object character, a chip, while
 * callers read and write model text with the whole token. The document is the only store, so the
 * model text is read back from it and positions are converted between the two. An edit passes
 * through onContentsChanged(), which rebuilds the document if its chips are not those the text
 * calls for. The field also fits its height to its lines, up to a limit, and turns plain Enter
 * into a send request.
 */
#include "screens/agent_chat/ui/composer_text_field.h"

#include "screens/agent_chat/ui/agent_mention.h"
#include "screens/agent_chat/ui/mention_chip_object.h"
#include "screens/agent_chat/ui/mention_document_map.h"
#include "ui_kit/kit/motion.h"

#include <QAbstractTextDocumentLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace tavrolo::agent_chat {

namespace {

/// The document read back as model text: each chip's object character becomes its token. The
/// chips' document positions and token lengths come with it.
struct ReadDocument
{
    QString text;
    QString documentText;
    // Runs parallel to `chips`: the same index is the same chip.
    std::vector<QString> chipTokens;
    std::vector<std::pair<int, int>> chips;
    /// Text typed next to a chip took its format: it must be laid out again as plain text.
    bool strayChipFormat = false;
};

ReadDocument readDocument(const QTextDocument &document)
{
    ReadDocument read;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A block break takes one position in the document, and the newline put in for it also
        // takes one, so offsets stay in step across lines.
        if (block != document.begin()) {
            read.text += u'\n';
            read.documentText += u'\n';
        }
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment part = fragment.fragment();
            const QString text = part.text();
            read.documentText += text;
            const QTextCharFormat format = part.charFormat();
            if (format.objectType() != mentionChipObjectType) {
                read.text += text;
                continue;
            }
            // Two chips of the same token share one fragment.
            const QString token = format.property(mentionChipToken).toString();
            for (int i = 0; i < text.size(); ++i) {
                if (text[i] != QChar(MentionDocumentMap::chipCharacter)) {
                    read.strayChipFormat = true;
                    read.text += text[i];
                    continue;
                }
                read.chips.emplace_back(part.position() + i, int(token.size()));
                read.chipTokens.push_back(token);
                read.text += token;
            }
        }
    }
    return read;
}

bool sameChips(const ReadDocument &read, const MentionDocumentMap &wanted)
{
    if (read.strayChipFormat || read.documentText != wanted.documentText()
        || read.chipTokens.size() != wanted.chips().size())
        return false;
    // The document text shows different mentions as the same character, so only the tokens tell
    // them apart.
    for (std::size_t i = 0; i < read.chipTokens.size(); ++i) {
        if (read.chipTokens[i] != wanted.chips()[i].text)
            return false;
    }
    return true;
}

} // namespace

// While an input method is composing, Enter belongs to the composition and must not send. The
// keypad's Enter does send, as the keypad modifier is not among the blocking ones.
bool isComposerSendKey(int key, Qt::KeyboardModifiers modifiers, bool composing)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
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
    // The layout asks this handler for a chip's size and has it draw the chip, so it is registered
    // before any text is put in.
    document()->documentLayout()->registerHandler(mentionChipObjectType,
                                                  new MentionChipObject(this));
    connect(document(), &QTextDocument::contentsChanged, this, &ComposerTextField::fitHeight);
    connect(
        document(), &QTextDocument::contentsChanged, this, &ComposerTextField::onContentsChanged);
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        // A rebuild moves the cursor through a half-filled document; those moves are not the
        // user's and are not reported.
        if (!m_rebuilding)
            emit caretMoved();
    });
    // Typing after a chip must not take on the chip's format.
    connect(this, &QTextEdit::currentCharFormatChanged, this, [this](const QTextCharFormat &f) {
        if (f.objectType() == mentionChipObjectType)
            setCurrentCharFormat(QTextCharFormat());
    });
    fitHeight();
    setFixedHeight(m_targetHeight);
}

void ComposerTextField::setPadding(int left, int vertical, int right)
{
    m_verticalPadding = vertical;
    setViewportMargins(left, vertical, right, vertical);
    // The side padding changes the width at which lines wrap, and the vertical padding is part of
    // the height.
    fitHeight();
}

int ComposerTextField::visualLines() const
{
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        // A block that has not been laid out may report no lines, yet it still takes up one.
        lines += std::max(1, layout ? layout->lineCount() : 1);
    }
    return std::max(1, lines);
}

void ComposerTextField::fitHeight()
{
    // Wrapping has to use the present width before the lines are counted, or the count would
    // belong to an older one.
    document()->setTextWidth(viewport()->width());
    const int lines = visualLines();
    const int shown = std::clamp(lines, 1, maxLines());
    setVerticalScrollBarPolicy(lines > maxLines() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The laid-out lines, not the font's spacing: the document adds its own leading.
    const qreal documentHeight = document()->documentLayout()->documentSize().height();
    // The average height of a line, but at least the font's. A 120-pixel document of 6 lines gives
    // 20; with a limit of 5 lines and a vertical padding of 8 the field becomes 5 * 20 + 16 = 116.
    const qreal lineHeight = std::max<qreal>(documentHeight / lines, fontMetrics().height());
    const int height = static_cast<int>(std::ceil(shown * lineHeight)) + 2 * m_verticalPadding;
    // Compared with the target and not with the present height, so that calls during the animation
    // do not start it anew.
    if (height == m_targetHeight)
        return;
    m_targetHeight = height;
    const kit::Motion motion = kit::Motion::of(kit::MotionKind::ComposerField);
    m_heightAnimation->stop();
    if (motion.duration.count() == 0 || !isVisible()) {
        setFixedHeight(height);
        return;
    }
    // Starts from the height reached so far, so a further line during the animation does not make
    // the field jump.
    m_heightAnimation->setStartValue(this->height());
    m_heightAnimation->setEndValue(height);
    m_heightAnimation->setDuration(static_cast<int>(motion.duration.count()));
    m_heightAnimation->setEasingCurve(motion.easing);
    m_heightAnimation->start();
}

void ComposerTextField::setRegisteredMentions(const RegisteredMentions *registered)
{
    // Only the pointer is kept, so the set must stay alive while the field uses it. Null counts as
    // an empty set.
    m_registered = registered;
    refreshChips();
}

QString ComposerTextField::modelText() const
{
    return readDocument(*document()).text;
}

int ComposerTextField::modelOffset(int documentPosition) const
{
    // Each chip before the position adds its token's length less the one character it takes here.
    // With a 6-character token as a chip at position 3, position 4 becomes 4 + 5 = 9, while
    // position 3 stays 3.
    int offset = documentPosition;
    for (const auto &[at, length] : readDocument(*document()).chips) {
        if (at < documentPosition)
            offset += length - 1;
    }
    return offset;
}

int ComposerTextField::modelCaret() const
{
    return modelOffset(textCursor().position());
}

int ComposerTextField::chipCount() const
{
    return int(readDocument(*document()).chips.size());
}

void ComposerTextField::setModelText(const QString &text, int caret)
{
    rebuild(text, caret);
    // The rebuild keeps its own changes quiet, so the new text is announced once, here.
    emit modelTextChanged();
}

void ComposerTextField::refreshChips()
{
    const ReadDocument read = readDocument(*document());
    const RegisteredMentions none;
    const MentionDocumentMap wanted(read.text, m_registered ? *m_registered : none);
    // Leaving the document alone when its chips are right keeps the undo history, which a rebuild
    // drops.
    if (sameChips(read, wanted))
        return;
    // The caret goes along as a model offset, which still means the same place after a token has
    // turned into a chip or back.
    rebuild(read.text, modelCaret());
}

void ComposerTextField::onContentsChanged()
{
    // Clearing and refilling the document reports changes too; acting on them would start a
    // rebuild from half-filled text inside the first one.
    if (m_rebuilding)
        return;
    // A typed, pasted or removed token may make or end a chip: the model text decides.
    refreshChips();
    emit modelTextChanged();
}

void ComposerTextField::rebuild(const QString &text, int caret)
{
    const RegisteredMentions none;
    const MentionDocumentMap map(text, m_registered ? *m_registered : none);
    m_rebuilding = true;
    const bool undo = document()->isUndoRedoEnabled();
    // Turning undo off also empties its history, so undo cannot return to positions from before
    // the rebuild.
    document()->setUndoRedoEnabled(false);
    document()->clear();
    QTextCursor cursor(document());
    const QTextCharFormat plain;
    int copied = 0;
    // `copied` is the model offset reached so far. With a token from 3 to 9 in a text of 10
    // characters, the loop inserts characters 0 to 2 and the chip, and the last character follows
    // after the loop.
    for (const MentionToken &chip : map.chips()) {
        if (chip.start > copied)
            cursor.insertText(text.mid(copied, chip.start - copied), plain);
        cursor.insertText(QString(QChar(MentionDocumentMap::chipCharacter)),
                          mentionChipFormat(chip));
        copied = chip.end;
    }
    if (copied < text.size())
        cursor.insertText(text.mid(copied), plain);
    document()->setUndoRedoEnabled(undo);
    // The caret arrives as a model offset and is turned into a document position; the clamp keeps
    // one beyond the text inside the document.
    cursor.setPosition(std::clamp(map.documentPosition(caret), 0, int(map.documentText().size())));
    cursor.setCharFormat(plain);
    setTextCursor(cursor);
    setCurrentCharFormat(plain);
    m_rebuilding = false;
    fitHeight();
}

QMimeData *ComposerTextField::createMimeDataFromSelection() const
{
    // A copied chip is its token, as it would be sent.
    const QTextCursor cursor = textCursor();
    const int from = modelOffset(cursor.selectionStart());
    const int to = modelOffset(cursor.selectionEnd());
    auto *data = new QMimeData;
    data->setText(modelText().mid(from, to - from));
    return data;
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
    // The base class would insert a line separator for Shift+Enter, which stays inside the block
    // and would be read back as that character. A newline starts a new block, which reads back as
    // a newline.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (event->modifiers() & Qt::ShiftModifier)
        && !m_composing) {
        textCursor().insertText(QStringLiteral("\n"));
        ensureCursorVisible();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void ComposerTextField::inputMethodEvent(QInputMethodEvent *event)
{
    // Text still in composition keeps this set, and an event without any ends it. It is updated
    // first, since the base class may change the document and so send signals.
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
    // A new width may wrap the lines differently. Height changes made by the animation also come
    // through here and end at the unchanged target.
    fitHeight();
}

} // namespace tavrolo::agent_chat
