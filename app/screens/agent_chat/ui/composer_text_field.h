#pragma once

#include <QTextEdit>

class QVariantAnimation;

namespace tavrolo::agent_chat {

class RegisteredMentions;

/// Whether a key press sends the composer's draft: Enter or Return without Shift, Ctrl, Alt or
/// Meta (auto-repeat included), and never while an input method is still composing.
[[nodiscard]] bool isComposerSendKey(int key, Qt::KeyboardModifiers modifiers, bool composing);

/// The composer's plain-text field: 1 to 3 lines high, growing with its text (the height
/// animated), scrolling beyond 3. Plain Enter never breaks the line: it asks for a send;
/// Shift+Enter breaks it.
///
/// Its model text is what is sent: mention tokens in their literal form. In the document each
/// token whose key is registered stands as one object character drawn as a chip, so the caret
/// steps over a chip and a Backspace removes its whole token.
class ComposerTextField final : public QTextEdit
{
    Q_OBJECT

public:
    explicit ComposerTextField(QWidget *parent = nullptr);

    /// The inner padding: left, top and bottom, right (the trailing room included).
    void setPadding(int left, int vertical, int right);

    /// The height the field is growing or shrinking to.
    [[nodiscard]] int targetHeight() const { return m_targetHeight; }

    [[nodiscard]] static constexpr int maxLines() { return 3; }

    /// The lines the text takes, wrapped at the field's width.
    [[nodiscard]] int visualLines() const;

    /// The items chosen in the composer; their tokens are drawn as chips. Null: none.
    void setRegisteredMentions(const RegisteredMentions *registered);

    /// The text with every chip as its token.
    [[nodiscard]] QString modelText() const;
    /// The caret as an offset in the model text.
    [[nodiscard]] int modelCaret() const;
    /// Replaces the text, the caret at the model offset (inside a token: at its nearer edge).
    void setModelText(const QString &text, int caret);
    /// Draws the tokens again after the registered items changed.
    void refreshChips();

    /// How many chips the document holds.
    [[nodiscard]] int chipCount() const;

signals:
    void sendRequested();
    void focusChanged(bool focused);
    /// After every change of the model text, once the chips are in place.
    void modelTextChanged();
    /// The caret moved outside a rebuild of the chips.
    void caretMoved();

protected:
    [[nodiscard]] QMimeData *createMimeDataFromSelection() const override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitHeight();
    void onContentsChanged();
    /// Lays the model text out with its chips; the caret in model offsets.
    void rebuild(const QString &text, int caret);
    [[nodiscard]] int modelOffset(int documentPosition) const;

    const RegisteredMentions *m_registered = nullptr;
    bool m_rebuilding = false;

    QVariantAnimation *m_heightAnimation;
    int m_targetHeight = 0;
    int m_verticalPadding = 14;
    bool m_composing = false;
};

} // namespace tavrolo::agent_chat
