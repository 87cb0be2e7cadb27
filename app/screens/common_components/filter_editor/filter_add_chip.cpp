/*
 * Draws the "Add" chip and fades it between its inactive and active looks. setActive starts an
 * animation that moves m_progress towards 0 or 1, and each step requests a repaint. paintEvent
 * turns the current progress into colours through filterAddChipLook, so a half-finished change is
 * painted as a blend of both looks.
 */
#include "screens/common_components/filter_editor/filter_add_chip.h"

#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace tavrolo::filter_editor {

namespace {

constexpr double iconSize = 12.0;
constexpr double iconGap = 4.0;
constexpr double paddingX = 8.0;
constexpr double chipHeight = 24.0;
constexpr double radius = 6.0;
const QString addText = QStringLiteral("Add");

// Blends each channel, alpha included, on a straight line: 0.2 to 0.6 at t = 0.25 gives 0.3.
// Keeping t within 0 .. 1 keeps the channels in range.
QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

kit::TextStyle labelStyle()
{
    return kit::ThemeService::current().app.text.labelSmall;
}

} // namespace

FilterAddChipLook filterAddChipLook(const kit::ThemeTokens &tokens, double active)
{
    const auto &scheme = tokens.app.scheme;
    const QColor label = scheme.onSurfaceVariant;
    FilterAddChipLook look;
    look.fill = mix(kit::withOpacity(scheme.surfaceContainerHighest, 0.6),
                    kit::withOpacity(scheme.primary, 0.15),
                    active);
    look.border =
        mix(kit::withOpacity(scheme.outline, 0.5), kit::withOpacity(scheme.primary, 0.5), active);
    // From 0.6 when inactive to 0.8 when active, so 0.7 halfway.
    look.borderWidth = 0.6 + 0.2 * active;
    look.icon = mix(label, scheme.primary, active);
    // The text keeps its colour at every progress; fill, border and icon carry the change.
    look.text = label;
    return look;
}

// Progress starts at the end matching isActive, so a chip created active appears so without an
// animation.
FilterAddChip::FilterAddChip(std::function<void()> onTap, bool isActive, QWidget *parent)
    : kit::TapArea(std::move(onTap), parent)
    , m_active(isActive)
    , m_progress(isActive ? 1.0 : 0.0)
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("filterAddChip"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_animation->setDuration(150);
    // This curve does not overshoot, so m_progress stays within 0 .. 1.
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toDouble();
        update();
    });
}

void FilterAddChip::setActive(bool active)
{
    // Repeating the current state must not restart a running animation.
    if (active == m_active)
        return;
    m_active = active;
    m_animation->stop();
    // Starts from the progress on screen, so reversing midway does not jump: a chip switched off
    // at 0.4 runs from 0.4 to 0.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(active ? 1.0 : 0.0);
    m_animation->start();
}

QSize FilterAddChip::sizeHint() const
{
    const QFontMetricsF metrics(labelStyle().font());
    // The fixed parts add up to 16 + 12 + 4 = 32, so a text 22.3 wide gives 54.3, rounded up to 55
    // to leave the text its full room.
    const double width = paddingX * 2 + iconSize + iconGap + metrics.horizontalAdvance(addText);
    return {int(std::ceil(width)), int(chipHeight)};
}

void FilterAddChip::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const FilterAddChipLook look = filterAddChipLook(kit::ThemeService::current(), m_progress);
    // The inset of 0.5 holds the outer half of the border, at most 0.4, inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(look.border, look.borderWidth));
    painter.setBrush(look.fill);
    painter.drawRoundedRect(box, radius, radius);
    const double iconTop = (height() - iconSize) / 2.0;
    kit::paintIcon(painter,
                   kit::icons::plus,
                   QRectF(paddingX, iconTop, iconSize, iconSize),
                   iconSize,
                   look.icon);
    const kit::TextStyle style = labelStyle();
    painter.setFont(style.font());
    painter.setPen(look.text);
    // The text starts at 8 + 12 + 4 = 24, the same offsets sizeHint() adds up; change both
    // together.
    painter.drawText(QRectF(paddingX + iconSize + iconGap, 0, width(), height()),
                     Qt::AlignVCenter | Qt::AlignLeft,
                     addText);
}

} // namespace tavrolo::filter_editor
