/*
 * Keeps a camera over a tiled map and draws tiles, lines, painted markers and the attribution for
 * it, while widget markers are child widgets moved along. Camera changes go through setCamera(),
 * which syncs the tiles with the view, places the widget markers, asks for a repaint and then
 * emits cameraChanged. Tiles arrive through onTileReady() and are kept in m_tiles, where a null
 * image stands for a request still open. Nothing is requested until the map has been visible with
 * a size, which m_ready records.
 */
#include "ui_kit/maps/tile_map_widget.h"

#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace tavrolo::maps {

TileMapWidget::TileMapWidget(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    // Qt no longer clears the widget before painting, so paintEvent() has to fill the whole area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(500);
    connect(&m_longPress, &QTimer::timeout, this, &TileMapWidget::onLongPress);
}

TileMapWidget::~TileMapWidget()
{
    // Open requests can still be cancelled here: the provider is a child, and children are deleted
    // later, in the base class destructor.
    dropTiles();
}

// No other method writes m_camera, so the limits hold for panning, wheel zoom and fitting alike.
// cameraChanged follows even if the camera is the same as before, so a slot that calls setCamera()
// needs its own condition to stop.
void TileMapWidget::setCamera(const MapCamera &camera)
{
    m_camera = camera.atZoom(camera.zoom);
    m_camera.center.latitude = clampLatitude(m_camera.center.latitude);
    cameraMoved();
}

void TileMapWidget::moveTo(const GeoPoint &center, double zoom)
{
    MapCamera moved = m_camera;
    moved.center = center;
    moved.zoom = zoom;
    setCamera(moved);
}

void TileMapWidget::zoomBy(double step)
{
    setCamera(m_camera.zoomedBy(step));
}

void TileMapWidget::fitBounds(const GeoBounds &bounds, const FitOptions &options)
{
    if (width() <= 0 || height() <= 0)
        return;
    setCamera(maps::fitBounds(m_camera, bounds, viewSize(), options));
}

QPointF TileMapWidget::geoToScreen(const GeoPoint &point) const
{
    return maps::geoToScreen(m_camera, viewSize(), point);
}

GeoPoint TileMapWidget::screenToGeo(QPointF screen) const
{
    return maps::screenToGeo(m_camera, viewSize(), screen);
}

// Only tiles with a null image are cancelled, as the others have been answered. The view stays
// without tiles until syncTiles() runs again.
void TileMapWidget::dropTiles()
{
    if (m_provider) {
        for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it) {
            if (it.value().isNull())
                m_provider->cancel(it.key());
        }
    }
    m_tiles.clear();
}

void TileMapWidget::setTileProvider(TileProvider *provider)
{
    // The old provider must get its cancels before it is deleted. The new one is connected before
    // syncTiles(), because a request may be answered within the call. A null provider leaves the
    // map without tiles.
    dropTiles();
    delete m_provider.data();
    m_provider = provider;
    if (provider) {
        provider->setParent(this);
        connect(provider, &TileProvider::tileReady, this, &TileMapWidget::onTileReady);
    }
    syncTiles();
}

void TileMapWidget::setColorMatrix(std::optional<ColorMatrix> matrix)
{
    if (m_colorMatrix == matrix)
        return;
    // The images in m_tiles already have the old matrix applied, so they can't be recoloured in
    // place. The new one is stored before syncTiles(), since onTileReady() may run inside it and
    // reads m_colorMatrix.
    m_colorMatrix = matrix;
    // Drawn tiles are asked for again, mostly from the provider's memory.
    dropTiles();
    syncTiles();
    update();
}

void TileMapWidget::setBackgroundColor(const QColor &color)
{
    m_background = color;
    update();
}

void TileMapWidget::setPolylines(std::vector<MapPolyline> polylines)
{
    m_lines.setPolylines(std::move(polylines));
    update();
}

