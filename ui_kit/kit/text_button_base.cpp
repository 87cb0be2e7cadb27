/*
 * Holds the behaviour the text-bearing buttons share: a subclass supplies a TextButtonLook through
 * buildLook, and this class turns it into size hints, a tooltip and pixels. syncLook stores the
 * look and drops the cached label measurements. The size hints and paintEvent then read m_look and
 * measuredLabel, which measures again only after a new look or a new text. contentWidth serves
 * both hints and painting, so the space asked for matches the space drawn in.
 */
#include "ui_kit/kit/text_button_base.h"

#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/internal/color_ops.h"
#include "ui_kit/kit/text_block.h"
#include "ui_kit/kit/theme_service.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tavrolo::kit {

namespace {
constexpr double iconLabelGap = 8.0;
} // namespace

TextButtonBase::TextButtonBase(Content content, QWidget *parent)
    : KitButtonBase(std::move(content.onPressed), parent)
    , m_icon(content.icon)
    , m_tooltip(std::move(content.tooltip))
{
    setText(content.label);
    // An icon-only button is named by its tooltip text, even at form factors where the look does
    // not show the tooltip.
    setAccessibleName(content.label.isEmpty() ? m_tooltip : content.label);
}

TextStyle TextButtonBase::labelStyle(const ThemeTokens &tokens,
                                     const TavroloButtonMetrics &metrics,
                                     QColor color)
{
    // Size, weight and colour are replaced; a line height in the theme style stays a multiple, so
    // 1.5 gives 21 px at font size 14.
    return tokens.app.text.labelSmall.withSize(metrics.fontSize).withWeight(600).withColor(color);
}

void TextButtonBase::syncLook()
{
    m_look = buildLook(tokens(), formFactor());
    // measuredLabel compares only the text, so a change of font or size in the look would go
    // unnoticed without this reset.
    m_measured.reset();
    setFixedHeight(static_cast<int>(std::ceil(m_look.metrics.height)));
    // Maximum treats the size hint as the upper limit but lets a layout squeeze the button down to
    // its minimum hint; Expanding also takes spare width.
    setSizePolicy(m_look.fillsWidth ? QSizePolicy::Expanding : QSizePolicy::Maximum,
                  QSizePolicy::Fixed);
    setToolTip(m_look.showTooltip ? m_tooltip : QString());
}

TextButtonBase::MeasuredLabel &TextButtonBase::measuredLabel() const
{
    const QString shown = text();
    // The reference returned stays valid until the text or the look changes. A fresh entry has no
    // laidOut block, so the next paint with room for a label builds one.
    if (!m_measured || m_measured->text != shown) {
        m_measured = MeasuredLabel{
            .text = shown,
            .naturalWidth = shown.isEmpty() ? 0.0 : TextBlock(shown, m_look.label).naturalWidth(),
            .ellipsisWidth = TextBlock(QStringLiteral("…"), m_look.label).naturalWidth(),
            .layoutWidth = -1.0,
            .laidOut = nullptr};
    }
    return *m_measured;
}

double TextButtonBase::naturalLabelWidth() const
{
    return measuredLabel().naturalWidth;
}

double TextButtonBase::contentWidth(double labelWidth) const
{
    const double iconWidth = m_icon.isNull() ? 0.0 : m_look.metrics.iconSize;
    // The gap counts only between two visible parts: a 16 px icon and a 40 px label take 64, the
    // icon alone 16, the label alone 40.
    const double gap = !m_icon.isNull() && labelWidth > 0.0 ? iconLabelGap : 0.0;
    return iconWidth + gap + labelWidth;
}

QSize TextButtonBase::sizeHint() const
{
    const double width =
        m_look.padding.left() + contentWidth(naturalLabelWidth()) + m_look.padding.right();
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(m_look.metrics.height))};
}

QSize TextButtonBase::minimumSizeHint() const
{
    // The label may shrink to its ellipsis.
    const double ellipsis = text().isEmpty() ? 0.0 : measuredLabel().ellipsisWidth;
    const double width = m_look.padding.left() + contentWidth(ellipsis) + m_look.padding.right();
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(m_look.metrics.height))};
}

void TextButtonBase::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    // A stroke is centred on its path, so the path moves in by half the border width; a 1 px
    // border then lies wholly inside the widget.
    const double inset = m_look.borderWidth / 2.0;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath shape;
    shape.addRoundedRect(box, m_look.radius, m_look.radius);
    painter.fillPath(shape, m_look.fill);
    // A press outweighs any hover progress: an overlay of alpha 0.10 is painted at 0.16 while the
    // button is down.
    const double reaction = isDown() ? 1.6 : hoverProgress();
    if (reaction > 0.0) {
        painter.fillPath(
            shape,
            internal::withOpacity(m_look.hoverOverlay, m_look.hoverOverlay.alphaF() * reaction));
    }
    if (m_look.borderWidth > 0.0)
        painter.strokePath(shape, QPen(m_look.border, m_look.borderWidth));
    // A ring only for focus reached from the keyboard, as the platform style does.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange))
        painter.strokePath(shape, QPen(tokens().kit.colors.ring, 1.5));

    // At width 100 with padding 12 on each side and a 16 px icon, 76 is available and 52 is left
    // for the label. A 40 px label makes the content 64 wide, starting at 18, with the text at 42.
    // An 80 px label is cut to 52, and the content starts at the padding, 12.
    const double available = width() - m_look.padding.left() - m_look.padding.right();
    const double iconRoom = m_icon.isNull() ? 0.0 : m_look.metrics.iconSize + iconLabelGap;
    const double labelRoom = std::max(0.0, available - iconRoom);
    const double labelWidth = std::min(naturalLabelWidth(), labelRoom);
    const double start =
        std::max(m_look.padding.left(), (width() - contentWidth(labelWidth)) / 2.0);
    const double iconSize = m_look.metrics.iconSize;
    paintIcon(painter,
              m_icon,
              QRectF(start, (height() - iconSize) / 2.0, iconSize, iconSize),
              iconSize,
              m_look.foreground);
    if (labelWidth <= 0.0)
        return;
    MeasuredLabel &measured = measuredLabel();
    if (!measured.laidOut || measured.layoutWidth != labelWidth) {
        measured.laidOut =
            std::make_unique<TextBlock>(text(), m_look.label, TextBlock::Options{1, Qt::AlignLeft});
        // The extra pixel keeps rounding from eliding a label that just fits. layoutWidth stores
        // the width without it, so the comparison on the next paint matches.
        measured.laidOut->layout(labelWidth + 1.0);
        measured.layoutWidth = labelWidth;
    }
    const TextBlock &label = *measured.laidOut;
    const double labelLeft = start + iconRoom;
    label.paint(painter, QPointF(labelLeft, (height() - label.size().height()) / 2.0));
}

} // namespace tavrolo::kit
