/*
 * Shows how one focus metric correlates with the others, as a small card floating over a chart.
 * The outer widget owns the data and the focus, picks the matching matrix row and hands it to the
 * strip, which paints it and reports clicks on rows. A click sets the focus, which rebuilds the
 * strip with the new row. Two independent animations run: one fades the strip on hover, the other
 * moves the whole overlay sideways. A resize of the chart rebuilds the content too, because the
 * card size depends on the window's width.
 */
#include "ui_kit/charts/correlation_overlay.h"

#include "ui_kit/charts/internal/qcolor_of.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tavrolo::charts {

using internal::qColorOf;

namespace {

constexpr int stripHoverMs = 150;
constexpr int offsetMoveMs = 180;
constexpr double restingOpacity = 0.42;
constexpr double hoverOpacity = 0.95;
constexpr double overlayTop = 8.0;

kit::TextStyle stripText(int weight)
{
    return kit::ThemeService::current().app.text.labelSmall.withWeight(weight);
}

} // namespace

CorrelationOverlayStrip::CorrelationOverlayStrip(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("correlationOverlayStrip"));
    setAttribute(Qt::WA_Hover);
    m_hover.setDuration(stripHoverMs);
    m_hover.setEasingCurve(QEasingCurve::OutCubic);
    // The progress is kept outside the animation so that a reversed fade can start from the value
    // now on screen.
    connect(&m_hover, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toDouble();
        update();
    });
}

chart_core::CorrelationStripLayout CorrelationOverlayStrip::layout() const
{
    // Sizing, painting and hit testing all go through this layout, so a click lands on the row
    // that is drawn there. Changing the fonts in paintEvent means changing them here as well.
    return {.compact = m_size.compact,
            .headerTextHeight = QFontMetricsF(stripText(700).font()).height(),
            .rowTextHeight = QFontMetricsF(stripText(600).font()).height()};
}

void CorrelationOverlayStrip::setContent(QString focus,
                                         std::vector<std::pair<QString, double>> correlations,
                                         std::map<QString, chart_core::ArgbColor> colors,
                                         chart_core::CorrelationCardSize size)
{
    m_focus = std::move(focus);
    m_correlations = std::move(correlations);
    m_colors = std::move(colors);
    // The size and the correlations must be stored before the call below, since layout() reads the
    // one and the height counts the other.
    m_size = size;
    // The height is rounded up so that a fractional row height does not cut the last row.
    setFixedSize(
        static_cast<int>(size.width),
        static_cast<int>(std::ceil(layout().height(static_cast<int>(m_correlations.size())))));
    setVisible(!m_correlations.empty());
    update();
}

void CorrelationOverlayStrip::animateTo(double end)
{
    // Stopped first because start() does nothing on a running animation. Starting from the current
    // progress avoids a jump: leaving at 0.6 fades from 0.6 to 0, over the full duration.
    m_hover.stop();
    m_hover.setStartValue(m_progress);
    m_hover.setEndValue(end);
    m_hover.start();
}

void CorrelationOverlayStrip::enterEvent(QEnterEvent *)
{
    animateTo(1.0);
}

void CorrelationOverlayStrip::leaveEvent(QEvent *)
{
    animateTo(0.0);
}

void CorrelationOverlayStrip::mouseReleaseEvent(QMouseEvent *event)
{
    // There is no check of the button, so a release of any button selects. A position without a
    // row emits nothing.
    const auto row = layout().rowAt(event->position().y(), static_cast<int>(m_correlations.size()));
    if (row)
        emit selected(m_correlations[static_cast<std::size_t>(*row)].first);
}

