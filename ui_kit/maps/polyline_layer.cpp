#include "ui_kit/maps/polyline_layer.h"

#include "ui_kit/maps/polyline_raster.h"

#include <QPainter>
#include <QPainterPath>

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <unordered_map>

namespace tavrolo::maps {

namespace {

constexpr double gridCellPixels = 64.0;
constexpr double frameMargin = 256.0;
/// Longer changed stretches are drawn with the whole picture.
constexpr std::size_t maxEditedPoints = 2048;

/// World pixels of the integer zoom to screen pixels of the camera.
QTransform worldToScreen(const MapCamera &camera, QSizeF view, int zoom)
{
    const double scale = std::exp2(camera.zoom - zoom);
    const QPointF centre = toWorldPixel(camera.center, camera.zoom);
    QTransform transform;
    transform.translate(view.width() / 2 - centre.x(), view.height() / 2 - centre.y());
    transform.scale(scale, scale);
    return transform;
}

bool isFinite(QPointF point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

/// The points in world pixels of the zoom, leaving out those without a place (a NaN latitude):
/// QPainter strokes a line through one as stray shapes or not at all.
std::vector<QPointF> worldPoints(std::span<const GeoPoint> points, int zoom)
{
    std::vector<QPointF> world;
    world.reserve(points.size());
    for (const GeoPoint &point : points) {
        const QPointF at = toWorldPixel(point, zoom);
        if (isFinite(at))
            world.push_back(at);
    }
    return world;
}

QPolygonF screenPolygon(const std::vector<QPointF> &world, const QTransform &transform)
{
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(world.size()));
    for (const QPointF &point : world)
        polygon.append(transform.map(point));
    return polygon;
}

/// Strokes through the raster where it draws the width, else through the painter.
void strokeLine(QPainter &painter,
                PolylineRaster *raster,
                const QPolygonF &polygon,
                const QColor &color,
                double width)
{
    if (raster && raster->draws(width)) {
        raster->stroke(polygon, width, color);
        return;
    }
    if (raster)
        raster->flush(); // what is queued lies below
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    // QPainter draws a polyline of no length not at all: a line that stays put is its point.
    const bool staysPut =
        std::ranges::all_of(polygon, [&](QPointF point) { return point == polygon.front(); });
    if (staysPut)
        painter.drawPoint(polygon.front());
    else
        painter.drawPolyline(polygon);
}

/// Points first..last of the line on the screen, simplified in the integer zoom's world.
QPolygonF stretchPolygon(const MapPolyline &line,
                         std::size_t first,
                         std::size_t last,
                         int zoom,
                         const QTransform &transform,
                         bool simplify)
{
    const std::vector<QPointF> world =
        worldPoints(std::span(line.points).subspan(first, last - first + 1), zoom);
    if (!simplify)
        return screenPolygon(world, transform);
    std::vector<QPointF> kept;
    for (const int index : simplifiedIndices(world, PolylineLayer::simplifyTolerance))
        kept.push_back(world[static_cast<std::size_t>(index)]);
    return screenPolygon(kept, transform);
}

/// A transparent image in memory the system hands out zeroed page by page as it is first
/// touched (transparent premultiplied pixels are zero bytes). A frame is megabytes: a new image
/// filled at once faulted in every page of it inside the map's first paint, most of them never
/// drawn on.
QImage transparentImage(QSize pixels, qreal ratio)
{
    const qsizetype bytesPerLine = qsizetype{pixels.width()} * 4;
    const std::size_t length = static_cast<std::size_t>(bytesPerLine) * pixels.height();
    void *memory =
        length > 0
            ? ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
            : MAP_FAILED;
    if (memory == MAP_FAILED) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        return image;
    }

    struct Mapping
    {
        void *memory;
        std::size_t length;
    };

