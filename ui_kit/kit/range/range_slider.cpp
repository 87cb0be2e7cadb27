/*
 * Maps pointer positions to values from 0 to 1 and back, and draws two thumbs on one track with
 * optional labels. A press picks the nearer thumb; the press and the moves after it go through
 * dragTo, which stops the thumbs from crossing and reports only real changes. The geometry is
 * rebuilt from the current width for each paint and each pointer step, so drawing and hit testing
 * agree after a resize.
 */
#include "ui_kit/kit/range/range_slider.h"

#include "ui_kit/kit/internal/color_ops.h"
#include "ui_kit/kit/internal/look_follower.h"
#include "ui_kit/kit/theme_service.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tavrolo::kit {

// The thumb's centre stays a radius away from both sides: at width 220 the track is 200 long and
// 0.25 lies at x 60. A widget narrower than two radii puts every value at the radius.
double RangeSliderGeometry::xOf(double value) const
{
    const double track = std::max(0.0, width - 2 * thumbRadius);
    return thumbRadius + std::clamp(value, 0.0, 1.0) * track;
}

double RangeSliderGeometry::valueAt(double x) const
{
    const double track = width - 2 * thumbRadius;
    // Keeps the division below from a zero or negative track, as at a width of 20 or less.
    if (track <= 0.0) {
        return 0.0;
    }
    return std::clamp((x - thumbRadius) / track, 0.0, 1.0);
}

RangeThumb thumbAt(const RangeSliderGeometry &geometry, double x, std::pair<double, double> values)
{
    const double toStart = std::abs(x - geometry.xOf(values.first));
    const double toEnd = std::abs(x - geometry.xOf(values.second));
    // A tie means both thumbs share one x or the press is exactly halfway between them. Halfway
    // lies left of the end thumb, so it takes the start thumb.
    if (toStart == toEnd) {
        return x > geometry.xOf(values.second) ? RangeThumb::end : RangeThumb::start;
    }
    return toStart < toEnd ? RangeThumb::start : RangeThumb::end;
}

// The dragged thumb stops at the other one: from {0.2, 0.6}, moving the start to 0.8 gives {0.6,
// 0.6}, and moving the end to 0.1 gives {0.2, 0.2}.
std::pair<double, double>
movedRange(std::pair<double, double> values, RangeThumb thumb, double value)
{
    const double clamped = std::clamp(value, 0.0, 1.0);
    if (thumb == RangeThumb::start) {
        return {std::min(clamped, values.second), values.second};
    }
    return {values.first, std::max(clamped, values.first)};
}

RangeSlider::RangeSlider(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_values(m_options.values)
{
    setObjectName(QStringLiteral("range-slider"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    new internal::LookFollower(this, [this] { update(); });
}

// Does not call onChanged, so an owner can set the values from inside that callback without a
// loop. The pair is stored as given; xOf clamps it only for drawing.
void RangeSlider::setValues(std::pair<double, double> values)
{
    if (values == m_values) {
        return;
    }
    m_values = values;
    update();
}

QSize RangeSlider::sizeHint() const
{
    return {320, RangeSliderGeometry::height};
}

QSize RangeSlider::minimumSizeHint() const
{
    return {80, RangeSliderGeometry::height};
}

void RangeSlider::paintEvent(QPaintEvent * /*event*/)
{
    const AppColorScheme &scheme = ThemeService::current().app.scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const RangeSliderGeometry geometry{static_cast<double>(width())};
    // With the current sizes this is 34, so the thumbs span 24 to 44 of the 46 pixel height, with
    // 2 pixels free above and below.
    const double centreY = RangeSliderGeometry::labelHeight + RangeSliderGeometry::thumbRadius + 2;
    const double half = RangeSliderGeometry::trackHeight / 2.0;
    const double left = geometry.xOf(0.0);
    const double right = geometry.xOf(1.0);
    const double start = geometry.xOf(m_values.first);
    const double end = geometry.xOf(m_values.second);
    painter.setPen(Qt::NoPen);
    painter.setBrush(internal::withOpacity(scheme.primary, 0.24));
    painter.drawRoundedRect(QRectF(left, centreY - half, right - left, 2 * half), half, half);
    painter.setBrush(scheme.primary);
    // Square ends are enough here, as the thumbs drawn next cover them.
    painter.drawRect(QRectF(start, centreY - half, end - start, 2 * half));
    for (const double x : {start, end}) {
        painter.setBrush(scheme.primary);
        painter.drawEllipse(QPointF(x, centreY),
                            RangeSliderGeometry::thumbRadius,
                            RangeSliderGeometry::thumbRadius);
        painter.setBrush(scheme.onPrimary);
        painter.drawEllipse(QPointF(x, centreY), 3.0, 3.0);
    }
    if (!m_options.label) {
        return;
    }
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(scheme.onSurface);
    const QFontMetricsF metrics(font);
    // Each label centred over its thumb, kept inside the widget and clear of the other.
    const QString startText = m_options.label(m_values.first);
    const QString endText = m_options.label(m_values.second);
    const double startWidth = metrics.horizontalAdvance(startText);
    const double endWidth = metrics.horizontalAdvance(endText);
    double startLeft = std::clamp(start - startWidth / 2, 0.0, width() - startWidth);
    double endLeft = std::clamp(end - endWidth / 2, 0.0, width() - endWidth);
    const double gap = 6.0;
    // Labels too close are pushed apart by half the overlap each. With a width of 200, labels 40
    // wide and lefts at 60 and 80, the overlap is 26, so they move to 47 and 93. If the left edge
    // stops the start label, the end label takes up the rest, being placed from the start label's
    // final position.
    if (startLeft + startWidth + gap > endLeft) {
        const double overlap = startLeft + startWidth + gap - endLeft;
        startLeft = std::max(0.0, startLeft - overlap / 2);
        endLeft = std::min(width() - endWidth, startLeft + startWidth + gap);
    }
    const QRectF line(0, 0, width(), RangeSliderGeometry::labelHeight);
    painter.drawText(QRectF(startLeft, line.top(), startWidth + 1, line.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     startText);
    painter.drawText(QRectF(endLeft, line.top(), endWidth + 1, line.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     endText);
}

void RangeSlider::mousePressEvent(QMouseEvent *event)
{
    const RangeSliderGeometry geometry{static_cast<double>(width())};
    // The thumb must be chosen before dragTo, which dereferences m_dragged. The chosen thumb jumps
    // to the pointer at once, without waiting for a move.
    m_dragged = thumbAt(geometry, event->position().x(), m_values);
    dragTo(event->position().x());
}

void RangeSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragged) {
        dragTo(event->position().x());
    }
}

void RangeSlider::mouseReleaseEvent(QMouseEvent * /*event*/)
{
    m_dragged.reset();
}

// Needs m_dragged to be set. A pointer held beyond the track's end gives the same pair again and
// is not reported twice.
void RangeSlider::dragTo(double x)
{
    const RangeSliderGeometry geometry{static_cast<double>(width())};
    const auto moved = movedRange(m_values, *m_dragged, geometry.valueAt(x));
    if (moved == m_values) {
        return;
    }
    // Stored before the callback, so an owner reading values() there sees the new pair, and
    // setting the same pair again does nothing.
    m_values = moved;
    update();
    if (m_options.onChanged) {
        m_options.onChanged(moved.first, moved.second);
    }
}

} // namespace tavrolo::kit
