#pragma once

#include "common/date_time.h"
#include "runtime/runtime_fwd.h"
#include "ui_kit/chart_core/basic_graph_preparation.h"
#include "ui_kit/chart_core/chart_canvas_geometry.h"
#include "ui_kit/chart_core/chart_context_menu_data.h"
#include "ui_kit/chart_core/chart_inspect_controller.h"
#include "ui_kit/chart_core/chart_tags.h"
#include "ui_kit/chart_core/chart_tooltip_data.h"
#include "ui_kit/chart_core/chart_touch_adapter.h"
#include "ui_kit/chart_core/correlation_display.h"
#include "ui_kit/kit/menu/tavrolo_menu_item.h"

#include <QPointer>
#include <QStringView>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QStackedLayout;

namespace tavrolo::chart_core {
class ChartHoverController;
} // namespace tavrolo::chart_core

namespace tavrolo::charts {

class ChartCanvas;
class CorrelationOverlay;
class ChartInspectBanner;
class ChartInspectGestureLayer;
class ChartTrackballOverlay;

/// The user theme's facts a chart reads; the kit knows no user themes, its host does.
struct BasicGraphThemeHooks
{
    /// The user theme's colour of a metric; none without a user theme or a colour for it.
    std::function<std::optional<chart_core::ArgbColor>(QStringView metric)> colorForMetric{};
    /// The user theme's date pattern; none uses each axis's own.
    std::optional<QString> dateFormat{};
};

/// What the chart tells its host about the pointer.
struct BasicGraphCallbacks
{
    /// A touch or drag starts on the chart.
    std::function<void()> onTouchDown{};
    /// A touch ends or the pointer leaves the chart.
    std::function<void()> onTouchUp{};
    /// The chart x and y of each spot or rod the user touches or scrubs.
    std::function<void(double x, double y)> onHover{};
};

/// The entries of the chart's context menu at the highlighted x.
using BasicGraphMenuBuilder =
    std::function<QCoro::Task<std::vector<kit::TavroloMenuItem>>(chart_core::GraphContextMenuData)>;

/// The touch inspect mode of phones and the context menu.
struct BasicGraphFeatures
{
    /// A long press or tap starts inspecting, a finger scrubs the hover, the banner ends it.
    bool mobileInspect = false;
    QString inspectLabel = QStringLiteral("Inspect");
    /// The host's controller (it outlives the chart); none makes the chart use its own.
    QPointer<chart_core::ChartInspectController> inspectController{};
    /// None opens no menu.
    BasicGraphMenuBuilder contextMenuBuilder{};
};

/// The configurable chart: a graph configuration and its series with their raw rows, drawn as
/// lines, areas, points, ranges, bars and stacks over one x axis, with overlays and value
/// labels; bars on date axes share evenly spaced slots with the lines. The data are prepared
/// once per change of data, configuration or theme; a resize lays out the labels and bars
/// again, and a hover change only repaints with the hovered group and spots marked.
class BasicGraphWidget final : public QWidget
{
    Q_OBJECT

public:
    explicit BasicGraphWidget(QWidget *parent = nullptr);
    ~BasicGraphWidget() override;

    /// Prepares the chart from the series' raw rows. Series above the processor's row limit
    /// are processed on the worker pool when one is set; the chart shows the result when all
    /// are done (and a newer call wins).
    void setData(chart_core::GraphConfiguration configuration,
                 std::vector<chart_core::TavroloVariableWithData> series,
                 std::optional<common::DateTime> rangeStart = std::nullopt,
                 std::optional<common::DateTime> rangeEnd = std::nullopt);

    /// The pool must outlive the chart.
    void setWorkerPool(runtime::WorkerPool *pool) { m_pool = pool; }

    /// Data changes move over 150 ms when on (the default), at once when off.
    void setAnimate(bool animate) { m_animate = animate; }

    void setThemeHooks(BasicGraphThemeHooks hooks);
    void setCallbacks(BasicGraphCallbacks callbacks);
    /// In the inspect mode the chart ignores touches: the inspect layer moves the hover.
    void setInteractionMode(chart_core::ChartTouchInteractionMode mode);
    /// May change at any time: the inspect wiring follows the flag and the given controller.
    void setFeatures(BasicGraphFeatures features);