    QImage image(
        static_cast<uchar *>(memory),
        pixels.width(),
        pixels.height(),
        bytesPerLine,
        QImage::Format_ARGB32_Premultiplied,
        [](void *mapping) {
            const auto *mapped = static_cast<Mapping *>(mapping);
            ::munmap(mapped->memory, mapped->length);
            delete mapped;
        },
        new Mapping{memory, length});
    image.setDevicePixelRatio(ratio);
    return image;
}

std::size_t pointCount(const std::vector<MapPolyline> &polylines)
{
    std::size_t count = 0;
    for (const MapPolyline &line : polylines)
        count += line.points.size();
    return count;
}

std::size_t shapeKey(const MapPolyline &line)
{
    std::size_t key = line.points.size();
    if (!line.points.empty())
        key = qHash(line.points.front(), qHash(line.points.back(), key));
    return key;
}

/// For each line after, a line before of the same points; none when one has no such line.
std::optional<std::vector<std::size_t>> sameLinesIn(const std::vector<MapPolyline> &before,
                                                    const std::vector<MapPolyline> &after)
{
    std::unordered_multimap<std::size_t, std::size_t> byShape;
    for (std::size_t i = 0; i < before.size(); ++i)
        byShape.emplace(shapeKey(before[i]), i);
    std::vector<std::size_t> sources;
    sources.reserve(after.size());
    for (const MapPolyline &line : after) {
        const auto [from, to] = byShape.equal_range(shapeKey(line));
        const auto found = std::find_if(from, to, [&](const auto &entry) {
            return before[entry.second].points == line.points;
        });
        if (found == to)
            return std::nullopt;
        sources.push_back(found->second);
    }
    return sources;
}

} // namespace

std::shared_ptr<const PolylineLayer::Projection>
PolylineLayer::picked(const Projection &projection, const std::vector<std::size_t> &sources)
{
    auto made = std::make_shared<Projection>();
    made->grid = std::make_unique<SegmentGrid>(gridCellPixels);
    made->lines.reserve(sources.size());
    for (const std::size_t source : sources) {
        made->lines.push_back(projection.lines[source]);
        made->grid->addLine(made->lines.back());
    }
    return made;
}

int PolylineLayer::integerZoom(double zoom)
{
    return std::clamp(static_cast<int>(std::floor(zoom)), 0, 30);
}

std::shared_ptr<const PolylineLayer::Projection>
PolylineLayer::project(const std::vector<MapPolyline> &polylines, int zoom)
{
    auto projection = std::make_shared<Projection>();
    projection->grid = std::make_unique<SegmentGrid>(gridCellPixels);
    projection->lines.reserve(polylines.size());
    for (const MapPolyline &line : polylines) {
        const std::vector<QPointF> world = worldPoints(line.points, zoom);
        std::vector<QPointF> simplified;
        for (const int index : simplifiedIndices(world, simplifyTolerance))
            simplified.push_back(world[static_cast<std::size_t>(index)]);
        projection->grid->addLine(simplified);
        projection->lines.push_back(std::move(simplified));
    }
    return projection;
}

void PolylineLayer::setPolylines(std::vector<MapPolyline> polylines)
{
    const std::optional<LineStretch> changed = changedStretch(m_polylines, polylines);
    const bool insideEdited = changed && m_edited && changed->line == m_edited->line
                              && changed->first > m_edited->first && changed->last < m_edited->last;
    if (!insideEdited) {
        // A new stretch, or another change: the kept images no longer hold the rest.
        m_editFrame.reset();
        m_edited.reset();
        if (changed && changed->last - changed->first < maxEditedPoints
            && drawsSeamless(polylines[changed->line]))
            m_edited = redrawnStretch(*changed, polylines[changed->line].points.size());
    }
    // A hover restyles the lines (their projections hold the points alone) and adds a halo of
    // the hovered line's points: such lines are drawn at once from the kept projections.
    const bool samePoints =
        std::ranges::equal(m_polylines, polylines, {}, &MapPolyline::points, &MapPolyline::points);
    if (!samePoints) {
        const auto sources = sameLinesIn(m_polylines, polylines);
        std::map<int, std::shared_ptr<const Projection>> kept;
        if (sources) {
            for (const auto &[zoom, projection] : m_projections)
                kept.emplace(zoom, picked(*projection, *sources));
        }
        m_projections = std::move(kept);
        m_awaited.clear();
        ++m_revision;
    }
    m_polylines = std::move(polylines);
    m_frameCamera.reset();
}

