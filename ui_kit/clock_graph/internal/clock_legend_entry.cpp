/*
 * Draws one legend row and reports pointer activity on it through callbacks. Hovering or tapping
 * changes nothing here by itself: the owner hears of it and answers with setEmphasised, which
 * fades the background tint and switches the name to bold. Painting reads the theme each time, so
 * no font or colour is kept between paints. sizeHint and paintEvent share the same paddings and
 * gaps and must change together.
 */
#include "ui_kit/clock_graph/internal/clock_legend_entry.h"

#include "ui_kit/clock_graph/linear_clock_painter.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/motion.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tavrolo::clock_graph::internal {

namespace {

constexpr double entryPaddingX = 6.0;
constexpr double entryPaddingY = 4.0;
constexpr double swatchSide = 14.0;
constexpr double entryGap = 8.0;
constexpr double entryRadius = 6.0;

} // namespace

ClockLegendEntry::ClockLegendEntry(ClockGraphLegendItem item, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_item(std::move(item))
    , m_callbacks(std::move(callbacks))
{
    setCursor(Qt::PointingHandCursor);
    // Painting may elide the name, so the tooltip carries it whole.
    setToolTip(m_item.variable + QStringLiteral(" (") + m_item.averageTime
               + QStringLiteral(" avg)"));
    connect(
        &m_tintAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_tint = value.toDouble();
            update();
        });
}

// Fades from the tint now on screen, not from a fixed end, so a change of mind halfway does not
// jump: switched off at 0.6, the tint runs from 0.6 to 0.
void ClockLegendEntry::setEmphasised(bool emphasised)
{
    if (emphasised == m_emphasised)
        return;
    m_emphasised = emphasised;
    const kit::Motion motion = kit::Motion::of(kit::MotionKind::Emphasis);
    m_tintAnimation.stop();
    m_tintAnimation.setDuration(static_cast<int>(motion.duration.count()));
    m_tintAnimation.setEasingCurve(motion.easing);
    m_tintAnimation.setStartValue(m_tint);
    m_tintAnimation.setEndValue(emphasised ? 1.0 : 0.0);
    // A motion without duration puts the final tint in place at once and starts no animation.
    if (motion.duration.count() == 0) {
        m_tint = emphasised ? 1.0 : 0.0;
        update();
        return;
    }
    m_tintAnimation.start();
    updateGeometry();
}

// The weight follows the flag, not the tint, so the name turns bold at once while the background
// is still fading.
QFont ClockLegendEntry::nameFont() const
{
    QFont font = kit::ThemeService::current().app.text.bodySmall.font();
    font.setWeight(m_emphasised ? QFont::Bold : QFont::Medium);
    return font;
}

QFont ClockLegendEntry::timeFont() const
{
    return kit::monoFont(kit::ThemeService::current().app.text.bodySmall.font().pixelSize());
}

// Measures the name in bold whatever the current state, so that emphasis never asks for more room.
// Besides the two texts the width takes 2 * 6 + 14 + 8 + 8 = 42: a name of 60.3 and a time of 35
// give 137.3, rounded up to 138.
QSize ClockLegendEntry::sizeHint() const
{
    QFont bold = nameFont();
    bold.setWeight(QFont::Bold);
    const QFontMetricsF nameMetrics(bold);
    const QFontMetricsF timeMetrics(timeFont());
    const double width = 2 * entryPaddingX + swatchSide + entryGap
                         + nameMetrics.horizontalAdvance(m_item.variable) + entryGap
                         + kit::tabularTextWidth(timeMetrics, m_item.averageTime);
    const double height =
        2 * entryPaddingY + std::max({swatchSide, nameMetrics.height(), timeMetrics.height()});
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void ClockLegendEntry::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = QColor::fromRgba(m_item.color.argb);
    if (m_tint > 0.0) {
        QPainterPath box;
        // Half a pixel inwards, the one-pixel outline fills whole pixels and is not cut off at the
        // widget's edge.
        box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), entryRadius, entryRadius);
        painter.fillPath(box, kit::withOpacity(color, 0.14 * m_tint));
        painter.strokePath(box, QPen(kit::withOpacity(color, 0.45 * m_tint), 1));
    }
    const double middle = height() / 2.0;
    // The swatch is given a size but no position, so the painter moves to its corner; restoring it
    // keeps the texts below in widget coordinates.
    painter.save();
    painter.translate(entryPaddingX, middle - swatchSide / 2);
    paintArcSwatch(painter, QSizeF(swatchSide, swatchSide), color);
    painter.restore();

    const auto &scheme = kit::ThemeService::current().app.scheme;
    const QFontMetricsF timeMetrics(timeFont());
    const double timeWidth = kit::tabularTextWidth(timeMetrics, m_item.averageTime);
    const double nameLeft = entryPaddingX + swatchSide + entryGap;
    // The time keeps its full width and the name takes what is left, elided if need be. At width
    // 120 with a time of 35 the name starts at 28 and gets 120 - 6 - 35 - 8 - 28 = 43; a narrower
    // entry stops at 0.
    const double nameWidth =
        std::max(0.0, width() - entryPaddingX - timeWidth - entryGap - nameLeft);
    painter.setFont(nameFont());
    painter.setPen(scheme.onSurface);
    const QFontMetricsF nameMetrics(painter.font());
    painter.drawText(QRectF(nameLeft, 0, nameWidth, height()),
                     Qt::AlignVCenter | Qt::AlignLeft,
                     nameMetrics.elidedText(m_item.variable, Qt::ElideRight, nameWidth));
    painter.setFont(timeFont());
    painter.setPen(scheme.onSurfaceVariant);
    // Centres the span from ascent to descent on the middle: with middle 11, ascent 11 and descent
    // 3 the baseline is 15 and the text spans 4 to 18.
    const double baseline = middle + (timeMetrics.ascent() - timeMetrics.descent()) / 2;
    kit::drawTabularText(
        painter, QPointF(width() - entryPaddingX - timeWidth, baseline), m_item.averageTime);
}

void ClockLegendEntry::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (m_callbacks.entered)
        m_callbacks.entered();
}

void ClockLegendEntry::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (m_callbacks.left)
        m_callbacks.left();
}

// Qt sends the release to the widget that was pressed even if the pointer has left it, so the
// position is checked: dragging off the entry cancels the tap.
void ClockLegendEntry::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
        && m_callbacks.tapped)
        m_callbacks.tapped();
}

} // namespace tavrolo::clock_graph::internal
