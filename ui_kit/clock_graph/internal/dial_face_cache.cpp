/*
 * Renders a face once at device resolution and copies that image while the key stays the same. The
 * images sit in one process-wide list, the last used at the front; a new face beyond the limit
 * drops the one unused for longest.
 */
#include "ui_kit/clock_graph/internal/dial_face_cache.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <list>
#include <utility>

namespace tavrolo::clock_graph::internal {

namespace {

/// A few sizes at once: a dashboard may show several clocks.
constexpr std::size_t keptFaces = 4;

struct Face
{
    DialFaceKey key;
    QImage image;
};

std::list<Face> &faces()
{
    // Painting happens on the UI thread only.
    static std::list<Face> kept;
    return kept;
}

} // namespace

void drawCachedFace(QPainter &painter,
                    QSizeF canvas,
                    int variant,
                    QRgb color,
                    const std::function<void(QPainter &)> &paint)
{
    const QTransform &world = painter.worldTransform();
    // An image is kept for a single uniform scale, so unequal scaling is painted directly too.
    if (world.type() > QTransform::TxScale || world.m11() != world.m22() || !painter.device()
        || canvas.isEmpty()) {
        paint(painter);
        return;
    }
    const double ratio = painter.device()->devicePixelRatio();
    const double scale = ratio * world.m11();
    const QPointF origin = world.map(QPointF()) * ratio;
    // Splits the origin into a whole device pixel, where the image goes, and a fraction, which is
    // painted into it. At ratio 1.5 a logical x of 10.25 is 15.375: the image lands on pixel 15
    // with an offset of 0.375 and is not resampled.
    const QPointF devicePosition(std::floor(origin.x()), std::floor(origin.y()));
    const DialFaceKey key{canvas, scale, origin - devicePosition, variant, color};

    auto &kept = faces();
    auto found =
        std::find_if(kept.begin(), kept.end(), [&](const Face &face) { return face.key == key; });
    if (found == kept.end()) {
        QImage image(static_cast<int>(std::ceil(canvas.width() * scale + key.pixelOffset.x())),
                     static_cast<int>(std::ceil(canvas.height() * scale + key.pixelOffset.y())),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter facePainter(&image);
            facePainter.setRenderHints(painter.renderHints());
            facePainter.translate(key.pixelOffset);
            facePainter.scale(scale, scale);
            paint(facePainter);
        }
        // Set only after painting, since scale already includes the ratio and a painter on the
        // image would apply it again.
        image.setDevicePixelRatio(ratio);
        kept.push_front({key, std::move(image)});
        if (kept.size() > keptFaces)
            kept.pop_back();
        found = kept.begin();
    } else if (found != kept.begin()) {
        // Moves the list node itself; no image is copied.
        kept.splice(kept.begin(), kept, found);
        found = kept.begin();
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(devicePosition / ratio, found->image);
    painter.restore();
}

} // namespace tavrolo::clock_graph::internal
