/*
 * Draws a spinning refresh icon and builds the sync button that carries it. The animation exists
 * just between show and hide: it writes m_turn and requests a repaint, and the paint handler turns
 * that fraction into an angle. A hidden icon therefore costs no timer ticks.
 */
#include "screens/integrations/ui/manual_sync_rotating_icon.h"

#include "l10n/l10n.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QPainter>
#include <QVariantAnimation>

namespace tavrolo::integrations {

namespace {}

ManualSyncRotatingIcon::ManualSyncRotatingIcon(double iconSize, QWidget *parent)
    : QWidget(parent)
    , m_iconSize(iconSize)
{
    setObjectName(QStringLiteral("manual_sync_rotating_icon"));
    // The icon lies on top of a button, so mouse events have to pass through it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Two pixels of room on each side: an icon of 16 gives a side of 20, one of 18 gives 22.
    // sizeHint uses the same sum.
    const int side = static_cast<int>(iconSize + 4);
    setMinimumSize(side, side);
}

ManualSyncRotatingIcon::~ManualSyncRotatingIcon() = default;

QSize ManualSyncRotatingIcon::sizeHint() const
{
    const int side = static_cast<int>(m_iconSize + 4);
    return {side, side};
}

void ManualSyncRotatingIcon::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt can send a show event again without a hide event handled here in between; the running
    // animation is then kept.
    if (m_animation)
        return;
    // One animation from showing to hiding: a second per turn, linear, repeating.
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(1000);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_turn = value.toDouble();
        update();
    });
    m_animation->start();
}

void ManualSyncRotatingIcon::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    delete m_animation;
    // Must be cleared: isTurning() reads this pointer, and showEvent would otherwise return early
    // and leave the icon still.
    m_animation = nullptr;
}

void ManualSyncRotatingIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // Moving the origin to the centre before rotating makes the icon spin in place. For size 16
    // the box runs from -8 to 8, and m_turn 0.25 gives 90 degrees.
    painter.translate(centre);
    painter.rotate(360.0 * m_turn);
    const QRectF box(-m_iconSize / 2, -m_iconSize / 2, m_iconSize, m_iconSize);
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    // The primary button's label colour: dark on the dark theme's light fill, else white.
    const QColor color =
        tokens.brightness() == kit::Brightness::Dark ? QColor(Qt::black) : QColor(Qt::white);
    kit::paintIcon(painter, kit::icons::refresh, box, m_iconSize, color);
}

QWidget *manualSyncButton(const QString &name,
                          bool syncing,
                          bool narrow,
                          const std::function<void()> &open,
                          QWidget *parent)
{
    if (!syncing)
        return new kit::TavroloButton(
            QStringLiteral("Manual Sync"),
            {.onPressed = open, .icon = kit::icons::refresh, .shrinkWrap = !narrow},
            parent);
    // Takes no callback, so `open` is unused while syncing. The left padding of 36 clears the
    // icon: it starts at 12 and is 20 wide, ending at 32, or 22 wide when narrow, ending at 34.
    auto *button = new kit::TavroloButton(
        l10n::L10n::pick(u"Syncing ", u"Synkronoidaan: ") + name,
        {.padding = QMarginsF(36, 8, 16, 8), .enabled = false, .shrinkWrap = !narrow},
        parent);
    auto *icon = new ManualSyncRotatingIcon(narrow ? 18 : 16, button);
    icon->move(12, 0);
    // The icon is outside any layout. Giving it the button's full height lets paintEvent, which
    // draws around the middle, centre it vertically.
    icon->setFixedHeight(button->sizeHint().height());
    return button;
}

} // namespace tavrolo::integrations
