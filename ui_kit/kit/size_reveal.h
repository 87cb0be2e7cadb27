#pragma once

#include "ui_kit/kit/motion.h"

#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace tavrolo::kit {

/// Shows or hides its child by growing it from its start edge along one axis while it fades in,
/// and shrinking and fading it the same way. Hidden, and already while it goes, it takes no
/// pointer input and no keyboard focus.
class SizeReveal final : public QWidget
{
    Q_OBJECT

public:
    SizeReveal(QWidget *child,
               Qt::Orientation axis,
               QWidget *parent = nullptr,
               MotionKind motion = MotionKind::Reveal);

    [[nodiscard]] bool isRevealed() const { return m_revealed; }

    /// 0 hidden .. 1 shown, eased.
    [[nodiscard]] double progress() const { return m_progress; }

    /// Animates to the state (no animation with animate false or under reduced motion).
    void setRevealed(bool revealed, bool animate = true);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    /// The child's content changed size: the shown part follows it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply(double progress);

    QWidget *m_child;
    Qt::Orientation m_axis;
    MotionKind m_motion;
    bool m_revealed = false;
    double m_progress = 0.0;
    QVariantAnimation *m_animation;
};

} // namespace tavrolo::kit