std::optional<int> PolylineLayer::zoomToProjectAway(const MapCamera &camera) const
{
    // A dragged stretch is drawn anew at once.
    if (m_edited)
        return std::nullopt;
    const int zoom = integerZoom(camera.zoom);
    if (m_projections.contains(zoom) || m_awaited.contains(zoom)
        || pointCount(m_polylines) <= projectAwayPoints)
        return std::nullopt;
    return zoom;
}

void PolylineLayer::awaitProjection(int zoom)
{
    m_awaited.insert(zoom);
}

bool PolylineLayer::addProjection(std::uint64_t revision,
                                  int zoom,
                                  std::shared_ptr<const Projection> made)
{
    if (revision != m_revision || !made)
        return false;
    m_awaited.erase(zoom);
    m_projections.insert_or_assign(zoom, std::move(made));
    m_frameCamera.reset();
    return true;
}

const PolylineLayer::Projection &PolylineLayer::projectionFor(int zoom) const
{
    auto found = m_projections.find(zoom);
    if (found == m_projections.end())
        found = m_projections.emplace(zoom, project(m_polylines, zoom)).first;
    return *found->second;
}

std::pair<const PolylineLayer::Projection *, int> PolylineLayer::drawnProjection(int zoom) const
{
    if (!m_awaited.contains(zoom))
        return {&projectionFor(zoom), zoom};
    const Projection *nearest = nullptr;
    int nearestZoom = zoom;
    for (const auto &[kept, projection] : m_projections) {
        if (!nearest || std::abs(kept - zoom) < std::abs(nearestZoom - zoom)) {
            nearest = projection.get();
            nearestZoom = kept;
        }
    }
    return {nearest, nearestZoom};
}

void PolylineLayer::paint(QPainter &painter, const MapCamera &camera, QSizeF view) const
{
    if (m_polylines.empty())
        return;
    if (m_edited) {
        paintEdited(painter, camera, view);
        return;
    }
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Once the map has moved, the kept image reaches frameMargin beyond every edge, so a pan
    // within it only moves it. Until then it covers the view alone: the first paint, with the
    // rest of a page's, draws a fifth of the pixels.
    if (m_frameCamera && !m_framesWithMargin && !(*m_frameCamera == camera))
        m_framesWithMargin = true;
    const double margin = m_framesWithMargin ? frameMargin : 0.0;
    const QSizeF framed = view + QSizeF(2 * margin, 2 * margin);
    const QPointF centre = toWorldPixel(camera.center, camera.zoom);
    QPointF shift;
    const bool reusable = m_frameCamera && m_frameCamera->zoom == camera.zoom
                          && m_frame.size() == (framed * ratio).toSize();
    if (reusable)
        shift = toWorldPixel(m_frameCamera->center, camera.zoom) - centre;
    if (!reusable || std::abs(shift.x()) > margin || std::abs(shift.y()) > margin) {
        // Nothing to draw while the only projection is awaited.
        if (!drawnProjection(integerZoom(camera.zoom)).first)
            return;
        // The frame's memory is kept: a new image of megabytes faults in every page again.
        const QSize pixels = (framed * ratio).toSize();
        if (m_frame.size() != pixels) {
            m_frame = transparentImage(pixels, ratio);
        } else {
            m_frame.setDevicePixelRatio(ratio);
            m_frame.fill(Qt::transparent);
        }
        QPainter framePainter(&m_frame);
        // Drawn from a stand-in projection, the frame is drawn again once the own one is in.
        m_frameCamera.reset();
        if (render(framePainter, camera, framed))
            m_frameCamera = camera;
        shift = {};
    }
    painter.drawImage(QPointF(-margin, -margin) + shift, m_frame);
}

