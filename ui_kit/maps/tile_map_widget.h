#pragma once

#include "runtime/runtime_fwd.h"
#include "ui_kit/maps/color_matrix.h"
#include "ui_kit/maps/map_camera.h"
#include "ui_kit/maps/painted_markers.h"
#include "ui_kit/maps/polyline_layer.h"
#include "ui_kit/maps/tile_provider.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <map>
#include <optional>
#include <vector>

namespace tavrolo::maps {

/// OpenStreetMap's attribution page, the one address the attribution link opens.
inline constexpr auto openStreetMapCopyrightUrl = "https://www.openstreetmap.org/copyright";

struct MarkerOptions
{
    bool draggable = false;
};

/// The one map of the product: Web Mercator tiles under polylines with hit tests and child
/// widgets as markers, a camera with a fractional zoom, pan and zoom by pointer and wheel.
/// Long lines are projected for a zoom on the registered worker pool; till then the map shows
/// them as at the nearest zoom done, or not yet.
class TileMapWidget final : public QWidget
{
    Q_OBJECT

public:
    explicit TileMapWidget(QWidget *parent = nullptr);
    ~TileMapWidget() override;

    [[nodiscard]] const MapCamera &camera() const { return m_camera; }

    /// Moves the camera; the zoom is kept within the camera's limits.
    void setCamera(const MapCamera &camera);
    void moveTo(const GeoPoint &center, double zoom);
    void zoomBy(double step);
    /// Shows the box within the padded view; does nothing before the map has a size.
    void fitBounds(const GeoBounds &bounds, const FitOptions &options);

    /// True once the map has been shown with a non-empty size.
    [[nodiscard]] bool isMapReady() const { return m_ready; }

    [[nodiscard]] QPointF geoToScreen(const GeoPoint &point) const;
    [[nodiscard]] GeoPoint screenToGeo(QPointF screen) const;

    /// Takes the provider (it becomes the map's child).
    void setTileProvider(TileProvider *provider);
    /// Applied once to every tile as it arrives; none draws tiles as loaded.
    void setColorMatrix(std::optional<ColorMatrix> matrix);

    [[nodiscard]] const std::optional<ColorMatrix> &colorMatrix() const { return m_colorMatrix; }

    void setBackgroundColor(const QColor &color);

    void setPolylines(std::vector<MapPolyline> polylines);

    [[nodiscard]] const std::vector<MapPolyline> &polylines() const { return m_lines.polylines(); }

    /// The hit values of the lines under the screen point, topmost first.
    [[nodiscard]] QVariantList hitTest(QPointF screen) const;

    /// Places the widget (it becomes the map's child) centred on the point; returns its id.
    int addMarker(QWidget *marker, const GeoPoint &point, MarkerOptions options = {});
    /// Draws a marker on the map itself, with the ids, positions and signals of widget markers:
    /// thousands of them stay cheap to pan, drag and repaint.
    int addPaintedMarker(const PaintedMarkerLook &look,
                         const GeoPoint &point,
                         MarkerOptions options = {});
    void setPaintedMarkerLook(int id, const PaintedMarkerLook &look);
    void setMarkerPosition(int id, const GeoPoint &point);
    void clearMarkers();

    /// An underlined text at the bottom left; a click emits attributionActivated.
    void setAttribution(const QString &text);

    /// The tiles currently shown or awaited.
    [[nodiscard]] std::vector<TileId> wantedTiles() const;

signals:
    void cameraChanged(const tavrolo::maps::MapCamera &camera);
    void mapReady();
    void tapped(const tavrolo::maps::GeoPoint &point, QPointF screen, const QVariantList &hits);
    void
    secondaryTapped(const tavrolo::maps::GeoPoint &point, QPointF screen, const QVariantList &hits);
    void
    longPressed(const tavrolo::maps::GeoPoint &point, QPointF screen, const QVariantList &hits);
    void hovered(const tavrolo::maps::GeoPoint &point, QPointF screen, const QVariantList &hits);
    void hoverLeft();
    void markerTapped(int id);
    void markerDragStarted(int id, const tavrolo::maps::GeoPoint &point);
    void markerDragged(int id, const tavrolo::maps::GeoPoint &point);
    void markerDragEnded(int id, const tavrolo::maps::GeoPoint &point);
    /// The attribution was clicked; the owner opens openStreetMapCopyrightUrl.
    void attributionActivated();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Marker
    {
        QPointer<QWidget> widget;
        GeoPoint point;
        MarkerOptions options;
    };

    struct Press
    {
        QPointF start;
        QPointF last;
        Qt::MouseButton button = Qt::NoButton;
        bool panning = false;
        /// The painted marker pressed, if any.
        std::optional<int> marker;
    };

    /// Starts projecting the lines for the camera's zoom on the pool, when they are long.
    void projectLinesAway();
    static QCoro::Task<void> projectOnPool(QPointer<TileMapWidget> map,
                                           std::shared_ptr<runtime::WorkerPool> pool,
                                           std::vector<MapPolyline> lines,
                                           int zoom,
                                           std::uint64_t revision);
    void cameraMoved();
    void syncTiles();
    void dropTiles();
    void placeMarkers();
    void placeMarker(const Marker &marker);
    void onTileReady(const TileId &tile, const QImage &image);
    void onLongPress();
    bool handleMarkerEvent(int id, QEvent *event);
    void movePressedPaintedMarker(int id, QPointF at);
    [[nodiscard]] QRectF attributionRect() const;

    [[nodiscard]] QSizeF viewSize() const { return QSizeF(size()); }

    MapCamera m_camera;
    bool m_ready = false;
    QColor m_background{0xE0, 0xE0, 0xE0};
    QPointer<TileProvider> m_provider;
    std::optional<ColorMatrix> m_colorMatrix;
    /// Tiles in view: the drawn image once it arrived, a null image while awaited.
    QHash<TileId, QImage> m_tiles;
    PolylineLayer m_lines;
    std::map<int, Marker> m_markers;
    PaintedMarkerLayer m_paintedMarkers;
    /// The id of each marker widget, for its events.
    QHash<const QObject *, int> m_markerIdOf;
    int m_nextMarkerId = 0;
    std::optional<Press> m_press;
    std::optional<int> m_draggedMarker;
    QTimer m_longPress;
    QString m_attribution;
};

} // namespace tavrolo::maps
