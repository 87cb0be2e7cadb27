/*
 * Arranges a chart with its floating title, one of three legend forms, or an empty message in its
 * place. relayout hides all but the message when there are no rows; otherwise it plans the frame
 * from the height, title and legend rows, places the legend, gives the chart what is left and sets
 * the title over the plot. The chart reports finished preparations, and a running count of them
 * tells each legend whether its entries are out of date.
 */
#include "ui_kit/charts/multi_type_graph_widget.h"

#include "ui_kit/chart_core/chart_legend.h"
#include "ui_kit/charts/graph_empty_state.h"
#include "ui_kit/charts/graph_floating_title.h"
#include "ui_kit/charts/inline_graph_legend.h"
#include "ui_kit/charts/rich_legend_widget.h"

#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace tavrolo::charts {

using chart_core::ChartLegendPlacement;
using FrameMetrics = chart_core::ChartFrameMetrics;
using chart_core::TavroloVariableWithData;

namespace {

constexpr QSize preferredGraphSize(400, 300);
// The title's own height: 16 px text at line height 1.2 within its 8 px margins.
constexpr double floatingTitleHeight = 16 * 1.2 + 2 * FrameMetrics::titleMargin;

// A series counts as filled when either of its two containers has rows.
bool anySeriesHasRows(const std::vector<TavroloVariableWithData> &series)
{
    return std::any_of(series.begin(), series.end(), [](const TavroloVariableWithData &one) {
        return !one.seriesData.empty() || !one.data.empty();
    });
}

} // namespace

MultiTypeGraphWidget::MultiTypeGraphWidget(QWidget *parent)
    : QWidget(parent)
    , m_chart(new BasicGraphWidget(this))
    , m_title(new GraphFloatingTitle(m_chart->hoverController(), this))
    , m_inline(new InlineGraphLegend(this))
    , m_rich(new RichLegendWidget(this))
    , m_empty(new GraphEmptyState(this))
{
    setObjectName(QStringLiteral("multiTypeGraph"));
    m_chart->installEventFilter(this);
    // The legends read the chart's prepared series, so the count must go up before relayout for
    // them to be filled again.
    connect(m_chart, &BasicGraphWidget::prepared, this, [this] {
        ++m_preparation;
        relayout();
    });
    // Starts in the empty state with the "no series" message.
    setData({}, {});
}

MultiTypeGraphWidget::~MultiTypeGraphWidget() = default;

void MultiTypeGraphWidget::setData(chart_core::GraphConfiguration configuration,
                                   std::vector<TavroloVariableWithData> series,
                                   std::optional<common::DateTime> startDate,
                                   std::optional<common::DateTime> endDate)
{
    // The configuration is copied and both flags are read from the series before the two are moved
    // into the chart below.
    m_configuration = configuration;
    m_hasSeries = !series.empty();
    m_hasData = anySeriesHasRows(series);
    m_empty->setMessage(QString::fromLatin1(m_hasSeries ? chart_core::basicGraphNoPointsMessage
                                                        : chart_core::basicGraphNoSeriesMessage));
    m_chart->setData(std::move(configuration), std::move(series), startDate, endDate);
    relayout();
}

void MultiTypeGraphWidget::setTitle(const QString &title)
{
    m_titleText = title;
    m_title->setTitle(title);
    // Whether the title is empty goes into the frame plan, so the whole arrangement may change,
    // not just the text.
    relayout();
}

void MultiTypeGraphWidget::setAnimate(bool animate)
{
    m_chart->setAnimate(animate);
}

void MultiTypeGraphWidget::setCallbacks(BasicGraphCallbacks callbacks)
{
    m_chart->setCallbacks(std::move(callbacks));
}

void MultiTypeGraphWidget::setFeatures(BasicGraphFeatures features)
{
    m_chart->setFeatures(std::move(features));
}

void MultiTypeGraphWidget::setCorrelationData(
    std::optional<chart_core::CorrelationDisplayData> data)
{
    m_chart->setCorrelationData(std::move(data));
}

void MultiTypeGraphWidget::setThemeHooks(BasicGraphThemeHooks hooks)
{
    m_chart->setThemeHooks(std::move(hooks));
}

void MultiTypeGraphWidget::setWorkerPool(runtime::WorkerPool *pool)
{
    m_chart->setWorkerPool(pool);
}

void MultiTypeGraphWidget::setCardHovered(bool hovered)
{
    m_title->setCardHovered(hovered);
}

chart_core::ChartHoverController &MultiTypeGraphWidget::hoverController() const
{
    return m_chart->hoverController();
}

std::optional<QString> MultiTypeGraphWidget::emptyMessage() const
{
    if (m_hasData)
        return std::nullopt;
    return m_empty->message();
}

QSize MultiTypeGraphWidget::sizeHint() const
{
    return preferredGraphSize;
}

void MultiTypeGraphWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

bool MultiTypeGraphWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The chart lays its axes out in its own resize; the title follows its plot afterwards.
    if (watched == m_chart && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, [this] { placeTitle(); });
    return QWidget::eventFilter(watched, event);
}