void PolylineLayer::paintEdited(QPainter &painter, const MapCamera &camera, QSizeF view) const
{
    const LineStretch &edited = *m_edited;
    const MapPolyline &line = m_polylines[edited.line];
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels = (view * ratio).toSize();
    const int zoom = integerZoom(camera.zoom);
    const QTransform transform = worldToScreen(camera, view, zoom);
    if (!m_editFrame || m_editFrame->camera != camera || m_editFrame->pixels != pixels) {
        EditFrame frame{camera, pixels, transparentImage(pixels, ratio), {}};
        {
            QPainter below(&frame.below);
            renderLines(below, camera, view, 0, edited.line);
            below.setRenderHint(QPainter::Antialiasing);
            PolylineRaster *raster = rasterFor(below);
            const std::size_t last = line.points.size() - 1;
            if (edited.first > 0)
                strokeLine(below,
                           raster,
                           stretchPolygon(line, 0, edited.first, zoom, transform, true),
                           line.color,
                           line.width);
            if (edited.last < last)
                strokeLine(below,
                           raster,
                           stretchPolygon(line, edited.last, last, zoom, transform, true),
                           line.color,
                           line.width);
            if (raster)
                raster->flush();
        }
        if (edited.line + 1 < m_polylines.size()) {
            frame.above = transparentImage(pixels, ratio);
            QPainter above(&frame.above);
            renderLines(above, camera, view, edited.line + 1, m_polylines.size());
        }
        m_editFrame = std::move(frame);
    }
    painter.drawImage(QPointF(0, 0), m_editFrame->below);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    PolylineRaster *raster = rasterFor(painter);
    strokeLine(painter,
               raster,
               stretchPolygon(line, edited.first, edited.last, zoom, transform, false),
               line.color,
               line.width);
    if (raster)
        raster->flush();
    painter.restore();
    if (!m_editFrame->above.isNull())
        painter.drawImage(QPointF(0, 0), m_editFrame->above);
}

PolylineRaster *PolylineLayer::rasterFor(const QPainter &painter) const
{
    if (!m_raster)
        m_raster = std::make_unique<PolylineRaster>();
    return m_raster->attach(painter) ? m_raster.get() : nullptr;
}

bool PolylineLayer::render(QPainter &painter, const MapCamera &camera, QSizeF view) const
{
    return renderLines(painter, camera, view, 0, m_polylines.size());
}

bool PolylineLayer::renderLines(
    QPainter &painter, const MapCamera &camera, QSizeF view, std::size_t from, std::size_t to) const
{
    if (from >= to)
        return true;
    const int zoom = integerZoom(camera.zoom);
    const auto [drawn, drawnZoom] = drawnProjection(zoom);
    if (!drawn)
        return false;
    const Projection &projection = *drawn;
    const QTransform transform = worldToScreen(camera, view, drawnZoom);
    const QRectF visible = QRectF(QPointF(0, 0), view).adjusted(-32, -32, 32, 32);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    PolylineRaster *raster = rasterFor(painter);
    for (std::size_t i = from; i < to; ++i) {
        const MapPolyline &line = m_polylines[i];
        const QPolygonF polygon = screenPolygon(projection.lines[i], transform);
        if (polygon.isEmpty() || !polygon.boundingRect().adjusted(-1, -1, 1, 1).intersects(visible))
            continue;
        if (line.borderWidth > 0)
            strokeLine(
                painter, raster, polygon, line.borderColor, line.width + 2 * line.borderWidth);
        strokeLine(painter, raster, polygon, line.color, line.width);
    }
    if (raster)
        raster->flush();
    painter.restore();
    return drawnZoom == zoom;
}

std::vector<int> PolylineLayer::hitTest(const MapCamera &camera, QSizeF view, QPointF screen) const
{
    // What is hit is what is drawn.
    const auto [projection, zoom] = drawnProjection(integerZoom(camera.zoom));
    if (!projection)
        return {};
    // Hit radii are in screen pixels: test in the integer zoom's world scaled to the screen.
    const double scale = std::exp2(camera.zoom - zoom);
    const QPointF world = worldToScreen(camera, view, zoom).inverted().map(screen);
    std::vector<HitLine> scaled;
    scaled.reserve(m_polylines.size());
    for (std::size_t i = 0; i < m_polylines.size(); ++i) {
        const MapPolyline &line = m_polylines[i];
        scaled.push_back(
            {projection->lines[i], (line.width / 2 + line.borderWidth + hitSlop) / scale});
    }
    return hitLines(scaled, *projection->grid, world);
}

QVariantList PolylineLayer::hitValues(const MapCamera &camera, QSizeF view, QPointF screen) const
{
    QVariantList values;
    for (const int index : hitTest(camera, view, screen)) {
        const QVariant &value = m_polylines[static_cast<std::size_t>(index)].hitValue;
        if (value.isValid())
            values.append(value);
    }
    return values;
}

} // namespace tavrolo::maps
