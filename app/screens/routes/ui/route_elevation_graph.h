#pragma once

#include "screens/routes/ui/route_elevation_profile.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::charts {
class ChartCanvas;
}

namespace tavrolo::routes {

struct RouteElevationGraphOptions
{
    std::vector<samplestore::RoutePoint> points{};
    std::vector<ElevationSectionBand> sectionBands{};
    int height = 120;
    bool enableTap = false;
    /// Receives the tapped distance in kilometres.
    std::function<void(double)> onTap{};
    std::optional<double> selectedStartKm{};
    std::optional<double> selectedEndKm{};
};

/// A route's elevation over its distance as a filled curve with section and selection bands;
/// takes no space when no point has both a distance and an elevation.
class RouteElevationGraph final : public QWidget
{
    Q_OBJECT

public:
    explicit RouteElevationGraph(RouteElevationGraphOptions options, QWidget *parent = nullptr);

    /// Moves to the new profile over the chart's transition.
    void setOptions(RouteElevationGraphOptions options);

    [[nodiscard]] bool isEmpty() const { return m_spots.empty(); }

    [[nodiscard]] charts::ChartCanvas *canvas() const { return m_canvas; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void apply(bool animate);

    RouteElevationGraphOptions m_options;
    std::vector<chart_core::ChartSpot> m_spots;
    charts::ChartCanvas *m_canvas;
};

} // namespace tavrolo::routes