void CorrelationOverlayStrip::paintEvent(QPaintEvent *)
{
    const auto &tokens = kit::ThemeService::current();
    const bool dark = tokens.brightness() == widget_spec::Brightness::Dark;
    const QColor divider = tokens.app.scheme.outlineVariant;
    const chart_core::CorrelationStripLayout rows = layout();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Fades between the two opacities: progress 0 gives 0.42, 0.5 gives 0.685 and 1 gives 0.95.
    painter.setOpacity(restingOpacity + (hoverOpacity - restingOpacity) * m_progress);
    QPainterPath card;
    // The half pixel inset keeps the one pixel border inside the widget, where it would otherwise
    // be cut at the edges.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(card, dark ? QColor(0x1C, 0x1C, 0x20, 235) : QColor(255, 255, 255, 235));
    painter.strokePath(card, QPen(kit::withOpacity(divider, dark ? 0.28 : 0.16), 1));
    const double left = rows.paddingLeft();
    const double textWidth = width() - left - rows.paddingRight();
    const QColor text = tokens.app.scheme.onSurface;
    const auto focusColor = m_colors.find(m_focus);
    const double headerTop = rows.paddingTop();
    // Centres on the header's text box, which is 4 shorter than the header. With a top padding of
    // 8 and a header height of 24 the middle is at 18, and the square runs from 13.5 to 22.5.
    const double headerMid = headerTop + (rows.headerHeight() - 4) / 2;
    painter.fillPath(
        [&] {
            QPainterPath square;
            square.addRoundedRect(QRectF(left, headerMid - 4.5, 9, 9), 2, 2);
            // A focus metric without a colour of its own falls back to the theme's primary colour.
            return square;
        }(),
        focusColor == m_colors.end() ? tokens.app.scheme.primary : qColorOf(focusColor->second));
    painter.save();
    // Texts are faded a second time by the progress, so they vanish at rest while square and
    // swatches stay faintly visible. At progress 0.5 the text opacity is 0.685 * 0.5, about 0.34.
    // The save and restore around it keep this factor from adding up over the rows.
    painter.setOpacity(painter.opacity() * m_progress);
    const QFontMetricsF header(stripText(700).font());
    painter.setFont(stripText(700).font());
    painter.setPen(text);
    painter.drawText(
        QRectF(left + 15, headerTop, textWidth - 15, rows.headerHeight() - 4),
        Qt::AlignLeft | Qt::AlignVCenter,
        header.elidedText(m_focus + QStringLiteral(" vs"), Qt::ElideRight, textWidth - 15));
    painter.restore();
    for (std::size_t i = 0; i < m_correlations.size(); ++i) {
        const auto &[name, r] = m_correlations[i];
        const QRectF row(
            left, rows.rowTop(static_cast<int>(i)) + 3, textWidth, rows.rowHeight() - 6);
        QPainterPath swatch;
        swatch.addRoundedRect(QRectF(row.left() + 2, row.center().y() - 7, 14, 14), 3, 3);
        painter.fillPath(swatch, qColorOf(chart_core::correlationColor(dark, r)));
        painter.strokePath(swatch, QPen(kit::withOpacity(divider, 0.25), 0.5));
        painter.save();
        painter.setOpacity(painter.opacity() * m_progress);
        const QString value = chart_core::formatCorrelation(r);
        const QFont valueFont = stripText(600).font();
        const double valueWidth = QFontMetricsF(valueFont).horizontalAdvance(value);
        // The value is measured first and the name gets what is left. In a row 160 wide with a
        // value 30 wide, the name runs from 23 to 124 and the value box from 128 to 160, which
        // leaves a gap of 4. A longer name is elided.
        const QRectF nameBox(
            row.left() + 23, row.top(), row.width() - 29 - valueWidth, row.height());
        painter.setPen(text);
        painter.setFont(stripText(400).font());
        painter.drawText(
            nameBox,
            Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(painter.font()).elidedText(name, Qt::ElideRight, nameBox.width()));
        painter.setFont(valueFont);
        painter.drawText(
            QRectF(row.right() - valueWidth - 2, row.top(), valueWidth + 2, row.height()),
            Qt::AlignRight | Qt::AlignVCenter,
            value);
        painter.restore();
    }
}

// The strip is a child of the overlay, so Qt deletes it with its parent. The event filter is the
// overlay's way to learn of the chart's resizes, and the closing rebuild hides it as long as there
// is no focus.
CorrelationOverlay::CorrelationOverlay(QWidget *chart)
    : QWidget(chart)
    , m_strip(new CorrelationOverlayStrip(this))
{
    setObjectName(QStringLiteral("correlationOverlay"));
    m_offset.setDuration(offsetMoveMs);
    m_offset.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_offset, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_rightOffset = value.toDouble();
        place();
    });
    connect(m_strip, &CorrelationOverlayStrip::selected, this, &CorrelationOverlay::setFocusMetric);
    if (chart)
        chart->installEventFilter(this);
    rebuild();
}

void CorrelationOverlay::setData(chart_core::CorrelationDisplayData data)
{
    m_data = std::move(data);
    // The new data must be in place first, because the focus is checked against it and may change.
    m_focus = chart_core::correlationFocusAfterUpdate(m_focus, m_data);
    rebuild();
}

void CorrelationOverlay::setFocusMetric(const QString &name)
{
    // A click passes a reference into the strip's own list, which rebuild replaces, so the name is
    // copied before that.
    m_focus = name;
    rebuild();
}

void CorrelationOverlay::setCardHovered(bool hovered)
{
    // Like the strip's fade, the move starts from the present offset, so a change of hover midway
    // turns round without a jump.
    m_offset.stop();
    m_offset.setStartValue(m_rightOffset);
    m_offset.setEndValue(chart_core::correlationOverlayRightOffset(hovered));
    m_offset.start();
}

void CorrelationOverlay::rebuild()
{
    const auto row = m_data.correlationMatrix.find(m_focus);
    // An empty focus, a focus without a matrix row and a row without entries all hide the overlay.
    const bool shown =
        !m_focus.isEmpty() && row != m_data.correlationMatrix.end() && !row->second.empty();
    setVisible(shown);
    if (!shown)
        return;
    const double windowWidth = window() ? window()->width() : width();
    m_strip->setContent(
        m_focus, row->second, m_data.variableColors, chart_core::correlationCardSize(windowWidth));
    // The order matters: setContent fixes the strip's size, the overlay takes that size, and
    // place() then uses the overlay's width.
    resize(m_strip->size());
    place();
}

void CorrelationOverlay::place()
{
    if (!parentWidget())
        return;
    // The offset is measured from the chart's right edge. With a chart 600 wide, an overlay 180
    // wide and an offset of 8, the left edge is at 412; at 48 it is at 372.
    move(static_cast<int>(parentWidget()->width() - m_rightOffset - width()),
         static_cast<int>(overlayTop));
}

bool CorrelationOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed. Passing it on to the base class lets the chart handle its resize
    // as usual.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        rebuild();
    return QWidget::eventFilter(watched, event);
}

} // namespace tavrolo::charts
