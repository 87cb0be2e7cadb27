/*
 * Paints plain filled shapes at a fixed size: an ellipse for ColorDot and a rounded rectangle for
 * ColorBox. Both paint events go through paintFilled, which sets up the painter and hands the
 * widget's whole rect to the given drawing function. ColorBox is local to this code, so callers
 * get it from makeColorBox as a plain QWidget.
 */
#include "ui_kit/kit/color_dot.h"

#include <QPainter>

namespace tavrolo::kit {

namespace {

// Fills the shape `draw` makes of the widget's rect, antialiased and without an outline.
template<typename Draw>
void paintFilled(QWidget *widget, const QColor &color, Draw draw)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    draw(painter, QRectF(widget->rect()));
}

class ColorBox final : public QWidget
{
public:
    ColorBox(const QColor &color, QSize size, double radius, QWidget *parent)
        : QWidget(parent)
        , m_color(color)
        , m_radius(radius)
    {
        // Fixed, so that a layout cannot stretch the box; the corner radius would not scale along
        // with it.
        setFixedSize(size);
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        paintFilled(this, m_color, [this](QPainter &painter, const QRectF &box) {
            painter.drawRoundedRect(box, m_radius, m_radius);
        });
    }

private:
    QColor m_color;
    double m_radius;
};

} // namespace

ColorDot::ColorDot(const QColor &color, int diameter, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
{
    setFixedSize(diameter, diameter);
}

void ColorDot::paintEvent(QPaintEvent * /*event*/)
{
    paintFilled(
        this, m_color, [](QPainter &painter, const QRectF &box) { painter.drawEllipse(box); });
}

QWidget *makeColorBox(const QColor &color, QSize size, double radius, QWidget *parent)
{
    return new ColorBox(color, size, radius, parent);
}

} // namespace tavrolo::kit