void MultiTypeGraphWidget::relayout()
{
    m_empty->setVisible(!m_hasData);
    m_empty->setGeometry(rect());
    m_chart->setVisible(m_hasData);
    // The plan is left as it was here, which is why placeTitle checks m_hasData as well as the
    // plan.
    if (!m_hasData) {
        m_title->hide();
        m_inline->hide();
        m_rich->hide();
        return;
    }
    const auto &series = m_chart->preparation().processedSeries;
    const double height = chart_core::chartFrameHeight(static_cast<double>(this->height()));
    m_plan = chart_core::planChartFrame(chart_core::legendRowCount(series),
                                        !m_titleText.isEmpty(),
                                        m_configuration.showLegend,
                                        height);
    // The legend goes first because its height decides how far down the chart may reach. If it
    // returns 260 and the title row takes 30, the chart starts at 30 and is 230 high.
    const double stackHeight = placeLegends(height);
    const double titleHeight = m_plan.showTitle ? FrameMetrics::titleHeight : 0.0;
    m_chart->setGeometry(
        QRectF(0, titleHeight, width(), std::max(0.0, stackHeight - titleHeight)).toRect());
    m_title->setVisible(m_plan.showTitle);
    placeTitle();
}

// Shows the planned legend, hides the others and returns the bottom limit for the title and chart.
// Legends below are anchored to the widget's lower edge. Each is refilled only when its stored
// preparation number differs from the current one, so a plain resize just moves it.
double MultiTypeGraphWidget::placeLegends(double height)
{
    const auto &series = m_chart->preparation().processedSeries;
    if (m_plan.legend == ChartLegendPlacement::BesideTitle) {
        auto *average = qobject_cast<InlineGraphLegend *>(m_title->trailing());
        if (!average) {
            average = new InlineGraphLegend;
            m_title->setTrailing(average);
            // A new legend has no entries yet, whatever the last one showed. The largest 64-bit
            // value stands for "nothing shown", a number the count does not reach in practice, so
            // the next check fills it.
            m_averageShows = ~quint64{0};
        }
        // The exchange stores the current number and hands back the old one, so one expression
        // both tests and marks the legend as filled.
        if (std::exchange(m_averageShows, m_preparation) != m_preparation)
            average->setSeries(series, true);
    } else {
        // This deletes the average legend, since the title owns its trailing widget; it is built
        // anew when the plan asks for it again.
        m_title->setTrailing(nullptr);
    }
    const bool inlineBelow = m_plan.legend == ChartLegendPlacement::InlineBelow;
    const bool richBelow = m_plan.legend == ChartLegendPlacement::RichBelow;
    m_inline->setVisible(inlineBelow);
    m_rich->setVisible(richBelow);
    if (inlineBelow) {
        if (std::exchange(m_inlineShows, m_preparation) != m_preparation)
            m_inline->setSeries(series, false);
        const double top = height - chart_core::InlineLegendMetrics::height;
        m_inline->setGeometry(
            QRectF(0, top, width(), chart_core::InlineLegendMetrics::height).toRect());
        return top - FrameMetrics::inlineLegendGap;
    }
    if (richBelow) {
        // Row limit and style are compared too, because the rich legend's content depends on them:
        // a resize that changes the number of rows allowed has to refill it.
        if (m_richShows != m_preparation || m_richRows != m_plan.richLegendMaxRows
            || m_richStyle != m_configuration.legendStyle) {
            m_richShows = m_preparation;
            m_richRows = m_plan.richLegendMaxRows;
            m_richStyle = m_configuration.legendStyle;
            m_rich->setSeries(series, m_configuration.legendStyle, m_plan.richLegendMaxRows);
        }
        // Read after setSeries, as the hinted height belongs to the rows just set.
        const double legendHeight = m_rich->sizeHint().height();
        m_rich->setGeometry(QRectF(0, height - legendHeight, width(), legendHeight).toRect());
        return height - legendHeight - FrameMetrics::richLegendGap;
    }
    // Nothing lies below the chart, so it may use the full height.
    return height;
}

void MultiTypeGraphWidget::placeTitle()
{
    if (!m_plan.showTitle || !m_hasData)
        return;
    const QRectF plot = m_chart->plotFrame().plot;
    // The chart starts at x = 0 in this widget, so its plot's coordinates serve here unchanged.
    // With a plot from 40 to 360 in a width of 400, the title covers 40 to 360 when there is a
    // secondary metric and 40 to 400 when there is none. Without y labels it takes the full width.
    const double left = m_configuration.showYLabels ? plot.left() : 0.0;
    const bool rightAxis = !m_chart->preparation().secondaryMetric.isEmpty();
    const double right =
        m_configuration.showYLabels && rightAxis ? m_chart->width() - plot.right() : 0.0;
    m_title->setGeometry(
        QRectF(left, 0, std::max(0.0, width() - left - right), floatingTitleHeight).toRect());
    // Keeps the title in front of its siblings where their areas overlap.
    m_title->raise();
}

} // namespace tavrolo::charts
