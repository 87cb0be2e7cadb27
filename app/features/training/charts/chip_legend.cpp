/*
 * Lays out and paints a wrapping legend of marks and labels. Chip sizes are measured from the
 * fonts, and one function turns them into boxes. The height calculation and the painting both go
 * through these two steps, so the reported height fits what is drawn at that width. Sizes and
 * boxes are worked out anew on each call, with the theme current at that moment.
 */
#include "features/training/charts/chip_legend.h"

#include "tavrolo_ui_library/charts/legend_glyph_painter.h"
#include "tavrolo_ui_library/kit/flow_positions.h"
#include "tavrolo_ui_library/kit/painting.h"
#include "tavrolo_ui_library/kit/theme_service.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tavrolo::training_charts {

namespace {

// Measuring and painting must both take the font from here, or labels would no longer fit their
// boxes.
QFont chipFont(const LegendChip &chip)
{
    const auto &text = kit::ThemeService::current().app.text;
    return chip.axisText ? text.labelSmall.withSize(10).font() : text.labelSmall.font();
}

// The gap belongs to the mark, so a chip without one starts its label at the left edge. The
// default mark and gap take 14 + 6 = 20.
double markWidth(const LegendChip &chip, double gap)
{
    return chip.mark == ChipMark::None ? 0.0 : chip.markSize.width() + gap;
}

} // namespace

std::vector<QRectF>
chipLegendBoxes(const std::vector<QSizeF> &sizes, double width, const ChipLegendStyle &style)
{
    const auto corners = kit::flowPositions(sizes, width, style.spacing, style.runSpacing);
    std::vector<QRectF> boxes;
    boxes.reserve(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        boxes.emplace_back(corners[i], sizes[i]);
    }
    if (!style.centred) {
        return boxes;
    }
    // A line is the run of boxes that share a top.
    std::size_t start = 0;
    while (start < boxes.size()) {
        std::size_t end = start;
        // The exact comparison relies on flowPositions giving the boxes of one line the very same
        // top.
        while (end + 1 < boxes.size() && boxes[end + 1].top() == boxes[start].top()) {
            ++end;
        }
        // A line ending at 200 in a width of 240 moves right by 20. One wider than the legend
        // would get a negative shift, so it stays at the left edge instead. The shift is fixed
        // before the loop, which moves the box it is measured from.
        const double shift = std::max(0.0, (width - boxes[end].right()) / 2.0);
        for (std::size_t i = start; i <= end; ++i) {
            boxes[i].translate(shift, 0);
        }
        start = end + 1;
    }
    return boxes;
}

ChipLegend::ChipLegend(std::vector<LegendChip> chips, ChipLegendStyle style, QWidget *parent)
    : QWidget(parent)
    , m_chips(std::move(chips))
    , m_style(style)
{
    setObjectName(QStringLiteral("chipLegend"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Wrapping makes the height depend on the width, and Qt layouts only ask for heightForWidth
    // when the policy says so.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

std::vector<QSizeF> ChipLegend::chipSizes() const
{
    std::vector<QSizeF> sizes;
    sizes.reserve(m_chips.size());
    for (const auto &chip : m_chips) {
        const QFontMetricsF metrics(chipFont(chip));
        const double textWidth = kit::tabularTextWidth(metrics, chip.label);
        const double height =
            std::max(metrics.height(), chip.mark == ChipMark::None ? 0.0 : chip.markSize.height());
        // Rounding up keeps the end of a label inside its box: 20 for the mark and 31.2 of text
        // give 52.
        sizes.emplace_back(std::ceil(markWidth(chip, m_style.gap) + textWidth), height);
    }
    return sizes;
}

int ChipLegend::heightForWidth(int width) const
{
    const auto boxes = chipLegendBoxes(chipSizes(), width, m_style);
    double bottom = 0.0;
    for (const auto &box : boxes) {
        bottom = std::max(bottom, box.bottom());
    }
    return static_cast<int>(std::ceil(bottom));
}

QSize ChipLegend::sizeHint() const
{
    // A widget narrower than 240 is measured as if it were 240 wide, so the hint doesn't ask for
    // the height of a tightly wrapped legend.
    const int width = std::max(this->width(), 240);
    return {width, heightForWidth(width)};
}

void ChipLegend::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto &scheme = kit::ThemeService::current().app.scheme;
    const auto boxes = chipLegendBoxes(chipSizes(), width(), m_style);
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
                painter.save();
                // The glyph is given only a size, so the painter's origin moves to the mark's
                // corner. The restore undoes this before the label is drawn in widget coordinates.
                painter.translate(mark.topLeft());
                charts::LegendGlyphPainter(chip.glyph, chip.color).paint(painter, chip.markSize);
                painter.restore();
            }
        }
        const QFont font = chipFont(chip);
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(scheme.onSurfaceVariant);
        const double x = box.left() + markWidth(chip, m_style.gap);
        // Centres the text's full height on the box: with ascent 12, descent 4 and a centre at 8,
        // the baseline is at 12 and the text spans 0 to 16.
        const double baseline = box.center().y() + (metrics.ascent() - metrics.descent()) / 2;
        kit::drawTabularText(painter, QPointF(x, baseline), chip.label);
    }
}

} // namespace tavrolo::training_charts
