/*
 * Hands each paint event to the stored function together with the widget's whole area and the
 * current theme.
 */
#include "ui_kit/gallery/gallery_canvas.h"

#include "ui_kit/kit/theme_service.h"

#include <QPainter>

namespace tavrolo::gallery {

GalleryCanvas::GalleryCanvas(int height, Paint paint, QWidget *parent)
    : QWidget(parent)
    , m_height(height)
    , m_paint(std::move(paint))
{
    setMinimumHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The service may be absent, and then no repaint is connected. Passing this as context ends
    // the connection with the canvas.
    if (const auto theme = kit::ThemeService::registered())
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] { update(); });
}

void GalleryCanvas::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_paint(painter, QRectF(rect()), kit::ThemeService::current());
}

} // namespace tavrolo::gallery
