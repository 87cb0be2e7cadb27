#include "screens/agent_chat/ui/composer_box.h"

#include "common/ui_util.h"
#include "ui_kit/kit/overlay/surface_shadow.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace tavrolo::agent_chat {

namespace {
// How far the focus glow reaches at its widest: 22 of blur, 1 of spread, 6 down.
constexpr int glowReach = 29;

// The nearest holder of the box, from what holds the composer outwards, with room for the glow
// all round, so that no holder's edge cuts it; the window when none has.
QWidget *glowHolder(QWidget *box)
{
    QWidget *holder = box->parentWidget() ? box->parentWidget()->parentWidget() : nullptr;
    while (holder && !holder->isWindow()) {
        const QRect glow = QRect(box->mapTo(holder, QPoint()), box->size())
                               .adjusted(-glowReach, -glowReach, glowReach, glowReach);
        if (holder->rect().contains(glow))
            return holder;
        holder = holder->parentWidget();
    }
    return holder;
}
} // namespace

ComposerBox::ComposerBox(QWidget *parent)
    : QWidget(parent)
    , m_ringAnimation(new QVariantAnimation(this))
    , m_breathAnimation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("agent_chat_input_box"));
    m_ringAnimation->setDuration(ringMs);
    m_ringAnimation->setStartValue(0.0);
    m_ringAnimation->setEndValue(1.0);
    connect(m_ringAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_ring = v.toDouble();
        syncShadow();
        update();
    });
    m_breathAnimation->setDuration(breathMs);
    m_breathAnimation->setStartValue(0.0);
    m_breathAnimation->setEndValue(1.0);
    m_breathAnimation->setLoopCount(-1);
    connect(m_breathAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_breath = v.toDouble();
        syncShadow();
        update();
    });
    if (auto theme = kit::ThemeService::registered()) {
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] {
            syncShadow();
            update();
        });
    }
}

void ComposerBox::setLook(const ComposerLook &look)
{
    m_look = look;
    syncShadow();
    update();
}

void ComposerBox::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    // Under reduced motion the ring jumps and the shadow does not breathe.
    const bool still = common::shouldReduceMotion();
    m_ringAnimation->setDuration(still ? 0 : ringMs);
    m_ringAnimation->stop();
    m_ringAnimation->setDirection(focused ? QAbstractAnimation::Forward
                                          : QAbstractAnimation::Backward);
    // From where the ring stands now, so a quick focus change does not jump.
    const int elapsed = static_cast<int>(m_ring * m_ringAnimation->duration());
    m_ringAnimation->start();
    m_ringAnimation->setCurrentTime(elapsed);
    if (focused && !still) {
        m_breathAnimation->start();
    } else {
        // Stands still where it is, as the breathing does when the focus goes.
        m_breathAnimation->stop();
    }
}

bool ComposerBox::isBreathing() const
{
    return m_breathAnimation->state() == QAbstractAnimation::Running;
}

ComposerBoxFrame ComposerBox::frame() const
{
    const auto &tokens = kit::ThemeService::current();
    return composerBoxFrame(composerBoxColors(m_look, tokens.app.scheme),
                            kit::getTavroloAiRed(tokens.brightness()),
                            m_ring,
                            m_breath);
}

void ComposerBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Made once shown, never from a focus change: the focus also goes while the window closes.
    if (!m_shadow && parentWidget()) {
        m_shadow = new kit::SurfaceShadow(
            this,
            kit::ShadowLook{.color = Qt::transparent},
            composerBoxColors(m_look, kit::ThemeService::current().app.scheme).radius);
        // The glow reaches further than the composer's padding: drawn under it in the nearest
        // holder with room for it, so that neither the composer's edges nor a tight holder's
        // cut it.
        if (QWidget *outer = glowHolder(this))
            m_shadow->setParent(outer);
    }
    syncShadow();
}

void ComposerBox::syncShadow()
{
    const std::optional<kit::ShadowLook> look = frame().shadow;
    if (!look) {
        if (m_shadow)
            m_shadow->setEntrance(0, 1);
        return;
    }
    if (!m_shadow)
        return;
    // Each new look places the shadow again, so it follows the composer while it breathes.
    m_shadow->setLook(*look);
    m_shadow->setEntrance(1, 1);
}

void ComposerBox::paintEvent(QPaintEvent *)
{
    const ComposerBoxFrame boxFrame = frame();
    const double radius = composerBoxColors(m_look, kit::ThemeService::current().app.scheme).radius;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double half = boxFrame.borderWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    painter.fillPath(path, boxFrame.fill);
    if (boxFrame.borderWidth > 0) {
        painter.setPen(QPen(boxFrame.border, boxFrame.borderWidth));
        painter.drawPath(path);
    }
}

} // namespace tavrolo::agent_chat
