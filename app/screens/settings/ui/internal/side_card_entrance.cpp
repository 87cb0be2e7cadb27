/*
 * Plays a side card's entrance by running one animation value from 0 to 1 that drives both an
 * opacity effect and the card's contents margins. The card itself stays where its layout put it;
 * its content moves. At the end the margins are put back and the effect is removed.
 */
#include "screens/settings/ui/internal/side_card_entrance.h"

#include "common/ui_util.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QWidget>

#include <cmath>

namespace tavrolo::settings_ui::internal {

void playSideCardEntrance(QWidget *card)
{
    // Leaving before the effect is set keeps the card fully opaque with its margins untouched.
    if (common::shouldReduceMotion())
        return;
    auto *fade = new QGraphicsOpacityEffect(card);
    fade->setOpacity(0.0);
    card->setGraphicsEffect(fade);
    const QMargins resting = card->contentsMargins();
    auto *entrance = new QVariantAnimation(card);
    entrance->setDuration(300);
    entrance->setEasingCurve(QEasingCurve::OutCubic);
    entrance->setStartValue(0.0);
    entrance->setEndValue(1.0);
    QObject::connect(
        entrance,
        &QVariantAnimation::valueChanged,
        card,
        [card, fade, resting](const QVariant &value) {
            const double t = value.toDouble();
            fade->setOpacity(t);
            // For a card 300 px wide the shift is 30 px at t = 0 and 15 px at t = 0.5. The right
            // margin loses what the left one gains, so the content keeps its width while it moves.
            const int shift = static_cast<int>(std::lround((1.0 - t) * card->width() * 0.1));
            card->setContentsMargins(
                resting.left() + shift, resting.top(), resting.right() - shift, resting.bottom());
        });
    QObject::connect(entrance, &QVariantAnimation::finished, card, [card, resting] {
        // Removing the effect deletes it, so this waits for the end, when no further value is
        // written to it.
        card->setContentsMargins(resting);
        // The effect is dropped at the end: a painted effect costs every later frame.
        card->setGraphicsEffect(nullptr);
    });
    entrance->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace tavrolo::settings_ui::internal
