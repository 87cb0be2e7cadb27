/*
 * Paints a wrapping legend of chips, each an optional mark followed by its label. itemSizes
 * measures the chips for the base class, and paintEvent draws them into the boxes it gets from
 * placedBoxes. Both take font and mark width from chipFont and markWidth, so measured and painted
 * text agree.
 */
#include "screens/training/charts/chip_legend.h"

#include "ui_kit/charts/legend_glyph_painter.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tavrolo::training_charts {

namespace {

QFont chipFont(const LegendChip &chip)
{
    const auto &text = kit::ThemeService::current().app.text;
    return chip.axisText ? text.labelSmall.withSize(10).font() : text.labelSmall.font();
}

// The gap belongs to the mark, so a chip without one starts its label at the left edge of its box.
double markWidth(const LegendChip &chip, double gap)
{
    return chip.mark == ChipMark::None ? 0.0 : chip.markSize.width() + gap;
}

} // namespace

ChipLegend::ChipLegend(std::vector<LegendChip> chips, ChipLegendStyle style, QWidget *parent)
    : kit::FlowRowWidget(
        {.spacing = style.spacing, .runSpacing = style.runSpacing, .centredLines = style.centred},
        parent)
    , m_chips(std::move(chips))
    , m_markGap(style.gap)
{
    setObjectName(QStringLiteral("chipLegend"));
    // The height depends on the width, as a narrower legend wraps into more lines.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

std::vector<QSizeF> ChipLegend::itemSizes(double /*width*/) const
{
    std::vector<QSizeF> sizes;
    sizes.reserve(m_chips.size());
    for (const auto &chip : m_chips) {
        const QFontMetricsF metrics(chipFont(chip));
        const double textWidth = kit::tabularTextWidth(metrics, chip.label);
        const double height =
            std::max(metrics.height(), chip.mark == ChipMark::None ? 0.0 : chip.markSize.height());
        // Rounded up so that a fractional text width still fits: a 14 wide mark, a gap of 6 and
        // 31.2 of text give 52.
        sizes.emplace_back(std::ceil(markWidth(chip, m_markGap) + textWidth), height);
    }
    return sizes;
}

int ChipLegend::preferredWidth() const
{
    return std::max(width(), 240);
}

void ChipLegend::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto &scheme = kit::ThemeService::current().app.scheme;
    // The loop relies on one box per chip, in the order of m_chips.
    const auto boxes = placedBoxes(width());
    for (std::size_t i = 0; i < m_chips.size(); ++i) {
        const LegendChip &chip = m_chips[i];
        const QRectF box = boxes[i];
        if (chip.mark != ChipMark::None) {
            const QRectF mark(QPointF(box.left(), box.center().y() - chip.markSize.height() / 2),
                              chip.markSize);
            if (chip.mark == ChipMark::Circle) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(chip.color);
                painter.drawEllipse(mark);
            } else {
                // The glyph is painted from the origin, so the painter moves to the mark and is
                // restored before the label, which uses widget coordinates.
                painter.save();
                painter.translate(mark.topLeft());
                charts::LegendGlyphPainter(chip.glyph, chip.color).paint(painter, chip.markSize);
                painter.restore();
            }
        }
        const QFont font = chipFont(chip);
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(scheme.onSurfaceVariant);
        const double x = box.left() + markWidth(chip, m_markGap);
        // Centres the text height on the box: ascent 12 and descent 4 put the baseline 4 below the
        // middle.
        const double baseline = box.center().y() + (metrics.ascent() - metrics.descent()) / 2;
        kit::drawTabularText(painter, QPointF(x, baseline), chip.label);
    }
}

} // namespace tavrolo::training_charts
