/*
 * Provides small painted widgets and label helpers for the route screens, with fonts and colours
 * drawn from the current theme or passed in by the caller. Labels are coloured through their
 * palette, while the box and the chip paint themselves. A click on the chip only reports the
 * wanted state; its look changes when the owner calls setSelected().
 */
#include "screens/routes/ui/route_ui_parts.h"

#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tavrolo::routes {

namespace {

constexpr int chipHeight = 32;
constexpr int chipPadding = 12;
constexpr int checkSize = 14;
constexpr int checkGap = 6;

} // namespace

QLabel *
styledLabel(const QString &text, const kit::TextStyle &style, double opacity, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(style.font());
    setLabelColor(label, kit::withOpacityScaled(style.color, opacity));
    return label;
}

QLabel *headingLabel(const QString &text, QWidget *parent)
{
    auto *label = styledLabel(text, kit::ThemeService::current().app.text.titleSmall, 1.0, parent);
    QFont font = label->font();
    // Absolute spacing adds 0.5 pixels between letters whatever the font size.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    label->setFont(font);
    return label;
}

void setLabelColor(QLabel *label, const QColor &color)
{
    // Editing a copy of the label's own palette leaves its other colour roles as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

RoundedBox::RoundedBox(double radius, QWidget *parent)
    : QWidget(parent)
    , m_radius(radius)
{}

void RoundedBox::setColors(const QColor &fill, const QColor &border)
{
    m_fill = fill;
    m_border = border;
    update();
}

void RoundedBox::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A fully transparent border turns the pen off. Both colours start transparent, so nothing is
    // visible before setColors().
    painter.setPen(m_border.alpha() == 0 ? QPen(Qt::NoPen) : QPen(m_border, 1.0));
    painter.setBrush(m_fill);
    // A 1-pixel pen is centred on its path. Insetting by half a pixel keeps the stroke inside the
    // widget and on whole pixels: at width 100 the path runs from 0.5 to 99.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
}

ToggleChip::ToggleChip(const QString &label,
                       bool selected,
                       std::function<void(bool)> onToggled,
                       QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_selected(selected)
    , m_onToggled(std::move(onToggled))
{
    setCursor(Qt::PointingHandCursor);
    // The font must be set before the size, because sizeHint() measures the label with it.
    setFont(kit::ThemeService::current().app.text.labelLarge.font());
    setFixedSize(sizeHint());
    setAccessibleName(label);
}

void ToggleChip::setSelected(bool selected)
{
    // The callback is not called from here, so an owner can use this method inside its onToggled
    // handler without a loop.
    if (m_selected == selected)
        return;
    m_selected = selected;
    setFixedSize(sizeHint());
    update();
}

void ToggleChip::toggle()
{
    if (m_onToggled)
        m_onToggled(!m_selected);
}

QSize ToggleChip::sizeHint() const
{
    const int text = QFontMetrics(font()).horizontalAdvance(m_label);
    // The check mark widens the chip by 14 + 6 = 20. A 50-pixel label gives 24 + 50 = 74 when off
    // and 94 when on, which is why setSelected() fixes the size again.
    const int check = m_selected ? checkSize + checkGap : 0;
    return {chipPadding * 2 + check + text, chipHeight};
}

void ToggleChip::paintEvent(QPaintEvent * /*event*/)
{
    const auto &theme = kit::ThemeService::current().app;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(m_selected ? Qt::transparent : theme.scheme.outlineVariant, 1.0));
    painter.setBrush(m_selected ? theme.scheme.secondaryContainer : QColor(Qt::transparent));
    painter.drawRoundedRect(box, 8, 8);
    const QColor ink = m_selected ? theme.scheme.onSecondaryContainer : theme.scheme.onSurface;
    // Left edge of the next item: the label starts at 12, or at 32 after a check mark.
    double x = chipPadding;
    if (m_selected) {
        painter.setFont(kit::iconFont(checkSize));
        painter.setPen(ink);
        painter.drawText(
            QRectF(x, 0, checkSize, height()), Qt::AlignCenter, kit::icons::check.text());
        x += checkSize + checkGap;
    }
    // The check mark was drawn in the icon font, so the label's own font has to be restored.
    painter.setFont(font());
    painter.setPen(ink);
    painter.drawText(
        QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, m_label);
}

void ToggleChip::mouseReleaseEvent(QMouseEvent *event)
{
    // Acts on release inside the chip, so dragging off before letting go leaves the state
    // unreported.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        toggle();
    QWidget::mouseReleaseEvent(event);
}

} // namespace tavrolo::routes
