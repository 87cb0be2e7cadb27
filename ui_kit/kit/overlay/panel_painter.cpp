#include "ui_kit/kit/overlay/panel_painter.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <list>
#include <utility>

namespace tavrolo::kit {

namespace {

/// The picture of one look: a panel of (2 × inner + 1) pixels with `outer` pixels of shadow
/// room around it, at a pixel ratio.
struct PanelPicture
{
    PanelLook look;
    double pixelRatio = 1.0;
    int outer = 0;
    int inner = 0;
    QImage image;
};

/// How far the shadow reaches outside the box, and how far inside the box the corners, the
/// border and the shadow's rounded ends reach; beyond both every row and column repeats.
std::pair<int, int> pieceSizes(const PanelLook &look)
{
    const ShadowLook &shadow = look.shadow;
    const double offset = std::max(std::abs(shadow.offset.x()), std::abs(shadow.offset.y()));
    const int outer = static_cast<int>(std::ceil(shadowReach(shadow))) + 1;
    const int inner = static_cast<int>(std::ceil(look.radius + shadow.spread + shadow.blur + offset
                                                 + look.borderWidth))
                      + 2;
    return {outer, inner};
}

const PanelPicture &pictureFor(const PanelLook &look, double pixelRatio)
{
    // A handful of looks (active, inactive, moving, both themes) are in use at a time.
    static std::list<PanelPicture> pictures;
    const auto found = std::find_if(pictures.begin(), pictures.end(), [&](const PanelPicture &p) {
        return p.look == look && p.pixelRatio == pixelRatio;
    });
    if (found != pictures.end()) {
        pictures.splice(pictures.begin(), pictures, found);
        return pictures.front();
    }
    const auto [outer, inner] = pieceSizes(look);
    const int side = 2 * (outer + inner) + 1;
    QImage image(QSize(side, side) * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        paintPanelDirectly(painter, QRectF(outer, outer, 2 * inner + 1, 2 * inner + 1), look);
    }
    pictures.push_front({look, pixelRatio, outer, inner, std::move(image)});
    constexpr std::size_t kept = 8;
    if (pictures.size() > kept)
        pictures.pop_back();
    return pictures.front();
}

bool movedByWholePixels(const QPainter &painter)
{
    const QTransform &t = painter.worldTransform();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::round(t.dx())
           && t.dy() == std::round(t.dy());
}

} // namespace

void paintPanelDirectly(QPainter &painter, const QRectF &box, const PanelLook &look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintShadow(painter, box, look.radius, look.shadow);
    painter.setBrush(look.fill);
    painter.setPen(look.borderWidth > 0 ? QPen(look.border, look.borderWidth) : QPen(Qt::NoPen));
    const double inset = look.borderWidth / 2.0;
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), look.radius, look.radius);
    painter.restore();
}

void paintPanel(QPainter &painter, const QRect &box, const PanelLook &look)
{
    const auto [outer, inner] = pieceSizes(look);
    const double pixelRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (!movedByWholePixels(painter) || box.width() < 2 * inner + 1 || box.height() < 2 * inner + 1
        || pixelRatio != std::round(pixelRatio)) {
        paintPanelDirectly(painter, QRectF(box), look);
        return;
    }
    const PanelPicture &picture = pictureFor(look, pixelRatio);
    const QImage &image = picture.image;
    const int corner = outer + inner;
    const int far = corner + 1; // where the picture's far corners start
    const auto source = [pixelRatio](int x, int y, int w, int h) {
        return QRectF(x * pixelRatio, y * pixelRatio, w * pixelRatio, h * pixelRatio);
    };
    const int left = box.left() - outer;
    const int top = box.top() - outer;
    const int right = box.right() + 1 + outer - corner;
    const int bottom = box.bottom() + 1 + outer - corner;
    const int across = box.width() - 2 * inner;
    const int down = box.height() - 2 * inner;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Corners as they are.
    painter.drawImage(QRectF(left, top, corner, corner), image, source(0, 0, corner, corner));
    painter.drawImage(QRectF(right, top, corner, corner), image, source(far, 0, corner, corner));
    painter.drawImage(QRectF(left, bottom, corner, corner), image, source(0, far, corner, corner));
    painter.drawImage(
        QRectF(right, bottom, corner, corner), image, source(far, far, corner, corner));
    // Edges: one column or row of the picture stretched along them.
    painter.drawImage(
        QRectF(left + corner, top, across, corner), image, source(corner, 0, 1, corner));
    painter.drawImage(
        QRectF(left + corner, bottom, across, corner), image, source(corner, far, 1, corner));
    painter.drawImage(
        QRectF(left, top + corner, corner, down), image, source(0, corner, corner, 1));
    painter.drawImage(
        QRectF(right, top + corner, corner, down), image, source(far, corner, corner, 1));
    // The middle is the fill alone.
    const QPoint middle = QPoint(corner, corner) * pixelRatio;
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(QRect(left + corner, top + corner, across, down),
                     QColor::fromRgba(image.pixel(middle)));
    painter.restore();
}

} // namespace tavrolo::kit
