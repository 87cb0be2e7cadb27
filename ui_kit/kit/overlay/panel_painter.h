#pragma once

#include "ui_kit/kit/overlay/surface_shadow.h"

#include <QColor>
#include <QRect>

class QPainter;

namespace tavrolo::kit {

/// An opaque panel with rounded corners, a border and a shadow.
struct PanelLook
{
    ShadowLook shadow;
    QColor fill;
    QColor border;
    double borderWidth = 1.0;
    double radius = 0.0;

    bool operator==(const PanelLook &) const = default;
};

/// Paints the panel directly: the shadow, then the fill with its border drawn inside the box.
void paintPanelDirectly(QPainter &painter, const QRectF &box, const PanelLook &look);

/// Paints the same panel from nine pieces of one small picture made once per look and pixel
/// ratio: the corners as they are, the edges stretched, the middle filled. A window-sized panel
/// then costs a few image copies instead of rasterising its outline and shadow rings each frame.
/// Falls back to painting directly when the painter is not merely moved by whole pixels or the
/// box is too small to cut.
void paintPanel(QPainter &painter, const QRect &box, const PanelLook &look);

} // namespace tavrolo::kit
