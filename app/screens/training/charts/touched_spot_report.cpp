/*
 * Installs a touch callback on the canvas, built by the line touch adapter from the hover
 * controller, the series and a handler that passes a spot's coordinates to `report`.
 */
#include "screens/training/charts/touched_spot_report.h"

#include "ui_kit/chart_core/chart_touch_adapter.h"
#include "ui_kit/charts/chart_canvas.h"

namespace tavrolo::training_charts {

void reportTouchedSpots(charts::ChartCanvas &canvas,
                        chart_core::ChartHoverController *hover,
                        std::vector<chart_core::ChartLineSeries> lines,
                        std::function<void(double x, double y)> report)
{
    chart_core::ChartLineTouchOptions options{
        .onTouch = [report = std::move(report)](const chart_core::ChartTouchEvent &,
                                                const chart_core::ChartTouchResponse &response) {
            // A response may hold no spots, and front() needs at least one, so an empty one
            // reports nothing; of several, the first counts.
            if (!response.touchedSpots.empty()) {
                const auto &spot = response.touchedSpots.front().spot;
                report(spot.x, spot.y);
            }
        }};
    canvas.setTouchCallback(
        chart_core::ChartTouchAdapter::lineTouchData(hover, std::move(lines), std::move(options))
            .touchCallback);
}

} // namespace tavrolo::training_charts
