/*
 * Draws a round button that fans smaller ones out above it, and runs the action of the one tapped.
 * One animation between 0 and 1 drives the whole motion: painting and hit testing both read it
 * through expansion(), so a moving item is tapped where it is drawn. m_expanded holds the state
 * being headed for, which changes at once, while the animation catches up. Actions are started
 * through the clock after a short delay, and the dial keeps their handles to cancel them when it
 * is destroyed.
 */
#include "navigation/speed_dial_fab.h"

#include "common/ui_util.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/theme_service.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>

#include <algorithm>

namespace tavrolo::navigation {

namespace {
constexpr kit::Icon dialPlusIcon{0xE13D};
constexpr kit::Icon dialCloseIcon{0xE1B2};
constexpr double mainDiameter = 56.0;
constexpr double itemDiameter = 40.0;
} // namespace

double speedDialItemOffset(int index, double t)
{
    // Centre to centre: item 0 is lifted by 72 and item 1 by 128, so 40-px circles stand 16 px
    // apart. Half expanded, item 1 is at 64.
    return (72.0 + 56.0 * index) * std::clamp(t, 0.0, 1.0);
}

SpeedDialFab::SpeedDialFab(std::vector<SpeedDialItem> items,
                           std::shared_ptr<runtime::Clock> clock,
                           QWidget *parent)
    : QWidget(parent)
    , m_items(std::move(items))
    , m_clock(std::move(clock))
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("speedDialFab"));
    setFixedSize(200, 200 + 48 * static_cast<int>(m_items.size()));
    setAttribute(Qt::WA_TranslucentBackground);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(common::shouldReduceMotion() ? 0 : 200);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // The animation has already stopped when finished is emitted, so a collapse that ends here
    // gets its mask back.
    connect(m_animation, &QAbstractAnimation::finished, this, [this] { syncMask(); });
    // Comes after setFixedSize(), since the mask is worked out from the widget's width and height.
    syncMask();
}

void SpeedDialFab::syncMask()
{
    // Collapsed, only the main button takes the pointer: what lies under the rest of the box
    // stays usable.
    if (!m_expanded && m_animation->state() != QAbstractAnimation::Running)
        setMask(QRegion(mainButtonRect().toAlignedRect(), QRegion::Ellipse));
    else
        clearMask();
}

SpeedDialFab::~SpeedDialFab()
{
    // The clock is shared and may outlive the dial, so its waiting timers are taken back here.
    for (const int handle : m_pendingActions)
        m_clock->cancelTimer(handle);
}

double SpeedDialFab::expansion() const
{
    // At rest the flag decides, not the animation's last value.
    if (m_animation->state() != QAbstractAnimation::Running)
        return m_expanded ? 1.0 : 0.0;
    return std::clamp(m_animation->currentValue().toDouble(), 0.0, 1.0);
}

void SpeedDialFab::toggle()
{
    m_expanded = !m_expanded;
    // Set before start(), because a backward run begins at the end value. If the animation is
    // still running, the change of direction alone turns it round from where it is, without a
    // jump.
    m_animation->setDirection(m_expanded ? QAbstractAnimation::Forward
                                         : QAbstractAnimation::Backward);
    if (m_animation->state() != QAbstractAnimation::Running)
        m_animation->start();
    // Comes after start(): syncMask() looks at the running state, and a collapsing dial keeps its
    // whole box unmasked until the items are in.
    syncMask();
    update();
}

void SpeedDialFab::tapItem(int index)
{
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return;
    // A tap can land on an item while the dial is already collapsing; toggling then would open it
    // again.
    if (m_expanded)
        toggle();
    // Copied into the timer's callback, so the callback does not depend on m_items. An empty
    // action is skipped when the timer fires.
    auto action = m_items[static_cast<std::size_t>(index)].action;
    QPointer<SpeedDialFab> self(this);
    const int handle = m_clock->startTimer(actionDelay, [self, action] {
        if (self && action)
            action(self);
    });
    m_pendingActions.push_back(handle);
}

QRectF SpeedDialFab::mainButtonRect() const
{
    return {width() - mainDiameter, height() - mainDiameter, mainDiameter, mainDiameter};
}

QRectF SpeedDialFab::itemRect(int index) const
{
    const QPointF centre =
        mainButtonRect().center() - QPointF(0, speedDialItemOffset(index, expansion()));
    return {
        centre.x() - itemDiameter / 2, centre.y() - itemDiameter / 2, itemDiameter, itemDiameter};
}

void SpeedDialFab::paintEvent(QPaintEvent *)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const bool dark = tokens.brightness() == kit::Brightness::Dark;
    const kit::AppColorScheme &scheme = tokens.app.scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double t = expansion();
    // Drawn last to first, so that the first item lies on top.
    for (int i = static_cast<int>(m_items.size()) - 1; i >= 0 && t > 0.0; --i) {
        painter.setOpacity(t);
        const QRectF box = itemRect(i);
        painter.setBrush(scheme.secondaryContainer.isValid() ? scheme.secondaryContainer
                                                             : scheme.secondary);
        painter.drawEllipse(box);
        kit::paintIcon(painter,
                       m_items[static_cast<std::size_t>(i)].icon,
                       box,
                       20,
                       dark ? QColor(Qt::white) : scheme.onSecondaryContainer);
    }
    painter.setOpacity(1.0);
    // The inset leaves a circle of 52 in the box of 56, which gives the shadow, shifted down by 2,
    // room inside the widget and its round mask.
    const QRectF main = mainButtonRect().adjusted(2, 2, -2, -2);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(main.translated(0, 2));
    painter.setBrush(dark ? Qt::white : Qt::black);
    painter.drawEllipse(main);
    kit::paintIcon(painter,
                   m_expanded ? dialCloseIcon : dialPlusIcon,
                   main,
                   24,
                   dark ? QColor(Qt::black) : QColor(Qt::white));
}

void SpeedDialFab::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    // Tested before the items, which slide over the main button at the start and end of a run;
    // there the main button wins.
    if (mainButtonRect().contains(at)) {
        toggle();
        return;
    }
    if (expansion() <= 0.0)
        return;
    // Goes first to last, the reverse of the painting order, so that where items overlap the one
    // on top takes the tap.
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        if (itemRect(i).contains(at)) {
            tapItem(i);
            return;
        }
    }
}

} // namespace tavrolo::navigation
