/*
 * Stores, hit-tests and paints disc markers. Markers that rest are drawn into a cached image,
 * while the one moved last, m_loose, is drawn over it on each paint. Changes to resting markers
 * raise m_revision, which is part of the cache key, so the next paint redraws the image. Hit
 * testing follows the same stacking order as painting, and the two must stay in step.
 */
#include "ui_kit/maps/painted_markers.h"

#include <QPainter>

#include <cmath>
#include <vector>

namespace tavrolo::maps {

std::optional<int> topmostPaintedMarkerAt(std::span<const PaintedMarkerHit> markers, QPointF at)
{
    // Searched from the back because later entries are drawn over earlier ones. A point exactly on
    // the radius counts as a hit.
    for (auto it = markers.rbegin(); it != markers.rend(); ++it) {
        const QPointF offset = at - it->center;
        if (std::hypot(offset.x(), offset.y()) <= it->radius)
            return it->id;
    }
    return std::nullopt;
}

void PaintedMarkerLayer::add(int id,
                             const PaintedMarkerLook &look,
                             const GeoPoint &point,
                             bool draggable)
{
    // An id already present is overwritten with the new look, point and draggable flag.
    m_entries[id] = Entry{look, point, draggable};
    ++m_revision;
}

bool PaintedMarkerLayer::isDraggable(int id) const
{
    const auto found = m_entries.find(id);
    return found != m_entries.end() && found->second.draggable;
}

std::optional<GeoPoint> PaintedMarkerLayer::position(int id) const
{
    const auto found = m_entries.find(id);
    if (found == m_entries.end())
        return std::nullopt;
    return found->second.point;
}

void PaintedMarkerLayer::setPosition(int id, const GeoPoint &point)
{
    const auto found = m_entries.find(id);
    if (found == m_entries.end() || found->second.point == point)
        return;
    found->second.point = point;
    // The first move takes the marker out of the cached image; later moves leave it as it is.
    if (m_loose != id) {
        // The marker that was loose before is no longer skipped, so the next redraw of the cache
        // puts it back in the image.
        m_loose = id;
        ++m_revision;
    }
}

void PaintedMarkerLayer::setLook(int id, const PaintedMarkerLook &look)
{
    const auto found = m_entries.find(id);
    if (found == m_entries.end() || found->second.look == look)
        return;
    found->second.look = look;
    // A loose marker is painted afresh each time, so its new look shows without redrawing the
    // cache.
    if (m_loose != id)
        ++m_revision;
}

void PaintedMarkerLayer::clear()
{
    m_entries.clear();
    m_loose.reset();
    ++m_revision;
}

std::optional<int>
PaintedMarkerLayer::markerAt(const MapCamera &camera, QSizeF view, QPointF at) const
{
    std::vector<PaintedMarkerHit> hits;
    // The map iterates by ascending id, as paint does. With markers 1, 2, 3 and 1 loose, the order
    // is 2, 3, 1, so 1 wins where they overlap.
    for (const auto &[id, entry] : m_entries) {
        if (id == m_loose)
            continue;
        hits.push_back({id, geoToScreen(camera, view, entry.point), entry.look.diameter / 2.0});
    }
    // The moved marker is drawn last, so it is on top.
    if (m_loose && m_entries.contains(*m_loose)) {
        const Entry &entry = m_entries.at(*m_loose);
        hits.push_back(
            {*m_loose, geoToScreen(camera, view, entry.point), entry.look.diameter / 2.0});
    }
    return topmostPaintedMarkerAt(hits, at);
}

const QImage &PaintedMarkerLayer::disc(const PaintedMarkerLook &look, double pixelRatio)
{
    // The label is left out of the key, so markers that differ only in their text share one disc.
    const auto key = std::tuple(
        look.diameter, look.fill.rgba(), look.border.rgba(), look.borderWidth, pixelRatio);
    auto found = m_discs.find(key);
    if (found != m_discs.end())
        return found->second;
    // The image is sized in device pixels: a diameter of 24 at a ratio of 2 gives 48 x 48, still
    // drawn in units of 24.
    QImage image(QSize(look.diameter, look.diameter) * pixelRatio,
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(look.borderWidth > 0 ? QPen(look.border, look.borderWidth) : QPen(Qt::NoPen));
    painter.setBrush(look.fill);
    // The pen is centred on the outline, so half its width would fall outside. A border of 2 on a
    // diameter of 24 insets by 1 and leaves an ellipse 22 wide.
    const double inset = look.borderWidth / 2.0;
    painter.drawEllipse(QRectF(inset, inset, look.diameter - 2 * inset, look.diameter - 2 * inset));
    // Inserting into a std::map does not move its elements, so references returned earlier stay
    // valid.
    return m_discs.emplace(key, std::move(image)).first->second;
}

void PaintedMarkerLayer::drawMarker(QPainter &painter,
                                    const Entry &entry,
                                    QPointF center,
                                    double pixelRatio)
{
    const double radius = entry.look.diameter / 2.0;
    const QRectF box(
        center.x() - radius, center.y() - radius, entry.look.diameter, entry.look.diameter);
    painter.drawImage(box.topLeft(), disc(entry.look, pixelRatio));
    if (!entry.look.label.isEmpty()) {
        if (painter.font() != entry.look.labelFont)
            painter.setFont(entry.look.labelFont);
        painter.setPen(entry.look.labelColor);
        painter.drawText(box, Qt::AlignCenter, entry.look.label);
    }
}

void PaintedMarkerLayer::paint(QPainter &painter, const MapCamera &camera, QSize view)
{
    if (m_entries.empty())
        return;
    const double pixelRatio = painter.device()->devicePixelRatioF();
    const QSizeF viewSize(view);
    const QRectF shown(QPointF(0, 0), viewSize);
    const auto visibleCenter = [&](const Entry &entry) -> std::optional<QPointF> {
        const QPointF center = geoToScreen(camera, viewSize, entry.point);
        const double radius = entry.look.diameter / 2.0;
        // The view is widened by the radius, so a marker whose centre is just outside still shows
        // its visible part.
        if (!shown.adjusted(-radius, -radius, radius, radius).contains(center))
            return std::nullopt;
        return center;
    };
    const CacheKey key{camera, view, pixelRatio, m_revision, m_loose};
    // On the first paint m_cacheKey is empty and differs from any key, so the image is built.
    if (m_cacheKey != key) {
        m_cache = QImage(view * pixelRatio, QImage::Format_ARGB32_Premultiplied);
        m_cache.setDevicePixelRatio(pixelRatio);
        m_cache.fill(Qt::transparent);
        QPainter cachePainter(&m_cache);
        for (const auto &[id, entry] : m_entries) {
            // With no loose marker the optional is empty and equals no id, so nothing is skipped.
            if (id == m_loose)
                continue;
            if (const auto center = visibleCenter(entry))
                drawMarker(cachePainter, entry, *center, pixelRatio);
        }
        m_cacheKey = key;
    }
    painter.drawImage(QPointF(0, 0), m_cache);
    if (m_loose && m_entries.contains(*m_loose)) {
        const Entry &entry = m_entries.at(*m_loose);
        if (const auto center = visibleCenter(entry)) {
            // drawMarker changes the pen and font, so the caller's painter is put back as it was.
            painter.save();
            drawMarker(painter, entry, *center, pixelRatio);
            painter.restore();
        }
    }
}

} // namespace tavrolo::maps
