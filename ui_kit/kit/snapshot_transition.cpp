/*
 * Shows a swap of two sibling views as a cross-fade of their pictures. swap grabs the outgoing
 * view, runs the caller's change, grabs the incoming view and lays an overlay over their parent. A
 * single linear animation moves m_progress; paintEvent turns that into elapsed time,
 * snapshotProgress into each picture's place on its own curve, and snapshotFrame into opacity and
 * scale. At the end, or on settle, finish uncovers the real view and the overlay is deleted.
 */
#include "ui_kit/kit/snapshot_transition.h"

#include "ui_kit/kit/motion.h"

#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace tavrolo::kit {

SnapshotFrame snapshotFrame(double t, double startScale)
{
    // Easing curves may overshoot, so t is held to the range. With the start scale 0.94, t = 0.5
    // gives opacity 0.5 and scale 0.97.
    const double clamped = std::clamp(t, 0.0, 1.0);
    return {clamped, startScale + (1.0 - startScale) * clamped};
}

QRectF scaledFromBottomCentre(const QRectF &box, double scale)
{
    // A 100 by 50 box at the origin scaled by 0.94 becomes 94 by 47 at (3, 3): its bottom stays at
    // 50 and its centre at x = 50.
    const QSizeF size = box.size() * scale;
    return {box.center().x() - size.width() / 2,
            box.bottom() - size.height(),
            size.width(),
            size.height()};
}

SnapshotTiming SnapshotTiming::composerPanel()
{
    const auto motion = Motion::of(MotionKind::ComposerPanel);
    return {motion.duration, motion.easing, motion.duration, motion.easing};
}

SnapshotProgress snapshotProgress(std::chrono::milliseconds elapsed, const SnapshotTiming &timing)
{
    // A picture with no length is at its end at once, which also avoids dividing by zero. The
    // shorter one waits at its end: 100 ms into a swap of 200 ms in and 100 ms out, the shares are
    // 0.5 and 1.
    const auto share = [elapsed](std::chrono::milliseconds length) {
        return length.count() > 0
                   ? std::clamp(static_cast<double>(elapsed.count()) / length.count(), 0.0, 1.0)
                   : 1.0;
    };
    // The outgoing picture plays its entrance backwards, through its own curve.
    return {.outgoing = timing.outCurve.valueForProgress(1.0 - share(timing.out)),
            .incoming = timing.inCurve.valueForProgress(share(timing.in))};
}

SnapshotTransition *SnapshotTransition::swap(QWidget *outgoing,
                                             QWidget *incoming,
                                             const std::function<void()> &change,
                                             const SnapshotTiming &timing)
{
    // Reduced motion turns the kit's motions off, and with them every swap.
    const bool motionOn = Motion::of(MotionKind::ComposerPanel).duration.count() > 0;
    QWidget *parent = outgoing ? outgoing->parentWidget() : nullptr;
    // Both boxes are drawn in the parent's coordinates, so the views must share it. A hidden
    // outgoing view has nothing to fade from.
    const bool animate = motionOn && timing.total().count() > 0 && parent && incoming
                         && incoming->parentWidget() == parent && outgoing->isVisible();
    if (!animate) {
        // The change runs exactly once on either path, so callers can put the real switch in it.
        change();
        return nullptr;
    }
    // Box and picture are taken before the change, which may hide or move the view.
    const QRect outgoingBox = outgoing->geometry();
    QPixmap outgoingPicture = outgoing->grab();
    change();
    // Lays the parent out now instead of on a later event, so the incoming view is grabbed at its
    // new size.
    if (parent->layout())
        parent->layout()->activate();
    // The incoming view is grabbed as an argument, before the constructor body makes it fully
    // transparent.
    auto *transition = new SnapshotTransition(
        parent, std::move(outgoingPicture), outgoingBox, incoming->grab(), incoming, timing);
    transition->m_animation->setDuration(static_cast<int>(timing.total().count()));
    transition->m_animation->start();
    return transition;
}

SnapshotTransition::SnapshotTransition(QWidget *parent,
                                       QPixmap outgoing,
                                       QRect outgoingBox,
                                       QPixmap incoming,
                                       QWidget *incomingView,
                                       SnapshotTiming timing)
    : QWidget(parent)
    , m_outgoing(std::move(outgoing))
    , m_outgoingBox(outgoingBox)
    , m_incoming(std::move(incoming))
    , m_incomingView(incomingView)
    , m_timing(std::move(timing))
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("snapshot_transition"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The real view stays laid out and usable; only the pictures are seen meanwhile.
    auto *hide = new QGraphicsOpacityEffect(incomingView);
    hide->setOpacity(0.0);
    incomingView->setGraphicsEffect(hide);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toDouble();
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] { finish(); });
    setGeometry(parent->rect());
    raise();
    show();
}

void SnapshotTransition::freezeAt(double t)
{
    // Stopping midway emits no finished signal, so the overlay stays up at t until settle is
    // called.
    m_animation->stop();
    m_progress = std::clamp(t, 0.0, 1.0);
    update();
}

void SnapshotTransition::settle()
{
    m_animation->stop();
    finish();
}

void SnapshotTransition::finish()
{
    m_progress = 1.0;
    // The view may have been destroyed during the swap. Clearing the effect deletes it and makes
    // the view visible again.
    if (m_incomingView)
        m_incomingView->setGraphicsEffect(nullptr);
    hide();
    // Deferred, because this can run inside a signal of the animation that the overlay owns.
    deleteLater();
}

void SnapshotTransition::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto draw = [&](const QPixmap &picture, const QRect &box, SnapshotFrame frame) {
        if (picture.isNull() || frame.opacity <= 0)
            return;
        painter.setOpacity(frame.opacity);
        painter.drawPixmap(
            scaledFromBottomCentre(QRectF(box), frame.scale), picture, QRectF(picture.rect()));
    };
    const auto elapsed = std::chrono::milliseconds(
        static_cast<long long>(std::lround(m_progress * m_timing.total().count())));
    const SnapshotProgress progress = snapshotProgress(elapsed, m_timing);
    draw(m_outgoing, m_outgoingBox, snapshotFrame(progress.outgoing));
    // The incoming box is read at each paint, so the picture follows the view if the layout moves
    // it; the outgoing box stays as saved.
    if (m_incomingView)
        draw(m_incoming, m_incomingView->geometry(), snapshotFrame(progress.incoming));
}

} // namespace tavrolo::kit
