/*
 * Paints two icon-only buttons on KitButtonBase, working out their colours from options and theme
 * at paint time. In TavroloIconButton, syncLook picks metrics for the form factor, fixes the size
 * and sets the tooltip, and paintEvent layers hover fill, border and glyph.
 * TavroloAdaptiveIconButton keeps one square size and adds a press animation, started by the
 * pressed and released signals, whose value sets fill strength and glyph size.
 */
#include "ui_kit/kit/tavrolo_icon_button.h"

#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/internal/color_ops.h"
#include "ui_kit/kit/motion.h"
#include "ui_kit/kit/theme_tokens.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace tavrolo::kit {

using internal::withOpacity;

namespace {
constexpr double iconButtonRadius = 6.0;
// The adaptive button's sizeHint in the header spells out the same 44, so the two must change
// together.
constexpr int adaptiveTarget = 44;

int roundedUp(double value)
{
    return static_cast<int>(std::ceil(value));
}
} // namespace

TavroloIconButton::TavroloIconButton(Icon icon,
                                     IconButtonFrame frame,
                                     TavroloIconButtonOptions options,
                                     QWidget *parent)
    : KitButtonBase(options.onPressed, parent)
    , m_icon(icon)
    , m_frame(frame)
    , m_options(std::move(options))
{
    setEnabled(m_options.enabled);
    // Set even where syncLook leaves the tooltip out, so the button keeps a name on mobile sizes
    // and while disabled.
    setAccessibleName(m_options.semanticLabel.isEmpty() ? m_options.tooltip
                                                        : m_options.semanticLabel);
    // Borderless buttons keep the pointing hand also while disabled.
    setCursor(frame == IconButtonFrame::Borderless || m_options.enabled ? Qt::PointingHandCursor
                                                                        : Qt::ArrowCursor);
    sync();
}

QColor TavroloIconButton::iconColor() const
{
    const AppColorScheme &scheme = tokens().app.scheme;
    // The order is the rule: disabled beats a custom colour, and a custom colour beats
    // destructive.
    if (!m_options.enabled)
        return withOpacity(scheme.onSurface, 0.5);
    if (m_options.color)
        return *m_options.color;
    return m_options.destructive ? scheme.error : scheme.onSurface;
}

QColor TavroloIconButton::hoverColor() const
{
    const AppTheme &app = tokens().app;
    return m_options.destructive ? withOpacity(app.scheme.error, 0.10) : app.focusColor;
}

QSize TavroloIconButton::sizeHint() const
{
    // With a box of 24, an icon of 20 and padding 6, a bordered button is 24 px wide and a
    // borderless one 32. Fractions are rounded up so that the content still fits.
    const double side =
        m_frame == IconButtonFrame::Bordered
            ? m_metrics.boxSize
            : std::max(m_metrics.boxSize, m_metrics.iconSize + 2 * m_metrics.padding);
    return {roundedUp(side), roundedUp(side)};
}

void TavroloIconButton::syncLook()
{
    // Must come before setFixedSize, because sizeHint reads m_metrics.
    m_metrics = TavroloIconButtonMetrics::forFormFactor(formFactor(), m_options.iconSize);
    setFixedSize(sizeHint());
    const bool showTooltip = m_options.enabled && !isInMobileSizeWindow();
    setToolTip(showTooltip ? m_options.tooltip : QString());
}

void TavroloIconButton::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = iconColor();
    const bool bordered = m_frame == IconButtonFrame::Bordered;
    // The 1-px pen is centred on the path, so the half-pixel inset puts the border on whole pixels
    // and inside the widget: at 28 px the path runs from 0.5 to 27.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, iconButtonRadius, iconButtonRadius);
    // A press shows the full fill at once, while hover fades in.
    const double reaction = isDown() ? 1.0 : hoverProgress();
    if (reaction > 0.0) {
        const QColor hover = hoverColor();
        // The hover colour's own alpha is scaled, not replaced: a destructive 0.10 at half hover
        // becomes 0.05.
        painter.fillPath(shape, withOpacity(hover, hover.alphaF() * reaction));
    }
    if (bordered)
        painter.strokePath(shape, QPen(withOpacity(color, 0.20), 1.0));
    paintIcon(painter, m_icon, QRectF(rect()), m_metrics.iconSize, color);
}

TavroloAdaptiveIconButton::TavroloAdaptiveIconButton(Icon icon,
                                                     TavroloAdaptiveIconButtonOptions options,
                                                     QWidget *parent)
    : KitButtonBase(options.onPressed, parent)
    , m_icon(icon)
    , m_options(std::move(options))
    , m_press(new QVariantAnimation(this))
{
    // There is no enabled option here; a button without a press action is disabled.
    setEnabled(hasPressAction());
    setFixedSize(adaptiveTarget, adaptiveTarget);
    setCursor(Qt::PointingHandCursor);
    setToolTip(m_options.tooltip);
    setAccessibleName(m_options.tooltip);
    m_press->setStartValue(0.0);
    m_press->setEndValue(1.0);
    connect(m_press, &QVariantAnimation::valueChanged, this, [this] { update(); });
    const auto animatePress = [this](bool down) {
        const Motion motion = Motion::of(MotionKind::Press);
        // Starting again after a stop begins at the end its direction calls for, so a press runs
        // from 0 and a release from 1, even after a very short press.
        m_press->stop();
        m_press->setDuration(std::max(1, static_cast<int>(motion.duration.count())));
        m_press->setEasingCurve(motion.easing);
        m_press->setDirection(down ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
        // With motion off nothing runs, and paintEvent falls back on isDown; the update below then
        // shows the change.
        if (motion.duration.count() > 0)
            m_press->start();
        update();
    };
    connect(this, &QAbstractButton::pressed, this, [animatePress] { animatePress(true); });
    connect(this, &QAbstractButton::released, this, [animatePress] { animatePress(false); });
    sync();
}

QColor TavroloAdaptiveIconButton::tint() const
{
    return m_options.color.value_or(tokens().app.iconColor);
}

void TavroloAdaptiveIconButton::syncLook()
{
    // A fixed 44-px target at every size; only the colours follow the theme.
}

void TavroloAdaptiveIconButton::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = tint();
    const bool running = m_press->state() == QAbstractAnimation::Running;
    // Once the animation has stopped, isDown gives the value it ended on: 1 while held, 0 after
    // release.
    const double press = running ? m_press->currentValue().toDouble() : (isDown() ? 1.0 : 0.0);
    // The stronger of the two wins and they do not add up: hovered and fully pressed gives 0.16,
    // not 0.24.
    const double glass = std::max(hoverProgress() * 0.08, press * 0.16);
    if (glass > 0.0) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), adaptiveTarget / 2.0, adaptiveTarget / 2.0);
        painter.fillPath(shape, withOpacity(color, glass));
    }
    // The glyph shrinks a little while pressed.
    const double size = m_options.iconSize * (1.0 - 0.1 * press);
    // The box stays at the left edge and is centred vertically: a 20-px glyph is 18 px when fully
    // pressed, with its top at 13.
    const QRectF glyphBox(0.0, (height() - size) / 2.0, size, size);
    paintIcon(painter, m_icon, glyphBox, size, color);
}

} // namespace tavrolo::kit
