/*
 * Draws a half-circle gauge whose coloured arc grows from the left end over the top. The fill
 * painted is the clamped progress times m_arcT, which the animation drives from 0 to 1. Two events
 * start or end that animation: setInputs with a changed value, and buildGaugeAt with a new radius,
 * reached from setInputs and from resizing. Painting recomputes the layout from the current size
 * and keeps nothing.
 */
#include "ui_kit/content_widgets/circular_progress_widget.h"

#include "ui_kit/content_widgets/internal/tabular_text.h"
#include "ui_kit/content_widgets/internal/unit_animation.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit_core/progress_utils.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace tavrolo::content_widgets {

namespace {

constexpr double pairGap = 2.0;

// A fraction that is not finite shows an empty arc. The test has to come first, since std::clamp
// would pass NaN through and turn infinity into a full arc.
double clampedFill(const CircularProgressInputs &inputs)
{
    const double fraction = progressFraction(inputs.currentValue, inputs.targetValue);
    return std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
}

} // namespace

CircularProgressWidget::CircularProgressWidget(CircularProgressInputs inputs, QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_arc(makeUnitAnimation(this, kit::MotionKind::GaugeArc, [this](double t) {
        m_arcT = t;
        update();
    }))
{
    setObjectName(QStringLiteral("circularProgressWidget"));
}

void CircularProgressWidget::setInputs(CircularProgressInputs inputs)
{
    // Compared before the move below overwrites the old inputs.
    const bool valueChanged =
        inputs.currentValue != m_inputs.currentValue || inputs.targetValue != m_inputs.targetValue;
    m_inputs = std::move(inputs);
    // Before the first layout there is no radius and nothing to restart; the first buildGaugeAt
    // decides about the animation then.
    if (valueChanged && m_gaugeRadius)
        animateArc();
    // With an unchanged radius this returns at once and the animation just started goes on. If the
    // new gauge inputs change the radius, its decision overrides the one above.
    buildGaugeAt(gaugeLayout().radius);
    update();
}

GaugeLayout CircularProgressWidget::gaugeLayout() const
{
    return layoutGauge(m_inputs.gauge, width(), height());
}

double CircularProgressWidget::shownFill() const
{
    // At 0.4 of the animation a progress of 0.75 shows 0.3.
    return clampedFill(m_inputs) * m_arcT;
}

bool CircularProgressWidget::isAnimating() const
{
    return m_arc->state() == QAbstractAnimation::Running;
}

QSize CircularProgressWidget::sizeHint() const
{
    // Laid out without a given width or height, so the hint does not depend on the current size.
    const GaugeLayout natural = layoutGauge(m_inputs.gauge, std::nullopt, std::nullopt);
    return {static_cast<int>(std::ceil(natural.window.width() + 8)),
            static_cast<int>(std::ceil(natural.naturalHeight))};
}

void CircularProgressWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    buildGaugeAt(gaugeLayout().radius);
}

void CircularProgressWidget::buildGaugeAt(double radius)
{
    // An empty m_gaugeRadius equals no number, so the first call always gets past this.
    if (m_gaugeRadius == radius)
        return;
    m_gaugeRadius = radius;
    if (m_indicator.animateAt(radius)) {
        animateArc();
        return;
    }
    // Stopped first, as a running animation would overwrite the full arc with its next step.
    m_arc->stop();
    m_arcT = 1.0;
}

void CircularProgressWidget::animateArc()
{
    m_arc->stop();
    m_arcT = 0.0;
    // With a duration of zero the arc is full at once and the animation never starts, so
    // isAnimating stays false.
    if (m_arc->duration() == 0) {
        m_arcT = 1.0;
        return;
    }
    m_arc->start();
}

void CircularProgressWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const GaugeLayout layout = gaugeLayout();
    const kit::ThemeTokens &theme = kit::ThemeService::current();
    const kit::AppColorScheme &scheme = theme.app.scheme;
    const double r = layout.radius;
    const double ring = layout.ringWidth;
    // The pen is centred on its path, so the circle is inset by half the ring. With radius 60 and
    // ring 10 the path has radius 55 and the stroke's outer edge reaches 60.
    const QRectF circle(layout.window.left() + ring / 2,
                        layout.window.top() + ring / 2,
                        2 * r - ring,
                        2 * r - ring);
    painter.save();
    // Keeps the strokes, round caps included, inside the window.
    painter.setClipRect(layout.window);
    QPen pen(withOpacity(scheme.onSurface, 0.18), ring, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    // Qt counts in sixteenths of a degree, counter-clockwise from the right: this starts at the
    // left end, and the negative span runs clockwise over the top.
    painter.drawArc(circle, 180 * 16, -180 * 16);
    const double fill = shownFill();
    if (fill > 0) {
        // The colour uses the unclamped fraction, so it can still tell values beyond the target
        // apart when the arc is full. It ignores m_arcT and therefore stays the same while the arc
        // grows.
        const double fraction = progressFraction(m_inputs.currentValue, m_inputs.targetValue);
        pen.setColor(QColor::fromRgba(
            kit_core::getProgressColor(m_inputs.limitType, fraction, theme.brightness()).argb));
        painter.setPen(pen);
        painter.drawArc(circle, 180 * 16, -static_cast<int>(std::round(180 * 16 * fill)));
    }
    // Lifts the clip before the centre texts and the footer are drawn.
    painter.restore();
    paintCentre(painter, layout);
    if (layout.footer) {
        paintElided(painter,
                    theme.app.text.bodySmall.font(),
                    scheme.onSurfaceVariant,
                    layout.footerRect,
                    Qt::AlignHCenter,
                    *layout.footer);
    }
}

void CircularProgressWidget::paintCentre(QPainter &painter, const GaugeLayout &layout) const
{
    // Also leaves out the value pair, even when showValuePair is set.
    if (!m_inputs.showPercentage)
        return;
    const kit::AppColorScheme &scheme = kit::ThemeService::current().app.scheme;
    const double r = layout.radius;
    const double fraction = progressFraction(m_inputs.currentValue, m_inputs.targetValue);
    const QString percentage = kit_core::formatPercentage(fraction);
    const double textWidth = std::max(0.0, 1.4 * r - layout.ringWidth);
    const QFont percentFont =
        fittedFont(sizedFont(gaugePercentageFontSize(r), 700), percentage, textWidth, 1e9);
    const QFontMetricsF percentMetrics(percentFont);
    const QFont pairFont = sizedFont(gaugeValuePairFontSize(r), 400);
    const QFontMetricsF pairMetrics(pairFont);
    const double blockHeight =
        percentMetrics.height() + (m_inputs.showValuePair ? pairGap + pairMetrics.height() : 0.0);
    // The centre block rests on the ring's centre line, where the half ring ends.
    const double centreX = layout.window.center().x();
    // The block's lower edge is fixed 1.2 radii below the window's top, 72 for a radius of 60, and
    // the block grows upwards: showing the pair raises the percentage.
    const double bottom = layout.window.top() + r + 0.2 * r;
    const double top = bottom - blockHeight;
    paintTabular(
        painter,
        percentFont,
        scheme.onSurface,
        QPointF(centreX - tabularWidth(percentFont, percentage) / 2, top + percentMetrics.ascent()),
        percentage);
    if (!m_inputs.showValuePair)
        return;
    QString pair = kit_core::formatProgressPair(m_inputs.currentValue, m_inputs.targetValue);
    if (!m_inputs.metric.isEmpty()) {
        const kit_core::ProgressTexts texts =
            kit_core::formatProgressTexts(m_inputs.metric,
                                          m_inputs.currentValue,
                                          m_inputs.targetValue,
                                          m_inputs.useImperialUnits);
        // With a metric set, the texts in its unit replace the plain pair.
        pair = texts.current + QStringLiteral(" / ") + texts.target;
    }
    // Wider than the percentage may be: 108 against 74 for a radius of 60 and a ring of 10. Longer
    // pairs are elided.
    const double columnWidth = 1.8 * r;
    paintElided(painter,
                pairFont,
                scheme.onSurfaceVariant,
                QRectF(centreX - columnWidth / 2,
                       top + percentMetrics.height() + pairGap,
                       columnWidth,
                       pairMetrics.height()),
                Qt::AlignHCenter,
                pair);
}

} // namespace tavrolo::content_widgets
