// Pointer input of the tile map: pan, wheel zoom, taps, long press, hover and marker drags.
#include "ui_kit/maps/tile_map_widget.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace tavrolo::maps {

namespace {

/// Pixels a pointer may move before a press becomes a drag.
constexpr double dragThreshold = 4.0;
/// Zoom levels per wheel notch.
constexpr double wheelZoomStep = 0.5;

// Adds the horizontal and vertical distance instead of taking the straight line: a move by (2, 2)
// gives 4 and is still a press, (3, 2) gives 5 and is a drag.
bool movedBeyondThreshold(QPointF from, QPointF to)
{
    return (to - from).manhattanLength() > dragThreshold;
}

} // namespace

// The press is recorded for any button, since the release decides from it which signal to send.
// Only the left button looks for a painted marker or starts the long press timer.
void TileMapWidget::mousePressEvent(QMouseEvent *event)
{
    m_press = Press{event->position(), event->position(), event->button(), false, std::nullopt};
    if (event->button() == Qt::LeftButton) {
        // A painted marker takes the press as a widget marker would: no pan, no long press.
        m_press->marker = m_paintedMarkers.markerAt(m_camera, viewSize(), event->position());
        if (m_press->marker) {
            event->accept();
            return;
        }
    }
    if (event->button() == Qt::LeftButton)
        m_longPress.start();
    event->accept();
}

void TileMapWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    // Moves without a button arrive because the constructor turns mouse tracking on; they only
    // report hovering.
    if (!m_press) {
        emit hovered(screenToGeo(at), at, hitTest(at));
        return;
    }
    if (m_press->button != Qt::LeftButton)
        return;
    if (m_press->marker) {
        movePressedPaintedMarker(*m_press->marker, at);
        return;
    }
    // Until the threshold is passed, last stays at the start. The first pan step therefore covers
    // the whole way: pressed at x 100 and first beyond the threshold at 106, the map moves by 6
    // pixels, not 2.
    if (!m_press->panning && movedBeyondThreshold(m_press->start, at)) {
        m_press->panning = true;
        m_longPress.stop();
        setCursor(Qt::ClosedHandCursor);
    }
    if (m_press->panning) {
        const QPointF from = m_press->last;
        m_press->last = at;
        setCamera(pannedBy(m_camera, viewSize(), from, at));
    }
}

void TileMapWidget::mouseReleaseEvent(QMouseEvent *event)
{
    m_longPress.stop();
    if (!m_press)
        return;
    // Copied and cleared before any signal goes out, so a slot that runs during the emit finds no
    // press in progress.
    const Press press = *m_press;
    m_press.reset();
    const QPointF at = event->position();
    if (press.marker) {
        // press.marker holds a value here, so the two are equal only if this marker was really
        // dragged. A press that never passed the threshold ends as a tap.
        if (m_draggedMarker == press.marker) {
            m_draggedMarker.reset();
            emit markerDragEnded(*press.marker,
                                 m_paintedMarkers.position(*press.marker).value_or(GeoPoint{}));
        } else {
            emit markerTapped(*press.marker);
        }
        return;
    }
    if (press.panning) {
        unsetCursor();
        return;
    }
    // The text is tested too, because attributionRect() adds padding and is 8 pixels wide even for
    // an empty text.
    if (press.button == Qt::LeftButton && attributionRect().contains(at)
        && !m_attribution.isEmpty())
        emit attributionActivated();
    else if (press.button == Qt::LeftButton)
        emit tapped(screenToGeo(at), at, hitTest(at));
    else if (press.button == Qt::RightButton)
        emit secondaryTapped(screenToGeo(at), at, hitTest(at));
}

// Needs m_press to be set, as it is in mouseMoveEvent. The move that passes the threshold emits
// markerDragStarted with the old position and then goes on to emit the first markerDragged. The
// marker's point becomes the one under the pointer; no offset from where it was grabbed is kept.
void TileMapWidget::movePressedPaintedMarker(int id, QPointF at)
{
    if (!m_paintedMarkers.isDraggable(id))
        return;
    if (!m_draggedMarker && movedBeyondThreshold(m_press->start, at)) {
        m_draggedMarker = id;
        emit markerDragStarted(id, m_paintedMarkers.position(id).value_or(GeoPoint{}));
    }
    // Leaves while the threshold isn't passed, and also when a slot of markerDragStarted called
    // clearMarkers(), which resets m_draggedMarker.
    if (m_draggedMarker != id)
        return;
    const GeoPoint point = screenToGeo(at);
    m_paintedMarkers.setPosition(id, point);
    update();
    emit markerDragged(id, point);
}

void TileMapWidget::onLongPress()
{
    if (!m_press || m_press->panning)
        return;
    // The place first pressed is reported, not the latest pointer position, which may be a few
    // pixels off.
    const QPointF at = m_press->start;
    // The press is used up: its release taps nothing.
    m_press.reset();
    emit longPressed(screenToGeo(at), at, hitTest(at));
}

void TileMapWidget::wheelEvent(QWheelEvent *event)
{
    // Qt reports 120 units for a usual wheel notch. A delta of 120 zooms in by 0.5 levels, 60 from
    // a finer wheel by 0.25, and negative values zoom out. A purely horizontal turn gives 0 and
    // leaves the camera alone, so no cameraChanged is emitted.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0.0)
        setCamera(zoomedAround(m_camera, viewSize(), event->position(), notches * wheelZoomStep));
    event->accept();
}

void TileMapWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    emit hoverLeft();
}

bool TileMapWidget::eventFilter(QObject *watched, QEvent *event)
{
    const auto found = m_markerIdOf.constFind(watched);
    // An entry in m_markerIdOf can outlive its widget, as only clearMarkers() removes entries. The
    // marker's QPointer is null by then, so comparing it with the watched object rules out a new
    // object at the same address.
    if (found != m_markerIdOf.constEnd() && m_markers.contains(*found)
        && m_markers.at(*found).widget == watched)
        return handleMarkerEvent(*found, event);
    return QWidget::eventFilter(watched, event);
}

// Returning true keeps the event from the marker widget, false lets the widget handle it. Presses
// of other buttons, and moves over a marker that isn't draggable, go through to the widget.
bool TileMapWidget::handleMarkerEvent(int id, QEvent *event)
{
    Marker &marker = m_markers.at(id);
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove
        && type != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // Event positions are relative to the marker, which itself moves during a drag. Map
    // coordinates stay comparable with the start of the press.
    const QPointF inMap = marker.widget->mapTo(this, mouse->position());
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        m_press = Press{inMap, inMap, Qt::LeftButton, false, std::nullopt};
        return true;
    }
    if (!m_press)
        return false;
    if (type == QEvent::MouseMove && marker.options.draggable) {
        if (!m_draggedMarker && movedBeyondThreshold(m_press->start, inMap)) {
            m_draggedMarker = id;
            emit markerDragStarted(id, marker.point);
        }
        // If a slot of markerDragStarted cleared the markers, the marker reference is dead.
        // clearMarkers() has then reset m_draggedMarker too, so this test keeps the lines below
        // from using it.
        if (m_draggedMarker == id) {
            marker.point = screenToGeo(inMap);
            placeMarkers();
            emit markerDragged(id, marker.point);
        }
        return true;
    }
    if (type == QEvent::MouseButtonRelease) {
        m_press.reset();
        if (m_draggedMarker == id) {
            m_draggedMarker.reset();
            emit markerDragEnded(id, marker.point);
        } else {
            emit markerTapped(id);
        }
        return true;
    }
    return false;
}

} // namespace tavrolo::maps
