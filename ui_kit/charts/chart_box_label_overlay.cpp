/*
 * Paints a list of short texts, each centred on its own filled, rounded box, on a see-through
 * widget that ignores the mouse. The owner supplies finished positions through setLabels;
 * measuring and painting share one font, so a box measured beforehand is the box that gets drawn.
 */
#include "ui_kit/charts/chart_box_label_overlay.h"

#include "ui_kit/kit/kit_fonts.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tavrolo::charts {
namespace {

QFont labelFont()
{
    // The 12 passed here does not last: the next line sets the size that counts.
    QFont font = kit::interFont(12, QFont::Bold);
    font.setPointSizeF(ChartBoxLabelOverlay::fontPointSize);
    return font;
}

} // namespace

ChartBoxLabelOverlay::ChartBoxLabelOverlay(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void ChartBoxLabelOverlay::setLabels(std::vector<ChartBoxLabel> labels)
{
    // An equal list costs no repaint, so the owner may call this on every layout pass.
    if (labels == m_labels)
        return;
    m_labels = std::move(labels);
    update();
}

QRectF ChartBoxLabelOverlay::boxOf(const ChartBoxLabel &label)
{
    const QFontMetricsF metrics(labelFont());
    // Padding counts on both sides: a text 30 wide gets a box 38 wide.
    return {label.topLeft,
            QSizeF(metrics.horizontalAdvance(label.text) + 2 * paddingX,
                   metrics.height() + 2 * paddingY)};
}

void ChartBoxLabelOverlay::paintEvent(QPaintEvent *)
{
    if (m_labels.empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(labelFont());
    for (const auto &label : m_labels) {
        const QRectF box = boxOf(label);
        // The pen is switched off for each box, since the label before left it white and would
        // give this box an outline.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(label.fill.argb));
        painter.drawRoundedRect(box, cornerRadius, cornerRadius);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, label.text);
    }
}

} // namespace tavrolo::charts