// Called from paintEvent(). A finished projection calls update(), so the next paint can draw with
// it. The revision is taken together with the lines, which lets the layer turn down a result for
// lines replaced meanwhile.
void TileMapWidget::projectLinesAway()
{
    const std::optional<int> zoom = m_lines.zoomToProjectAway(m_camera);
    if (!zoom)
        return;
    auto pool = runtime::ServiceRegistry::instance().tryFind<runtime::WorkerPool>();
    if (!pool || !pool->isRunning())
        return; // projected where they are drawn
    m_lines.awaitProjection(*zoom);
    runtime::fireAndForget(
        projectOnPool(
            QPointer(this), std::move(pool), m_lines.polylines(), *zoom, m_lines.revision()),
        QStringLiteral("map lines"));
}

// Static, with its arguments by value, because the coroutine can outlive both the call and the
// map. The values live in the coroutine itself; a reference to the map's lines could dangle after
// the first suspension. After the wait the map is reached only through the QPointer, which is null
// once it is gone.
QCoro::Task<void> TileMapWidget::projectOnPool(QPointer<TileMapWidget> map,
                                               std::shared_ptr<runtime::WorkerPool> pool,
                                               std::vector<MapPolyline> lines,
                                               int zoom,
                                               std::uint64_t revision)
{
    auto work = [lines = std::move(lines), zoom] { return PolylineLayer::project(lines, zoom); };
    std::shared_ptr<const PolylineLayer::Projection> made = co_await pool->run(std::move(work));
    // The map may be closed by now, or hold other lines.
    if (map && map->m_lines.addProjection(revision, zoom, std::move(made)))
        map->update();
}

QVariantList TileMapWidget::hitTest(QPointF screen) const
{
    return m_lines.hitValues(m_camera, viewSize(), screen);
}

int TileMapWidget::addMarker(QWidget *marker, const GeoPoint &point, MarkerOptions options)
{
    // Widget and painted markers draw from one counter, so an id belongs to one marker of either
    // kind. clearMarkers() doesn't reset it, so an old id isn't handed out again.
    const int id = m_nextMarkerId++;
    marker->setParent(this);
    marker->installEventFilter(this);
    // setParent() hides a widget even if it was visible before, so it has to be shown again.
    marker->show();
    m_markerIdOf.insert(marker, id);
    Marker &added = m_markers[id] = Marker{marker, point, options};
    // Only this marker: placing all of them each time makes adding many quadratic.
    placeMarker(added);
    return id;
}

int TileMapWidget::addPaintedMarker(const PaintedMarkerLook &look,
                                    const GeoPoint &point,
                                    MarkerOptions options)
{
    const int id = m_nextMarkerId++;
    m_paintedMarkers.add(id, look, point, options.draggable);
    update();
    return id;
}

void TileMapWidget::setPaintedMarkerLook(int id, const PaintedMarkerLook &look)
{
    m_paintedMarkers.setLook(id, look);
    update();
}

void TileMapWidget::setMarkerPosition(int id, const GeoPoint &point)
{
    // Painted markers need a repaint of the map, whereas a widget marker is just moved. An unknown
    // id is ignored.
    if (m_paintedMarkers.contains(id)) {
        m_paintedMarkers.setPosition(id, point);
        update();
        return;
    }
    const auto found = m_markers.find(id);
    if (found == m_markers.end())
        return;
    found->second.point = point;
    placeMarker(found->second);
}

void TileMapWidget::clearMarkers()
{
    // A widget destroyed elsewhere has left a null QPointer, and deleting null does nothing.
    for (auto &[id, marker] : m_markers)
        delete marker.widget.data();
    m_markers.clear();
    m_markerIdOf.clear();
    m_paintedMarkers.clear();
    m_draggedMarker.reset();
    update();
}

void TileMapWidget::setAttribution(const QString &text)
{
    m_attribution = text;
    update();
}

// The tiles come in the hash's order, which is unspecified.
std::vector<TileId> TileMapWidget::wantedTiles() const
{
    return {m_tiles.keyBegin(), m_tiles.keyEnd()};
}

void TileMapWidget::cameraMoved()
{
    // Tiles and markers are brought up to date before the signal, so slots see the map in its new
    // state.
    syncTiles();
    placeMarkers();
    update();
    emit cameraChanged(m_camera);
}

