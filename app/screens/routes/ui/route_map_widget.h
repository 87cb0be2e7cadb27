#pragma once

#include "screens/routes/ui/route_map_layers.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::maps {
class TileMapWidget;
class TileProvider;
} // namespace tavrolo::maps

namespace tavrolo::routes {

struct RouteMapOptions
{
    std::vector<maps::GeoPoint> points{};
    int height = 240;
    std::vector<SectionOverlay> sectionOverlays{};
    std::optional<int> selectedStartIndex{};
    std::optional<int> selectedEndIndex{};
    bool enableTap = false;
    /// Receives the index of the route point nearest to a tap.
    std::function<void(int)> onPointTap{};
    /// Opens the attribution's address in the browser.
    std::function<void(const QUrl &)> openLink{};
};

/// One saved route on street tiles: the route line, section stretches, the selected stretch,
/// start, end and selection markers, and taps reported as the nearest point. The camera fits
/// the route once, after the first frame.
class RouteMapWidget final : public QWidget
{
    Q_OBJECT

public:
    /// Takes `tiles`; the street-map tiles when null.
    explicit RouteMapWidget(RouteMapOptions options,
                            maps::TileProvider *tiles = nullptr,
                            QWidget *parent = nullptr);
    ~RouteMapWidget() override;

    /// Redraws lines and markers; the camera stays where it is.
    void setOptions(RouteMapOptions options);
    /// Fits the camera to the points again (once laid out), as after the first frame.
    void refit();

    [[nodiscard]] maps::TileMapWidget *tileMap() const { return m_map; }

    [[nodiscard]] bool isFitted() const { return m_fitted; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void redraw();
    void fitOnce();
    [[nodiscard]] bool isDarkTheme() const;

    RouteMapOptions m_options;
    maps::TileMapWidget *m_map = nullptr;
    bool m_fitted = false;
    bool m_fitPending = false;
};

} // namespace tavrolo::routes
