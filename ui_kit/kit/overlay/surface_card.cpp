/*
 * Paints the body of cards and sheets and builds the small widgets used in them: labels, outlined
 * frames and the drag handle. SurfaceCard keeps its look and hands it to paintSurface on each
 * repaint, whereas frames are drawn by a style sheet and labels by their palette.
 */
#include "ui_kit/kit/overlay/surface_card.h"

#include "ui_kit/kit/theme_service.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace tavrolo::kit {

namespace {
class DragHandle final : public QWidget
{
public:
    DragHandle(QColor color, QWidget *parent)
        : QWidget(parent)
        , m_color(color)
    {
        setObjectName(QStringLiteral("sheet-handle"));
        setFixedHeight(4);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        // The row stretches while the bar stays 40 wide: a 100-wide row starts it at x 30.
        painter.drawRoundedRect(QRectF((width() - 40) / 2.0, 0, 40, 4), 2, 2);
    }

private:
    QColor m_color;
};
} // namespace

SurfaceCard::SurfaceCard(SurfaceLook look, QWidget *parent)
    : QWidget(parent)
    , m_look(std::move(look))
{
    setAttribute(Qt::WA_StyledBackground, false);
}

void paintSurface(QPainter &painter, const QRectF &box, const SurfaceLook &look)
{
    // The hint, pen and brush stay set on the caller's painter afterwards.
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(box, look.radius, look.radius);
    if (look.topCornersOnly) {
        // Square off the bottom corners.
        QPainterPath bottom;
        // Adds the lower half as a plain rectangle. Uniting the two paths leaves one outline, so
        // the border shows no seam where they meet.
        bottom.addRect(box.adjusted(0, box.height() / 2, 0, 0));
        path = path.united(bottom);
    }
    painter.setPen(look.border.alpha() > 0 ? QPen(look.border, 1.0) : QPen(Qt::NoPen));
    painter.setBrush(look.fill);
    painter.drawPath(path);
}

void SurfaceCard::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    // A 1-wide pen is centred on the path, so the half-pixel inset keeps the whole line inside the
    // widget and on one pixel row.
    paintSurface(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_look);
}

QColor raisedSurfaceColor()
{
    const auto &scheme = ThemeService::current().app.scheme;
    return scheme.brightness == Brightness::Dark ? scheme.surfaceContainerHigh : scheme.surface;
}

QLabel *
makeStyledLabel(const QString &text, const TextStyle &style, QWidget *parent, bool singleLine)
{
    auto *label = new QLabel(text, parent);
    // Keeps QLabel from reading markup in the text as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(!singleLine);
    label->setFont(style.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style.color);
    label->setPalette(palette);
    return label;
}

void outlineFrame(QFrame *frame, const QString &objectName, const QColor &border)
{
    frame->setObjectName(objectName);
    // The id selector keeps the rule off child widgets with other names, and HexArgb carries the
    // border's alpha into the style sheet.
    frame->setStyleSheet(QStringLiteral("#%1 { border: 1px solid %2; border-radius: 8px; }")
                             .arg(objectName, border.name(QColor::HexArgb)));
}

QFrame *makeOutlinedFrame(const QString &objectName, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    // The colour is read once here; a later theme change needs outlineFrame called again.
    outlineFrame(frame, objectName, ThemeService::current().kit.colors.border);
    return frame;
}

QWidget *makeDragHandle(const QColor &color, QWidget *parent)
{
    return new DragHandle(color, parent);
}

} // namespace tavrolo::kit
