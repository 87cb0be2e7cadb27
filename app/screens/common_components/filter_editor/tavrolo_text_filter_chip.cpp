/*
 * Draws a two-state text chip and reports clicks without changing its own state. A pure function
 * maps theme and selection to colours, font weight and elevation, and painting asks it anew each
 * time, so a theme change needs only a repaint. A click passes the wished state to the callback;
 * the chip changes once setSelected() is called with it.
 */
#include "screens/common_components/filter_editor/tavrolo_text_filter_chip.h"

#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/overlay/surface_shadow.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace tavrolo::filter_editor {

namespace {

constexpr int fontSize = 10;
constexpr double textChipPaddingX = 10.0;
constexpr double textChipHeight = 26.0;
constexpr double textChipRadius = 8.0;
// Room for the raised shadow around the chip.
constexpr double shadowMargin = 3.0;

} // namespace

TextFilterChipLook textFilterChipLook(bool dark, bool selected)
{
    // Selected in the dark theme and unselected in the light theme both give a white fill with
    // black text; the two other combinations give black with white text.
    const bool whiteFill = dark == selected;
    TextFilterChipLook look;
    look.background = whiteFill ? QColor(Qt::white) : QColor(Qt::black);
    look.text = whiteFill ? QColor(Qt::black) : QColor(Qt::white);
    look.shadow = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    look.shadow.setAlphaF(0.3f);
    look.weight = selected ? 700 : 400;
    look.elevation = selected ? 4.0 : 0.0;
    return look;
}

TavroloTextFilterChip::TavroloTextFilterChip(QString label,
                                             bool selected,
                                             std::function<void(bool)> onSelected,
                                             QWidget *parent)
    : QWidget(parent)
    , m_label(std::move(label))
    , m_selected(selected)
    , m_onSelected(std::move(onSelected))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TavroloTextFilterChip::setSelected(bool selected)
{
    // An owner may pass the current state repeatedly; only a real change causes a repaint. The
    // callback is not called from here, so setting the state in response to a click cannot loop.
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize TavroloTextFilterChip::sizeHint() const
{
    // Sized for the bold label so the chip keeps its width when selected.
    const QFontMetricsF metrics(kit::monoFont(fontSize, 700));
    // Weight 700 must match the selected weight in textFilterChipLook. Rounding up keeps a
    // fractional label width from being cut: an advance of 41.3 gives 41.3 + 20 + 6 = 67.3, hence
    // 68, and the height is 26 + 6 = 32.
    return {int(std::ceil(metrics.horizontalAdvance(m_label) + 2 * textChipPaddingX
                          + 2 * shadowMargin)),
            int(textChipHeight + 2 * shadowMargin)};
}

void TavroloTextFilterChip::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TextFilterChipLook look = textFilterChipLook(
        kit::ThemeService::current().brightness() == kit::Brightness::Dark, m_selected);
    const QRectF box =
        QRectF(rect()).adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
    // The shadow goes first so that the fill covers its inner part. An elevation of 4 gives a blur
    // of 4 and a downward offset of 1; an unselected chip has elevation 0 and skips this.
    if (look.elevation > 0.0)
        kit::paintShadow(painter,
                         box,
                         textChipRadius,
                         {.color = look.shadow,
                          .blur = look.elevation,
                          .offset = QPointF(0.0, look.elevation / 4.0)});
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.background);
    painter.drawRoundedRect(box, textChipRadius, textChipRadius);
    painter.setFont(kit::monoFont(fontSize, look.weight));
    painter.setPen(look.text);
    painter.drawText(box, Qt::AlignCenter, m_label);
}

void TavroloTextFilterChip::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
        && m_onSelected)
        m_onSelected(!m_selected);
}

} // namespace tavrolo::filter_editor
