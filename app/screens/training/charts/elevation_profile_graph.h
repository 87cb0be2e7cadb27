#pragma once

#include "features/training/model/training_session.h"
#include "runtime/runtime_fwd.h"
#include "screens/training/charts/elevation_profile_model.h"
#include "ui_kit/charts/charts_fwd.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::training_providers {
class TrainingChartsSyncService;
}

namespace tavrolo::training_charts {

struct ElevationProfileInputs
{
    training::TrainingSession session;
    /// Of the chart area; the session details pass 120.
    int height = 120;
    /// The hovered time, and none when the own hover ends.
    std::function<void(const std::optional<common::DateTime> &)> onCurrentTimeChanged{};
    std::shared_ptr<training_providers::TrainingChartsSyncService> chartsSyncService{};
    /// The graph's id on the hover bus.
    QString syncChartId{};
    /// The session's elevationProfileSpots when they were worked out elsewhere.
    std::shared_ptr<const std::vector<chart_core::ChartSpot>> spots{};
};

/// A session's altitude over time as a filled area without axes. Hovering it shows a pill
/// label with the altitude, reports the time and publishes the hover to the session's other
/// charts; their hovers move the label too.
class ElevationProfileGraph final : public QWidget
{
    Q_OBJECT

public:
    /// The registry must outlive the graph.
    ElevationProfileGraph(ElevationProfileInputs inputs,
                          runtime::ServiceRegistry &registry,
                          QWidget *parent = nullptr);
    ~ElevationProfileGraph() override;

    [[nodiscard]] chart_core::ChartHoverController &hoverController() { return *m_hover; }

    [[nodiscard]] charts::ChartCanvas *canvas() const { return m_canvas; }

    /// The label's text while it is shown.
    [[nodiscard]] std::optional<QString> labelText() const;

    /// Where the label points, while it is shown.
    [[nodiscard]] std::optional<QPointF> labelPixel() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void layOut();
    void touched(double x, double y);
    void hoverChanged();
    void clearHover();
    void showLabel(std::optional<QPointF> pixel, double altitude);

    ElevationProfileInputs m_inputs;
    runtime::ServiceRegistry &m_registry;
    chart_core::ChartHoverController *m_hover;
    charts::ChartCanvas *m_canvas = nullptr;
    QPointer<charts::ChartPillValueLabel> m_label;
    std::vector<chart_core::ChartSpot> m_spots;
    ElevationRange m_range;
    QSizeF m_chartSize;
    std::optional<QPointF> m_hoverPixel;
    std::optional<double> m_hoverAltitude;
    bool m_pointerInside = false;
};

} // namespace tavrolo::training_charts
