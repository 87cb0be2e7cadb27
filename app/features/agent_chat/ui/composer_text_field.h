#pragma once

#include <QTextEdit>

class QVariantAnimation;

namespace tavrolo::agent_chat {

/// Whether a key press sends the composer's draft: Enter or Return without Shift, Ctrl, Alt or
/// Meta (auto-repeat included), and never while an input method is still composing.
[[nodiscard]] bool isComposerSendKey(int key, Qt::KeyboardModifiers modifiers, bool composing);

/// The composer's plain-text field: 1 to 3 lines high, growing with its text (the height
/// animated), scrolling beyond 3. Plain Enter never breaks the line: it asks for a send;
/// Shift+Enter breaks it.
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

signals:
    void sendRequested();
    void focusChanged(bool focused);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitHeight();

    QVariantAnimation *m_heightAnimation;
    int m_targetHeight = 0;
    int m_verticalPadding = 14;
    bool m_composing = false;
};

} // namespace tavrolo::agent_chat
