#pragma once

#include <QAbstractButton>

class QVariantAnimation;

namespace tavrolo::kit {
class TavroloSpinner;
}

namespace tavrolo::agent_chat {

/// The composer's round send button: the accent while a draft may be sent, a faint outline
/// fill otherwise, with the send icon or, while an answer streams, a spinner.
class ComposerSendButton final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ComposerSendButton(QWidget *parent = nullptr);

    /// `active`: pressing sends. `spinning`: the spinner instead of the icon.
    void sync(bool narrow, bool active, bool spinning);

    [[nodiscard]] bool isActive() const { return m_active; }

    [[nodiscard]] bool isSpinning() const;

    /// The slot's fade, painted by the button itself.
    void setFade(double opacity);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void makeSpinner();

    kit::TavroloSpinner *m_spinner = nullptr;
    double m_fade = 1;
    bool m_spinning = false;
    bool m_narrow = false;
    bool m_active = false;
};

/// The square that holds the send button and fades it in and out over 120 ms; faded out it
/// takes no pointer.
class ComposerSendSlot final : public QWidget
{
    Q_OBJECT

public:
    explicit ComposerSendSlot(QWidget *parent = nullptr);

    [[nodiscard]] ComposerSendButton *button() const { return m_button; }

    void sync(bool narrow, bool shown);

    /// Whether it is fading in or shown (not whether the fade has finished).
    [[nodiscard]] bool isShown() const { return m_shown; }

    static constexpr int fadeMs = 120;

private:
    ComposerSendButton *m_button;
    QVariantAnimation *m_fade;
    double m_opacity = 1;
    bool m_shown = true;
};

/// The round cancel button in the theme's error colour.
class ComposerCancelButton final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ComposerCancelButton(QWidget *parent = nullptr);

    void sync(bool narrow);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_narrow = false;
};

} // namespace tavrolo::agent_chat
