#pragma once

#include "screens/agent_chat/ui/composer_toolbar_rules.h"

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace tavrolo::kit {
class SurfaceShadow;
}

namespace tavrolo::agent_chat {

/// The composer's rounded box: its fill, its border that turns to the accent with focus, and
/// an accent shadow that breathes while the field has focus. The shadow is a sibling drawn from
/// cached rings, so the box paints no blur of its own.
class ComposerBox final : public QWidget
{
    Q_OBJECT

public:
    explicit ComposerBox(QWidget *parent = nullptr);

    void setLook(const ComposerLook &look);

    /// Runs the ring forward and starts the breathing, or runs it back and stops it.
    void setFocused(bool focused);

    [[nodiscard]] double ringValue() const { return m_ring; }

    [[nodiscard]] double breathValue() const { return m_breath; }

    [[nodiscard]] bool isBreathing() const;

    [[nodiscard]] ComposerBoxFrame frame() const;

    static constexpr int ringMs = 260;
    static constexpr int breathMs = 4000;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void syncShadow();

    ComposerLook m_look;
    QVariantAnimation *m_ringAnimation;
    QVariantAnimation *m_breathAnimation;
    QPointer<kit::SurfaceShadow> m_shadow;
    double m_ring = 0;
    double m_breath = 0;
    bool m_focused = false;
};

} // namespace tavrolo::agent_chat
