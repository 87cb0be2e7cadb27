/*
 * Shows either one minute strip chart or a centred text, and builds the chart anew each time data
 * is set. The points move into shared storage that the chart's drawing, tooltip and touch
 * callbacks all read. The hooks bracket the chart's life: the controller is announced once the
 * chart stands, and its end before the chart is deleted.
 */
#include "ui_kit/charts/sleep_hypnogram_graph.h"

#include "ui_kit/charts/minute_strip_chart.h"

#include <QLabel>

#include <memory>

namespace tavrolo::charts {

using chart_core::SleepHypnogramDataPoint;
using chart_core::SleepStageLabels;

SleepHypnogramGraphView::SleepHypnogramGraphView(QWidget *parent)
    : QWidget(parent)
    , m_empty(new QLabel(this))
{
    setObjectName(QStringLiteral("sleepHypnogram"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setTextFormat(Qt::PlainText);
}

SleepHypnogramGraphView::~SleepHypnogramGraphView()
{
    // Done here rather than left to the parent's deletion of its children, because by then the
    // hooks would already be destroyed.
    dropChart();
}

// Reports the end while the controller can still be reached, then deletes the chart. The QPointer
// clears itself, so a second call does nothing and no end is reported twice.
void SleepHypnogramGraphView::dropChart()
{
    if (!m_chart)
        return;
    if (m_hooks.onDispose)
        m_hooks.onDispose();
    delete m_chart.data();
}

void SleepHypnogramGraphView::setData(std::vector<SleepHypnogramDataPoint> points,
                                      SleepStageLabels labels,
                                      const QString &emptyText,
                                      SleepChartHoverHooks hooks)
{
    // Must come before the hooks are replaced, so the end goes to the receiver that was given the
    // old controller.
    dropChart();
    m_hooks = std::move(hooks);
    m_empty->setText(emptyText);
    m_empty->setVisible(points.empty());
    if (points.empty())
        return;
    // The points are moved out here, so all code below reads them through the shared vector.
    const auto shared =
        std::make_shared<const std::vector<SleepHypnogramDataPoint>>(std::move(points));
    MinuteStripContent content;
    // The times keep the order of the points, so an index into one is an index into the other.
    for (const SleepHypnogramDataPoint &point : *shared)
        content.times.push_back(static_cast<double>(point.time.millisecondsSinceEpoch()));
    content.canvasData = [shared, labels](double width) {
        return chart_core::hypnogramCanvasData(*shared, labels, width);
    };
    content.tooltip = [shared, labels](std::optional<int> index) {
        return chart_core::hypnogramTooltip(*shared, labels, index);
    };
    // Reports the point's time as x and its stage's numeric value as y. The index is used
    // unchecked.
    content.onTouched = [shared, onHover = m_hooks.onHover](int index) {
        if (!onHover)
            return;
        const SleepHypnogramDataPoint &point = (*shared)[static_cast<std::size_t>(index)];
        onHover(static_cast<double>(point.time.millisecondsSinceEpoch()),
                static_cast<double>(point.stage));
    };
    m_chart = new MinuteStripChart(std::move(content), this);
    m_chart->setObjectName(QStringLiteral("sleepHypnogramChart"));
    // Sized at once, since no resize event need follow the creation.
    m_chart->setGeometry(rect());
    m_chart->show();
    if (m_hooks.onControllerCreated)
        m_hooks.onControllerCreated(m_chart->hoverController());
}

void SleepHypnogramGraphView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_empty->setGeometry(rect());
    if (m_chart)
        m_chart->setGeometry(rect());
}

} // namespace tavrolo::charts
