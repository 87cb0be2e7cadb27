#pragma once

#include "ui_kit/charts/charts_fwd.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace tavrolo::kit {
class SurfaceOutcome;
class WrapRow;
} // namespace tavrolo::kit

namespace tavrolo::sleep {
class SleepMultiSessionGraphProvider;
}

namespace tavrolo::sleep_ui {

/// The chart of several nights: every series over the time since its night's first sample, on
/// a left and (for series on the right side) a right axis over one x axis, with its own hover
/// line and card and a legend below. Its hover is its own: it is on no hover bus.
class SleepMultiSessionGraphBody final : public QWidget
{
    Q_OBJECT

public:
    /// The provider must outlive the body.
    explicit SleepMultiSessionGraphBody(sleep::SleepMultiSessionGraphProvider &provider,
                                        QWidget *parent = nullptr);

    /// Reads the provider again.
    void refresh();

    [[nodiscard]] chart_core::ChartHoverController &hoverController() const { return *m_hover; }

    [[nodiscard]] const std::vector<charts::ChartCanvas *> &layers() const { return m_layers; }

    [[nodiscard]] charts::ChartTrackballOverlay &trackball() const { return *m_trackball; }

    [[nodiscard]] QLabel &emptyText() const { return *m_empty; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildLegend();
    void layoutLayers();
    void repaintLayers();

    sleep::SleepMultiSessionGraphProvider &m_provider;
    chart_core::ChartHoverController *m_hover;
    QWidget *m_plot;
    std::vector<charts::ChartCanvas *> m_layers;
    charts::ChartTrackballOverlay *m_trackball;
    kit::WrapRow *m_legend;
    QLabel *m_empty;
    QVBoxLayout *m_column;
};

/// The multi-night graph's page part: the heading with the "Visualizations" popover, the chips
/// of the variables, and the chart or the text of why there is none. Follows the provider.
class SleepMultiSessionGraph final : public QWidget
{
    Q_OBJECT

public:
    /// The provider must outlive the graph.
    explicit SleepMultiSessionGraph(sleep::SleepMultiSessionGraphProvider &provider,
                                    QWidget *parent = nullptr);
    ~SleepMultiSessionGraph() override;

    /// Opens the popover, or closes it when open.
    void toggleVisualizations();

    /// The open popover; none while it is closed.
    [[nodiscard]] QWidget *visualizationsPopover() const;

    [[nodiscard]] SleepMultiSessionGraphBody *body() const { return m_body; }

private:
    void rebuild();

    sleep::SleepMultiSessionGraphProvider &m_provider;
    QWidget *m_button;
    QWidget *m_chipRow;
    QVBoxLayout *m_content;
    QPointer<QWidget> m_contentWidget;
    SleepMultiSessionGraphBody *m_body = nullptr;
    QPointer<QWidget> m_popover;
    std::shared_ptr<kit::SurfaceOutcome> m_popoverOutcome;
};

} // namespace tavrolo::sleep_ui
