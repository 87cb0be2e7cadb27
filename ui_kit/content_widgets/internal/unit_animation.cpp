/*
 * Builds a stopped animation that feeds its progress to a callback; the caller starts it.
 */
#include "ui_kit/content_widgets/internal/unit_animation.h"

#include <QVariantAnimation>

namespace tavrolo::content_widgets {

QVariantAnimation *
makeUnitAnimation(QObject *owner, kit::MotionKind kind, std::function<void(double)> onValue)
{
    auto *animation = new QVariantAnimation(owner);
    const kit::Motion motion = kit::Motion::of(kind);
    animation->setDuration(static_cast<int>(motion.duration.count()));
    animation->setEasingCurve(motion.easing);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // The owner is also the connection's context, so the callback is no longer called once the
    // owner is destroyed, and may use the owner's state.
    QObject::connect(
        animation,
        &QVariantAnimation::valueChanged,
        owner,
        [onValue = std::move(onValue)](const QVariant &value) { onValue(value.toDouble()); });
    return animation;
}

} // namespace tavrolo::content_widgets
