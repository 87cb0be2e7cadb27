/*
 * Paints a tag's colour as a borderless, antialiased dot filling its fixed square; the text is
 * resolved once in the constructor, so another colour needs another widget.
 */
#include "screens/tags/ui/tag_color_container.h"

#include "screens/tags/ui/tag_writes.h"

#include <QPainter>

namespace tavrolo::tags_ui {

TagColorContainer::TagColorContainer(const QString &color, QWidget *parent)
    : QWidget(parent)
    , m_color(QColor::fromRgba(tagColorOrGrey(color)))
{
    setFixedSize(24, 24);
}

void TagColorContainer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(rect());
}

} // namespace tavrolo::tags_ui
