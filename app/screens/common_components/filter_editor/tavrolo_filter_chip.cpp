/*
 * Lays out, paints and handles clicks for a chip that shows one filter. The geometry comes from a
 * pure function fed with the measured text, and the size hint, the painting and the hit test all
 * go through layout(), so the icons and their click zones stay together. The presence of the edit
 * callback decides whether room for a pencil is reserved, whether it is drawn and whether it
 * reacts. Hover progress from the base class drives the border and the shadow.
 */
#include "screens/common_components/filter_editor/tavrolo_filter_chip.h"

#include "screens/common_components/filter_editor/filter_chip_text.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit_core/domain_color_mapping.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace tavrolo::filter_editor {

namespace {

constexpr double chipPadding = 10.0;
constexpr double chipIconBox = 16.0;
constexpr double chipIconSize = 10.0;
constexpr double chipMinHeight = 26.0;

kit::TextStyle chipTextStyle()
{
    return kit::ThemeService::current().app.text.labelSmall;
}

} // namespace

// Places text, optional edit box and remove box from left to right, each centred vertically. A
// text of 100 x 14 with edit gives height max(26, 22) = 26, text from x 10 to 110, edit from 114
// to 130, remove from 130 to 146 and a total width of 152; without edit, remove moves to 114 and
// the width is 136.
FilterChipLayout filterChipLayout(QSizeF textSize, bool hasEdit)
{
    const double height = std::max(chipMinHeight, textSize.height() + 8.0);
    const double iconTop = (height - chipIconBox) / 2.0;
    FilterChipLayout layout;
    layout.text = QRectF(
        chipPadding, (height - textSize.height()) / 2.0, textSize.width(), textSize.height());
    double x = layout.text.right() + 4.0;
    if (hasEdit) {
        layout.edit = QRectF(x, iconTop, chipIconBox, chipIconBox);
        x += chipIconBox;
    }
    layout.remove = QRectF(x, iconTop, chipIconBox, chipIconBox);
    layout.size = QSizeF(layout.remove.right() + chipPadding - 4.0, height);
    return layout;
}

// The text is built from m_filter, not from the parameter, which has been moved from by then; this
// relies on m_filter being declared before m_text.
TavroloFilterChip::TavroloFilterChip(widget_spec::TavroloFilter filter,
                                     std::function<void()> onRemove,
                                     std::function<void()> onEdit,
                                     QWidget *parent)
    : AnimatedChip(parent)
    , m_filter(std::move(filter))
    , m_text(filterChipText(m_filter))
    , m_onRemove(std::move(onRemove))
    , m_onEdit(std::move(onEdit))
{
    setCursor(Qt::PointingHandCursor);
    setToolTip(m_text);
}

FilterChipLayout TavroloFilterChip::layout() const
{
    const QFontMetricsF metrics(chipTextStyle().font());
    return filterChipLayout(QSizeF(metrics.horizontalAdvance(m_text), metrics.height()),
                            bool(m_onEdit));
}

QSize TavroloFilterChip::sizeHint() const
{
    // toSize() rounds to the nearest integer and may round down, so one extra pixel keeps the
    // fractional layout from being cut off.
    return layout().size.toSize() + QSize(1, 1);
}

void TavroloFilterChip::paintChip(QPainter &painter, const QRectF &rect)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const FilterChipLayout parts = layout();
    const double hover = hoverProgress();
    QColor border = tokens.app.scheme.secondary;
    QColor hoverBorder = tokens.app.scheme.primary;
    hoverBorder.setAlphaF(0.8f);
    // Blends each channel linearly, alpha included: hover 0 gives the resting border, hover 1 the
    // primary colour at 80 % opacity. The pen width grows along with it from 0.4 to 1.0, so it is
    // 0.7 at half hover.
    const auto mix = [hover](const QColor &a, const QColor &b) {
        return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * hover),
                                float(a.greenF() + (b.greenF() - a.greenF()) * hover),
                                float(a.blueF() + (b.blueF() - a.blueF()) * hover),
                                float(a.alphaF() + (b.alphaF() - a.alphaF()) * hover));
    };
    const QRectF box = rect.adjusted(1.0, 1.0, -1.0, -1.0);
    if (hover > 0.0) {
        QColor shadow = tokens.app.scheme.primary;
        shadow.setAlphaF(float(0.2 * hover));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadow);
        painter.drawRoundedRect(box.translated(0.0, 2.0), 20.0, 20.0);
    }
    painter.setBrush(tokens.app.scheme.surface);
    painter.setPen(QPen(mix(border, hoverBorder), 0.4 + 0.6 * hover));
    painter.drawRoundedRect(
        box, std::min(20.0, box.height() / 2.0), std::min(20.0, box.height() / 2.0));

    const kit::TextStyle style = chipTextStyle();
    painter.setFont(style.font());
    painter.setPen(
        QColor::fromRgba(kit_core::getColorForVariable(m_filter.metric, tokens.brightness()).argb));
    painter.drawText(parts.text, Qt::AlignVCenter | Qt::AlignLeft, m_text);
    const QColor iconColor = tokens.app.scheme.onSurfaceVariant;
    if (m_onEdit)
        kit::paintIcon(painter, kit::icons::pencil, parts.edit, chipIconSize, iconColor);
    kit::paintIcon(painter, kit::icons::close, parts.remove, chipIconSize, iconColor);
}

void TavroloFilterChip::mouseReleaseEvent(QMouseEvent *event)
{
    const FilterChipLayout parts = layout();
    const QPointF at = event->position();
    // Both click zones reach 2 px beyond their boxes and so overlap where the boxes touch. Remove
    // is tested first and wins there: with edit at 114 to 130 and remove at 130 to 146, a click at
    // x 129 removes.
    if (parts.remove.adjusted(-2, -2, 2, 2).contains(at)) {
        animateRemoval(m_onRemove);
    } else if (m_onEdit && parts.edit.adjusted(-2, -2, 2, 2).contains(at)) {
        m_onEdit();
    } else {
        AnimatedChip::mouseReleaseEvent(event);
    }
}

} // namespace tavrolo::filter_editor