    /// The correlations drawn in the top right corner when the configuration shows them.
    void setCorrelationData(std::optional<chart_core::CorrelationDisplayData> data);
    /// The correlation card while it is shown, else none.
    [[nodiscard]] CorrelationOverlay *correlationOverlay() const;

    /// The controller in use while mobile inspect is on (the given one, else the chart's own);
    /// none while it is off.
    [[nodiscard]] chart_core::ChartInspectController *inspectController() const;

    /// Builds the menu of the rows at the highlighted x and shows it at the global position
    /// (none: the chart's middle, 35 % down); nothing without a builder, rows or items, or when
    /// the chart is no longer shown after a step.
    QCoro::Task<void> openContextMenuAtHighlight(std::optional<QPointF> globalPosition);

    /// Lives as long as the chart; hosts that follow one hover over several charts share it.
    [[nodiscard]] chart_core::ChartHoverController &hoverController() const { return *m_hover; }

    /// The last preparation: processed series, x mapper, bundles, slots and axis ranges.
    [[nodiscard]] const chart_core::BasicGraphPreparation &preparation() const
    {
        return m_preparation;
    }

    /// The x each bar slot stands for (epoch milliseconds on date axes); empty unless the bars
    /// were re-indexed.
    [[nodiscard]] const std::vector<double> &slotValues() const { return m_preparation.slotValues; }

    [[nodiscard]] bool barsReindexed() const { return m_preparation.barsReindexed; }

    /// The text shown instead of the chart; none while a chart is shown.
    [[nodiscard]] const std::optional<QString> &emptyMessage() const
    {
        return m_preparation.emptyMessage;
    }

    /// The plot inside the chart and the ranges it shows, as drawn now.
    [[nodiscard]] chart_core::ChartCanvasFrame plotFrame() const;

    /// The card's content at the current hover: the values of each series there, its tags
    /// and the period difference; none without a hover or values there.
    [[nodiscard]] std::optional<chart_core::ChartTooltipData> tooltip() const;

    /// The line and card drawn over the plot at the hover.
    [[nodiscard]] ChartTrackballOverlay &trackball() const { return *m_trackball; }

signals:
    /// A preparation finished: the data, slots and ranges are new.
    void prepared();

protected:
    void resizeEvent(QResizeEvent *event) override;
    /// A right click on the plot highlights the slot under the pointer and opens the chart's
    /// menu there: the mouse's way to the menu a phone reaches by inspecting.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reprocess();
    void prepare(std::vector<chart_core::TavroloVariableWithData> processed);
    void relayout();
    void repaintChart();
    void connectTouches();
    void placeTrackball();
    void wireInspect();
    [[nodiscard]] chart_core::ChartTouchInteractionMode touchMode() const;
    void onInspectModeChanged();
    void wireCorrelation();

    chart_core::ChartHoverController *m_hover;
    QStackedLayout *m_pages;
    QLabel *m_emptyText;
    ChartCanvas *m_canvas;
    ChartTrackballOverlay *m_trackball;
    BasicGraphFeatures m_features{};
    /// Made only while mobile inspect is on without a given controller.
    QPointer<chart_core::ChartInspectController> m_ownInspect{};
    QPointer<chart_core::ChartInspectController> m_wiredInspect{};
    QPointer<ChartInspectGestureLayer> m_gestureLayer{};
    QPointer<ChartInspectBanner> m_banner{};
    std::optional<chart_core::CorrelationDisplayData> m_correlation{};
    QPointer<CorrelationOverlay> m_correlationOverlay{};

    chart_core::GraphConfiguration m_configuration{};
    std::vector<chart_core::TavroloVariableWithData> m_series{};
    std::optional<common::DateTime> m_rangeStart{};
    std::optional<common::DateTime> m_rangeEnd{};
    BasicGraphThemeHooks m_themeHooks{};
    BasicGraphCallbacks m_callbacks{};
    chart_core::ChartTouchInteractionMode m_interactionMode =
        chart_core::ChartTouchInteractionMode::PointerHover;
    runtime::WorkerPool *m_pool = nullptr;
    bool m_animate = true;
    /// Only the newest processing run is shown.
    std::uint64_t m_generation = 0;
    chart_core::BasicGraphPreparation m_preparation{};
    chart_core::BasicGraphLayout m_layout{};
    /// The tags of the raw rows, rebuilt with each preparation when tags are shown.
    std::optional<chart_core::ChartTagIndex> m_tags{};
};

} // namespace tavrolo::charts