// Makes the keys of m_tiles match the visible tiles: those out of view go, new ones are requested,
// and tiles in both sets keep their image or their open request.
void TileMapWidget::syncTiles()
{
    if (!m_provider || !m_ready)
        return;
    std::vector<TileId> wanted;
    for (const VisibleTile &tile : visibleTiles(m_camera, viewSize()))
        wanted.push_back(tile.id);
    // Tiles that left the view are dropped; requests still in flight are aborted.
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        if (std::find(wanted.begin(), wanted.end(), it.key()) == wanted.end()) {
            if (it.value().isNull())
                m_provider->cancel(it.key());
            it = m_tiles.erase(it);
        } else {
            ++it;
        }
    }
    for (const TileId &tile : wanted) {
        if (m_tiles.contains(tile))
            continue;
        // Inserted before the request, because onTileReady() ignores tiles without an entry. The
        // other way round, an answer given within request() would be lost and the tile would stay
        // awaited.
        m_tiles.insert(tile, QImage());
        // May answer at once from memory.
        m_provider->request(tile);
    }
}

void TileMapWidget::onTileReady(const TileId &tile, const QImage &image)
{
    const auto found = m_tiles.find(tile);
    // A late answer for a tile that has left the view is dropped; storing it would bring the entry
    // back.
    if (found == m_tiles.end())
        return;
    *found = m_colorMatrix ? applyColorMatrix(image, *m_colorMatrix) : image;
    update();
}

void TileMapWidget::placeMarkers()
{
    for (auto &[id, marker] : m_markers)
        placeMarker(marker);
}

void TileMapWidget::placeMarker(const Marker &marker)
{
    if (!marker.widget)
        return;
    const QPointF at = geoToScreen(marker.point);
    // A widget without a layout may have an invalid size hint of -1 by -1; its minimum size then
    // decides.
    const QSize size = marker.widget->sizeHint().expandedTo(marker.widget->minimumSize());
    // Centres the widget on the point: at (100, 50) with a size of 24 by 24, the top left corner
    // is (88, 38).
    marker.widget->setGeometry(QRect(
        QPoint(qRound(at.x() - size.width() / 2.0), qRound(at.y() - size.height() / 2.0)), size));
}

// Later steps cover earlier ones: background, tiles, lines, painted markers, attribution. Widget
// markers lie above them all, since Qt paints children after their parent.
void TileMapWidget::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const VisibleTile &tile : visibleTiles(m_camera, viewSize())) {
        // A tile missing or still awaited gives a null image, and the background shows in its
        // place.
        const QImage image = m_tiles.value(tile.id);
        if (!image.isNull())
            painter.drawImage(tile.screenRect, image);
    }
    projectLinesAway();
    m_lines.paint(painter, m_camera, viewSize());
    m_paintedMarkers.paint(painter, m_camera, size());
    if (!m_attribution.isEmpty()) {
        QFont font = painter.font();
        font.setUnderline(true);
        font.setPixelSize(11);
        painter.setFont(font);
        const QRectF box = attributionRect();
        painter.fillRect(box, QColor(255, 255, 255, 200));
        painter.setPen(QColor(0x21, 0x21, 0x21));
        painter.drawText(box, Qt::AlignCenter, m_attribution);
    }
}

// Serves both the painting and the click test in mouseReleaseEvent(), so its font size has to
// match the one set in paintEvent(). A text 100 wide and 13 high gives a box of 108 by 17, which
// starts at y 283 in a map 300 high.
QRectF TileMapWidget::attributionRect() const
{
    QFont font = this->font();
    font.setPixelSize(11);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(m_attribution) + 8;
    const double height = metrics.height() + 4;
    return {0, this->height() - height, width, height};
}

void TileMapWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A size received while hidden doesn't count; showEvent() then makes the map ready. The flag
    // is set before syncTiles(), which would return at once without it, and is never taken back,
    // so mapReady is emitted once.
    if (!m_ready && isVisible() && !event->size().isEmpty()) {
        m_ready = true;
        emit mapReady();
    }
    syncTiles();
    placeMarkers();
}

void TileMapWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_ready && !size().isEmpty()) {
        m_ready = true;
        syncTiles();
        emit mapReady();
    }
}

} // namespace tavrolo::maps
