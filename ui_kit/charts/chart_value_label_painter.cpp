/*
 * Paints the dots and value labels of a line's spots. The texts are laid out once at construction
 * and stored by spot index, with an empty entry for an unlabelled spot. Measuring and painting
 * receive only a spot, so both first look up its index and then read the dot and the label at that
 * index. Dots, labels and spots must therefore stay parallel, also when a copy with moved spots is
 * made.
 */
#include "ui_kit/charts/chart_value_label_painter.h"

#include "ui_kit/charts/internal/qcolor_of.h"
#include "ui_kit/kit/kit_fonts.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tavrolo::charts {

using internal::qColorOf;

namespace {

using chart_core::ArgbColor;
using chart_core::ChartSpot;

constexpr double labelCornerRadius = 4.0;
constexpr double ringStroke = 1.5;

QFont labelFont(bool large)
{
    // The emphasised dots get the larger and bolder font.
    return large ? kit::monoFont(11, 700) : kit::monoFont(10, 600);
}

} // namespace

ChartValueLabelDotPainter::ChartValueLabelDotPainter(chart_core::ChartValueLabelDots dots,
                                                     std::vector<ChartSpot> spots)
    : m_dots(std::move(dots))
    , m_spots(std::move(spots))
{
    m_labels.reserve(m_dots.dots.size());
    for (const auto &dot : m_dots.dots) {
        // An unlabelled dot still takes a slot, because skipping it would shift the labels of the
        // spots after it.
        if (!dot.text) {
            m_labels.emplace_back();
            continue;
        }
        Label label{.text = QStaticText(*dot.text), .font = labelFont(dot.emphasised)};
        // Plain text stops Qt from reading a value that contains markup characters as rich text.
        label.text.setTextFormat(Qt::PlainText);
        // Preparing with the label's own font makes text.size() measure in that font, and paint
        // sets the same font so that the layout can be reused.
        label.text.prepare(QTransform(), label.font);
        m_labels.emplace_back(std::move(label));
    }
}

chart_core::ChartValueLabelPainterFactory ChartValueLabelDotPainter::factory()
{
    return [](chart_core::ChartValueLabelDots dots, std::vector<ChartSpot> spots) {
        return std::make_shared<const ChartValueLabelDotPainter>(std::move(dots), std::move(spots));
    };
}

std::shared_ptr<const chart_core::ChartDotPainter>
ChartValueLabelDotPainter::withSpots(std::vector<chart_core::ChartSpot> movedSpots) const
{
    // The copy takes over the finished labels and replaces just the spots. The moved spots must
    // keep the order and number of the old ones, since labels are found by index.
    auto moved = std::make_shared<ChartValueLabelDotPainter>(*this);
    moved->m_spots = std::move(movedSpots);
    return moved;
}

int ChartValueLabelDotPainter::indexOf(const ChartSpot &spot) const
{
    // Binary search by x, which relies on the spots being in x order, then a walk through spots
    // sharing that x until one is fully equal. With x values 1, 2, 2, 3, looking for the second
    // spot at 2 starts at index 1 and moves on to 2.
    auto found = std::ranges::lower_bound(m_spots, spot.x, {}, &ChartSpot::x);
    while (found != m_spots.end() && found->x == spot.x && !(*found == spot))
        ++found;
    // A spot that is not in the list gets the index where the search stopped, cut to the last
    // label. The clamp needs at least one label, which is why size and paint return early when
    // there are none.
    const auto index = std::clamp<std::ptrdiff_t>(
        found - m_spots.begin(), 0, static_cast<std::ptrdiff_t>(m_labels.size()) - 1);
    return static_cast<int>(index);
}

QSizeF ChartValueLabelDotPainter::size(const ChartSpot &spot) const
{
    if (m_labels.empty())
        return {};
    const int index = indexOf(spot);
    const auto &label = m_labels[static_cast<std::size_t>(index)];
    if (!label)
        return {2 * chart_core::valueLabelUnlabelledRadius,
                2 * chart_core::valueLabelUnlabelledRadius};
    // The size depends on the emphasis as well as the text, so it must come from the same index as
    // the label.
    return chart_core::valueLabelDotSize(label->text.size(),
                                         m_dots.dots[static_cast<std::size_t>(index)].emphasised);
}

void ChartValueLabelDotPainter::paint(QPainter &painter,
                                      QPointF center,
                                      const ChartSpot &spot,
                                      ArgbColor seriesColor) const
{
    if (m_labels.empty())
        return;
    const int index = indexOf(spot);
    const auto &dot = m_dots.dots[static_cast<std::size_t>(index)];
    const auto &label = m_labels[static_cast<std::size_t>(index)];
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(qColorOf(seriesColor));
    // Without a text the small dot is all there is to draw. This branch leaves early and so has to
    // restore the painter itself.
    if (!label) {
        const double radius = chart_core::valueLabelUnlabelledRadius;
        painter.drawEllipse(center, radius, radius);
        painter.restore();
        return;
    }
    const double radius = chart_core::valueLabelDotRadius(dot.emphasised);
    // Emphasis draws the dot even where showDot is off.
    if (dot.showDot || dot.emphasised)
        painter.drawEllipse(center, radius, radius);
    if (dot.emphasised) {
        // The ring is an outline, so the brush is cleared here; the pen and brush are set again
        // for the box below.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(qColorOf(seriesColor), ringStroke));
        const double ring = chart_core::valueLabelRingRadius;
        painter.drawEllipse(center, ring, ring);
    }
    // The clip lets the box placement take the visible area into account. Without clipping there
    // is no bound to pass, and clipBoundingRect would be meaningless.
    const std::optional<QRectF> clip =
        painter.hasClipping() ? std::optional(painter.clipBoundingRect()) : std::nullopt;
    const QRectF box = chart_core::valueLabelBox(center, label->text.size(), dot.emphasised, clip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(qColorOf(m_dots.backgroundColor));
    painter.drawRoundedRect(box, labelCornerRadius, labelCornerRadius);
    painter.setFont(label->font);
    painter.setPen(qColorOf(m_dots.textColor));
    // drawStaticText takes the top left corner of the text, so the offset is the box's padding: 3
    // at the left and 1.5 at the top.
    painter.drawStaticText(box.topLeft() + QPointF(3.0, 1.5), label->text);
    painter.restore();
}

} // namespace tavrolo::charts
